// scan_defs.cpp: the start conditions of the definitions section.
//
// INITIAL reads the lines of section 1: code to copy (indented lines and
// %{ %} blocks, continued in DEF_CODE), comments, #line directives and
// %top blocks (scan_blocks.cpp), start-condition declarations, %option
// lines (scan_options.cpp), name definitions (DEF_VALUE) and the %% that
// ends the section.
//
// Copied code goes to the action text with every "[[" and "]]" replaced
// by escaped_qstart and escaped_qend, so that m4 gives them back.
#include "scan.h"

namespace {

enum initial_rule {
	INDENTED_LINE = 1, COMMENT_START, LINE_DIRECTIVE_START, SC_INCLUSIVE,
	SC_EXCLUSIVE, CODE_BLOCK_START, TOP_START, TOP_MALFORMED, BLANKS,
	SECTION_END, POINTER, ARRAY, OPTION_START, OLD_TABLE_SIZE,
	OLD_TABLE_TEXT, UNKNOWN_DIRECTIVE, DEFINITION_NAME, NAME, EMPTY_LINE,
	LINE_END, INITIAL_ANY
};

constexpr std::string_view old_opt = "aceknopr";

/* "%"{old_opt}: the table-size directives of older lex tools. */
size_t old_opt_start(std::string_view s)
{
	return m_char(s, 0, '%') && m_in(s, 1, old_opt) ? 2 : 0;
}

/* ^"%"{old_opt}{opt_blanks}[[:digit:]]*{opt_blanks}{nl} */
size_t old_table_size(std::string_view s)
{
	size_t n = old_opt_start(s);
	if (!n)
		return 0;
	n += m_blanks(s, n);
	n += m_digits(s, n);
	n += m_blanks(s, n);
	size_t nl = m_nl(s, n);
	return nl ? n + nl : 0;
}

/* ^"%"{old_opt}{blanks}.*\n */
size_t old_table_text(std::string_view s)
{
	size_t n = old_opt_start(s);
	if (!n)
		return 0;
	size_t blanks = m_blanks(s, n);
	if (!blanks)
		return 0;
	size_t rest = m_rest_nl(s, n + blanks);
	return rest ? n + blanks + rest : 0;
}

/* ^"#"{opt_blanks}"line"{blanks} */
size_t line_directive_start(std::string_view s)
{
	if (!m_char(s, 0, '#'))
		return 0;
	size_t n = 1 + m_blanks(s, 1);
	size_t word = m_lit(s, n, "line");
	if (!word)
		return 0;
	size_t blanks = m_blanks(s, n + word);
	return blanks ? n + word + blanks : 0;
}

/* ^"%top"[[:blank:]]*"{"[[:blank:]]*{nl} */
size_t top_start(std::string_view s)
{
	size_t n = m_lit(s, 0, "%top");
	if (!n)
		return 0;
	n += m_blanks(s, n);
	if (!m_char(s, n, '{'))
		return 0;
	n += 1;
	n += m_blanks(s, n);
	size_t nl = m_nl(s, n);
	return nl ? n + nl : 0;
}

/* A literal at the start of the line, then .* (or .*\n). */
size_t lit_rest(std::string_view s, std::string_view lit)
{
	size_t n = m_lit(s, 0, lit);
	return n ? n + m_rest(s, n) : 0;
}

size_t lit_rest_nl(std::string_view s, std::string_view lit)
{
	size_t n = m_lit(s, 0, lit);
	if (!n)
		return 0;
	size_t rest = m_rest_nl(s, n);
	return rest ? n + rest : 0;
}

/* {opt_blanks}{nl} */
size_t blank_line_end(std::string_view s)
{
	size_t n = m_blanks(s, 0);
	size_t nl = m_nl(s, n);
	return nl ? n + nl : 0;
}

scan_match match_initial(std::string_view s)
{
	scan_match m;
	if (scan_at_bol()) {
		// ^{blanks}
		offer(m, INDENTED_LINE, m_blanks(s, 0));
		// ^"/*"
		offer(m, COMMENT_START, m_lit(s, 0, "/*"));
		// ^"#"{opt_blanks}"line"{blanks}
		offer(m, LINE_DIRECTIVE_START, line_directive_start(s));
		// ^"%s"{ident}?
		if (size_t n = m_lit(s, 0, "%s"))
			offer(m, SC_INCLUSIVE, n + m_ident(s, n));
		// ^"%x"{ident}?
		if (size_t n = m_lit(s, 0, "%x"))
			offer(m, SC_EXCLUSIVE, n + m_ident(s, n));
		// ^"%{".*\n
		offer(m, CODE_BLOCK_START, lit_rest_nl(s, "%{"));
		// ^"%top"[[:blank:]]*"{"[[:blank:]]*{nl}
		offer(m, TOP_START, top_start(s));
		// ^"%top".*
		offer(m, TOP_MALFORMED, lit_rest(s, "%top"));
	}
	// {blanks}
	offer(m, BLANKS, m_blanks(s, 0));
	if (scan_at_bol()) {
		// ^"%%".*
		offer(m, SECTION_END, lit_rest(s, "%%"));
		// ^"%pointer".*\n
		offer(m, POINTER, lit_rest_nl(s, "%pointer"));
		// ^"%array".*\n
		offer(m, ARRAY, lit_rest_nl(s, "%array"));
		// ^"%option"
		offer(m, OPTION_START, m_lit(s, 0, "%option"));
		// ^"%"{old_opt}{opt_blanks}[[:digit:]]*{opt_blanks}{nl}
		offer(m, OLD_TABLE_SIZE, old_table_size(s));
		// ^"%"{old_opt}{blanks}.*\n
		offer(m, OLD_TABLE_TEXT, old_table_text(s));
		// ^"%"[^sxaceknopr{}].*   A lone % takes its newline but not
		// the next line, and the line is counted.
		if (m_char(s, 0, '%') && m_char(s, 1, '\n'))
			offer(m, UNKNOWN_DIRECTIVE, 2);
		else if (m_char(s, 0, '%') && m_not_in(s, 1, "sxaceknopr{}"))
			offer(m, UNKNOWN_DIRECTIVE, 2 + m_rest(s, 2));
		// ^{ident}
		offer(m, DEFINITION_NAME, m_ident(s, 0));
	}
	// {ident}
	offer(m, NAME, m_ident(s, 0));
	// ^{opt_blanks}{nl}
	if (scan_at_bol())
		offer(m, EMPTY_LINE, blank_line_end(s));
	// {opt_blanks}{nl}
	offer(m, LINE_END, blank_line_end(s));
	// .|\n
	offer(m, INITIAL_ANY, 1);
	return m;
}

void begin_top_block()
{
	scan_construct_begins(TOP_BLOCK, scan_token_location_from(0, 4));
	brace_start_line = linenum;
	++linenum;
	buf_linedir(&top_buf, infilename ? infilename : "<stdin>", linenum);
	brace_depth = 1;
	scan_push(TOP_BLOCK);
}

/* Whether a "%%" line is still to come, in this file or in a later one. */
bool rules_section_follows()
{
	std::string_view rest = scan_input();
	return num_input_files > 1 || rest.find("\n%%") != std::string_view::npos;
}

/* A line of section 1 that starts with a character that nothing takes.
 * When no "%%" line follows, the definitions run into the rules: that is
 * the one message, and the rest is not read.  Otherwise the character is
 * reported and the rest of the line skipped, so a line of garbage is one
 * message. */
void bad_definitions_line()
{
	if (!rules_section_follows()) {
		synerr_at_token(_("the definitions section runs into rules here without a '%%' line"));
		scan_skip_to_end();
		return;
	}
	scan_bad_character();
	scan_begin(OPTION_RECOVER);
}

int end_of_definitions()
{
	sectnum = 2;
	bracelevel = 0;
	mark_defs1();
	line_directive_out(nullptr, 1);
	scan_begin(RULES_PROLOG);
	return TOK_SECTION_END;
}

} // namespace

