// parse_pattern.cpp: the machines the grammar builds for a rule's pattern.
//
// Owns the classes behind '.' (ccldot holds the newline and is negated,
// cclany is empty and negated; both made at the first '.' of the
// specification, when madeany is set) and currccl, the class a bracket
// expression is filling.
//
// Trailing context r/s is matched in one of two ways.  When the head or
// the tail has a fixed length (headcnt or trailcnt, measured in rulelen),
// the generated action gives back the trailing characters.  Otherwise the
// end of the head is marked with num_rules | YY_TRAILING_HEAD_MASK and the
// rule is of variable kind, matched at run time.  varlength records that
// the part measured since the last reset has no fixed length.
#include <cctype>
#include <cstdlib>

#include "vorndef.h"
#include "parse.hpp"
#include "unicode.h"

int madeany, ccldot, cclany, currccl;

static void warn_variable_by_continued_action()
{
	warn(_("trailing context made variable due to preceding '|' action"));
}

int begin_trailing_context(int head)
{
	trlcontxt = 1;
	if (varlength)
		varlength = 0;  /* the head is variable: measure the tail */
	else
		headcnt = rulelen;
	rulelen = 0;
	current_state_type = STATE_KIND_TRAILING;
	return head;
}

/* A head that can be empty makes an empty token possible: the scanner then
 * matches it again and again without moving on. */
static void warn_if_head_can_be_empty(int head, const char *operator_text)
{
	if (machine_matches_empty(head))
		format_warn(_("the text before %s can be empty: this rule can match an empty "
			      "token, and the scanner then stops advancing"), operator_text);
}

int trailing_context_rule(int head, int tail)
{
	warn_if_head_can_be_empty(head, "'/'");
	if (transchar[lastst[tail]] != EPSILON_SYMBOL)
		tail = link_machines(tail, mkstate(EPSILON_SYMBOL));

	mark_beginning_as_normal(tail);
	current_state_type = STATE_KIND_NORMAL;

	if (previous_continued_action) {
		/* The previous rule shares this rule's action, so the action's
		 * give-back code cannot rely on a fixed length. */
		if (!varlength || headcnt != 0)
			warn_variable_by_continued_action();
		varlength = 1;
		headcnt = 0;
	}

	if (lex_compat || (varlength && headcnt == 0)) {
		add_accept(head, num_rules | YY_TRAILING_HEAD_MASK);
		variable_trail_rule = 1;
	} else {
		trailcnt = rulelen;
	}
	return link_machines(head, tail);
}

/* r$ is r followed by a trailing context of one newline. */
int end_of_line_rule(int mach)
{
	warn_if_head_can_be_empty(mach, "'$'");
	headcnt = 0;
	trailcnt = 1;
	rulelen = 1;
	varlength = 0;
	current_state_type = STATE_KIND_TRAILING;

	if (previous_continued_action) {
		warn_variable_by_continued_action();
		varlength = 1;
	}
	if (lex_compat || varlength) {
		add_accept(mach, num_rules | YY_TRAILING_HEAD_MASK);
		variable_trail_rule = 1;
	}
	trlcontxt = 1;

	eps = mkstate(EPSILON_SYMBOL);
	int newline = mkstate('\n');
	return link_machines(mach, link_machines(eps, newline));
}

int repeat_range(int mach, int lower, int upper)
{
	varlength = 1;
	if (lower > upper || lower < 0 || (lower == 0 && upper <= 0)) {
		synerr(_("bad iteration values"));
		show_repeat_count();
		return mach;
	}
	if (lower == 0)
		return mkopt(mkrep(mach, 1, upper));
	return mkrep(mach, lower, upper);
}

int repeat_at_least(int mach, int lower)
{
	varlength = 1;
	if (lower <= 0) {
		synerr(_("iteration value must be positive"));
		show_repeat_count();
		return mach;
	}
	return mkrep(mach, lower, UNBOUNDED_REPEAT);
}

int repeat_exactly(int mach, int count)
{
	varlength = 1;
	if (count <= 0) {
		synerr(_("iteration value must be positive"));
		show_repeat_count();
		return mach;
	}
	return link_machines(mach, copysingl(mach, count - 1));
}

static void split_ecs_by_class(int cclp)
{
	if (useecs)
		mkeccl(ccltbl + cclmap[cclp], ccllen[cclp], nextecm, ecgroup,
			csize, csize);
}

static void make_dot_classes()
{
	ccldot = cclinit();
	ccladd(ccldot, '\n');
	negate_written_class(ccldot);
	split_ecs_by_class(ccldot);

	cclany = cclinit();
	negate_written_class(cclany);
	split_ecs_by_class(cclany);

	madeany = 1;
}

int any_character()
{
	if (utf8)
		return utf8_any_character();
	if (!madeany)
		make_dot_classes();
	++rulelen;
	int cclp = sf_dot_all() ? cclany : ccldot;
	/* Under the dot-all flag the dot matches a newline, which the line
	 * count must see. */
	if (ccl_has_nl[cclp])
		rule_has_nl[num_rules] = 1;
	return mkstate(-cclp);
}

int class_machine(int cclp)
{
	if (utf8)
		return utf8_class_machine(cclp);
	qsort(ccltbl + cclmap[cclp], ccllen[cclp], sizeof(unsigned char), cclcmp);
	split_ecs_by_class(cclp);
	++rulelen;
	if (ccl_has_nl[cclp])
		rule_has_nl[num_rules] = 1;
	return mkstate(-cclp);
}

