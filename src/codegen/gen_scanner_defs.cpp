// gen_scanner_defs.cpp: the definitions block of the scanner (the text at
// the skeleton's stop point 4.0) and the C body of YY_INPUT (5.0).
//
// The definitions block comes before the start-condition definitions:
// rule count and end-of-buffer action (YY_END_OF_BUFFER = num_rules + 1,
// so the end-of-file action of start condition s is YY_END_OF_BUFFER + s +
// 1), the transition record type, every table, the REJECT, yymore and
// yytext machinery, and finally the user's section-1 definitions from the
// action buffer.  Non-reentrant C scanners get their back-up, REJECT and
// yymore variables as file statics here; reentrant and C++ scanners hold
// them as fields or members declared elsewhere.
#include "tables.h"
#include "vorndef.h"

namespace {

bool file_statics()
{
	return !C_plus_plus && !reentrant;
}

void gen_trans_info_struct()
{
	const char *type = "vorn_int32_t";
	if (fullspd) {
		type = transition_member_type();
	} else {
		indent_puts("/* This struct is not used in this scanner,");
		indent_puts("   but its presence is necessary. */");
	}
	indent_puts("struct yy_trans_info");
	indent_up();
	indent_puts("{");
	indent_put2s("%s yy_verify;", type);
	indent_put2s("%s yy_nxt;", type);
	indent_puts("};");
	indent_down();
}

void gen_all_tables()
{
	if (fullspd) {
		genctbl();
		if (tablesext) {
			finish_table_record(mkctbl(), _("Could not write ftbl"));
			finish_table_record(mkssltbl(), _("Could not write ssltbl"));
			if (useecs)
				finish_table_record(mkecstbl(), _("Could not write ecstbl"));
		}
		gen_step_table();
	} else if (fulltbl) {
		genftbl();
		if (tablesext) {
			finish_table_record(mkftbl(), _("Could not write ftbl"));
			if (useecs)
				finish_table_record(mkecstbl(), _("Could not write ecstbl"));
		}
		gen_step_table();
	} else if (direct) {
		gen_direct_tables();
	} else {
		gentabs();
	}

	if (do_yylineno) {
		geneoltbl();
		if (tablesext)
			finish_table_record(mkeoltbl(), _("Could not write eoltbl"));
	}
}

void gen_NUL_trans_table()
{
	out_str_dec(get_state_decl(), "yy_NUL_trans", lastdfa + 1);
	buf_prints(&yydmap_buf,
		"\t{YYTD_ID_NUL_TRANS, YY_TABLE_ADDRESS(yy_NUL_trans), sizeof(%s)},\n",
		"vorn_int32_t");
	yytbl_data *tbl = new_table_record(YYTD_ID_NUL_TRANS, lastdfa + 1);
	for (int i = 1; i <= lastdfa; ++i) {
		mkdata(nultrans[i]);
		yytbl_data_seti(tbl, i, nultrans[i]);
	}
	dataend();
	finish_table_record(tbl, _("Could not write yynultrans_tbl"));
}

/* The source line of every user rule, for the -d trace.  The trace reads
 * it whenever debugging is on, and no tables file carries it, so it is
 * written out in full even when the other tables come from a file. */
void gen_rule_linenum_table()
{
	int saved_gentables = gentables;
	gentables = 1;
	out_str_dec(long_align ? get_int32_decl() : get_int16_decl(),
		"yy_rule_linenum", num_rules);
	for (int i = 1; i < num_rules; ++i)
		mkdata(rule_linenum[i]);
	dataend();
	gentables = saved_gentables;
}

void gen_reject_macro()
{
	outn("m4_ifdef( [[M4_YY_USES_REJECT]],");
	outn("[[");
	if (file_statics()) {
		outn("static yy_state_type *yy_state_buf=YY_NULLPTR, *yy_state_ptr=YY_NULLPTR;");
		outn("static yy_size_t yy_state_buf_max = 0;");
		outn("static char *yy_full_match;");
		outn("static int yy_lp;");
	}
	if (variable_trailing_context_rules) {
		if (file_statics()) {
			outn("static int yy_looking_for_trail_begin = 0;");
			outn("static int yy_full_lp;");
			outn("static int *yy_full_state;");
		}
		out_hex("#define YY_TRAILING_MASK 0x%x\n", YY_TRAILING_MASK);
		out_hex("#define YY_TRAILING_HEAD_MASK 0x%x\n", YY_TRAILING_HEAD_MASK);
	}
	outn("#define REJECT \\");
	outn("{ \\");
	/* The next candidate rule's text is counted again from the start. */
	if (do_yylineno) {
		outn("if ( yy_rule_can_match_eol[yy_act] ) \\");
		out_str("\tYY_LESS_LINENO(%s); /* take back the lines counted */ \\\n",
			lineno_count_start());
	}
	outn("*yy_cp = YY_G(yy_hold_char); /* undo effects of setting up yytext */ \\");
	/* YY_DO_BEFORE_ACTION consumed the %array yymore offset; the next
	 * candidate rule's copy must again start after the kept prefix. */
	if (yymore_used && yytext_is_array)
		outn("YY_RESTORE_YY_MORE_OFFSET \\");
	outn("yy_cp = YY_G(yy_full_match); /* restore poss. backed-over text */ \\");
	if (variable_trailing_context_rules) {
		outn("YY_G(yy_lp) = YY_G(yy_full_lp); /* restore orig. accepting pos. */ \\");
		outn("YY_G(yy_state_ptr) = YY_G(yy_full_state); /* restore orig. state */ \\");
		outn("yy_current_state = *YY_G(yy_state_ptr); /* restore curr. state */ \\");
	}
	outn("++YY_G(yy_lp); \\");
	outn("goto find_rule; \\");
	outn("}");
	outn("]])\n");
}

void gen_reject_definitions()
{
	if (reject) {
		gen_reject_macro();
		return;
	}
	outn("/* The intent behind this definition is that it'll catch");
	outn(" * any uses of REJECT which vorn missed.");
	outn(" */");
	outn("#define REJECT reject_used_but_not_detected");
}

/* A %array yytext begins with the text kept by yymore, which is not in the
 * buffer: yyless(n) counts from the match after it there, and must not move
 * the scan position past that match's end when n counts the kept text too. */
static void gen_array_yyless()
{
	static const char *const lines[] = {
		"#undef yyless",
		"#define yyless(n) \\",
		"\tdo { \\",
		"\t\tint yyless_macro_arg = (n); \\",
		"\t\tif ( yyless_macro_arg > YY_CAST(int, yy_cp - yy_bp) ) \\",
		"\t\t\tyyless_macro_arg = YY_CAST(int, yy_cp - yy_bp); \\",
		"\t\tYY_LESS_LINENO(YY_G(yy_prev_more_offset) + yyless_macro_arg); \\",
		"\t\t*yy_cp = YY_G(yy_hold_char); \\",
		"\t\tYY_RESTORE_YY_MORE_OFFSET \\",
		"\t\tYY_G(yy_c_buf_p) = yy_cp = yy_bp + yyless_macro_arg; \\",
		"\t\tYY_DO_BEFORE_ACTION; /* set up yytext again */ \\",
		"\t} while ( 0 )",
	};
	for (const char *line : lines)
		outn(line);
}

void gen_yymore_definitions()
{
	set_indent(0);
	if (!yymore_used) {
		indent_puts("#define yymore() yymore_used_but_not_detected");
		indent_puts("#define YY_MORE_ADJ 0");
		indent_puts("#define YY_RESTORE_YY_MORE_OFFSET");
		return;
	}
	if (file_statics()) {
		if (yytext_is_array) {
			indent_puts("static int yy_more_offset = 0;");
			indent_puts("static int yy_prev_more_offset = 0;");
		} else {
			indent_puts("static int yy_more_flag = 0;");
			indent_puts("static int yy_more_len = 0;");
		}
	}
	if (yytext_is_array) {
		/* The kept text is yyleng long: it may hold NULs. */
		indent_puts("#define yymore() (YY_G(yy_more_offset) = yyleng)");
		indent_puts("#define YY_MORE_ADJ 0");
		indent_puts("#define YY_RESTORE_YY_MORE_OFFSET \\");
		indent_up();
		indent_puts("{ \\");
		indent_puts("YY_G(yy_more_offset) = YY_G(yy_prev_more_offset); \\");
		indent_puts("yyleng -= YY_G(yy_more_offset); \\");
		indent_puts("}");
		indent_down();
		gen_array_yyless();
	} else {
		indent_puts("#define yymore() (YY_G(yy_more_flag) = 1)");
		indent_puts("#define YY_MORE_ADJ YY_G(yy_more_len)");
		indent_puts("#define YY_RESTORE_YY_MORE_OFFSET");
	}
}

void gen_yytext_definitions()
{
	if (C_plus_plus)
		return;
	if (yytext_is_array) {
		outn("#ifndef YYLMAX");
		outn("#define YYLMAX 8192");
		outn("#endif\n");
		if (!reentrant) {
			outn("char yytext[YYLMAX];");
			/* Where the match starts in the buffer: internal, so that
			 * scanners with different prefixes link together. */
			outn("static char *yytext_ptr;");
		}
	} else if (!reentrant) {
		outn("char *yytext;");
	}
}

const char *const yy_input_read_body[] = {
	"\terrno=0; \\",
	"\twhile ( (result = read( fileno(yyin), buf, max_size )) < 0 ) \\",
	"\t{ \\",
	"\t\tif( errno != EINTR) \\",
	"\t\t{ \\",
	"\t\t\tYY_FATAL_ERROR( \"input in vorn scanner failed\" ); \\",
	"\t\t\tbreak; \\",
	"\t\t} \\",
	"\t\terrno=0; \\",
	"\t\tclearerr(yyin); \\",
	"\t}\\",
};

const char *const yy_input_stdio_body[] = {
	"\tif ( YY_CURRENT_BUFFER_LVALUE->yy_is_interactive ) \\",
	"\t\t{ \\",
	"\t\tint c = '*'; \\",
	"\t\tsize_t n; \\",
	"\t\tfor ( n = 0; n < max_size && \\",
	"\t\t\t     (c = getc( yyin )) != EOF && c != '\\n'; ++n ) \\",
	"\t\t\tbuf[n] = YY_CAST(char, c); \\",
	"\t\tif ( c == '\\n' ) \\",
	"\t\t\tbuf[n++] = YY_CAST(char, c); \\",
	"\t\tif ( c == EOF && ferror( yyin ) ) \\",
	"\t\t\tYY_FATAL_ERROR( \"input in vorn scanner failed\" ); \\",
	"\t\tresult = n; \\",
	"\t\t} \\",
	"\telse \\",
	"\t\t{ \\",
	"\t\terrno=0; \\",
	"\t\twhile ( (result = fread(buf, 1, max_size, yyin))==0 && ferror(yyin)) \\",
	"\t\t\t{ \\",
	"\t\t\tif( errno != EINTR) \\",
	"\t\t\t\t{ \\",
	"\t\t\t\tYY_FATAL_ERROR( \"input in vorn scanner failed\" ); \\",
	"\t\t\t\tbreak; \\",
	"\t\t\t\t} \\",
	"\t\t\terrno=0; \\",
	"\t\t\tclearerr(yyin); \\",
	"\t\t\t} \\",
	"\t\t}\\",
};

} // namespace

