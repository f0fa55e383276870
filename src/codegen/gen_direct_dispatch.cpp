// gen_direct_dispatch.cpp: the jumps into the blocks of direct code.
//
// Two jumps lead into the blocks.  A new token starts in a start state, and
// the first jump takes the start state and the token's first byte at once:
// yy_direct_first[start][byte] leads straight to the block that the byte
// steps to, the byte already consumed, which saves the start state's own
// test of it on every token.  The second jump, at yy_match, goes to the
// block of yy_current_state; it serves the paths that come back into the
// middle of a match (a NUL of the input, a refill, see note [direct
// refill] in gen_direct.cpp).
//
// Both are computed gotos, a GNU C extension, used only where the
// compiler has them (__GNUC__) and the user has not defined
// YY_NO_COMPUTED_GOTOS; __extension__ keeps strict ISO builds with
// -Wpedantic quiet.  The first jump, taken for every token, goes through
// a table of label addresses: one load and the jump.  A
// position-independent scanner pays for that with a relocation for each
// entry, done once as it is loaded (the table is read-only after that).
// The second jump, off the hot path, goes through label offsets from
// yy_direct_rescan and needs no relocations.  Elsewhere the first jump is
// left out and the second is a switch on the state.
//
// Skipping a start state's block is safe because such a block records no
// back-up point: the default rule, which every start condition has, takes
// any single byte, so whatever a start state steps to accepts.
#include <string>

#include "gen_direct.h"

namespace {

constexpr int BYTES = 256;

void indent_put_dec2(const char *fmt, int a, int b)
{
	do_indent();
	out_dec2(fmt, a, b);
	outc('\n');
}

/* Row r of yy_direct_first is start state r (row 0 is never used; it
 * saves subtracting one on every token).  Without "^" rules only the odd
 * start states are reached, and row r is start state 2r + 1. */
int first_row_state(int row)
{
	return bol_needed ? row : 2 * row + 1;
}

int first_rows()
{
	return bol_needed ? 2 * lastsc + 1 : lastsc;
}

int first_row_start()
{
	return bol_needed ? 1 : 0;
}

/* The default rule gives a start state a transition on every byte, so the
 * first jump never jams. */
void out_first_entry(int ds, int byte)
{
	int target = direct_target(ds, byte);
	if (byte == 0) {
		out_dec("&&yy_direct_first_nul_%d", ds);
	} else if (target == DIRECT_JAM) {
		vornfatal(_("a start state without a transition on a byte"));
	} else {
		out_dec("&&yy_direct_%d", target);
	}
}

void gen_first_table()
{
	indent_put_dec("__extension__ static const void *const yy_direct_first[%d][256] =", first_rows());
	indent_up();
	indent_puts("{");
	if (first_row_start() > 0)
		indent_puts("{ YY_NULLPTR }, /* no state */");
	for (int row = first_row_start(); row < first_rows(); ++row) {
		int ds = first_row_state(row);
		indent_put_dec("{ /* start state %d */", ds);
		for (int byte = 0; byte < BYTES; ++byte) {
			if (byte % 4 == 0)
				do_indent();
			out_first_entry(ds, byte);
			out(byte % 4 == 3 ? ",\n" : ", ");
		}
		indent_puts("},");
	}
	indent_puts("};");
	indent_down();
}

/* The first jump consumed the byte; a NUL gives it back to the NUL code. */
void gen_first_stubs()
{
	for (int row = first_row_start(); row < first_rows(); ++row) {
		int ds = first_row_state(row);
		out_dec("yy_direct_first_nul_%d:\n", ds);
		indent_puts("--yy_cp;");
		indent_put_dec("yy_current_state = %d;", ds);
		indent_puts("goto yy_direct_nul;");
	}
}

void gen_first_goto(const std::string &row)
{
	indent_puts(direct_first_goto("yy_direct_first[" + row + "]").c_str());
}

/* The first jump from a start state known where the token starts (see
 * gen_direct_rules.cpp), inside the block that holds the table; only the
 * entries of empty actions use it. */
void gen_start_rows()
{
	bool any = false;
	for (int row = first_row_start(); row < first_rows(); ++row) {
		int ds = first_row_state(row);
		if (!direct_starts_next_token(ds))
			continue;
		if (!any)
			outn("#ifdef YY_DIRECT_SKIPS_EMPTY_ACTIONS");
		any = true;
		out_dec("yy_direct_start_%d:\n", ds);
		gen_first_goto(std::to_string(row));
	}
	if (any)
		outn("#endif");
}

void gen_state_table()
{
	indent_puts("__extension__ static const int yy_direct_states[] =");
	indent_up();
	indent_puts("{");
	for (int ds = 0; ds <= lastdfa; ++ds) {
		do_indent();
		if (ds == 0 || ds == end_of_buffer_state)
			out("YY_DIRECT_AT(yy_direct_rescan),\n");
		else if (direct_family(ds) >= 0)
			out_str("YY_DIRECT_AT(%s),\n", direct_family_label(ds));
		else
			out_dec("YY_DIRECT_AT(yy_direct_%d),\n", ds);
	}
	indent_puts("};");
	indent_down();
}

void gen_state_switch()
{
	indent_puts("switch ( yy_current_state )");
	indent_up();
	indent_puts("{");
	for (int ds = 1; ds <= lastdfa; ++ds) {
		if (ds == end_of_buffer_state)
			continue;
		if (direct_family(ds) >= 0) {
			do_indent();
			out_dec("case %d: ", ds);
			out_str("goto %s;\n", direct_family_label(ds));
		} else {
			indent_put_dec2("case %d: goto yy_direct_%d;", ds, ds);
		}
	}
	indent_puts("default: goto yy_direct_rescan;");
	indent_puts("}");
	indent_down();
}

const char *const computed_gotos = "#if defined(__GNUC__) && ! defined(YY_NO_COMPUTED_GOTOS)";

/* Label offsets, for the tables of the computed gotos. */
void define_label_offsets()
{
	outn("#define YY_DIRECT_AT(label) \\");
	outn("\tYY_CAST(int, YY_CAST(const char *, &&label) - YY_CAST(const char *, &&yy_direct_rescan))");
}

} // namespace

