// gen_matcher.cpp: the emitters of the matching code.
//
// They write, into the skeleton's stop points, the C text that walks the
// tables of gen_tables*.cpp: the start state, the matching loop, one
// transition, the transition on NUL, the search for the action number and
// the back-up bookkeeping.  The text runs inside the frame of yylex (locals
// yy_cp, yy_bp, yy_current_state, yy_act, and the per-token state of note
// [frame locals] in gen_frame.cpp) and of yy_get_previous_state /
// yy_try_NUL_trans (scanner state reached through YY_G); the names of the
// frame's variables come from gen_frame.cpp, which knows which of the two
// is being written.
//
// Owns indent_level: the caller sets it before each stop point, and every
// line written through indent_puts is prefixed with that many tabs.
//
// Table layouts, as the emitted code sees them:
//   - full (-Cf): yy_nxt[state][class], an accepting target stored negated,
//     so the loop runs while the next state is positive;
//   - fast (-CF): the state is a pointer into yy_transition (entry -1 the
//     accepting number, entry c valid when its verify is c);
//   - compressed: the base/def/nxt/chk comb vector; the scanner always runs
//     one step past the last useful state, into the jam state, and so
//     records the back-up point before each step.
// Full and fast scanners stop in the state that jams, so they know at once
// whether they must back up; that is rare, and their matching loop keeps
// no back-up point: the back-up case finds it by matching the text of the
// token again (see note [back-up by rescan]).
// See note [start-state numbering] in dfa.cpp: start condition c starts in
// state 2c-1, or 2c at the beginning of a line, so the flag is added.
#include <cstdio>
#include <string>

#include "vorndef.h"

int indent_level = 0;

