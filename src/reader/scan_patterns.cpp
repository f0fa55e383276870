// scan_patterns.cpp: the parts of a pattern that have start conditions of
// their own: repeat counts {n,m} (REPEAT_COUNT), quoted strings (QUOTED),
// bracket expressions (CLASS_FIRST right after the "[" or "[^", then
// CLASS_BODY), the mode letters of "(?imsx-imsx:" groups
// (GROUP_FLAGS_ON, GROUP_FLAGS_OFF) and the comments that a pattern may
// hold: "(?# ... )" (GROUP_COMMENT) and, while whitespace is skipped,
// C comments (DISCARDED_COMMENT).
//
// Every construct that reports an error returns the token that closes it,
// so that the grammar can resynchronise.  A construct cut short by the end
// of its line leaves the newline to RULES, which counts it and ends the
// rule line there, so the next line is read as a rule of its own.
#include "scan.h"

namespace {

/* The class expressions in token order; the negated forms follow the
 * plain ones in the same order. */
constexpr std::string_view class_names[] = {
	"alnum", "alpha", "blank", "cntrl", "digit", "graph",
	"lower", "print", "punct", "space", "upper", "xdigit",
};
constexpr int num_class_names = sizeof class_names / sizeof class_names[0];
static_assert(TOK_CLASS_XDIGIT - TOK_CLASS_ALNUM + 1 == num_class_names,
	"one class token per class name");
static_assert(TOK_CLASS_NOT_ALNUM == TOK_CLASS_XDIGIT + 1,
	"negated class tokens follow the plain ones");

/* Rule numbers of the class expressions: the plain ones, the negated
 * ones, then {cls_expr} for any other name. */
constexpr int CLASS_EXPR_FIRST = 100;
constexpr int CLASS_EXPR_BAD = CLASS_EXPR_FIRST + 2 * num_class_names;

size_t class_expr(std::string_view s, bool negated, std::string_view name)
{
	size_t n = m_lit(s, 0, negated ? "[:^" : "[:");
	if (!n || !m_lit(s, n, name))
		return 0;
	n += name.size();
	return m_lit(s, n, ":]") ? n + 2 : 0;
}

/* Offers "[:name:]" and "[:^name:]" for every class name, then {cls_expr}. */
void offer_class_exprs(scan_match &m, std::string_view s)
{
	// "[:alnum:]" ... "[:xdigit:]"
	for (int k = 0; k < num_class_names; ++k)
		offer(m, CLASS_EXPR_FIRST + k, class_expr(s, false, class_names[k]));
	// "[:^alnum:]" ... "[:^xdigit:]"
	for (int k = 0; k < num_class_names; ++k)
		offer(m, CLASS_EXPR_FIRST + num_class_names + k,
		      class_expr(s, true, class_names[k]));
	// {cls_expr}
	offer(m, CLASS_EXPR_BAD, m_cls_expr(s, 0));
}

bool is_class_expr_rule(int rule)
{
	return rule >= CLASS_EXPR_FIRST && rule <= CLASS_EXPR_BAD;
}

int class_expr_token(int rule)
{
	scan_begin(CLASS_BODY);
	if (rule == CLASS_EXPR_BAD) {
		format_synerr_at_token(_("bad character class expression: %s"), yytext);
		return TOK_CLASS_ALNUM;
	}
	return TOK_CLASS_ALNUM + (rule - CLASS_EXPR_FIRST);
}

/* A construct cut short: the message, with the line of the place where
 * it began (and of the definition it came from). */
void report_cut_short(const char *msg, int condition, const char *began)
{
	synerr(msg);
	const source_location &start = scan_construct_start(condition);
	show_source_line(start);
	if (start.definition)
		note_at(start, began);
}

/* A member of a bracket expression. */
int class_char_token()
{
	if (!utf8)
		warn_multibyte_in_class();
	return scan_char_token();
}

} // namespace

