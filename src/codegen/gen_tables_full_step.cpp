// gen_tables_full_step.cpp: the step table of the full and fast scanners.
//
// note [step table]
// A full scanner's step is a load of yy_nxt[state][class] and a test of its
// sign, but the next row is found by multiplying the state by the row's
// width, and a jam leaves a state whose accepting number takes one more
// load; a fast scanner's step loads a verify and a next entry and moves
// its pointer.  yy_step, derived from the same rows and written only when
// the tables are compiled in, takes both costs out of the step:
//   - an entry that leads on holds where the target's row starts, in units
//     of eight elements (the largest scale of an x86 address), so that the
//     entry and the class make the next index in one address computation;
//   - an entry that jams holds the negated accepting number of the state
//     that jams (0 for "back up"), so that the loop ends with the action
//     in hand; the number of a rule whose action may be skipped (note
//     [empty actions]) is raised by EMPTY_BIAS first, so that one compare
//     tells such a token;
//   - column 0, which only the buffer's end-of-buffer character (or a NUL,
//     which the end-of-buffer action then deals with) reaches, leads to a
//     row that jams on everything with the end-of-buffer action: the
//     end-of-buffer state of full tables, or a row of its own at
//     lastdfa + 1 for fast tables, which have no such state.
// The rows are padded to a multiple of eight elements.  The table is
// written only when its entries fit 16 bits, and not with long_align (whose
// tables are all 32-bit): it is then about the size of a 16-bit yy_nxt, so
// it at most doubles the scanner's tables, and an automaton too large for
// it keeps the loop over its own tables.
//
// Only the first match of a token runs through yy_step.  Matching that goes
// on after a refill or a NUL (at yy_match, from a state the helpers found
// in the scanner's own tables) takes the loop over yy_nxt or yy_transition
// as before, so no state needs to be turned into a row of yy_step.
//
// Owns the class rows of every state (filled by note_step_row) and the
// decision of plan_step_table.
#include <cstdio>
#include <string>
#include <vector>

#include "vorndef.h"

namespace {

std::vector<std::vector<int>> class_rows;  /* by state: targets by class */
/* Elements per unit of an entry that leads on. */
constexpr int UNIT = 8;
/* Added to the rules whose action may be skipped: no rule number
 * reaches it, and it is a mask of the bits below. */
constexpr int EMPTY_BIAS = 16384;

bool step_table;
bool biased;      /* some entries carry EMPTY_BIAS */
bool too_large;   /* the automaton has outgrown 16-bit row starts */
int row_width;    /* elements per row, padded */

/* The columns the matching loop indexes: classes with the end-of-buffer
 * column 0, or every byte (a byte that no class of a 7-bit scanner holds
 * jams). */
int columns()
{
	return useecs ? numecs + 1 : 256;
}

int eob_row()
{
	return fulltbl ? end_of_buffer_state : lastdfa + 1;
}

int row_count()
{
	return fulltbl ? lastdfa + 1 : lastdfa + 2;
}

int accepting_number(int ds)
{
	return ds == eob_row() ? num_rules + 1 : dfaacc[ds].dfaacc_state;
}

int padded_width()
{
	return (columns() + UNIT - 1) / UNIT * UNIT;
}

int units_of_row(int ds)
{
	return ds * (row_width / UNIT);
}

bool entries_fit_16_bits()
{
	return units_of_row(row_count() - 1) <= 32767 && num_rules + 1 < EMPTY_BIAS;
}

int jam_entry(int ds)
{
	int act = accepting_number(ds);
	return table_may_skip(act) ? -(act + EMPTY_BIAS) : -act;
}

/* The entry of state ds on column col. */
int step_entry(int ds, int col)
{
	if (ds == eob_row())
		return jam_entry(ds);
	if (col == 0)
		return units_of_row(eob_row());
	const std::vector<int> &row = class_rows[ds];
	int target = static_cast<size_t>(col) < row.size() ? row[col] : 0;
	return target ? units_of_row(target) : jam_entry(ds);
}

bool every_row_noted()
{
	for (int ds = 1; ds <= lastdfa; ++ds)
		if (static_cast<size_t>(ds) >= class_rows.size() || class_rows[ds].empty())
			return false;
	return true;
}

} // namespace