int scan_initial()
{
	scan_match m = match_initial(scan_input());
	scan_accept(m);
	switch (m.rule) {
	case INDENTED_LINE:
		indented_code = 1;
		scan_begin(DEF_CODE);
		break;
	case COMMENT_START:
		add_literal_action("/*");
		scan_construct_begins(COPIED_COMMENT, scan_token_location());
		scan_push(COPIED_COMMENT);
		break;
	case LINE_DIRECTIVE_START:
		scan_push(LINE_DIRECTIVE);
		break;
	case SC_INCLUSIVE:
		return TOK_SC_INCLUSIVE;
	case SC_EXCLUSIVE:
		return TOK_SC_EXCLUSIVE;
	case CODE_BLOCK_START:
		scan_construct_begins(DEF_CODE, scan_token_location_from(0, 2));
		++linenum;
		line_directive_out(nullptr, 1);
		indented_code = 0;
		scan_begin(DEF_CODE);
		break;
	case TOP_START:
		begin_top_block();
		break;
	case TOP_MALFORMED:
		synerr_at_token(_("malformed '%top' directive"));
		break;
	case BLANKS:
		break;
	case SECTION_END:
		return end_of_definitions();
	case POINTER:
		yytext_is_array = 0;
		++linenum;
		break;
	case ARRAY:
		yytext_is_array = 1;
		note_array_or_cplusplus_place(scan_token_location_from(0, strlen("%array")));
		++linenum;
		break;
	case OPTION_START:
		scan_begin(OPTION_LINE);
		return TOK_OPTION;
	case OLD_TABLE_SIZE:
	case OLD_TABLE_TEXT:
		++linenum;
		break;
	case UNKNOWN_DIRECTIVE:
		synerr_at_token(_("unrecognized '%' directive"));
		if (yytext[yyleng - 1] == '\n')
			++linenum;
		break;
	case DEFINITION_NAME:
		scan_name_token(_("Definition name too long\n"));
		scan_construct_begins(DEF_VALUE, scan_token_location());
		didadef = 0;
		scan_begin(DEF_VALUE);
		break;
	case NAME:
		scan_name_token(_("Input line too long\n"));
		return TOK_NAME;
	case EMPTY_LINE:
		++linenum;
		break;
	case LINE_END:
		add_token_action();
		++linenum;
		break;
	default:
		if (scan_at_bol_before_token())
			bad_definitions_line();
		else
			scan_bad_character();
		break;
	}
	return NO_TOKEN;
}