int scan_escape_token()
{
	if (utf8)
		return scan_utf8_escape_token();
	/* Only a lower-case x starts a hexadecimal escape; \X stands for the
	 * letter itself, and the digits after it are characters of their own. */
	if (yyleng > 2 && yytext[1] == 'X')
		scan_less(2);
	yylval = myesc(reinterpret_cast<unsigned char *>(yytext));
	if (scan_start() == CLASS_FIRST)
		scan_begin(CLASS_BODY);
	return TOK_CHAR;
}

// ---------------------------------------------------------------------
// REPEAT_COUNT: {n}, {n,} and {n,m}
// ---------------------------------------------------------------------

namespace {
enum repeat_rule {
	REPEAT_NUMBER = 1, REPEAT_COMMA, REPEAT_CLOSE, REPEAT_BAD, REPEAT_NL,
	REPEAT_ANY
};
} // namespace

int scan_repeat_count()
{
	std::string_view s = scan_input();
	scan_match m;
	// [[:digit:]]+
	offer(m, REPEAT_NUMBER, m_digits(s, 0));
	// ","
	offer(m, REPEAT_COMMA, m_char(s, 0, ','));
	// "}"
	offer(m, REPEAT_CLOSE, m_char(s, 0, '}'));
	// .
	offer(m, REPEAT_BAD, m_not_in(s, 0, "\n"));
	// {nl}
	offer(m, REPEAT_NL, m_nl(s, 0));
	// .|\n
	offer(m, REPEAT_ANY, 1);
	scan_accept(m);

	switch (m.rule) {
	case REPEAT_NUMBER:
		yylval = myctoi(yytext);
		return TOK_NUMBER;
	case REPEAT_COMMA:
		return ',';
	case REPEAT_CLOSE:
		scan_begin(RULES);
		return scan_compat_mode() ? TOK_REPEAT_CLOSE_POSIX : TOK_REPEAT_CLOSE;
	case REPEAT_BAD:
		synerr_at_token(_("bad character inside {}'s"));
		scan_begin(RULES);
		return '}';
	case REPEAT_NL:
		report_cut_short(_("missing }"), REPEAT_COUNT, _("the repeat count began here"));
		scan_begin(RULES);
		scan_give_back(0);
		return '}';
	default:
		scan_bad_character();
		return NO_TOKEN;
	}
}

// ---------------------------------------------------------------------
// QUOTED: "..." inside a pattern
// ---------------------------------------------------------------------

namespace {
enum quoted_rule { QUOTED_CHAR = 1, QUOTED_END, QUOTED_NL, QUOTED_ESCAPE, QUOTED_ANY };
} // namespace

int scan_quoted()
{
	std::string_view s = scan_input();
	scan_match m;
	// [^"\n]
	offer(m, QUOTED_CHAR, m_char_not_in(s, 0, "\"\n"));
	// \"
	offer(m, QUOTED_END, m_char(s, 0, '"'));
	// {nl}
	offer(m, QUOTED_NL, m_nl(s, 0));
	// {esc}
	offer(m, QUOTED_ESCAPE, m_esc(s, 0));
	// .|\n
	offer(m, QUOTED_ANY, 1);
	scan_accept(m);

	switch (m.rule) {
	case QUOTED_CHAR:
		return scan_char_token();
	case QUOTED_END:
		scan_begin(RULES);
		return '"';
	case QUOTED_NL:
		report_cut_short(_("missing quote"), QUOTED, _("the string began here"));
		scan_begin(RULES);
		scan_give_back(0);
		return '"';
	case QUOTED_ESCAPE:
		return scan_escape_token();
	default:
		scan_bad_character();
		return NO_TOKEN;
	}
}

// ---------------------------------------------------------------------
// CLASS_FIRST: right after "[" (and after a negating "^")
// ---------------------------------------------------------------------

namespace {
enum class_first_rule {
	FIRST_NEGATE = 1, FIRST_NEGATE_BEFORE_MEMBER, FIRST_CHAR,
	FIRST_ESCAPE = CLASS_EXPR_BAD + 1, FIRST_ANY
};
} // namespace