std::string direct_first_goto(const std::string &row)
{
	return "__extension__ ({ goto *" + row + "[YY_SC_TO_UI(*yy_cp++)]; });";
}

std::string direct_first_row()
{
	return bol_needed ? std::string("YY_CAST(unsigned int, YY_G(yy_start) + ") + bol_var() + ")"
			  : std::string("YY_CAST(unsigned int, YY_G(yy_start)) >> 1");
}

/* Among the declarations of yylex, so that the end of an action can take
 * the first jump too (gen_direct_next.cpp). */
void gen_direct_first_table()
{
	outn(computed_gotos);
	set_indent(1);
	gen_first_table();
	outn("#endif");
}

void gen_direct_first_jump()
{
	outn(computed_gotos);
	/* The compiler takes a computed goto to lead to any label whose
	 * address is taken, the families' code among them, which reads the
	 * state at once. */
	if (direct_compact())
		indent_puts("yy_current_state = 0;");
	gen_first_goto(direct_first_row());
	gen_start_rows();
	gen_first_stubs();
	outn("#define YY_DIRECT_START(state) yy_direct_start_##state");
	outn("#else");
	outn("#define YY_DIRECT_START(state) yy_direct_##state");
	outn("#endif");
}

void gen_direct_state_jump()
{
	outn(computed_gotos);
	define_label_offsets();
	indent_puts("{");
	gen_state_table();
	indent_puts("__extension__ ({ goto *YY_CAST(const void *, YY_CAST(const char *, &&yy_direct_rescan) +"
		" yy_direct_states[yy_current_state]); });");
	indent_puts("}");
	outn("#undef YY_DIRECT_AT");
	outn("#else");
	gen_state_switch();
	outn("#endif");
}