void note_step_row(int ds, const int state[])
{
	if (!gentables || !(fulltbl || fullspd) || long_align || too_large)
		return;
	/* The rows of an automaton whose table cannot be written are not
	 * kept: a large one would need as much memory as its full table. */
	if (static_cast<long>(ds + 1) * (padded_width() / UNIT) > 32767) {
		too_large = true;
		std::vector<std::vector<int>>().swap(class_rows);
		return;
	}
	if (class_rows.size() <= static_cast<size_t>(ds))
		class_rows.resize(ds + 1);
	class_rows[ds].assign(state, state + numecs + 1);
}

void plan_step_table()
{
	step_table = false;
	if (!gentables || !(fulltbl || fullspd) || reject || direct || long_align ||
	    too_large || !every_row_noted())
		return;
	row_width = padded_width();
	step_table = entries_fit_16_bits();
	biased = false;
	for (int rule = 1; rule <= num_rules; ++rule)
		biased = biased || table_may_skip(rule);
}

bool takes_step_table()
{
	return step_table;
}

void gen_step_table()
{
	plan_step_table();
	if (!step_table)
		return;
	outn("/* The rows of the automaton as the first match of a token steps");
	outn(" * through them: where the next row starts, or the action of a jam. */");
	out_dec("static yyconst vorn_int16_t yy_step[%d] =\n    {\n", row_count() * row_width);
	for (int ds = 0; ds < row_count(); ++ds)
		for (int col = 0; col < row_width; ++col)
			mkdata(ds == 0 || col >= columns() ? 0 : step_entry(ds, col));
	dataend();
}

namespace {

/* The end of the first match: an empty action starts the next token at
 * once, any other goes on after the action search. */
void gen_step_action()
{
	if (!biased) {
		indent_puts("yy_act = YY_CAST(int, -yy_e);");
		return;
	}
	outn("#ifdef YY_SKIPS_EMPTY_ACTIONS");
	indent_puts("yy_act = YY_CAST(int, -yy_e);");
	indent_put_dec("if ( yy_act >= %d )", EMPTY_BIAS);
	gen_empty_action_jump();
	outn("#else");
	indent_put_dec("yy_act = YY_CAST(int, -yy_e) & %d;", EMPTY_BIAS - 1);
	outn("#endif");
}

} // namespace

/* The first match of a token: the first step by index from the start
 * state's row, then row to row; ends with yy_act set and yy_cp on the
 * character that jams, and goes on after the action search. */
void gen_step_match()
{
	const char *char_map = useecs ? "yy_ec[YY_SC_TO_UI(yy_cp[%d])] " : "YY_SC_TO_UI(yy_cp[%d])";
	char step[128];

	indent_puts("{");
	indent_puts("long yy_e;");
	outc('\n');
	/* Through unsigned int, which widens to size_t for free. */
	std::string start = "YY_G(yy_start)";
	if (bol_needed)
		start += std::string(" + ") + bol_var();
	snprintf(step, sizeof step, "yy_e = yy_step[%d * YY_CAST(size_t, YY_CAST(unsigned int, ",
		row_width);
	indent_puts((step + start + ")) +").c_str());
	snprintf(step, sizeof step, char_map, 0);
	indent_put2s("\t%s];", step);
	indent_puts("if ( yy_e > 0 )");
	indent_up();
	indent_puts("for ( ; ; )");
	indent_up();
	indent_puts("{");
	for (int k = 1; k <= 8; ++k) {
		snprintf(step, sizeof step, char_map, k);
		indent_put_dec("if ( (yy_e = yy_step[%d * yy_e +", UNIT);
		indent_put2s("\t%s]) <= 0 )", step);
		indent_up();
		indent_puts("{");
		indent_put_dec("yy_cp += %d;", k);
		indent_puts("break;");
		indent_puts("}");
		indent_down();
	}
	indent_puts("yy_cp += 8;");
	indent_puts("}");
	indent_down();
	indent_down();
	gen_step_action();
	indent_puts("}");
	indent_puts("goto yy_have_action;");
}

void gen_step_action_label()
{
	if (step_table)
		outn("yy_have_action:");
}
