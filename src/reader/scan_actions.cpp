// scan_actions.cpp: the code of the rules section and the user-code
// section.
//
// RULES_PROLOG copies the code before the first rule into the prologue
// segment of the action text; the first line that starts in column 1
// outside %{ %} is the first rule.  RULE_ACTION copies a rule's action (or
// an indented comment between rules) up to the newline at brace level 0;
// ACTION_STRING is a string literal inside it, whose braces do not count.
// BRACE_BLOCK copies a %{ %} block, as code between rules or as an
// action.  An action of a rule ends with "\tYY_BREAK\n"; code between
// rules does not.  USER_CODE copies the rest of the input to yyout when
// the scanner is called once more after the scanner has been written.
//
// All copied code is made literal for m4 (scan_literal.cpp); every "[["
// and "]]" of it is written as escaped_qstart and escaped_qend, so that m4
// gives them back.  This holds for the prologue and for string literals
// too, where m4 would otherwise take them as its quotes and drop them.
//
// While an action is copied, the braces and strings that may leave it
// open are remembered, so that an action that runs to the end of the input
// can be traced back to its cause.
#include <cstring>
#include <string>

#include "scan.h"

namespace {

/* What may keep the current action open (see scan_explain_open_action). */
struct open_action_causes {
	bool unclosed_brace = false;   /* the '{' that last opened level 1 */
	source_location brace;
	bool stray_brace = false;      /* the first '}' below level 0 */
	source_location stray;
	bool open_string = false;      /* a string that its line did not close */
	source_location string;
};

open_action_causes causes;

void count_open_brace()
{
	if (bracelevel++ == 0) {
		causes.unclosed_brace = true;
		causes.brace = scan_token_location();
	}
}

void count_close_brace()
{
	if (--bracelevel == -1 && !causes.stray_brace) {
		causes.stray_brace = true;
		causes.stray = scan_token_location();
	}
}

bool same_place(const source_location &a, const source_location &b)
{
	return a.at.text == b.at.text && a.at.offset == b.at.offset && a.at.line == b.at.line;
}

/* The end of an action's last line. */
void end_action_at_level_zero()
{
	if (bracelevel != 0)
		return;
	if (doing_rule_action)
		add_action("\tYY_BREAK\n");
	doing_rule_action = 0;
	scan_begin(RULES);
}

/* "'"([^'\\\n]|\\.)*"'" */
size_t char_constant(std::string_view s)
{
	if (!m_char(s, 0, '\''))
		return 0;
	size_t n = 1;
	for (;;) {
		if (n >= s.size() || s[n] == '\n')
			return 0;
		if (s[n] == '\'')
			return n + 1;
		if (s[n] == '\\') {
			if (n + 1 >= s.size() || s[n + 1] == '\n')
				return 0;
			n += 2;
		} else {
			++n;
		}
	}
}

/* [^[:alpha:]_{}"'/\n\[\]]+ */
size_t plain_code(std::string_view s)
{
	constexpr std::string_view stops = "_{}\"'/\n[]";
	size_t n = 0;
	while (n < s.size()) {
		unsigned char c = s[n];
		if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
		    stops.find(static_cast<char>(c)) != std::string_view::npos)
			break;
		++n;
	}
	return n;
}

} // namespace

// ---------------------------------------------------------------------
// RULES_PROLOG: the rules section before the first rule
// ---------------------------------------------------------------------

namespace {
enum prolog_rule {
	PROLOG_OPEN = 1, PROLOG_CLOSE, PROLOG_INDENTED, PROLOG_LINE,
	PROLOG_CHAR, PROLOG_NL, PROLOG_QSTART, PROLOG_QEND, PROLOG_ANY
};

/* {nonblank}.* */
size_t column_one_line(std::string_view s)
{
	if (s.empty() || is_blank(s[0]) || s[0] == '\r' || s[0] == '\n')
		return 0;
	return 1 + m_rest(s, 1);
}
} // namespace