namespace {

constexpr int CHAR_MAP_SIZE = 256;

/* One line of code: text, then one of the frame's variables, then more. */
void indent_puts3(const char *before, const char *var, const char *after)
{
	indent_puts((std::string(before) + var + after).c_str());
}

/* "yy_cp = <the back-up position>;" and the same for the state. */
void gen_take_back_up_point(const char *cpos_offset)
{
	indent_puts3("yy_cp = ", accepting_cpos_var(), cpos_offset);
	indent_puts3("yy_current_state = ", accepting_state_var(), ";");
}

/* Note [back-up by rescan]: the table modes stop in the state that jams,
 * one character past their text, so only a jam in a state that accepts
 * nothing needs the back-up point, and the matching loop, the rescan after
 * a refill and the NUL transition do not record it.  The back-up case
 * (in yylex, so the point lives in its locals) matches the text from yy_bp
 * to the jam again, recording as it goes; yy_bp is the start of the match
 * on every path into that case.  The compressed table tells a jam by its
 * target, the jam state, and so looks before it steps, as the full and
 * fast tables do by their entries; only REJECT, which walks back through
 * the states it saved, still steps into the jam state. */

/* The class of the character at yy_cp.  The space after the bracket keeps
 * a table lookup such as yy_nxt[s][yy_ec[...] ] from closing with two
 * adjacent brackets, which m4 would take for the end of a quote. */
const char *loop_char_map()
{
	return useecs ? "yy_ec[YY_SC_TO_UI(*yy_cp)] " : "YY_SC_TO_UI(*yy_cp)";
}

/* Full and fast scanners test UNROLL characters a round, at fixed offsets
 * from yy_cp, which moves once per round; a jam at offset k moves it k on. */
constexpr int UNROLL = 8;

void offset_char_map(char *buf, size_t size, int offset)
{
	snprintf(buf, size, useecs ? "yy_ec[YY_SC_TO_UI(yy_cp[%d])] " : "YY_SC_TO_UI(yy_cp[%d])",
		offset);
}

/* The body of the test for a jam at the given offset. */
void gen_jam_exit(int offset)
{
	indent_up();
	if (offset == 0) {
		indent_puts("break;");
	} else {
		indent_puts("{");
		indent_put_dec("yy_cp += %d;", offset);
		indent_puts("break;");
		indent_puts("}");
	}
	indent_down();
}

void gen_full_next_match()
{
	char char_map[CHAR_MAP_SIZE];

	indent_puts("for ( ; ; )");
	indent_up();
	indent_puts("{");
	for (int k = 0; k < UNROLL; ++k) {
		offset_char_map(char_map, sizeof char_map, k);
		indent_put2s(gentables
			? "if ( (yy_current_state = yy_nxt[yy_current_state][ %s ]) <= 0 )"
			: "if ( (yy_current_state = yy_nxt[yy_current_state*YY_NXT_LOLEN + %s ]) <= 0 )",
			char_map);
		gen_jam_exit(k);
	}
	indent_put_dec("yy_cp += %d;", UNROLL);
	indent_puts("}");
	indent_down();
	outc('\n');
	indent_puts("yy_current_state = -yy_current_state;");
}

void gen_fast_next_match()
{
	char char_map[CHAR_MAP_SIZE];

	indent_puts("{");
	/* A long rather than a YY_CHAR: it is compared with the verify entry
	 * and indexes the state without a conversion on the way. */
	indent_puts("long yy_c;");
	outc('\n');
	indent_puts("for ( ; ; )");
	indent_up();
	indent_puts("{");
	for (int k = 0; k < UNROLL; ++k) {
		offset_char_map(char_map, sizeof char_map, k);
		indent_put2s("yy_c = %s;", char_map);
		indent_puts("if ( yy_current_state[yy_c].yy_verify != yy_c )");
		gen_jam_exit(k);
		indent_puts("yy_current_state += yy_current_state[yy_c].yy_nxt;");
	}
	indent_put_dec("yy_cp += %d;", UNROLL);
	indent_puts("}");
	indent_down();
	indent_puts("}");
}

/* REJECT walks back through the states it saved, one a character, so it
 * steps into the jam state like the matcher of old; see
 * gen_matcher_compressed.cpp for the others. */
void gen_reject_next_match()
{
	indent_puts("do");
	indent_up();
	indent_puts("{");
	gen_next_state(false);
	indent_puts("++yy_cp;");
	indent_puts("}");
	indent_down();

	if (interactive)
		indent_put_dec("while ( yy_base[yy_current_state] != %d );", jambase);
	else
		indent_put_dec("while ( yy_current_state != %d );", jamstate);
}

/* The REJECT form of the action search: walk back through the saved
 * states until one has an accepting entry not yet tried. */
void gen_variable_trail_search()
{
	indent_puts("if ( yy_act & YY_TRAILING_HEAD_MASK ||");
	indent_puts("     YY_G(yy_looking_for_trail_begin) )");
	indent_up();
	indent_puts("{");
	indent_puts("if ( yy_act == YY_G(yy_looking_for_trail_begin) )");
	indent_up();
	indent_puts("{");
	indent_puts("YY_G(yy_looking_for_trail_begin) = 0;");
	indent_puts("yy_act &= ~YY_TRAILING_HEAD_MASK;");
	indent_puts("break;");
	indent_puts("}");
	indent_down();
	indent_puts("}");
	indent_down();

	indent_puts("else if ( yy_act & YY_TRAILING_MASK )");
	indent_up();
	indent_puts("{");
	indent_puts("YY_G(yy_looking_for_trail_begin) = yy_act & ~YY_TRAILING_MASK;");
	indent_puts("YY_G(yy_looking_for_trail_begin) |= YY_TRAILING_HEAD_MASK;");
	if (real_reject) {
		indent_puts("YY_G(yy_full_match) = yy_cp;");
		indent_puts("YY_G(yy_full_state) = YY_G(yy_state_ptr);");
		indent_puts("YY_G(yy_full_lp) = YY_G(yy_lp);");
	}
	indent_puts("}");
	indent_down();

	indent_puts("else");
	indent_up();
	indent_puts("{");
	indent_puts("YY_G(yy_full_match) = yy_cp;");
	indent_puts("YY_G(yy_full_state) = YY_G(yy_state_ptr);");
	indent_puts("YY_G(yy_full_lp) = YY_G(yy_lp);");
	indent_puts("break;");
	indent_puts("}");
	indent_down();

	indent_puts("++YY_G(yy_lp);");
	indent_puts("goto find_rule;");
}

void gen_reject_find_action()
{
	indent_puts("yy_current_state = *--YY_G(yy_state_ptr);");
	indent_puts("YY_G(yy_lp) = yy_accept[yy_current_state];");
	outn("find_rule: /* we branch to this label when backing up */");
	indent_puts("for ( ; ; ) /* until we find what rule we matched */");
	indent_up();
	indent_puts("{");
	indent_puts("if ( YY_G(yy_lp) && YY_G(yy_lp) < yy_accept[yy_current_state + 1] )");
	indent_up();
	indent_puts("{");
	indent_puts("yy_act = yy_acclist[YY_G(yy_lp)];");
	if (variable_trailing_context_rules) {
		gen_variable_trail_search();
	} else {
		indent_up();
		indent_puts("{");
		indent_puts("YY_G(yy_full_match) = yy_cp;");
		indent_puts("break;");
		indent_puts("}");
		indent_down();
	}
	indent_puts("}");
	indent_down();
	indent_puts("--yy_cp;");
	indent_puts("yy_current_state = *--YY_G(yy_state_ptr);");
	indent_puts("YY_G(yy_lp) = yy_accept[yy_current_state];");
	indent_puts("}");
	indent_down();
}

void gen_fast_NUL_trans()
{
	indent_put_dec("int yy_c = %d;", NUL_ec);
	indent_puts("yyconst struct yy_trans_info *yy_trans_info;");
	outc('\n');
	indent_puts("yy_trans_info = &yy_current_state[YY_CAST(unsigned int, yy_c)];");
	indent_puts("yy_current_state += yy_trans_info->yy_nxt;");
	indent_puts("yy_is_jam = (yy_trans_info->yy_verify != yy_c);");
}

void gen_compressed_NUL_trans()
{
	char nul_ec_text[CHAR_MAP_SIZE];
	snprintf(nul_ec_text, sizeof nul_ec_text, "%d", NUL_ec);
	gen_next_compressed_state(nul_ec_text);
	indent_put_dec("yy_is_jam = (yy_current_state == %d);", jamstate);
}

} // namespace

