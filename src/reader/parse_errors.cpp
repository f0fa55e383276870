// parse_errors.cpp: what the grammar says about a syntax error, once per
// bad construct, and where.
//
// The token stream shows every token to note_grammar_token before the
// grammar sees it, and a small record follows the construct being read (a
// rule, or a %option or %s/%x line of section 1): the open parentheses,
// whether a '/' was seen, what the last pattern token was, the value
// keyword still waiting for its value.  A syntax error is found on the
// lookahead, the last token noted, so it is explained from the record as
// it was before that token (`before`).
//
// LALR error recovery reduces an error production once for every token it
// discards up to the end of the construct; only the first reduction of a
// construct reports.  Nothing is reported either when the scanner has
// already reported an error in the construct: that message says what is
// wrong, and the grammar's would only follow from it.
#include <string>
#include <vector>

#include "parse.hpp"
#include "source_location.h"
#include "vorndef.h"

namespace {

/* What the last pattern token leaves in front of the next one. */
enum pattern_position {
	AT_START,       /* nothing yet (a prefix and '^' may have been read) */
	AFTER_OPERAND,
	AFTER_OPEN,     /* '(' */
	AFTER_BAR,      /* '|' */
	AFTER_SLASH,    /* '/' */
	AFTER_DOLLAR,   /* '$' */
	AFTER_EOF_RULE  /* <<EOF>> */
};

/* Open parentheses or scopes.  The record is copied at every token, so it
 * holds only their number and the innermost one; the places of the outer
 * ones wait in a stack of their own. */
struct nesting {
	int depth = 0;
	source_location innermost;
};

std::vector<source_location> outer_parens, outer_scopes;

void open_nesting(nesting &n, std::vector<source_location> &outer, const source_location &where)
{
	if (n.depth++ > 0)
		outer.push_back(n.innermost);
	n.innermost = where;
}

void close_nesting(nesting &n, std::vector<source_location> &outer)
{
	if (n.depth == 0)
		return;
	if (--n.depth > 0) {
		n.innermost = outer.back();
		outer.pop_back();
	}
}

struct construct_record {
	int number = 0;             /* counts the constructs of the run */
	int errors_at_start = 0;    /* syntax_error_count when it began */
	int tokens = 0;             /* tokens noted in it */
	int last_token = 0;
	source_location last;
	/* a rule */
	pattern_position position = AT_START;
	source_location position_token;   /* the '|' or '/' of the position */
	nesting parens;
	bool in_prefix = false, in_quotes = false, in_class = false, in_repeat = false;
	bool slash_seen = false;
	source_location repeat_open, range_start, class_char;
	nesting scopes;  /* open '{' of <...>{ scopes */
	/* a line of section 1 */
	std::string value_keyword;  /* waiting for "=" and its quoted value */
	source_location keyword, declaration;
};

construct_record now, before;
int last_reported = -1;         /* number of the construct last reported */
bool end_explained = false;     /* a report said why the input ended too soon */

void begin_construct()
{
	construct_record fresh;
	fresh.number = now.number + 1;
	fresh.errors_at_start = syntax_error_count;
	fresh.scopes = now.scopes;
	outer_parens.clear();
	fresh.last_token = now.last_token;
	fresh.last = now.last;
	now = std::move(fresh);
}

void note_section1_token(int token, const source_location &where)
{
	switch (token) {
	case TOK_OPTION:
		begin_construct();
		break;
	case TOK_SC_INCLUSIVE:
	case TOK_SC_EXCLUSIVE:
		begin_construct();
		now.declaration = where;
		break;
	case TOK_OPT_OUTFILE: case TOK_OPT_PREFIX: case TOK_OPT_YYCLASS:
	case TOK_OPT_HEADER: case TOK_OPT_EXTRA_TYPE: case TOK_OPT_TABLES_FILE:
	case TOK_OPT_MAX_DFA_STATES:
	case TOK_OPT_GRAPH:
		now.value_keyword = yytext;
		now.keyword = where;
		break;
	case TOK_NAME:
		now.value_keyword.clear();
		break;
	default:
		break;
	}
}

/* Tokens inside quotes, a class, a repeat count or a <...> prefix only
 * matter for where the construct ends. */
bool note_enclosed_token(int token, const source_location &where)
{
	if (now.in_quotes) {
		if (token == '"') {
			now.in_quotes = false;
			now.position = AFTER_OPERAND;
		}
	} else if (now.in_class) {
		if (token == ']') {
			now.in_class = false;
			now.position = AFTER_OPERAND;
		} else if (token == '-') {
			now.range_start = now.class_char;
		} else if (token == TOK_CHAR) {
			now.class_char = where;
		}
	} else if (now.in_repeat) {
		if (token == TOK_REPEAT_CLOSE || token == TOK_REPEAT_CLOSE_POSIX || token == '}') {
			now.in_repeat = false;
			now.position = AFTER_OPERAND;
		}
	} else if (now.in_prefix) {
		if (token == '>')
			now.in_prefix = false;
	} else {
		return false;
	}
	return true;
}

void note_pattern_token(int token, const source_location &where)
{
	if (note_enclosed_token(token, where))
		return;
	bool at_start = now.position == AT_START;
	switch (token) {
	case '\n':
		begin_construct();
		return;
	case '<':
		now.in_prefix = at_start;
		return;
	case '^':
		return;
	case '{':
		if (at_start) {  /* a <...>{ scope */
			open_nesting(now.scopes, outer_scopes, where);
			begin_construct();
			return;
		}
		break;
	case '}':
		if (at_start) {
			close_nesting(now.scopes, outer_scopes);
			begin_construct();
			return;
		}
		break;
	case '"':
		now.in_quotes = true;
		break;
	case '[':
		now.in_class = true;
		break;
	case TOK_CLASS_DIFF:
	case TOK_CLASS_UNION:
		return;
	case TOK_REPEAT_OPEN:
	case TOK_REPEAT_OPEN_POSIX:
		now.in_repeat = true;
		now.repeat_open = where;
		return;
	case '(':
		open_nesting(now.parens, outer_parens, where);
		now.position = AFTER_OPEN;
		return;
	case ')':
		close_nesting(now.parens, outer_parens);
		break;
	case '|':
		now.position = AFTER_BAR;
		now.position_token = where;
		return;
	case '/':
		now.slash_seen = true;
		now.position = AFTER_SLASH;
		now.position_token = where;
		return;
	case '$':
		now.position = AFTER_DOLLAR;
		return;
	case TOK_EOF_RULE:
		now.position = AFTER_EOF_RULE;
		return;
	default:
		break;
	}
	now.position = AFTER_OPERAND;
}

bool ends_pattern(int token)
{
	return token == '\n' || token == 0;
}

bool needs_operand_before(int token)
{
	switch (token) {
	case '*': case '+': case '?': case '|': case '/': case '$':
	case TOK_REPEAT_OPEN: case TOK_REPEAT_OPEN_POSIX:
		return true;
	default:
		return false;
	}
}

bool has_nothing_before(pattern_position p)
{
	return p == AT_START || p == AFTER_OPEN || p == AFTER_BAR || p == AFTER_SLASH;
}

/* Why the rule cannot be parsed at the lookahead, where it can be told:
 * the reason, and in `where` the place it is about. */
const char *explain_rule_error(char *text, size_t size, source_location &where)
{
	const construct_record &b = before;
	int token = now.last_token;
	where = now.last;
	if (token == 0 && b.scopes.depth > 0) {
		where = b.scopes.innermost;
		end_explained = true;
		return _("this start-condition scope is never closed");
	}
	if (b.in_prefix || b.in_quotes || b.in_class || b.in_repeat)
		return nullptr;
	if (b.position == AFTER_EOF_RULE && !ends_pattern(token))
		return _("nothing may follow <<EOF>> in its rule");
	if (token == TOK_EOF_RULE && b.position != AT_START)
		return _("<<EOF>> cannot follow a pattern: it is a rule of its own");
	if (token == ')' && b.parens.depth == 0)
		return _("unbalanced parenthesis: this ')' has no '('");
	if (token == ')' && b.position == AFTER_OPEN)
		return _("empty parentheses: '()' holds no pattern");
	if ((ends_pattern(token) || token == ')') && b.position == AFTER_BAR) {
		where = b.position_token;
		return _("'|' has nothing after it");
	}
	if (ends_pattern(token) && b.parens.depth > 0) {
		where = b.parens.innermost;
		return _("unbalanced parenthesis: this '(' is never closed");
	}
	if (ends_pattern(token) && b.position == AFTER_SLASH) {
		where = b.position_token;
		return _("'/' has no trailing context after it");
	}
	if (token == '/' && b.slash_seen)
		return _("trailing context used twice: a rule has at most one '/'");
	if (token == '/' && b.parens.depth > 0)
		return _("trailing context cannot begin inside parentheses");
	if (!needs_operand_before(token) || !has_nothing_before(b.position))
		return nullptr;
	if (token == TOK_REPEAT_OPEN || token == TOK_REPEAT_OPEN_POSIX)
		return _("the repeat count has nothing before it");
	snprintf(text, size, _("'%c' has nothing before it"), token);
	return text;
}

/* Only the first report of a construct, and none after the scanner's. */
bool first_report_of_construct()
{
	if (last_reported == before.number)
		return false;
	last_reported = before.number;
	return syntax_error_count == before.errors_at_start;
}

/* The message of an error production; the note says why, or else the
 * line of the lookahead is shown. */
void report(const char *msg, const char *why, const source_location &where)
{
	synerr(msg);
	if (why)
		note_at(where, why);
	else
		show_source_line(now.last);
	/* A lookahead that began the next construct: this report is not one
	 * of the next construct's. */
	if (now.number != before.number)
		now.errors_at_start = syntax_error_count;
}

} // namespace