int scan_rules_prolog()
{
	std::string_view s = scan_input();
	scan_match m;
	if (scan_at_bol()) {
		// ^"%{".*
		if (m_lit(s, 0, "%{"))
			offer(m, PROLOG_OPEN, 2 + m_rest(s, 2));
		// ^"%}".*
		if (m_lit(s, 0, "%}"))
			offer(m, PROLOG_CLOSE, 2 + m_rest(s, 2));
		// ^{blanks}.*
		if (size_t n = m_blanks(s, 0))
			offer(m, PROLOG_INDENTED, n + m_rest(s, n));
		// ^{nonblank}.*
		offer(m, PROLOG_LINE, column_one_line(s));
	}
	// .
	offer(m, PROLOG_CHAR, m_not_in(s, 0, "\n"));
	// {nl}
	offer(m, PROLOG_NL, m_nl(s, 0));
	// "[["
	offer(m, PROLOG_QSTART, m_lit(s, 0, "[["));
	// "]]"
	offer(m, PROLOG_QEND, m_lit(s, 0, "]]"));
	// .|\n
	offer(m, PROLOG_ANY, 1);
	scan_accept(m);

	switch (m.rule) {
	case PROLOG_OPEN:
		if (bracelevel++ == 0)
			scan_construct_begins(RULES_PROLOG, scan_token_location_from(0, 2));
		scan_less(2);
		break;
	case PROLOG_CLOSE:
		--bracelevel;
		scan_less(2);
		break;
	case PROLOG_INDENTED:
	case PROLOG_CHAR:
		add_token_action();
		break;
	case PROLOG_LINE:
		if (bracelevel > 0) {
			add_token_action();
			break;
		}
		/* The first rule: read the line again as a rule line. */
		scan_less(0);
		scan_set_bol();
		mark_prolog();
		scan_begin(RULES);
		break;
	case PROLOG_NL:
		++linenum;
		add_token_action();
		break;
	case PROLOG_QSTART:
		add_action(escaped_qstart);
		break;
	case PROLOG_QEND:
		add_action(escaped_qend);
		break;
	default:
		scan_bad_character();
		break;
	}
	return NO_TOKEN;
}

// ---------------------------------------------------------------------
// RULE_ACTION: an action in C, or an indented comment between rules
// ---------------------------------------------------------------------

namespace {
enum action_rule {
	ACTION_COMMENT = 1, ACTION_REJECT, ACTION_YYMORE, ACTION_OPEN,
	ACTION_CLOSE, ACTION_QSTART, ACTION_QEND, ACTION_PLAIN, ACTION_BRACKET,
	ACTION_IDENT, ACTION_CHAR_CONST, ACTION_STRING_START, ACTION_NL,
	ACTION_CHAR, ACTION_ANY
};
} // namespace

int scan_rule_action()
{
	std::string_view s = scan_input();
	scan_match m;
	// "/*"
	offer(m, ACTION_COMMENT, m_lit(s, 0, "/*"));
	// "reject"
	offer(m, ACTION_REJECT, m_lit(s, 0, "reject"));
	// "yymore"
	offer(m, ACTION_YYMORE, m_lit(s, 0, "yymore"));
	// "{"
	offer(m, ACTION_OPEN, m_char(s, 0, '{'));
	// "}"
	offer(m, ACTION_CLOSE, m_char(s, 0, '}'));
	// "[["
	offer(m, ACTION_QSTART, m_lit(s, 0, "[["));
	// "]]"
	offer(m, ACTION_QEND, m_lit(s, 0, "]]"));
	// [^[:alpha:]_{}"'/\n\[\]]+
	offer(m, ACTION_PLAIN, plain_code(s));
	// [\[\]]
	offer(m, ACTION_BRACKET, m_in(s, 0, "[]"));
	// {ident}
	offer(m, ACTION_IDENT, m_ident(s, 0));
	// "'"([^'\\\n]|\\.)*"'"
	offer(m, ACTION_CHAR_CONST, char_constant(s));
	// \"
	offer(m, ACTION_STRING_START, m_char(s, 0, '"'));
	// {nl}
	offer(m, ACTION_NL, m_nl(s, 0));
	// .
	offer(m, ACTION_CHAR, m_not_in(s, 0, "\n"));
	// .|\n
	offer(m, ACTION_ANY, 1);
	scan_accept(m);

	switch (m.rule) {
	case ACTION_COMMENT:
		add_token_action();
		scan_construct_begins(COPIED_COMMENT, scan_token_location());
		scan_push(COPIED_COMMENT);
		break;
	case ACTION_REJECT:
		scan_mark_reject_yymore(1);
		break;
	case ACTION_YYMORE:
		scan_mark_reject_yymore(0);
		break;
	case ACTION_OPEN:
		add_token_action();
		count_open_brace();
		break;
	case ACTION_CLOSE:
		add_token_action();
		count_close_brace();
		break;
	case ACTION_QSTART:
		add_action(escaped_qstart);
		break;
	case ACTION_QEND:
		add_action(escaped_qend);
		break;
	case ACTION_STRING_START:
		add_token_action();
		scan_construct_begins(ACTION_STRING, scan_token_location());
		scan_begin(ACTION_STRING);
		break;
	case ACTION_NL:
		++linenum;
		add_token_action();
		end_action_at_level_zero();
		break;
	case ACTION_PLAIN:
	case ACTION_BRACKET:
	case ACTION_IDENT:
	case ACTION_CHAR_CONST:
	case ACTION_CHAR:
		add_token_action();
		break;
	default:
		scan_bad_character();
		break;
	}
	return NO_TOKEN;
}

