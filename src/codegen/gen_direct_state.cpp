// gen_direct_state.cpp: the block of code of one DFA state.
//
// Block ds starts at the label yy_direct_ds with yy_cp on the next byte to
// read, and is written from the state's plan (gen_direct_plan.cpp): a
// leaf jams at once (under -d it looks for a NUL first); any other block
// skips the bytes of its loop, records the back-up point if it has to
// (direct_records_backing_up), and then tests the byte.  A transition
// consumes the byte and jumps to the target's block; a NUL goes to the
// shared NUL code with the state in yy_current_state; any byte without a
// transition ends the match before it (a jam).  A jam in a state that
// accepts goes to its rule's action (gen_direct_rules.cpp); in a state that
// accepts nothing it sets yy_act to 0, and action 0 backs up to the
// recorded point, as in the table modes.
// The loop never reads past the end of the buffer: it reads a byte only
// when the bytes before it were in its set, and the NUL after the text is
// outside every loop set.  It is unrolled because some compilers (clang)
// keep a plain loop of one byte a round much less tight than others.
#include "gen_direct.h"

namespace {

constexpr int LABELS_PER_LINE = 8;
constexpr int LOOP_UNROLL = 8;

void gen_jam(int ds)
{
	gen_direct_to_rule(direct_accepting(ds));
}

void gen_step(int ds, int target)
{
	if (target == DIRECT_JAM) {
		gen_jam(ds);
	} else {
		indent_puts("++yy_cp;");
		indent_put_dec("goto yy_direct_%d;", target);
	}
}

void gen_to_nul_code(int ds)
{
	indent_put_dec("yy_current_state = %d;", ds);
	indent_puts("goto yy_direct_nul;");
}

void gen_nul_test(int ds)
{
	indent_puts("if ( ! *yy_cp )");
	indent_up();
	indent_puts("{");
	gen_to_nul_code(ds);
	indent_puts("}");
	indent_down();
}

/* LOOP_UNROLL bytes tested at fixed offsets; the byte at offset k leaves
 * through the k-th exit, which steps yy_cp on by k. */
void gen_loop_round(int ds, const direct_byte_test &test)
{
	char byte[32];
	for (int k = 0; k < LOOP_UNROLL; ++k) {
		snprintf(byte, sizeof byte, "yy_cp[%d]", k);
		do_indent();
		out("if ( ");
		out_direct_test(test, byte, true);
		out_dec2(" ) goto yy_direct_%d_out_%d;\n", ds, k);
	}
	indent_put_dec("yy_cp += %d;", LOOP_UNROLL);
}

/* Rounds of LOOP_UNROLL bytes, moving yy_cp once a round; with a skip
 * function, it runs after the first round. */
void gen_loop(int ds, const direct_state_plan &plan)
{
	if (plan.skip >= 0) {
		gen_loop_round(ds, plan.loop);
		gen_direct_skip_call(plan.skip);
	}
	indent_puts("for ( ; ; )");
	indent_up();
	indent_puts("{");
	gen_loop_round(ds, plan.loop);
	indent_puts("}");
	indent_down();
	for (int k = LOOP_UNROLL - 1; k > 0; --k)
		out_dec2("yy_direct_%d_out_%d: ++yy_cp;\n", ds, k);
	out_dec("yy_direct_%d_out_0:\n", ds);
}

void gen_record_backing_up(int ds)
{
	if (!direct_records_backing_up(ds))
		return;
	indent_put_dec("YY_G(yy_last_accepting_state) = %d;", ds);
	indent_puts("YY_G(yy_last_accepting_cpos) = yy_cp;");
}

void gen_case_labels(const std::vector<int> &bytes)
{
	for (size_t i = 0; i < bytes.size(); ++i) {
		if (i % LABELS_PER_LINE == 0) {
			if (i > 0)
				outc('\n');
			do_indent();
		} else {
			outc(' ');
		}
		out_direct_case_label(bytes[i]);
	}
	outc('\n');
}

void gen_switch(int ds, const direct_state_plan &plan)
{
	indent_puts("switch ( YY_SC_TO_UI(*yy_cp) )");
	indent_up();
	indent_puts("{");
	indent_puts("case 0:");
	indent_up();
	gen_to_nul_code(ds);
	indent_down();
	for (const direct_group &group : plan.groups) {
		gen_case_labels(group.bytes);
		indent_up();
		gen_step(ds, group.target);
		indent_down();
	}
	indent_puts("default:");
	indent_up();
	gen_step(ds, plan.fallback);
	indent_down();
	indent_puts("}");
	indent_down();
}

void gen_tests(int ds, const direct_state_plan &plan)
{
	for (const direct_group &group : plan.groups) {
		do_indent();
		out("if ( ");
		out_direct_test(group.test, "*yy_cp", false);
		out(" )\n");
		indent_up();
		indent_puts("{");
		gen_step(ds, group.target);
		indent_puts("}");
		indent_down();
	}
	gen_nul_test(ds);
	gen_step(ds, plan.fallback);
}

} // namespace

void gen_direct_state(int ds)
{
	const direct_state_plan &plan = direct_plan(ds);

	out_dec("yy_direct_%d:\n", ds);
	set_indent(2);
	if (plan.leaf) {
		/* Under -d a NUL after the match shows in the trace, as the
		 * table modes, which step from every state into the end-of-buffer
		 * state on it, show it. */
		if (ddebug)
			gen_nul_test(ds);
		gen_jam(ds);
		return;
	}
	if (plan.has_loop)
		gen_loop(ds, plan);
	gen_record_backing_up(ds);
	if (plan.use_switch)
		gen_switch(ds, plan);
	else
		gen_tests(ds, plan);
}
