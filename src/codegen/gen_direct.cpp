// gen_direct.cpp: the direct-coded matcher (--direct).
//
// The DFA becomes code in yylex: one block per state (gen_direct_state.cpp)
// that reads a byte and jumps to the next state's block.  The rest of the
// scanner is the table modes' frame: yylex sets yy_bp and yy_cp, the
// blocks leave yy_cp after the match and yy_act set, YY_DO_BEFORE_ACTION
// and the action switch follow, and the end-of-buffer case refills the
// buffer.  What each stop point gets:
//
//   4.0  yy_accept (a state's accepting number: for backing up and for the
//        end of the input), yy_NUL_trans (a state's target on a NUL that is
//        a character of the input), yy_direct_sets, the byte sets the
//        blocks test (gen_direct_sets.cpp), the loops' skip functions
//        (gen_direct_skip.cpp), in big specifications the rows of
//        gen_direct_lookup.cpp and the chains of gen_direct_family.cpp,
//        and the YY_DIRECT_RULE_N
//        labels of the rules' entries (gen_direct_rules.cpp);
//   9.0  the jump into the first block of the token, the start state,
//        "yy_match:" and the jump to the block of yy_current_state
//        (gen_direct_dispatch.cpp), the rules' entries, then the shared
//        code, the families' code and the blocks;
//   10.0 the action of yy_current_state, reached by backing up (action 0
//        restores the recorded state) and at the end of the input;
//   13.0 the back-up case (action 0);
//   15.0 yy_get_previous_state, 17.0 yy_try_NUL_trans.
//
// note [direct refill]: at the end of the buffer the direct code leaves its
// state in yy_resume_state and asks the end-of-buffer case for more text;
// yy_get_previous_state hands that state back once the buffer is refilled
// (the text before the scan position is the same, only moved), and the
// match goes on at the jump to yy_match, so a long token read in small
// pieces costs linear time.  The back-up point moves with the text: in a
// state that accepts nothing (the only states that back up) other than
// the start state (where the match has not begun and the point is an old
// one) it is kept as its distance from the start of the match in
// yy_resume_len, which direct code has no other use for, and set again
// from it after the refill (0: none kept; a point is at least one byte
// into the match).  Once the source has reported its end
// (YY_BUFFER_EOF_PENDING), or when the buffer cannot be refilled, the end
// of the buffer ends the match as it stands instead of asking for more.
//
// NUL needs care: it is both a byte of the input and the end-of-buffer
// mark.  Every block sends it to yy_direct_nul, which tells the two apart
// by position: before yy_n_chars it takes yy_NUL_trans; at yy_n_chars the
// match has reached the end of the buffer.  There it consumes the NUL and
// runs the end-of-buffer action, as the table modes do when they step into
// the end-of-buffer state.  Under -d every NUL goes to the end-of-buffer
// action, as it does in the table modes, so that the trace shows each one;
// the skeleton's end-of-buffer case then takes the NUL's transition
// (yy_try_NUL_trans) or ends the match.
#include "gen_direct.h"