int scan_class_first()
{
	std::string_view s = scan_input();
	scan_match m;
	if (m_char(s, 0, '^')) {
		// "^"/[^-\]\n]
		if (m_not_in(s, 1, "-]\n"))
			offer(m, FIRST_NEGATE, 2, 1);
		// "^"/("-"|"]")
		if (m_in(s, 1, "-]"))
			offer(m, FIRST_NEGATE_BEFORE_MEMBER, 2, 1);
	}
	// .
	offer(m, FIRST_CHAR, m_char_not_in(s, 0, "\n"));
	offer_class_exprs(m, s);
	// {esc}
	offer(m, FIRST_ESCAPE, m_esc(s, 0));
	// .|\n
	offer(m, FIRST_ANY, 1);
	scan_accept(m);

	if (is_class_expr_rule(m.rule))
		return class_expr_token(m.rule);
	switch (m.rule) {
	case FIRST_NEGATE:
		scan_begin(CLASS_BODY);
		return '^';
	case FIRST_NEGATE_BEFORE_MEMBER:
		return '^';
	case FIRST_CHAR:
		scan_begin(CLASS_BODY);
		return class_char_token();
	case FIRST_ESCAPE:
		return scan_escape_token();
	default:
		scan_bad_character();
		return NO_TOKEN;
	}
}

// ---------------------------------------------------------------------
// CLASS_BODY: the rest of a bracket expression
// ---------------------------------------------------------------------

namespace {
enum class_body_rule {
	BODY_RANGE = 1, BODY_CHAR, BODY_END, BODY_BAD,
	BODY_ESCAPE = CLASS_EXPR_BAD + 1, BODY_ANY
};
} // namespace

int scan_class_body()
{
	std::string_view s = scan_input();
	scan_match m;
	// "-"/[^\]\n]
	if (m_char(s, 0, '-') && m_not_in(s, 1, "]\n"))
		offer(m, BODY_RANGE, 2, 1);
	// [^\]\n]
	offer(m, BODY_CHAR, m_char_not_in(s, 0, "]\n"));
	// "]"
	offer(m, BODY_END, m_char(s, 0, ']'));
	// .|{nl}
	offer(m, BODY_BAD, m_not_in(s, 0, "\n"));
	offer(m, BODY_BAD, m_nl(s, 0));
	offer_class_exprs(m, s);
	// {esc}
	offer(m, BODY_ESCAPE, m_esc(s, 0));
	// .|\n
	offer(m, BODY_ANY, 1);
	scan_accept(m);

	if (is_class_expr_rule(m.rule))
		return class_expr_token(m.rule);
	switch (m.rule) {
	case BODY_RANGE:
		check_range_end();
		return '-';
	case BODY_CHAR:
		return class_char_token();
	case BODY_END:
		scan_begin(RULES);
		return ']';
	case BODY_BAD:
		report_cut_short(_("bad character class"), CLASS_FIRST,
			_("the character class began here"));
		scan_begin(RULES);
		scan_give_back(0);
		return ']';
	case BODY_ESCAPE:
		return scan_escape_token();
	default:
		scan_bad_character();
		return NO_TOKEN;
	}
}

// ---------------------------------------------------------------------
// GROUP_FLAGS_ON, GROUP_FLAGS_OFF: the mode letters of "(?...:"
// ---------------------------------------------------------------------