// ---------------------------------------------------------------------
// ACTION_STRING: a string literal inside an action
// ---------------------------------------------------------------------

namespace {
enum string_rule {
	STRING_TEXT = 1, STRING_ESCAPE, STRING_NL, STRING_END, STRING_CHAR,
	STRING_ANY
};

/* [^"\\\n]+ */
size_t string_text(std::string_view s)
{
	size_t n = 0;
	while (n < s.size() && s[n] != '"' && s[n] != '\\' && s[n] != '\n')
		++n;
	return n;
}
} // namespace

int scan_action_string()
{
	std::string_view s = scan_input();
	scan_match m;
	// [^"\\\n]+
	offer(m, STRING_TEXT, string_text(s));
	// \\.
	if (m_char(s, 0, '\\') && m_not_in(s, 1, "\n"))
		offer(m, STRING_ESCAPE, 2);
	// {nl}
	offer(m, STRING_NL, m_nl(s, 0));
	// \"
	offer(m, STRING_END, m_char(s, 0, '"'));
	// .
	offer(m, STRING_CHAR, m_not_in(s, 0, "\n"));
	// .|\n
	offer(m, STRING_ANY, 1);
	scan_accept(m);

	switch (m.rule) {
	case STRING_TEXT:
		add_token_action();
		break;
	case STRING_ESCAPE:
		/* A bracket after the backslash may pair with the next one:
		 * read it again as string text. */
		if (yytext[1] == '[' || yytext[1] == ']')
			scan_less(1);
		add_token_action();
		break;
	case STRING_NL:
		if (!causes.open_string) {
			causes.open_string = true;
			causes.string = scan_construct_start(ACTION_STRING);
		}
		++linenum;
		add_token_action();
		scan_begin(RULE_ACTION);
		break;
	case STRING_END:
		add_token_action();
		scan_begin(RULE_ACTION);
		break;
	case STRING_CHAR:
		add_token_action();
		break;
	default:
		scan_bad_character();
		break;
	}
	return NO_TOKEN;
}

// ---------------------------------------------------------------------
// BRACE_BLOCK: %{ ... %} between rules or as an action
// ---------------------------------------------------------------------

namespace {
enum brace_block_rule {
	BLOCK_END = 1, BLOCK_COMMENT, BLOCK_REJECT, BLOCK_YYMORE, BLOCK_QSTART,
	BLOCK_QEND, BLOCK_CHAR, BLOCK_NL, BLOCK_ANY
};
} // namespace

