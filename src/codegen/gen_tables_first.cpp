// gen_tables_first.cpp: the first step of a token from a table of its own.
//
// note [first step]
// Every token starts in a start state, and a start state has a transition
// on every byte (the default rule sees to that), mostly to states of their
// own, so its step through the comb vector is one of the dearest of the
// token.  yy_first_state holds the start states' rows expanded to bytes:
// the compressed matcher takes a token's first byte with one load, then
// stops at once if that reached a state without transitions (without
// reading further, as the loop would not), and goes on with the loop
// otherwise.  A NUL leads to the end-of-buffer state, as through the table.
//
// Row r of the table, at element 1 + 256 r (the head's element 0 is never
// read), is the start state r + 1 with "^" rules (start state yy_start plus
// the flag, less one) and start state 2 r + 1 without them (yy_start / 2).
// The table is written only with compiled-in tables, without REJECT, and
// only while it and the skip tables together stay within a quarter of an
// estimate of the scanner's object, so that small scanners with many start
// conditions do without it.
//
// Owns the rows of the start states (filled by note_start_row) and the
// decision of plan_first_step.
#include <cstdlib>
#include <vector>

#include "vorndef.h"

namespace {

constexpr int BYTES = 256;
/* The scanner's code, roughly, beside its tables: the runtime of a
 * default-mode scanner compiles to about this much text. */
constexpr int CODE_ESTIMATE = 10 * 1024;

std::vector<std::vector<int>> start_rows;  /* by start state, by class */
bool first_step;

int rows()
{
	return bol_needed ? 2 * lastsc : lastsc;
}

int row_state(int row)
{
	return bol_needed ? row + 1 : 2 * row + 1;
}

int class_of(int byte)
{
	return useecs ? abs(ecgroup[byte]) : byte;
}

int state_bytes()
{
	return lastdfa + 1 < 65536 ? 2 : 4;
}

/* The bytes of the compressed tables and of the equivalence classes. */
int table_bytes()
{
	int wide = long_align || lastdfa + numtemps >= 32767 ? 4 : 2;
	return (lastdfa + 2) * (long_align ? 4 : 2) + BYTES * 4 + (numecs + 1) * 4 +
		2 * (lastdfa + numtemps + 1) * wide + 2 * (tblend + 1) * wide;
}

bool every_byte_has_a_target()
{
	for (int row = 0; row < rows(); ++row) {
		int ds = row_state(row);
		if (static_cast<size_t>(ds) >= start_rows.size() || start_rows[ds].empty())
			return false;
		for (int byte = 1; byte < BYTES; ++byte)
			if (start_rows[ds][class_of(byte)] == 0)
				return false;
	}
	return true;
}

} // namespace

void note_start_row(int ds, const int state[])
{
	if (direct || reject || ds > 2 * lastsc)
		return;
	if (start_rows.size() <= static_cast<size_t>(ds))
		start_rows.resize(ds + 1);
	start_rows[ds].assign(state, state + numecs + 1);
}

void plan_first_step(int skip_bytes)
{
	int size = rows() * BYTES * state_bytes();
	first_step = gentables && !direct && !reject && !fulltbl && !fullspd &&
		4 * (size + skip_bytes) <= CODE_ESTIMATE + table_bytes() &&
		every_byte_has_a_target();
}

bool takes_first_step()
{
	return first_step;
}

void gen_first_step_table()
{
	if (!first_step)
		return;
	outn("/* The start states' rows by byte, for the first step of a token. */");
	out_str_dec("static yyconst %s yy_first_state[%d] =\n    {   0,\n",
		state_bytes() == 2 ? "vorn_uint16_t" : "vorn_uint32_t", 1 + rows() * BYTES);
	for (int row = 0; row < rows(); ++row) {
		const std::vector<int> &targets = start_rows[row_state(row)];
		mkdata(end_of_buffer_state);
		for (int byte = 1; byte < BYTES; ++byte)
			mkdata(targets[class_of(byte)]);
	}
	dataend();
}

void gen_first_step()
{
	/* Through unsigned int, which widens to size_t for free. */
	if (bol_needed)
		indent_put2s("yy_current_state = yy_first_state[1 + 256 * YY_CAST(size_t, YY_CAST(unsigned int, YY_G(yy_start) + %s - 1)) +",
			bol_var());
	else
		indent_puts("yy_current_state = yy_first_state[1 + 256 * YY_CAST(size_t, YY_CAST(unsigned int, YY_G(yy_start)) >> 1) +");
	indent_puts("\tYY_CAST(size_t, YY_CAST(unsigned char, *yy_cp))];");
	indent_puts("++yy_cp;");
	indent_put_dec("if ( yy_base[yy_current_state] == %d )", jambase);
	indent_up();
	indent_puts("goto yy_find_action;");
	indent_down();
}
