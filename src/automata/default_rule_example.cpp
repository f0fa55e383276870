// default_rule_example.cpp: a short input on which a scanner built with -s
// takes the default rule, to go with the warning that it can.
//
// The search follows sets of NFA states exactly as the subset construction
// does (epsclosure, symfollowset), so each set is a state of the scanner's
// DFA.  The default rule matches one character, and only where no other
// rule matches at least that character: so it is reached when a token
// starts in a start state and the set after one character accepts nothing
// but the default rule.  Then that character, at the end of the input, is
// an example.
//
// A start condition has two start states: at the beginning of a line (the
// start of the input) and elsewhere.  When the default rule is reachable
// only from the second one, the example needs a token first: a breadth-
// first search from the first start state finds a shortest text that is a
// whole token of another rule, does not end a line, and stays a token of
// its own when the character follows.  Printable characters are tried
// first, so examples read well.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "vorndef.h"

namespace {

/* A set of NFA states closed under epsilon moves, and the rule it accepts
 * (0 for none); the set is a DFA state of the scanner. */
struct closed_set {
	std::vector<int> states;
	int rule = 0;
};

constexpr size_t MAX_PREFIX_LENGTH = 16;
constexpr size_t MAX_SETS_SEARCHED = 1000;

closed_set close_states(const std::vector<int> &seeds)
{
	int capacity = std::max<int>(current_max_dfa_size, static_cast<int>(seeds.size()) + 1);
	int *t = static_cast<int *>(allocate_array(capacity + 1, sizeof(int)));
	int *accset = static_cast<int *>(allocate_array((num_rules + 1) * 2, sizeof(int)));
	std::copy(seeds.begin(), seeds.end(), t + 1);
	int numstates = static_cast<int>(seeds.size()), nacc = 0, hashval = 0;
	t = epsclosure(t, &numstates, accset, &nacc, &hashval);

	closed_set closed;
	closed.states.assign(t + 1, t + 1 + numstates);
	std::sort(closed.states.begin(), closed.states.end());
	for (int i = 1; i <= nacc; ++i)
		if (accset[i] <= num_rules && (closed.rule == 0 || accset[i] < closed.rule))
			closed.rule = accset[i];
	vorn_free(accset);
	vorn_free(t);
	return closed;
}

/* The set after a character of equivalence class ec; empty when the
 * scanner jams. */
closed_set follow(const closed_set &from, int ec)
{
	std::vector<int> ds(from.states.size() + 1), targets(from.states.size() + 1);
	std::copy(from.states.begin(), from.states.end(), ds.begin() + 1);
	int n = symfollowset(ds.data(), static_cast<int>(from.states.size()), ec,
		targets.data());
	if (n == 0)
		return closed_set{};
	return close_states(std::vector<int>(targets.begin() + 1, targets.begin() + 1 + n));
}

int class_of(int c)
{
	return std::abs(ecgroup[c]);
}

/* One character of each equivalence class, printable ones first. */
std::vector<int> representatives()
{
	std::vector<int> order;
	for (int c = 'a'; c <= 'z'; ++c)
		order.push_back(c);
	for (int c = '0'; c <= '9'; ++c)
		order.push_back(c);
	for (int c = 'A'; c <= 'Z'; ++c)
		order.push_back(c);
	for (int c = ' '; c < 127; ++c)
		order.push_back(c);
	for (int c = 0; c < csize; ++c)
		order.push_back(c);

	std::vector<int> chosen;
	std::vector<bool> seen(258, false);
	for (int c : order) {
		if (c >= csize || seen[class_of(c)])
			continue;
		seen[class_of(c)] = true;
		chosen.push_back(c);
	}
	return chosen;
}

/* A character after which only the default rule accepts, or -1. */
int default_character(const closed_set &start, const std::vector<int> &chars)
{
	for (int c : chars)
		if (follow(start, class_of(c)).rule == default_rule)
			return c;
	return -1;
}

/* The search state: a DFA state reached from the start of a token, and the
 * text that led there. */
struct reached {
	closed_set set;
	std::string text;
};

/* A shortest text from `start` that is a token of a rule of its own,
 * leaves the scanner off the beginning of a line, and is still the whole
 * token when `next` follows and the input ends.  False if none is found
 * within the search's bounds. */
bool token_before(const closed_set &start, int next, const std::vector<int> &chars,
	std::string *token)
{
	std::vector<reached> queue{{start, ""}};
	std::set<std::vector<int>> visited{start.states};
	for (size_t head = 0; head < queue.size() && visited.size() < MAX_SETS_SEARCHED; ++head) {
		const reached here = queue[head];
		if (here.text.size() >= MAX_PREFIX_LENGTH)
			break;
		for (int c : chars) {
			closed_set there = follow(here.set, class_of(c));
			if (there.states.empty())
				continue;
			std::string text = here.text + static_cast<char>(c);
			if (there.rule != 0 && there.rule != default_rule && c != '\n' &&
			    follow(there, class_of(next)).rule == 0) {
				*token = text;
				return true;
			}
			if (visited.insert(there.states).second)
				queue.push_back({there, text});
		}
	}
	return false;
}

/* The text in double quotes, as it would be written in C. */
std::string quoted(const std::string &text)
{
	std::string out = "\"";
	for (unsigned char c : text) {
		char buf[8];
		if (c == '"' || c == '\\')
			snprintf(buf, sizeof buf, "\\%c", c);
		else if (c == '\n')
			snprintf(buf, sizeof buf, "\\n");
		else if (c == '\t')
			snprintf(buf, sizeof buf, "\\t");
		else if (c >= ' ' && c < 127)
			snprintf(buf, sizeof buf, "%c", c);
		else
			snprintf(buf, sizeof buf, "\\%03o", c);
		out += buf;
	}
	return out + "\"";
}

void report_example(int line, int sc, const std::string &before, int c)
{
	char msg[MAXLINE];
	std::string matched = quoted(std::string(1, static_cast<char>(c)));
	if (before.empty())
		snprintf(msg, sizeof msg, _("the default rule matches %s in start condition %s"),
			matched.c_str(), scname[sc]);
	else
		snprintf(msg, sizeof msg,
			_("the default rule matches %s after %s in start condition %s"),
			matched.c_str(), quoted(before).c_str(), scname[sc]);
	line_note(msg, line);
}

/* The example of start condition sc, if it has one. */
bool explain_condition(int line, int sc, const std::vector<int> &chars)
{
	closed_set at_bol = close_states({scbol[sc], scset[sc]});
	int c = default_character(at_bol, chars);
	if (c >= 0) {
		report_example(line, sc, "", c);
		return true;
	}
	c = default_character(close_states({scset[sc]}), chars);
	std::string token;
	if (c < 0 || !token_before(at_bol, c, chars, &token))
		return false;
	report_example(line, sc, token, c);
	return true;
}

} // namespace

void explain_default_rule_match(int line)
{
	if (nowarn)
		return;
	std::vector<int> chars = representatives();
	for (int sc = 1; sc <= lastsc; ++sc)
		if (explain_condition(line, sc, chars))
			return;
}
