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

void gen_jam(const direct_state_plan &plan)
{
	if (plan.accepting < 0) {
		indent_puts("yy_act = yy_accept[yy_current_state];");
		indent_puts("goto yy_direct_action;");
	} else {
		gen_direct_to_rule(plan.accepting);
	}
}

void gen_to_nul_code(const direct_state_plan &plan)
{
	if (plan.state)
		indent_put_dec("yy_current_state = %d;", plan.state);
	indent_puts("goto yy_direct_nul;");
}

void gen_nul_test(const direct_state_plan &plan)
{
	indent_puts("if ( ! *yy_cp )");
	indent_up();
	indent_puts("{");
	gen_to_nul_code(plan);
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
void gen_loop(const direct_state_plan &plan)
{
	int ds = plan.state;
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

void gen_switch(const direct_state_plan &plan)
{
	indent_puts("switch ( YY_SC_TO_UI(*yy_cp) )");
	indent_up();
	indent_puts("{");
	indent_puts("case 0:");
	indent_up();
	gen_to_nul_code(plan);
	indent_down();
	for (const direct_group &group : plan.groups) {
		gen_case_labels(group.bytes);
		indent_up();
		gen_direct_step(plan, group.target);
		indent_down();
	}
	indent_puts("default:");
	indent_up();
	gen_direct_step(plan, plan.fallback);
	indent_down();
	indent_puts("}");
	indent_down();
}

void gen_tests(const direct_state_plan &plan)
{
	for (const direct_group &group : plan.groups) {
		do_indent();
		out("if ( ");
		out_direct_test(group.test, "*yy_cp", false);
		out(" )\n");
		indent_up();
		indent_puts("{");
		gen_direct_step(plan, group.target);
		indent_puts("}");
		indent_down();
	}
	gen_nul_test(plan);
	gen_direct_step(plan, plan.fallback);
}

/* The target from the block's row; 0 for a jam and for NUL, which the
 * row never takes. */
void gen_lookup(const direct_state_plan &plan)
{
	indent_put_dec("yy_current_state = yy_direct_lookup[%d + yy_direct_class[YY_SC_TO_UI(*yy_cp)] ];",
		direct_lookup_offset(plan.lookup));
	indent_puts("if ( yy_current_state )");
	indent_up();
	indent_puts("{");
	indent_puts("++yy_cp;");
	indent_puts("goto yy_match;");
	indent_puts("}");
	indent_down();
	gen_nul_test(plan);
	gen_jam(plan);
}

} // namespace

void gen_direct_step(const direct_state_plan &plan, int target)
{
	if (target == DIRECT_JAM) {
		gen_jam(plan);
	} else {
		indent_puts("++yy_cp;");
		indent_put_dec("goto yy_direct_%d;", target);
	}
}

void gen_direct_block(const direct_state_plan &plan)
{
	if (plan.leaf) {
		/* Under -d a NUL after the match shows in the trace, as the
		 * table modes, which step from every state into the end-of-buffer
		 * state on it, show it.  A family's rest (state 0) is reached
		 * when a chain stops, which may be at a NUL that ends the
		 * buffer. */
		if (ddebug || plan.state == 0)
			gen_nul_test(plan);
		gen_jam(plan);
		return;
	}
	if (plan.has_loop)
		gen_loop(plan);
	if (plan.state)
		gen_record_backing_up(plan.state);
	if (plan.lookup >= 0)
		gen_lookup(plan);
	else if (plan.use_switch)
		gen_switch(plan);
	else
		gen_tests(plan);
}

void gen_direct_state(int ds)
{
	if (direct_family(ds) >= 0) {
		if (direct_family_entry(ds))
			gen_direct_family_entry(ds);
		return;
	}
	out_dec("yy_direct_%d:\n", ds);
	set_indent(2);
	gen_direct_block(direct_plan(ds));
}