void do_indent()
{
	for (int i = 0; i < indent_level; ++i)
		outc('\t');
}

void indent_puts(const char *str)
{
	do_indent();
	outn(str);
}

void indent_put2s(const char *fmt, const char *arg)
{
	do_indent();
	out_str(fmt, arg);
	outc('\n');
}

void indent_put_dec(const char *fmt, int n)
{
	do_indent();
	out_dec(fmt, n);
	outc('\n');
}

void gen_backing_up()
{
	if (reject || num_backing_up == 0)
		return;
	indent_puts(fullspd ? "if ( yy_current_state[-1].yy_nxt )"
			    : "if ( yy_accept[yy_current_state] )");
	indent_up();
	indent_puts("{");
	indent_puts3("", accepting_state_var(), " = yy_current_state;");
	indent_puts3("", accepting_cpos_var(), " = yy_cp;");
	indent_puts("}");
	indent_down();
}

void gen_start_state()
{
	if (fullspd) {
		/* Unsigned: the index needs no sign extension. */
		std::string index = "YY_G(yy_start)";
		if (bol_needed)
			index = index + " + " + bol_var();
		indent_puts3("yy_current_state = yy_start_state_list[YY_CAST(unsigned int, ",
			index.c_str(), ")];");
		return;
	}
	indent_puts("yy_current_state = YY_G(yy_start);");
	if (bol_needed)
		indent_puts3("yy_current_state += ", bol_var(), ";");
	if (reject) {
		outn("m4_ifdef( [[M4_YY_USES_REJECT]],");
		outn("[[");
		indent_puts("YY_G(yy_state_ptr) = YY_G(yy_state_buf);");
		indent_puts("*YY_G(yy_state_ptr)++ = yy_current_state;");
		outn("]])");
	}
}

void gen_resume_reset()
{
	indent_puts("YY_G(yy_resume_len) = 0;	/* a new match */");
}

/* The start of yy_get_previous_state, with yy_cp at the start of the text:
 * go on where the last call for this match stopped, or start the match
 * from its beginning. */
void gen_resume_state()
{
	indent_puts("if ( YY_G(yy_resume_len) )");
	indent_up();
	indent_puts("{");
	indent_puts("yy_cp += YY_G(yy_resume_len);");
	indent_puts("yy_current_state = YY_G(yy_resume_state);");
	if (reject) {
		outn("m4_ifdef( [[M4_YY_USES_REJECT]],");
		outn("[[");
		indent_puts("YY_G(yy_state_ptr) = YY_G(yy_state_buf) + 1 + YY_G(yy_resume_len);");
		outn("]])");
	}
	indent_puts("}");
	indent_down();
	indent_puts("else");
	indent_up();
	indent_puts("{");
	gen_start_state();
	indent_puts("}");
	indent_down();
}

void gen_next_compressed_state(const char *char_map)
{
	indent_put2s("unsigned int yy_c = %s;", char_map);
	indent_puts("while ( yy_chk[yy_base[yy_current_state] + yy_c] != yy_current_state )");
	indent_up();
	indent_puts("{");
	indent_puts("yy_current_state = yy_def[yy_current_state];");
	if (usemecs) {
		indent_put_dec("if ( yy_current_state >= %d )", lastdfa + 2);
		indent_up();
		indent_puts("yy_c = yy_meta[yy_c];");
		indent_down();
	}
	indent_puts("}");
	indent_down();
	indent_puts("yy_current_state = yy_nxt[yy_base[yy_current_state] + yy_c];");
}