void gen_scanner_definitions()
{
	out_dec("#define YY_NUM_RULES %d\n", num_rules);
	out_dec("#define YY_END_OF_BUFFER %d\n", num_rules + 1);
	gen_trans_info_struct();
	gen_all_tables();

	/* The table modes find the back-up point in yylex alone, in its locals
	 * (note [back-up by rescan]); direct code records it in these. */
	if (num_backing_up > 0 && !reject && file_statics() && direct) {
		indent_puts("static yy_state_type yy_last_accepting_state;");
		indent_puts("static char *yy_last_accepting_cpos;\n");
	}
	gen_frame_definitions();
	if (nultrans)
		gen_NUL_trans_table();
	if (file_statics()) {
		indent_puts("extern int yy_vorn_debug;");
		indent_put2s("int yy_vorn_debug = %s;\n", ddebug ? "1" : "0");
	}
	if (ddebug)
		gen_rule_linenum_table();

	gen_reject_definitions();
	gen_yymore_definitions();
	gen_yytext_definitions();

	out(&action_array[defs1_offset]);
	if (direct)
		gen_direct_rule_macros();
	plan_table_empty_actions();
	gen_table_empty_action_macros();
	if (direct)
		gen_direct_next_token_break();
	line_directive_out(stdout, 0);
}

void gen_yy_input()
{
	if (C_plus_plus)
		return;
	if (use_read)
		for (const char *line : yy_input_read_body)
			outn(line);
	else
		for (const char *line : yy_input_stdio_body)
			outn(line);
}
