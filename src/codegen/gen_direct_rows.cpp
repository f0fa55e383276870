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
// Owns the row store (rows of lastdfa + 1 states once ntod is done).
#include <cstdlib>
#include <vector>

#include "gen_direct.h"

namespace {

std::vector<int> rows;  /* row ds at ds * (numecs + 1); entry 0 unused */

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
