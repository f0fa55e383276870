// gen_scanner.cpp: make_tables, the assembly of the scanner.
//
// By the time it runs the skeleton has been copied up to its first stop
// point, the DFA and its packed tables are complete and the action buffer
// holds the section-1 definitions, the section-2 prologue and every rule's
// action.  make_tables alternates the remaining nineteen sections of the
// skeleton with the generated text that belongs at each stop point, strictly
// in order (the skeleton processor does not read the stop points' numbers),
// and ends with the user-code section.
//
// Rule numbering of the generated code: user rules are 1..num_rules-1, the
// default rule is num_rules, the end-of-buffer action is num_rules + 1
// (YY_END_OF_BUFFER), and the end-of-file action of start condition s is
// YY_END_OF_BUFFER + s + 1 (YY_STATE_EOF).
#include <initializer_list>

#include "vorndef.h"

namespace {

/* 2.0, inside YY_DO_BEFORE_ACTION: the length of the match. */
void gen_yyleng_setup()
{
	set_indent(1);
	if (yymore_used && !yytext_is_array) {
		indent_puts("YY_G(yytext_ptr) -= YY_G(yy_more_len); \\");
		indent_puts("yyleng = YY_CAST(size_t, yy_cp - YY_G(yytext_ptr)); \\");
	} else {
		indent_puts("yyleng = YY_CAST(size_t, yy_cp - yy_bp); \\");
	}
}

/* 3.0, inside YY_DO_BEFORE_ACTION: the copy into the %array yytext. */
void gen_yytext_copy()
{
	if (yytext_is_array) {
		indent_puts(yymore_used ? "if ( yyleng + YY_G(yy_more_offset) >= YYLMAX ) \\"
					: "if ( yyleng >= YYLMAX ) \\");
		indent_up();
		indent_puts("YY_FATAL_ERROR( \"token too large, exceeds YYLMAX\" ); \\");
		indent_down();
		if (yymore_used) {
			indent_puts("yy_vorn_strncpy( &yytext[YY_G(yy_more_offset)], YY_G(yytext_ptr), yyleng + 1 M4_YY_CALL_LAST_ARG); \\");
			indent_puts("yyleng += YY_G(yy_more_offset); \\");
			indent_puts("YY_G(yy_prev_more_offset) = YY_G(yy_more_offset); \\");
			indent_puts("YY_G(yy_more_offset) = 0; \\");
		} else {
			indent_puts("yy_vorn_strncpy( yytext, YY_G(yytext_ptr), yyleng + 1 M4_YY_CALL_LAST_ARG); \\");
		}
	}
	set_indent(0);
}

/* 6.0: YY_RULE_SETUP, run at the start of every rule's action. */
void gen_rule_setup()
{
	set_indent(0);
	if (bol_needed) {
		gen_rule_setup_bol();
	} else {
		indent_puts("#define YY_RULE_SETUP \\");
		indent_up();
	}
	indent_puts("YY_USER_ACTION");
	indent_down();
}

/* 8.0, top of the matching loop: the length kept by yymore(). */
void gen_yymore_bookkeeping()
{
	set_indent(2);
	if (!yymore_used || yytext_is_array)
		return;
	indent_puts("YY_G(yy_more_len) = 0;");
	indent_puts("if ( YY_G(yy_more_flag) )");
	indent_up();
	indent_puts("{");
	indent_puts("YY_G(yy_more_len) = YY_G(yy_c_buf_p) - YY_G(yytext_ptr);");
	indent_puts("YY_G(yy_more_flag) = 0;");
	indent_puts("}");
	indent_down();
}

/* 11.0: line counting for rules that can match a newline; the m4 stage
 * drops it unless line counting is on. */
void gen_lineno_update()
{
	const char *start = lineno_count_start();

	set_indent(2);
	outn("m4_ifdef( [[M4_YY_USE_LINENO]],[[");
	indent_puts("if ( yy_act != YY_END_OF_BUFFER && yy_rule_can_match_eol[yy_act] )");
	indent_up();
	indent_puts("{");
	indent_puts("int yyl;");
	indent_put2s("for ( yyl = %s; yyl < yyleng; ++yyl )", start);
	indent_up();
	indent_puts("if ( yytext[yyl] == '\\n' )");
	indent_up();
	indent_puts("M4_YY_INCR_LINENO();");
	indent_down();
	indent_down();
	indent_puts("}");
	indent_down();
	outn("]])");
}

/* One branch of the -d trace: its condition, then the C or C++ lines. */
void gen_trace_branch(const char *condition, int value,
	std::initializer_list<const char *> c_lines,
	std::initializer_list<const char *> cxx_lines)
{
	do_indent();
	out_dec(condition, value);
	outc('\n');
	indent_up();
	for (const char *line : C_plus_plus ? cxx_lines : c_lines)
		indent_puts(line);
	indent_down();
}

/* 12.0, after "do_action:": the -d trace of every action taken. */
void gen_debug_trace()
{
	if (!ddebug)
		return;
	set_indent(2);
	indent_puts("if ( yy_vorn_debug )");
	indent_up();
	indent_puts("{");
	gen_trace_branch("if ( yy_act == 0 )", 0,
		{"fprintf( stderr, \"--scanner backing up\\n\" );"},
		{"std::cerr << \"--scanner backing up\\n\";"});
	gen_trace_branch("else if ( yy_act < %d )", num_rules,
		{"fprintf( stderr, \"--accepting rule at line %ld (\\\"%s\\\")\\n\",",
		 "         YY_CAST(long, yy_rule_linenum[yy_act]), yytext );"},
		{"std::cerr << \"--accepting rule at line \" << yy_rule_linenum[yy_act] <<",
		 "         \"(\\\"\" << yytext << \"\\\")\\n\";"});
	gen_trace_branch("else if ( yy_act == %d )", num_rules,
		{"fprintf( stderr, \"--accepting default rule (\\\"%s\\\")\\n\",",
		 "         yytext );"},
		{"std::cerr << \"--accepting default rule (\\\"\" << yytext << \"\\\")\\n\";"});
	gen_trace_branch("else if ( yy_act == %d )", num_rules + 1,
		{"fprintf( stderr, \"--(end of buffer or a NUL)\\n\" );"},
		{"std::cerr << \"--(end of buffer or a NUL)\\n\";"});
	gen_trace_branch("else", 0,
		{"fprintf( stderr, \"--EOF (start condition %d)\\n\", YY_START );"},
		{"std::cerr << \"--EOF (start condition \" << YY_START << \")\\n\";"});
	indent_puts("}");
	indent_down();
}

/* 13.0, inside the action switch: the back-up case, the rule actions and
 * one shared end-of-file case for the start conditions without their own
 * <<EOF>> rule. */
void gen_action_switch()
{
	set_indent(3);
	if (direct)
		gen_direct_bu_action();
	else
		gen_bu_action();
	out(&action_array[action_offset]);
	line_directive_out(stdout, 0);

	bool did_eof_rule = false;
	for (int i = 1; i <= lastsc; ++i) {
		if (!sceof[i]) {
			do_indent();
			out_str("case YY_STATE_EOF(%s):\n", m4_literal(scname[i]).c_str());
			did_eof_rule = true;
		}
	}
	if (did_eof_rule) {
		indent_up();
		indent_puts("yyterminate();");
		indent_down();
	}
}

/* 14.0, end-of-buffer case where a NUL jams: the match ends before the
 * NUL, in the state before it; if that accepts nothing, the back-up case
 * finds the point to go back to (note [back-up by rescan]). */
void gen_jam_on_NUL_setup()
{
	set_indent(4);
	indent_puts("yy_cp = YY_G(yy_c_buf_p);");
	set_indent(1);
}

/* 19.0, in input(): the beginning-of-line flag and the line count. */
void gen_input_bol_update()
{
	set_indent(1);
	if (bol_needed) {
		indent_puts("YY_CURRENT_BUFFER_LVALUE->yy_at_bol = (c == '\\n');");
		if (do_yylineno) {
			indent_puts("if ( YY_CURRENT_BUFFER_LVALUE->yy_at_bol )");
			indent_up();
			indent_puts("M4_YY_INCR_LINENO();");
			indent_down();
		}
	} else if (do_yylineno) {
		indent_puts("if ( c == '\\n' )");
		indent_up();
		indent_puts("M4_YY_INCR_LINENO();");
		indent_down();
	}
}

/* The directive back to the input and the user-code section, both kept
 * out of the header. */
void copy_user_code()
{
	/* No newline of its own: the directive names the line whose end the
	 * user code starts with. */
	out("m4_ifdef( [[M4_YY_IN_HEADER]],,[[");
	line_directive_out(stdout, 1);
	if (sectnum == 3)
		vornscan();
	/* The user code is read only now, after the parse. */
	if (syntaxerror)
		vornend(1);
	outn("]])");
}

} // namespace

