// gen_out_directives.cpp: the #line directives of the definitions section
// that %option noline takes back.
//
// The directives for the user's section-1 code go into the action text as
// the code is read, beginning with the one written before the first line.
// "%option noline" can only be seen after some of them, so each one
// written while section 1 is read is remembered, and turning the
// directives off there removes them: the scanner then has none, as with
// -L.  Later sections cannot change the setting.
#include <cstring>
#include <utility>
#include <vector>

#include "vorndef.h"

static std::vector<std::pair<int, int>> definitions_directives;  /* [start, end) */

void note_action_directive(int start, int end)
{
	if (sectnum == 1)
		definitions_directives.emplace_back(start, end);
}

void drop_definitions_directives()
{
	if (sectnum != 1)
		return;
	for (auto it = definitions_directives.rbegin(); it != definitions_directives.rend(); ++it) {
		int len = it->second - it->first;
		memmove(&action_array[it->first], &action_array[it->second],
			static_cast<size_t>(action_index - it->second) + 1);
		action_index -= len;
	}
	definitions_directives.clear();
}