namespace {
enum group_flag_rule {
	FLAGS_END = 1, FLAGS_OFF, FLAG_I, FLAG_S, FLAG_X, FLAGS_NL, FLAGS_ANY
};

scan_match match_group_flags(std::string_view s, bool allow_minus)
{
	scan_match m;
	// ":"
	offer(m, FLAGS_END, m_char(s, 0, ':'));
	// "-"
	if (allow_minus)
		offer(m, FLAGS_OFF, m_char(s, 0, '-'));
	// "i"
	offer(m, FLAG_I, m_char(s, 0, 'i'));
	// "s"
	offer(m, FLAG_S, m_char(s, 0, 's'));
	// "x"
	offer(m, FLAG_X, m_char(s, 0, 'x'));
	// {nl}
	offer(m, FLAGS_NL, m_nl(s, 0));
	// .|\n
	offer(m, FLAGS_ANY, 1);
	return m;
}

void group_flags_action(int rule, int on)
{
	switch (rule) {
	case FLAGS_END:
		scan_begin(RULES);
		break;
	case FLAGS_OFF:
		scan_begin(GROUP_FLAGS_OFF);
		break;
	case FLAG_I:
		sf_set_case_ins(on);
		break;
	case FLAG_S:
		sf_set_dot_all(on);
		break;
	case FLAG_X:
		sf_set_skip_ws(on);
		break;
	case FLAGS_NL:
		synerr_at_token(_("missing ':' after the mode letters of '(?'"));
		scan_begin(RULES);
		scan_give_back(0);
		break;
	default:
		scan_bad_character();
		break;
	}
}
} // namespace

int scan_group_flags_on()
{
	scan_match m = match_group_flags(scan_input(), true);
	scan_accept(m);
	group_flags_action(m.rule, 1);
	return NO_TOKEN;
}

int scan_group_flags_off()
{
	scan_match m = match_group_flags(scan_input(), false);
	scan_accept(m);
	group_flags_action(m.rule, 0);
	return NO_TOKEN;
}

// ---------------------------------------------------------------------
// GROUP_COMMENT: "(?# ... )"
// ---------------------------------------------------------------------

namespace {
enum group_comment_rule { GROUP_COMMENT_END = 1, GROUP_COMMENT_TEXT, GROUP_COMMENT_NL, GROUP_COMMENT_ANY };
} // namespace

int scan_group_comment()
{
	std::string_view s = scan_input();
	scan_match m;
	// ")"
	offer(m, GROUP_COMMENT_END, m_char(s, 0, ')'));
	// [^\n)]+
	size_t text = 0;
	while (text < s.size() && s[text] != '\n' && s[text] != ')')
		++text;
	offer(m, GROUP_COMMENT_TEXT, text);
	// {nl}
	offer(m, GROUP_COMMENT_NL, m_nl(s, 0));
	// .|\n
	offer(m, GROUP_COMMENT_ANY, 1);
	scan_accept(m);

	switch (m.rule) {
	case GROUP_COMMENT_END:
		scan_pop();
		break;
	case GROUP_COMMENT_TEXT:
		break;
	case GROUP_COMMENT_NL:
		++linenum;
		break;
	default:
		scan_bad_character();
		break;
	}
	return NO_TOKEN;
}

// ---------------------------------------------------------------------
// DISCARDED_COMMENT: a C comment in a pattern while whitespace is skipped
// ---------------------------------------------------------------------

namespace {
enum discarded_rule { DISCARD_END = 1, DISCARD_STAR, DISCARD_TEXT, DISCARD_NL, DISCARD_ANY };
} // namespace

int scan_discarded_comment()
{
	std::string_view s = scan_input();
	scan_match m;
	// "*/"
	offer(m, DISCARD_END, m_lit(s, 0, "*/"));
	// "*"
	offer(m, DISCARD_STAR, m_char(s, 0, '*'));
	// [^*\n]
	offer(m, DISCARD_TEXT, m_not_in(s, 0, "*\n"));
	// {nl}
	offer(m, DISCARD_NL, m_nl(s, 0));
	// .|\n
	offer(m, DISCARD_ANY, 1);
	scan_accept(m);

	switch (m.rule) {
	case DISCARD_END:
		scan_pop();
		break;
	case DISCARD_STAR:
	case DISCARD_TEXT:
		break;
	case DISCARD_NL:
		++linenum;
		break;
	default:
		scan_bad_character();
		break;
	}
	return NO_TOKEN;
}