const char *lineno_count_start()
{
	if (!yymore_used)
		return "0";
	return yytext_is_array ? "YY_G(yy_prev_more_offset)" : "YY_G(yy_more_len)";
}

void make_tables()
{
	skelout();  /* 2.0 */
	gen_yyleng_setup();

	skelout();  /* 3.0 */
	gen_yytext_copy();

	skelout();  /* 4.0 */
	gen_scanner_definitions();

	skelout();  /* 5.0 */
	gen_yy_input();

	skelout();  /* 6.0 */
	gen_rule_setup();

	skelout();  /* 7.0 */
	if (direct)
		gen_direct_first_table();
	out(&action_array[prolog_offset]);
	line_directive_out(stdout, 0);

	skelout();  /* 8.0 */
	gen_yymore_bookkeeping();

	skelout();  /* 9.0 */
	if (direct) {
		gen_direct_match();
	} else {
		gen_table_next_token_label();
		gen_resume_reset();
		if (takes_step_table())
			gen_step_match();
		else if (takes_first_step())
			gen_first_step();
		else
			gen_start_state();
		outn("yy_match:");
		gen_next_match();
	}

	skelout();  /* 10.0 */
	set_indent(2);
	if (direct)
		gen_direct_find_action();
	else {
		gen_find_action();
		gen_table_empty_action_shortcut();
		gen_step_action_label();
	}

	skelout();  /* 11.0 */
	gen_lineno_update();

	skelout();  /* 12.0 */
	gen_debug_trace();

	skelout();  /* 13.0 */
	gen_action_switch();

	skelout();  /* 14.0 */
	gen_jam_on_NUL_setup();

	skelout();  /* 15.0 */
	matcher_in_frame = false;
	if (direct)
		gen_direct_previous_state();
	else
		gen_resume_state();
	set_indent(2);

	skelout();  /* 16.0 */
	if (!direct)
		gen_next_state(true);
	set_indent(1);

	skelout();  /* 17.0 */
	if (direct)
		gen_direct_NUL_trans();
	else
		gen_NUL_trans();

	skelout();  /* 18.0: nothing is written in yyunput */
	skelout();  /* 19.0 */
	gen_input_bol_update();

	skelout();  /* the rest of the skeleton */
	copy_user_code();
}
