// unicode_case.cpp: case-insensitive patterns under utf8.
//
// Two code points match each other when ICU's simple case folding (one
// code point to one, the default folding) maps them to the same code
// point: σ, ς and Σ all fold to σ; k, K and U+212A KELVIN SIGN to k.
// Foldings to several code points are not used, so ß matches ß and ẞ but
// not "ss".  The groups of code points that fold together are found once,
// the first time a case-insensitive pattern needs them, by folding every
// code point (a few milliseconds); a set is then closed over case by
// adding the whole group of every member.
#include <map>

#include "unicode.h"
#include "unicode_icu.h"

namespace {

using case_groups = std::vector<std::vector<int32_t>>;

case_groups find_case_groups()
{
	std::map<int32_t, std::vector<int32_t>> by_folding;
	for (int32_t cp = 0; cp <= UNICODE_LAST; ++cp) {
		int32_t folded = icu_library().fold_case(cp, U_FOLD_CASE_DEFAULT);
		if (folded == cp)
			continue;
		std::vector<int32_t> &group = by_folding[folded];
		if (group.empty())
			group.push_back(folded);
		group.push_back(cp);
	}
	case_groups groups;
	for (auto &entry : by_folding)
		groups.push_back(std::move(entry.second));
	return groups;
}

const case_groups &groups()
{
	static const case_groups all = find_case_groups();
	return all;
}

} // namespace

void cp_set_close_over_case(cp_set &set)
{
	std::vector<cp_range> added;
	for (const std::vector<int32_t> &group : groups()) {
		bool touched = false;
		for (int32_t cp : group)
			touched = touched || cp_set_contains(set, cp);
		if (touched)
			for (int32_t cp : group)
				added.push_back({cp, cp});
	}
	cp_set_add_set(set, cp_set_of(std::move(added)));
}
