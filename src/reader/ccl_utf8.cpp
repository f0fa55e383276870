// ccl_utf8.cpp: sets of code points, and the classes of a utf8 run.
//
// A cp_set is a sorted list of disjoint ranges, none touching the next;
// every operation keeps it so, which makes two equal sets equal lists
// (nfa_utf8.cpp relies on that to share automata).  The universe of a
// complement is the scalar values: U+0000..U+10FFFF without the
// surrogates U+D800..U+DFFF, which UTF-8 cannot encode.
//
// Under utf8 the class store still numbers the classes of a pattern
// (cclinit), so that class numbers mean the same in every mode, but a
// class's members are code points kept here by class number; its byte
// members in ccltbl stay empty.  The byte classes of the automata are
// separate classes made by nfa_utf8.cpp.
#include <algorithm>

#include "unicode.h"
#include "vorndef.h"

namespace {

std::vector<cp_set> class_codepoints;
std::vector<cp_set> property_sets;

/* Merges ranges that overlap or touch; the list must be sorted by lo. */
void coalesce(cp_set &set)
{
	size_t kept = 0;
	for (size_t i = 0; i < set.size(); ++i) {
		if (kept > 0 && set[i].lo <= set[kept - 1].hi + 1)
			set[kept - 1].hi = std::max(set[kept - 1].hi, set[i].hi);
		else
			set[kept++] = set[i];
	}
	set.resize(kept);
}

const cp_set &scalar_values()
{
	static const cp_set all = {{0, SURROGATE_FIRST - 1}, {SURROGATE_LAST + 1, UNICODE_LAST}};
	return all;
}

} // namespace

cp_set cp_set_of(std::vector<cp_range> ranges)
{
	std::sort(ranges.begin(), ranges.end());
	coalesce(ranges);
	return ranges;
}

void cp_set_add(cp_set &set, int32_t lo, int32_t hi)
{
	auto at = std::lower_bound(set.begin(), set.end(), cp_range{lo, hi});
	set.insert(at, cp_range{lo, hi});
	coalesce(set);
}

void cp_set_add_set(cp_set &set, const cp_set &more)
{
	cp_set merged;
	merged.reserve(set.size() + more.size());
	std::merge(set.begin(), set.end(), more.begin(), more.end(), std::back_inserter(merged));
	coalesce(merged);
	set = std::move(merged);
}

cp_set cp_set_difference(const cp_set &a, const cp_set &b)
{
	cp_set out;
	size_t j = 0;
	for (cp_range r : a) {
		int32_t lo = r.lo;
		while (j < b.size() && b[j].hi < lo)
			++j;
		for (size_t k = j; k < b.size() && b[k].lo <= r.hi; ++k) {
			if (b[k].lo > lo)
				out.push_back({lo, b[k].lo - 1});
			lo = std::max(lo, b[k].hi + 1);
			if (lo > r.hi)
				break;
		}
		if (lo <= r.hi)
			out.push_back({lo, r.hi});
	}
	return out;
}

cp_set cp_set_complement(const cp_set &set)
{
	return cp_set_difference(scalar_values(), set);
}

cp_set cp_set_scalar_values(const cp_set &set)
{
	return cp_set_difference(set, cp_set_difference(set, scalar_values()));
}

bool cp_set_contains(const cp_set &set, int32_t cp)
{
	auto at = std::upper_bound(set.begin(), set.end(), cp,
		[](int32_t c, const cp_range &r) { return c < r.lo; });
	return at != set.begin() && std::prev(at)->hi >= cp;
}

cp_set &ccl_codepoints(int cclp)
{
	if (static_cast<size_t>(cclp) >= class_codepoints.size())
		class_codepoints.resize(static_cast<size_t>(cclp) + 1);
	return class_codepoints[static_cast<size_t>(cclp)];
}

int store_property_set(cp_set set)
{
	property_sets.push_back(std::move(set));
	return static_cast<int>(property_sets.size()) - 1;
}

const cp_set &stored_property_set(int property)
{
	return property_sets.at(static_cast<size_t>(property));
}
