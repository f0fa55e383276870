// gen_direct_rows.cpp: the automaton as the direct-code emitters see it.
//
// With --direct no table builder runs: ntod hands every state's row here
// (direct_store_row), and the emitters of gen_direct*.cpp later turn each
// row into a block of code.  A row holds the target per equivalence class
// 1..numecs, 0 for none; NUL's class stays in the row, since direct code
// has no separate NUL table to take it out to.  The generated code
// switches on the byte itself, so the emitters ask for targets by byte:
// byte 0 is NUL (NUL_ec), any other byte has the class |ecgroup[c]| (the
// tables cover every byte, 7-bit scanners too).
//
// Beside the rows it tells, for the code after a match, which start
// condition a state belongs to and which bytes lead into it.
//
// Owns the row store (rows of lastdfa + 1 states once ntod is done) and
// what is derived from it (rebuilt by direct_study_rows).
#include <cstdlib>
#include <vector>

#include "gen_direct.h"

namespace {

std::vector<int> rows;  /* row ds at ds * (numecs + 1); entry 0 unused */
std::vector<int> condition_of;     /* by state: 0 none yet, -1 several */
std::vector<int> entered_by;       /* by state: DIRECT_BY_NEWLINE | _OTHER */

int row_width()
{
	return numecs + 1;
}

int byte_class(int byte)
{
	return byte == 0 ? NUL_ec : abs(ecgroup[byte]);
}

} // namespace

void direct_store_row(int ds, const int state[])
{
	size_t start = static_cast<size_t>(ds) * row_width();
	if (rows.size() < start + row_width())
		rows.resize(start + row_width(), 0);
	for (int c = 1; c <= numecs; ++c)
		rows[start + c] = state[c];
}

int direct_target(int ds, int byte)
{
	return rows[static_cast<size_t>(ds) * row_width() + byte_class(byte)];
}

int direct_accepting(int ds)
{
	return ds == end_of_buffer_state ? num_rules + 1 : dfaacc[ds].dfaacc_state;
}

/* The scanner backs up only from a state that accepts nothing, to the last
 * accepting state it passed; an accepting state that can step straight
 * into such a state records where it was.  A jam in an accepting state, or
 * a path through further accepting states, needs no record from it. */
bool direct_records_backing_up(int ds)
{
	if (!direct_accepting(ds))
		return false;
	for (int byte = 0; byte < 256; ++byte) {
		int target = direct_target(ds, byte);
		if (target && !direct_accepting(target))
			return true;
	}
	return false;
}

/* From the start states of each start condition, every state they reach;
 * and the bytes of every transition. */
void direct_study_rows()
{
	condition_of.assign(lastdfa + 1, 0);
	entered_by.assign(lastdfa + 1, 0);
	for (int sc = 1; sc <= lastsc; ++sc) {
		std::vector<int> todo = {2 * sc - 1, 2 * sc};
		std::vector<bool> seen(lastdfa + 1, false);
		while (!todo.empty()) {
			int ds = todo.back();
			todo.pop_back();
			if (ds <= 0 || ds > lastdfa || seen[ds] || ds == end_of_buffer_state)
				continue;
			seen[ds] = true;
			condition_of[ds] = condition_of[ds] == 0 || condition_of[ds] == sc ? sc : -1;
			for (int byte = 0; byte < 256; ++byte)
				todo.push_back(direct_target(ds, byte));
		}
	}
	for (int ds = 1; ds <= lastdfa; ++ds) {
		if (ds == end_of_buffer_state)
			continue;
		for (int byte = 0; byte < 256; ++byte) {
			int target = direct_target(ds, byte);
			if (target > 0)
				entered_by[target] |= byte == '\n' ? DIRECT_BY_NEWLINE : DIRECT_BY_OTHER;
		}
	}
}

int direct_start_condition(int ds)
{
	return condition_of[ds] > 0 ? condition_of[ds] : 0;
}

int direct_entered_by(int ds)
{
	return entered_by[ds];
}
