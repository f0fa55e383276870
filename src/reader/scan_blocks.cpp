// scan_blocks.cpp: the pushed start conditions of the definitions
// section, each left by a pop back to where it was entered.
//
// COPIED_COMMENT copies a C comment to the action text (also entered from
// actions), LINE_DIRECTIVE follows a #line directive (the line after it
// gets the directive's number), TOP_BLOCK copies the body of %top{ ... }
// into top_buf, counting braces so that only the outermost pair is
// dropped.  Copied text has its "[[" and "]]" escaped.
#include <string>

#include "scan.h"

// ---------------------------------------------------------------------
// COPIED_COMMENT: a C comment copied to the action text
// ---------------------------------------------------------------------

namespace {
enum comment_rule {
	COMMENT_END = 1, COMMENT_STAR, COMMENT_QSTART, COMMENT_QEND,
	COMMENT_TEXT, COMMENT_NL, COMMENT_ANY
};
} // namespace

int scan_copied_comment()
{
	std::string_view s = scan_input();
	scan_match m;
	// "*/"
	offer(m, COMMENT_END, m_lit(s, 0, "*/"));
	// "*"
	offer(m, COMMENT_STAR, m_char(s, 0, '*'));
	// "[["
	offer(m, COMMENT_QSTART, m_lit(s, 0, "[["));
	// "]]"
	offer(m, COMMENT_QEND, m_lit(s, 0, "]]"));
	// [^*\n]
	offer(m, COMMENT_TEXT, m_not_in(s, 0, "*\n"));
	// {nl}
	offer(m, COMMENT_NL, m_nl(s, 0));
	// .|\n
	offer(m, COMMENT_ANY, 1);
	scan_accept(m);

	switch (m.rule) {
	case COMMENT_END:
		add_token_action();
		scan_pop();
		break;
	case COMMENT_STAR:
	case COMMENT_TEXT:
		add_token_action();
		break;
	case COMMENT_QSTART:
		add_action(escaped_qstart);
		break;
	case COMMENT_QEND:
		add_action(escaped_qend);
		break;
	case COMMENT_NL:
		++linenum;
		add_token_action();
		break;
	default:
		scan_bad_character();
		break;
	}
	return NO_TOKEN;
}

// ---------------------------------------------------------------------
// LINE_DIRECTIVE: #line number "file"
// ---------------------------------------------------------------------

namespace {
enum line_directive_rule {
	DIRECTIVE_END = 1, DIRECTIVE_NUMBER, DIRECTIVE_FILE, DIRECTIVE_CHAR,
	DIRECTIVE_ANY
};

/* \"[^"\n]*\" */
size_t quoted_name(std::string_view s)
{
	if (!m_char(s, 0, '"'))
		return 0;
	size_t n = 1;
	while (n < s.size() && s[n] != '"' && s[n] != '\n')
		++n;
	return m_char(s, n, '"') ? n + 1 : 0;
}
} // namespace

int scan_line_directive()
{
	std::string_view s = scan_input();
	scan_match m;
	// \n
	offer(m, DIRECTIVE_END, m_char(s, 0, '\n'));
	// [[:digit:]]+
	offer(m, DIRECTIVE_NUMBER, m_digits(s, 0));
	// \"[^"\n]*\"
	offer(m, DIRECTIVE_FILE, quoted_name(s));
	// .
	offer(m, DIRECTIVE_CHAR, m_not_in(s, 0, "\n"));
	// .|\n
	offer(m, DIRECTIVE_ANY, 1);
	scan_accept(m);

	switch (m.rule) {
	case DIRECTIVE_END:
		scan_pop();
		break;
	case DIRECTIVE_NUMBER:
		linenum = myctoi(yytext);
		break;
	case DIRECTIVE_FILE:
		vorn_free(infilename);
		infilename = copy_string(std::string(yytext + 1, yyleng - 2).c_str());
		break;
	case DIRECTIVE_CHAR:
		break;
	default:
		scan_bad_character();
		break;
	}
	return NO_TOKEN;
}

// ---------------------------------------------------------------------
// TOP_BLOCK: the body of %top{ ... }, copied into top_buf
// ---------------------------------------------------------------------

namespace {
enum top_rule {
	TOP_CLOSE = 1, TOP_OPEN, TOP_NL, TOP_QSTART, TOP_QEND, TOP_CHAR, TOP_ANY
};

void append_top(const char *text, int len)
{
	buf_strnappend(&top_buf, text, len);
}

} // namespace

int scan_top_block()
{
	std::string_view s = scan_input();
	scan_match m;
	// "}"
	offer(m, TOP_CLOSE, m_char(s, 0, '}'));
	// "{"
	offer(m, TOP_OPEN, m_char(s, 0, '{'));
	// {nl}
	offer(m, TOP_NL, m_nl(s, 0));
	// "[["
	offer(m, TOP_QSTART, m_lit(s, 0, "[["));
	// "]]"
	offer(m, TOP_QEND, m_lit(s, 0, "]]"));
	// [^{}\r\n]
	offer(m, TOP_CHAR, m_not_in(s, 0, "{}\r\n"));
	// .|\n
	offer(m, TOP_ANY, 1);
	scan_accept(m);

	switch (m.rule) {
	case TOP_CLOSE:
		if (--brace_depth > 0)
			append_top_literal(std::string_view(yytext, yyleng));
		else
			scan_pop();
		break;
	case TOP_OPEN:
		++brace_depth;
		append_top_literal(std::string_view(yytext, yyleng));
		break;
	case TOP_NL:
		++linenum;
		append_top_literal(std::string_view(yytext, yyleng));
		break;
	case TOP_QSTART:
		append_top(escaped_qstart, static_cast<int>(strlen(escaped_qstart)));
		break;
	case TOP_QEND:
		append_top(escaped_qend, static_cast<int>(strlen(escaped_qend)));
		break;
	case TOP_CHAR:
		append_top_literal(std::string_view(yytext, yyleng));
		break;
	default:
		scan_bad_character();
		break;
	}
	return NO_TOKEN;
}