int character_machine(int ch)
{
	if (utf8)
		return utf8_character_machine(ch);
	++rulelen;
	if (ch == '\n')
		rule_has_nl[num_rules] = 1;
	if (sf_case_ins() && has_case(ch)) {
		int as_written = mkstate(ch);
		int other_case = mkstate(reverse_case(ch));
		return mkor(as_written, other_case);
	}
	return mkstate(ch);
}

int begin_class()
{
	return utf8 ? utf8_begin_class() : cclinit();
}

void negate_class(int cclp)
{
	if (utf8)
		utf8_negate_class(cclp);
	else
		negate_written_class(cclp);
}

int class_difference(int a, int b)
{
	return utf8 ? utf8_class_difference(a, b) : ccl_set_diff(a, b);
}

int class_union(int a, int b)
{
	return utf8 ? utf8_class_union(a, b) : ccl_set_union(a, b);
}

/* \p{...} tokens come only from utf8 specifications. */
void add_class_property(int cclp, int property)
{
	utf8_add_class_property(cclp, property);
}

int property_class(int property)
{
	return utf8_property_class(property);
}

void add_class_character(int cclp, int ch)
{
	if (utf8) {
		utf8_add_class_character(cclp, ch);
		return;
	}
	ccladd(cclp, ch);
	if (sf_case_ins() && has_case(ch))
		ccladd(cclp, reverse_case(ch));
}

static int range_is_ambiguous(int first, int last)
{
	int first_has = has_case(first), last_has = has_case(last);
	if (first_has != last_has)
		return 1;
	if (first_has)
		return (islower(first) != 0) != (islower(last) != 0);
	return !range_covers_case(first, last);
}

void add_class_range(int cclp, int first, int last)
{
	if (utf8) {
		utf8_add_class_range(cclp, first, last);
		return;
	}
	int case_ins = sf_case_ins();

	if (case_ins && range_is_ambiguous(first, last)) {
		char warning[MAXLINE];
		snprintf(warning, sizeof warning,
			_("the character range [%c-%c] is ambiguous in a case-insensitive scanner"),
			first, last);
		warn(warning);
		if (!nowarn)
			show_class_range();
	}

	if (first > last) {
		synerr(_("negative range in character class"));
		show_class_range();
		return;
	}

	for (int c = first; c <= last; ++c)
		ccladd(cclp, c);
	if (case_ins && has_case(first) && has_case(last))
		for (int c = reverse_case(first); c <= reverse_case(last); ++c)
			ccladd(cclp, c);
}

/* The test of a class expression, by token; ASCII only for the positive
 * forms, every character below csize for the negated ones. */
static int passes_class_test(int token, int c)
{
	int ascii = c < 128;
	switch (token) {
	case TOK_CLASS_ALNUM: return ascii && isalnum(c);
	case TOK_CLASS_ALPHA: return ascii && isalpha(c);
	case TOK_CLASS_BLANK: return ascii && (c == ' ' || c == '\t');
	case TOK_CLASS_CNTRL: return ascii && iscntrl(c);
	case TOK_CLASS_DIGIT: return ascii && isdigit(c);
	case TOK_CLASS_GRAPH: return ascii && isgraph(c);
	case TOK_CLASS_LOWER:
		return ascii && (islower(c) || (sf_case_ins() && isupper(c)));
	case TOK_CLASS_PRINT: return ascii && isprint(c);
	case TOK_CLASS_PUNCT: return ascii && ispunct(c);
	case TOK_CLASS_SPACE: return ascii && isspace(c);
	case TOK_CLASS_UPPER:
		return ascii && (isupper(c) || (sf_case_ins() && islower(c)));
	case TOK_CLASS_XDIGIT: return ascii && isxdigit(c);
	case TOK_CLASS_NOT_ALNUM: return !isalnum(c);
	case TOK_CLASS_NOT_ALPHA: return !isalpha(c);
	case TOK_CLASS_NOT_BLANK: return c != ' ' && c != '\t';
	case TOK_CLASS_NOT_CNTRL: return !iscntrl(c);
	case TOK_CLASS_NOT_DIGIT: return !isdigit(c);
	case TOK_CLASS_NOT_GRAPH: return !isgraph(c);
	case TOK_CLASS_NOT_LOWER: return !islower(c);
	case TOK_CLASS_NOT_PRINT: return !isprint(c);
	case TOK_CLASS_NOT_PUNCT: return !ispunct(c);
	case TOK_CLASS_NOT_SPACE: return !isspace(c);
	case TOK_CLASS_NOT_UPPER: return !isupper(c);
	case TOK_CLASS_NOT_XDIGIT: return !isxdigit(c);
	default: return 0;
	}
}

void add_class_expression(int token)
{
	if (sf_case_ins()) {
		if (token == TOK_CLASS_NOT_LOWER) {
			warn(_("[:^lower:] is ambiguous in case insensitive scanner"));
			return;
		}
		if (token == TOK_CLASS_NOT_UPPER) {
			warn(_("[:^upper:] ambiguous in case insensitive scanner"));
			return;
		}
	}
	if (utf8) {
		utf8_add_class_expression(currccl, token, passes_class_test);
		return;
	}
	for (int c = 0; c < written_charset_size(); ++c)
		if (passes_class_test(token, c))
			ccladd(currccl, c);
}