void note_grammar_token(int token)
{
	source_location where = scan_token_location();
	/* Errors on lines before a construct's first token, which gave no
	 * token at all, belong to no construct. */
	if (now.tokens == 0 && last_syntax_error_line < linenum)
		now.errors_at_start = syntax_error_count;
	++now.tokens;
	before = now;
	now.last_token = token;
	now.last = where;
	if (token == TOK_SECTION_END) {
		begin_construct();
		return;
	}
	if (sectnum == 1)
		note_section1_token(token, where);
	else
		note_pattern_token(token, where);
}

/* A C comment in column 1 reads as a pattern beginning with '/'. */
static void explain_comment_in_column_1(const source_location &where)
{
	if (place_begins_line_with(where, "/*") || place_begins_line_with(where, "//"))
		file_line_note(where.at.file, where.at.line,
			_("a comment in the rules section must be indented or inside %{ %}"));
}

void report_bad_rule()
{
	if (!first_report_of_construct())
		return;
	char text[MAXLINE];
	source_location where;
	const char *why = explain_rule_error(text, sizeof text, where);
	report(_("unrecognized rule"), why, where);
	explain_comment_in_column_1(why ? where : now.last);
}

void report_bad_section1()
{
	if (!first_report_of_construct())
		return;
	char why[MAXLINE];
	const std::string &keyword = before.value_keyword;
	snprintf(why, sizeof why, _("%s needs a quoted value, as in %s=\"...\""),
		keyword.c_str(), keyword.c_str());
	report(_("unknown error processing section 1"), keyword.empty() ? nullptr : why,
		before.keyword);
}

void report_bad_start_condition_list()
{
	if (!first_report_of_construct())
		return;
	bool no_names = before.last_token == TOK_SC_INCLUSIVE ||
		before.last_token == TOK_SC_EXCLUSIVE;
	report(_("bad start condition list"),
		no_names ? _("no start-condition names follow here") : nullptr, before.declaration);
}

bool parse_end_was_reported()
{
	return end_explained;
}

source_location grammar_lookahead_place()
{
	return now.last;
}

source_location grammar_previous_token_place()
{
	return before.last;
}

void show_grammar_token()
{
	show_source_line(now.last);
}

void show_repeat_count()
{
	show_source_line(span(now.repeat_open, now.last));
}

void show_class_range()
{
	show_source_line(span(now.range_start, now.last));
}

void report_nesting_too_deep()
{
	synerr(_("pattern nested too deeply"));
	show_source_line(now.last);
	end_explained = true;
}