namespace {

/* A new match of the token from its start, for a state the code has no
 * block for (the jump tables' entries for state 0 and the end-of-buffer
 * state, which no match reaches). */
void gen_rescan()
{
	outn("yy_direct_rescan:");
	indent_puts("yy_cp = yy_bp;");
	gen_start_state();
	indent_puts("goto yy_match;");
}

/* The end of the buffer: with the source at its end the match is the text
 * before it (not under -d, where the end-of-buffer action must show in the
 * trace); otherwise the end-of-buffer action refills the buffer (or, with
 * nothing matched, ends the input).  See note [direct refill]. */
void gen_end_of_buffer()
{
	if (!ddebug) {
		indent_puts("if ( yy_cp != yy_bp &&");
		indent_puts("     ( YY_CURRENT_BUFFER_LVALUE->yy_buffer_status == YY_BUFFER_EOF_PENDING ||");
		indent_puts("       ! YY_CURRENT_BUFFER_LVALUE->yy_fill_buffer ) )");
		indent_up();
		indent_puts("{");
		indent_puts("yy_act = yy_accept[yy_current_state];");
		indent_puts("goto yy_direct_action;");
		indent_puts("}");
		indent_down();
	}
	indent_puts("YY_G(yy_resume_state) = yy_current_state;");
	if (num_backing_up > 0)
		indent_puts("YY_G(yy_resume_len) = yy_cp == yy_bp || yy_accept[yy_current_state] ? 0 :"
			" YY_CAST(yy_size_t, YY_G(yy_last_accepting_cpos) - yy_bp);");
	indent_puts("++yy_cp;");
	indent_puts("yy_act = YY_END_OF_BUFFER;");
	indent_puts("goto yy_direct_action;");
}

/* A NUL at yy_cp in yy_current_state: a byte of the input before
 * yy_n_chars, the end of the buffer at it. */
void gen_nul()
{
	outn("yy_direct_nul:");
	if (!ddebug) {
		indent_puts("if ( yy_cp < &YY_CURRENT_BUFFER_LVALUE->yy_ch_buf[YY_G(yy_n_chars)] )");
		indent_up();
		indent_puts("{");
		indent_puts("if ( yy_NUL_trans[yy_current_state] )");
		indent_up();
		indent_puts("{");
		indent_puts("yy_current_state = yy_NUL_trans[yy_current_state];");
		indent_puts("++yy_cp;");
		indent_puts("goto yy_match;");
		indent_puts("}");
		indent_down();
		indent_puts("yy_act = yy_accept[yy_current_state];");
		indent_puts("goto yy_direct_action;");
		indent_puts("}");
		indent_down();
	}
	gen_end_of_buffer();
}

void gen_int_table(const char *name, int count, const int *values, const char *decl)
{
	out_str_dec(decl, name, count);
	for (int i = 1; i < count; ++i)
		mkdata(values[i]);
	dataend();
}

} // namespace

void gen_direct_tables()
{
	int count = lastdfa + 1;
	int *accept = static_cast<int *>(allocate_array(count, sizeof(int)));
	int *nul = static_cast<int *>(allocate_array(count, sizeof(int)));
	for (int ds = 1; ds <= lastdfa; ++ds) {
		accept[ds] = direct_accepting(ds);
		nul[ds] = direct_target(ds, 0);
		if (trace && accept[ds])
			fprintf(stderr, _("state # %d accepts: [%d]\n"), ds, accept[ds]);
	}
	gen_int_table("yy_accept", count, accept,
		long_align ? get_int32_decl() : get_int16_decl());
	gen_int_table("yy_NUL_trans", count, nul, get_state_decl());
	vorn_free(accept);
	vorn_free(nul);

	plan_direct_states();
	gen_direct_set_table();
	gen_direct_skip_functions();
	gen_direct_lookup_tables();
	gen_direct_family_tables();
	plan_direct_rule_entries();
}

int direct_table_entries()
{
	return 2 * (lastdfa + 1) + direct_set_table_size() + direct_lookup_table_size() +
		direct_family_table_size();
}

void gen_direct_match()
{
	gen_direct_token_label();
	gen_direct_first_jump();
	gen_start_state();
	outn("yy_match:");
	gen_direct_state_jump();
	gen_direct_rule_entries();
	gen_rescan();
	gen_nul();
	gen_direct_families();
	for (int ds = 1; ds <= lastdfa; ++ds)
		if (ds != end_of_buffer_state)
			gen_direct_state(ds);
}

void gen_direct_find_action()
{
	indent_puts("yy_act = yy_accept[yy_current_state];");
	outn("yy_direct_action:");
}

void gen_direct_bu_action()
{
	if (num_backing_up == 0)
		return;
	gen_bu_case_start();
	indent_puts("yy_cp = YY_G(yy_last_accepting_cpos);");
	indent_puts("yy_current_state = YY_G(yy_last_accepting_state);");
	indent_puts("goto yy_find_action;");
	outc('\n');
	set_indent(0);
}

/* See note [direct refill]; the skeleton's loop then has nothing to do. */
void gen_direct_previous_state()
{
	indent_puts("yy_cp = YY_G(yy_c_buf_p);");
	indent_puts("yy_current_state = YY_G(yy_resume_state);");
	if (num_backing_up > 0) {
		indent_puts("if ( YY_G(yy_resume_len) )");
		indent_up();
		indent_puts("YY_G(yy_last_accepting_cpos) = YY_G(yytext_ptr) + YY_MORE_ADJ + YY_G(yy_resume_len);");
		indent_down();
	}
}

void gen_direct_NUL_trans()
{
	indent_puts("yy_current_state = yy_NUL_trans[yy_current_state];");
	indent_puts("yy_is_jam = (yy_current_state == 0);");
}
