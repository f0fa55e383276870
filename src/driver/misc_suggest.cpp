// misc_suggest.cpp: "did you mean" for a mistyped name.
//
// Candidates are compared with the typed name ignoring case, by the number
// of single-character insertions, deletions, substitutions and swaps of
// neighbours that turn one into the other.  A candidate is close enough
// when that distance is at most a third of the typed name's length (at
// least 1) and leaves a character of each in place, or when the two share
// a beginning of at least four characters
// that covers two thirds of the candidate (a keyword with a longer or
// different ending: yylinenumber for yylineno).  The closest candidate
// wins; among equally close ones, the first offered.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "vorndef.h"

namespace {

std::string folded(const char *s)
{
	std::string out(s);
	for (char &c : out)
		c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
	return out;
}

/* Optimal string alignment distance. */
int edit_distance(const std::string &a, const std::string &b)
{
	size_t n = a.size(), m = b.size();
	std::vector<std::vector<int>> d(n + 1, std::vector<int>(m + 1));
	for (size_t i = 0; i <= n; ++i)
		d[i][0] = static_cast<int>(i);
	for (size_t j = 0; j <= m; ++j)
		d[0][j] = static_cast<int>(j);
	for (size_t i = 1; i <= n; ++i) {
		for (size_t j = 1; j <= m; ++j) {
			int cost = a[i - 1] == b[j - 1] ? 0 : 1;
			d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1,
					    d[i - 1][j - 1] + cost});
			if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
				d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
		}
	}
	return d[n][m];
}

size_t common_prefix(const std::string &a, const std::string &b)
{
	size_t n = 0;
	while (n < a.size() && n < b.size() && a[n] == b[n])
		++n;
	return n;
}

bool close_enough(const std::string &typed, const std::string &candidate, int distance)
{
	int limit = std::max<int>(1, static_cast<int>(typed.size()) / 3);
	int shorter = static_cast<int>(std::min(typed.size(), candidate.size()));
	if (distance <= limit && distance < shorter)
		return true;
	size_t prefix = common_prefix(typed, candidate);
	return prefix >= 4 && 3 * prefix >= 2 * candidate.size();
}

} // namespace

void suggestion_init(name_suggestion *s, const char *typed)
{
	s->typed = typed;
	s->best = nullptr;
	s->best_distance = 0;
}

void pinpoint_suggestion(const name_suggestion *s, const char *fmt)
{
	if (s->best)
		format_pinpoint_note(fmt, s->best);
}

void suggestion_offer(name_suggestion *s, const char *candidate)
{
	std::string typed = folded(s->typed), offered = folded(candidate);
	if (typed == offered && strcmp(s->typed, candidate) == 0)
		return;  /* the name itself is no suggestion */
	int distance = edit_distance(typed, offered);
	if (!close_enough(typed, offered, distance))
		return;
	if (!s->best || distance < s->best_distance) {
		s->best = candidate;
		s->best_distance = distance;
	}
}
