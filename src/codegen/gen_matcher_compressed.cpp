// gen_matcher_compressed.cpp: the matching loop of the compressed tables.
//
// The loop looks before it steps: it finds the target of the character at
// yy_cp through the comb vector and the default chain, and stops before
// the character when the target is the jam state, or after it when the
// target is a state without transitions (whose base is the jam state's),
// so that it never reads ahead of what it needs (which interactive input
// relies on) and never steps into the jam state.  The state it stops in is
// the match's when it accepts; when it does not, the back-up case finds
// the last one that did (note [back-up by rescan] in gen_matcher.cpp), so
// the loop keeps no back-up point.  A step that keeps its state skips the
// rest of the run with the set test of note [self-loop skip].
//
// The default chain ends in the jam state, whose row holds every class:
// the loop takes that row's entry at once instead of probing it.  The
// loop's own variables are size_t, so that the table entries index the
// tables without a conversion on the way; the state goes back to
// yy_current_state, an int, when the loop ends.
//
// REJECT keeps the loop of gen_reject_next_match, which steps into the jam
// state: its action search walks back through one saved state a character.
#include "vorndef.h"

namespace {

/* Bytes tested a round in the skip: a round costs one pointer step. */
constexpr int SKIP_UNROLL = 4;

/* A run of the state's own bytes, after the step that kept it.  No set
 * holds NUL, so each test reads a byte only after every byte before it
 * kept the state, and the first NUL ends the run. */
void gen_skip_run()
{
	indent_puts("if ( yy_next_state == yy_cs )");
	indent_up();
	indent_puts("{");
	indent_puts("unsigned int yy_m = yy_skip_mask[yy_cs];");
	outc('\n');
	indent_puts("++yy_cp;");
	indent_puts("for ( ; ; )");
	indent_up();
	indent_puts("{");
	for (int k = 0; k < SKIP_UNROLL; ++k) {
		indent_put_dec("if ( ! (yy_skip_set[YY_SC_TO_UI(yy_cp[%d])] & yy_m) )", k);
		indent_up();
		if (k == 0) {
			indent_puts("break;");
		} else {
			indent_puts("{");
			indent_put_dec("yy_cp += %d;", k);
			indent_puts("break;");
			indent_puts("}");
		}
		indent_down();
	}
	indent_put_dec("yy_cp += %d;", SKIP_UNROLL);
	indent_puts("}");
	indent_down();
	indent_puts("continue;");
	indent_puts("}");
	indent_down();
}

/* The end of the match, or the step to yy_next_state. */
void gen_stop_or_step()
{
	indent_put_dec("if ( yy_base[yy_next_state] == %d )", jambase);
	indent_up();
	indent_puts("{");
	indent_put_dec("if ( yy_next_state != %d )", jamstate);
	indent_up();
	indent_puts("{");
	indent_puts("yy_cs = yy_next_state;");
	indent_puts("++yy_cp;");
	indent_puts("}");
	indent_down();
	indent_puts("break;");
	indent_puts("}");
	indent_down();
	indent_puts("yy_cs = yy_next_state;");
	indent_puts("++yy_cp;");
}

/* yy_next_state, the target of class yy_c from state yy_cs. */
void gen_lookup()
{
	indent_puts("while ( YY_CAST(size_t, yy_chk[yy_base[yy_s] + yy_c]) != yy_s )");
	indent_up();
	indent_puts("{");
	indent_puts("yy_s = YY_CAST(size_t, yy_def[yy_s]);");
	indent_put_dec("if ( yy_s == %d )", jamstate);
	indent_up();
	indent_puts("{");
	indent_put_dec("yy_next_state = YY_CAST(size_t, yy_nxt[%d + yy_c]);", jambase);
	indent_puts("goto yy_have_next_state;");
	indent_puts("}");
	indent_down();
	if (usemecs) {
		indent_put_dec("if ( yy_s >= %d )", lastdfa + 2);
		indent_up();
		indent_puts("yy_c = YY_CAST(size_t, yy_meta[yy_c]);");
		indent_down();
	}
	indent_puts("}");
	indent_down();
	indent_puts("yy_next_state = YY_CAST(size_t, yy_nxt[yy_base[yy_s] + yy_c]);");
	outn("yy_have_next_state:");
}

} // namespace

void gen_compressed_next_match()
{
	indent_puts("{");
	indent_puts("size_t yy_cs = YY_CAST(size_t, yy_current_state);");
	outc('\n');
	indent_puts("for ( ; ; )");
	indent_up();
	indent_puts("{");
	/* The byte goes to size_t without a stop at unsigned int, which would
	 * cost a conversion on every step. */
	indent_puts(useecs
		? "size_t yy_c = YY_CAST(size_t, yy_ec[YY_CAST(size_t, YY_CAST(unsigned char, *yy_cp))]);"
		: "size_t yy_c = YY_CAST(size_t, YY_CAST(unsigned char, *yy_cp));");
	indent_puts("size_t yy_s = yy_cs;");
	indent_puts("size_t yy_next_state;");
	outc('\n');
	gen_lookup();
	if (skips_self_loops())
		gen_skip_run();
	gen_stop_or_step();
	indent_puts("}");
	indent_down();
	indent_puts("yy_current_state = YY_CAST(yy_state_type, yy_cs);");
	indent_puts("}");
}