int scan_brace_block()
{
	std::string_view s = scan_input();
	scan_match m;
	// {opt_blanks}"%}".*
	if (size_t n = m_blanks(s, 0); m_lit(s, n, "%}"))
		offer(m, BLOCK_END, n + 2 + m_rest(s, n + 2));
	// "/*"
	offer(m, BLOCK_COMMENT, m_lit(s, 0, "/*"));
	// "reject"
	offer(m, BLOCK_REJECT, m_lit(s, 0, "reject"));
	// "yymore"
	offer(m, BLOCK_YYMORE, m_lit(s, 0, "yymore"));
	// "[["
	offer(m, BLOCK_QSTART, m_lit(s, 0, "[["));
	// "]]"
	offer(m, BLOCK_QEND, m_lit(s, 0, "]]"));
	// .
	offer(m, BLOCK_CHAR, m_not_in(s, 0, "\n"));
	// {nl}
	offer(m, BLOCK_NL, m_nl(s, 0));
	// .|\n
	offer(m, BLOCK_ANY, 1);
	scan_accept(m);

	switch (m.rule) {
	case BLOCK_END:
		bracelevel = 0;
		break;
	case BLOCK_COMMENT:
		add_token_action();
		scan_construct_begins(COPIED_COMMENT, scan_token_location());
		scan_push(COPIED_COMMENT);
		break;
	case BLOCK_REJECT:
		scan_mark_reject_yymore(1);
		break;
	case BLOCK_YYMORE:
		scan_mark_reject_yymore(0);
		break;
	case BLOCK_QSTART:
		add_action(escaped_qstart);
		break;
	case BLOCK_QEND:
		add_action(escaped_qend);
		break;
	case BLOCK_CHAR:
		add_token_action();
		break;
	case BLOCK_NL:
		++linenum;
		add_token_action();
		end_action_at_level_zero();
		break;
	default:
		scan_bad_character();
		break;
	}
	return NO_TOKEN;
}

void scan_action_begins(int condition, const source_location &where)
{
	scan_construct_begins(condition, where);
	causes = open_action_causes{};
}

void scan_explain_open_action()
{
	const source_location &start = scan_construct_start(RULE_ACTION);
	if (bracelevel < 0 && causes.stray_brace)
		note_at(causes.stray, _("this '}' closes no '{'"));
	else if (bracelevel > 0 && causes.unclosed_brace && !same_place(causes.brace, start))
		note_at(causes.brace, _("this '{' is never closed"));
	if (causes.open_string)
		note_at(causes.string, _("this string is not closed on its line"));
}

// ---------------------------------------------------------------------
// USER_CODE: the section after the second %%, copied to yyout
// ---------------------------------------------------------------------

namespace {
enum user_code_rule { USER_QSTART = 1, USER_QEND, USER_TEXT, USER_ANY };

/* [^\[\]\n]*{nl}? */
size_t user_text(std::string_view s)
{
	size_t n = 0;
	while (n < s.size() && s[n] != '[' && s[n] != ']' && s[n] != '\n')
		++n;
	return n < s.size() && s[n] == '\n' ? n + 1 : n;
}

void write_user_code(const char *text, size_t len)
{
	fwrite(text, 1, len, yyout);
}
} // namespace

int scan_user_code()
{
	std::string_view s = scan_input();
	scan_match m;
	// "[["
	offer(m, USER_QSTART, m_lit(s, 0, "[["));
	// "]]"
	offer(m, USER_QEND, m_lit(s, 0, "]]"));
	// [^\[\]\n]*{nl}?
	offer(m, USER_TEXT, user_text(s));
	// .|\n
	offer(m, USER_ANY, 1);
	scan_accept(m);

	switch (m.rule) {
	case USER_QSTART:
		write_user_code(escaped_qstart, strlen(escaped_qstart));
		break;
	case USER_QEND:
		write_user_code(escaped_qend, strlen(escaped_qend));
		break;
	default: {
		refuse_nul_in_code(std::string_view(yytext, yyleng));
		std::string literal = m4_literal(std::string_view(yytext, yyleng));
		write_user_code(literal.data(), literal.size());
		/* Counted only for the lines of messages. */
		if (yytext[yyleng - 1] == '\n')
			++linenum;
		break;
	}
	}
	return NO_TOKEN;
}