// ---------------------------------------------------------------------
// DEF_CODE: an indented line or a %{ %} block of section 1
// ---------------------------------------------------------------------

namespace {
enum def_code_rule {
	CODE_BLOCK_END = 1, CODE_QSTART, CODE_QEND, CODE_CHAR, CODE_NL,
	CODE_REJECT, CODE_YYMORE, CODE_ANY
};
} // namespace

int scan_def_code()
{
	std::string_view s = scan_input();
	scan_match m;
	// ^"%}".*{nl}
	if (scan_at_bol())
		offer(m, CODE_BLOCK_END, lit_rest_nl(s, "%}"));
	// "[["
	offer(m, CODE_QSTART, m_lit(s, 0, "[["));
	// "]]"
	offer(m, CODE_QEND, m_lit(s, 0, "]]"));
	// .
	offer(m, CODE_CHAR, m_not_in(s, 0, "\n"));
	// {nl}
	offer(m, CODE_NL, m_nl(s, 0));
	// "reject"
	offer(m, CODE_REJECT, m_lit(s, 0, "reject"));
	// "yymore"
	offer(m, CODE_YYMORE, m_lit(s, 0, "yymore"));
	// .|\n
	offer(m, CODE_ANY, 1);
	scan_accept(m);

	switch (m.rule) {
	case CODE_BLOCK_END:
		++linenum;
		scan_begin(INITIAL);
		break;
	case CODE_QSTART:
		add_action(escaped_qstart);
		break;
	case CODE_QEND:
		add_action(escaped_qend);
		break;
	case CODE_CHAR:
		add_token_action();
		break;
	case CODE_NL:
		++linenum;
		add_token_action();
		if (indented_code)
			scan_begin(INITIAL);
		break;
	case CODE_REJECT:
		scan_mark_reject_yymore(1);
		break;
	case CODE_YYMORE:
		scan_mark_reject_yymore(0);
		break;
	default:
		scan_bad_character();
		break;
	}
	return NO_TOKEN;
}

// ---------------------------------------------------------------------
// DEF_VALUE: the value of a name definition
// ---------------------------------------------------------------------

namespace {
enum def_value_rule { VALUE_BLANKS = 1, VALUE_TEXT, VALUE_NL, VALUE_ANY };

/* {nonblank}[^\r\n]* */
size_t definition_value(std::string_view s)
{
	if (s.empty() || is_blank(s[0]) || s[0] == '\r' || s[0] == '\n')
		return 0;
	size_t n = 1;
	while (n < s.size() && s[n] != '\r' && s[n] != '\n')
		++n;
	return n;
}

void install_definition()
{
	if (yyleng >= MAXLINE)
		scan_fatal_format_synerr(_("Definition value for {%s} too long\n"), nmstr);
	size_t len = static_cast<size_t>(yyleng);
	while (len > 0 && is_blank(yytext[len - 1]))
		--len;
	memcpy(nmdef, yytext, len);
	nmdef[len] = '\0';
	source_location first = scan_definition_place(nmstr);
	ndinstal_text(nmstr, std::string_view(nmdef, len));
	if (first.at.file) {
		show_source_line(scan_construct_start(DEF_VALUE));
		note_at(first, _("the first definition is here"));
	} else {
		scan_remember_definition(nmstr, scan_token_location());
	}
	didadef = 1;
}
} // namespace

int scan_def_value()
{
	std::string_view s = scan_input();
	scan_match m;
	// {blanks}
	offer(m, VALUE_BLANKS, m_blanks(s, 0));
	// {nonblank}[^\r\n]*
	offer(m, VALUE_TEXT, definition_value(s));
	// {nl}
	offer(m, VALUE_NL, m_nl(s, 0));
	// .|\n
	offer(m, VALUE_ANY, 1);
	scan_accept(m);

	switch (m.rule) {
	case VALUE_BLANKS:
		break;
	case VALUE_TEXT:
		install_definition();
		break;
	case VALUE_NL:
		if (!didadef)
			synerr_at_token(_("incomplete name definition"));
		scan_begin(INITIAL);
		++linenum;
		break;
	default:
		scan_bad_character();
		break;
	}
	return NO_TOKEN;
}