namespace {

/* One transition on the character at yy_cp; full and fast scanners record
 * the back-up point after it only when record_after is set. */
void gen_transition(int worry_about_NULs, bool record_after)
{
	char char_map[CHAR_MAP_SIZE];
	bool nul_block = worry_about_NULs && nultrans;

	if (worry_about_NULs && !nultrans)
		snprintf(char_map, sizeof char_map,
			useecs ? "(*yy_cp ? yy_ec[YY_SC_TO_UI(*yy_cp)] : %d)"
			       : "(*yy_cp ? YY_SC_TO_UI(*yy_cp) : %d)",
			NUL_ec);
	else
		snprintf(char_map, sizeof char_map, "%s", loop_char_map());

	if (nul_block) {
		indent_puts("if ( *yy_cp )");
		indent_up();
		indent_puts("{");
	}

	if (fulltbl)
		indent_put2s(gentables ? "yy_current_state = yy_nxt[yy_current_state][%s];"
			: "yy_current_state = yy_nxt[yy_current_state*YY_NXT_LOLEN + %s];",
			char_map);
	else if (fullspd)
		indent_put2s("yy_current_state += yy_current_state[%s].yy_nxt;", char_map);
	else
		gen_next_compressed_state(char_map);

	if (nul_block) {
		indent_puts("}");
		indent_down();
		indent_puts("else");
		indent_up();
		indent_puts("yy_current_state = yy_NUL_trans[yy_current_state];");
		indent_down();
	}

	if (record_after)
		gen_backing_up();
	if (reject)
		indent_puts("*YY_G(yy_state_ptr)++ = yy_current_state;");
}

/* The back-up case of full and fast scanners: match the text from yy_bp up
 * to the jam again, recording the last accepting state on the way. */
void gen_back_up_rescan()
{
	indent_puts("{");
	indent_puts("char *yy_jam_cp = yy_cp;");
	indent_puts3("yy_state_type ", accepting_state_var(), " = YY_NO_STATE;");
	indent_puts3("char *", accepting_cpos_var(), " = yy_bp;");
	outc('\n');
	gen_start_state();
	indent_puts("for ( yy_cp = yy_bp; yy_cp < yy_jam_cp; ++yy_cp )");
	indent_up();
	indent_puts("{");
	gen_transition(true, true);
	indent_puts("}");
	indent_down();
	gen_take_back_up_point(" + 1;");
	indent_puts("}");
}

} // namespace

void gen_next_state(int worry_about_NULs)
{
	gen_transition(worry_about_NULs, false);
}

/* The start of the back-up case, shared with direct code: the text of
 * the match is put back as it was before YY_DO_BEFORE_ACTION. */
void gen_bu_case_start()
{
	set_indent(3);
	indent_puts("case 0: /* must back up */");
	indent_puts("/* undo the effects of YY_DO_BEFORE_ACTION */");
	indent_puts("*yy_cp = YY_G(yy_hold_char);");
	/* The %array copy consumed the yymore offset; the match set up after
	 * backing up needs it again. */
	indent_puts("YY_RESTORE_YY_MORE_OFFSET");
}

void gen_bu_action()
{
	if (reject || num_backing_up == 0)
		return;
	gen_bu_case_start();
	gen_back_up_rescan();
	indent_puts("goto yy_find_action;");
	outc('\n');
	set_indent(0);
}

void gen_next_match()
{
	if (fulltbl)
		gen_full_next_match();
	else if (fullspd)
		gen_fast_next_match();
	else if (reject)
		gen_reject_next_match();
	else
		gen_compressed_next_match();
}

void gen_find_action()
{
	if (fullspd)
		indent_puts("yy_act = yy_current_state[-1].yy_nxt;");
	else if (fulltbl)
		indent_puts("yy_act = yy_accept[yy_current_state];");
	else if (reject)
		gen_reject_find_action();
	else
		indent_puts("yy_act = yy_accept[yy_current_state];");
}

void gen_NUL_trans()
{
	outc('\n');

	if (nultrans) {
		indent_puts("yy_current_state = yy_NUL_trans[yy_current_state];");
		indent_puts("yy_is_jam = (yy_current_state == 0);");
	} else if (fulltbl) {
		indent_put_dec(gentables ? "yy_current_state = yy_nxt[yy_current_state][%d];"
			: "yy_current_state = yy_nxt[yy_current_state*YY_NXT_LOLEN + %d];",
			NUL_ec);
		indent_puts("yy_is_jam = (yy_current_state <= 0);");
	} else if (fullspd) {
		gen_fast_NUL_trans();
	} else {
		gen_compressed_NUL_trans();
	}

	/* With yy_NUL_trans too: the REJECT action search steps back one saved
	 * state per character, so a state is saved for every transition made,
	 * the NUL included; otherwise it walks back past yy_state_buf. */
	if (reject) {
		indent_puts("if ( ! yy_is_jam )");
		indent_up();
		indent_puts("*YY_G(yy_state_ptr)++ = yy_current_state;");
		indent_down();
	}
}
