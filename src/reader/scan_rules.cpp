// scan_rules.cpp: the rule lines of the rules section.
//
// RULES reads a rule's pattern up to the blanks or the newline that end
// it, then hands over to the action conditions (scan_actions.cpp); the
// first sign of the end of the pattern gives the newline token while the
// grammar has a rule open (in_rule).  A start-condition prefix <...> is
// read in SC_LIST, a ^ anchor after it or at the start of an expanded
// definition in SC_CARET.  Quoted strings, bracket expressions, repeat
// counts and "(?" groups go on in scan_patterns.cpp.
//
// note [definition expansion]: {name} puts the definition's text back into
// the input, normally inside parentheses, so that it is read next as
// pattern text.  Each expansion in progress is remembered with the
// remaining-input length at which its text ends; while the remaining
// input is longer, the scanner is still inside that text.  A reference to
// a definition whose own text is still being read would expand without
// end, so it ends the run with an error instead.  The expansion also
// records where its text starts in the input and where the definition was
// read, so that a message about text from it can point into the
// definition.  Expansions nest no deeper than MAX_PATTERN_NESTING.
#include <algorithm>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "scan.h"

namespace {

/* The name is the symbol table's, which lasts the whole run, as places in
 * messages may outlive the expansion. */
struct expansion {
	const char *name;
	size_t end;         /* scan_remaining() once its text has been read */
	expansion_text text;
};

/* Innermost last; `end` grows towards the back, as each text lies inside
 * the text of the expansions before it. */
std::vector<expansion> expansions;
std::unordered_set<const char *> names_in_progress;
/* Where each definition's value was read. */
std::map<std::string, source_location> definition_places;

enum rules_rule {
	EMPTY_LINE = 1, CODE_BLOCK, SC_PREFIX, CARET, QUOTE, REPEAT_OPEN,
	DOLLAR, BRACE_ACTION, BAR_ACTION, INDENTED_COMMENT, LEADING_BLANKS,
	BLANKS, LINE_END, EOF_RULE_AT_BOL, EOF_RULE, SECTION_END, BRACKET,
	CLASS_DIFF, CLASS_UNION, DEFINITION_REF, SLASH_STAR, GROUP_COMMENT_OPEN,
	GROUP_FLAGS_OPEN, OPEN_PAREN, CLOSE_PAREN, OPERATOR, PLAIN_CHAR,
	ESCAPE, RULES_ANY
};

/* ^{opt_blanks} followed by a literal. */
size_t after_blanks(std::string_view s, std::string_view lit)
{
	size_t n = m_blanks(s, 0);
	size_t k = m_lit(s, n, lit);
	return k ? n + k : 0;
}

/* {blanks} followed by a literal. */
size_t after_some_blanks(std::string_view s, std::string_view lit)
{
	size_t n = m_blanks(s, 0);
	size_t k = n ? m_lit(s, n, lit) : 0;
	return k ? n + k : 0;
}

/* {blanks}"|".*{nl} */
size_t bar_action(std::string_view s)
{
	size_t n = after_some_blanks(s, "|");
	if (!n)
		return 0;
	size_t rest = m_rest_nl(s, n);
	return rest ? n + rest : 0;
}

/* One element of a bracket expression: {cls_expr}, else a plain member
 * (not a backslash or newline, nor a ']' unless `first`), else {esc}.
 * Taking the class expression first always reaches furthest, since its
 * last character ']' can end no other element. */
size_t bracket_element(std::string_view s, size_t i, bool first)
{
	if (size_t n = m_cls_expr(s, i))
		return n;
	if (i < s.size() && s[i] != '\\' && s[i] != '\n' && (first || s[i] != ']'))
		return 1;
	return m_esc(s, i);
}

/* "["({cls_first}|{cls_expr})({cls_char}|{cls_expr})* */
size_t bracket_expression(std::string_view s)
{
	if (!m_char(s, 0, '['))
		return 0;
	size_t n = bracket_element(s, 1, true);
	if (!n)
		return 0;
	n += 1;
	while (size_t k = bracket_element(s, n, false))
		n += k;
	return n;
}

bool is_space(int c)
{
	return c == ' ' || (c >= '\t' && c <= '\r');
}

/* "{"{ident}"}"[[:space:]]? */
size_t definition_ref(std::string_view s)
{
	if (!m_char(s, 0, '{'))
		return 0;
	size_t id = m_ident(s, 1);
	if (!id || !m_char(s, 1 + id, '}'))
		return 0;
	size_t n = 2 + id;
	return n < s.size() && is_space(static_cast<unsigned char>(s[n])) ? n + 1 : n;
}

scan_match match_rules(std::string_view s)
{
	scan_match m;
	bool bol = scan_at_bol();
	if (bol) {
		// ^{opt_blanks}{nl}
		if (size_t n = m_blanks(s, 0); m_nl(s, n))
			offer(m, EMPTY_LINE, n + m_nl(s, n));
		// ^{opt_blanks}"%{"
		offer(m, CODE_BLOCK, after_blanks(s, "%{"));
		// ^{opt_blanks}"<"
		offer(m, SC_PREFIX, after_blanks(s, "<"));
		// ^{opt_blanks}"^"
		offer(m, CARET, after_blanks(s, "^"));
	}
	// \"
	offer(m, QUOTE, m_char(s, 0, '"'));
	// "{"/[[:digit:]]
	if (m_char(s, 0, '{') && m_digits(s, 1))
		offer(m, REPEAT_OPEN, 2, 1);
	// "$"/([[:blank:]]|{nl})
	if (m_char(s, 0, '$')) {
		size_t trail = s.size() > 1 && is_blank(s[1]) ? 1 : m_nl(s, 1);
		if (trail)
			offer(m, DOLLAR, 1 + trail, 1);
	}
	// {blanks}"%{"
	offer(m, BRACE_ACTION, after_some_blanks(s, "%{"));
	// {blanks}"|".*{nl}
	offer(m, BAR_ACTION, bar_action(s));
	if (bol) {
		// ^{blanks}"/*"
		offer(m, INDENTED_COMMENT, after_some_blanks(s, "/*"));
		// ^{blanks}
		offer(m, LEADING_BLANKS, m_blanks(s, 0));
	}
	// {blanks}
	offer(m, BLANKS, m_blanks(s, 0));
	// {opt_blanks}{nl}
	if (size_t n = m_blanks(s, 0); m_nl(s, n))
		offer(m, LINE_END, n + m_nl(s, n));
	// ^{opt_blanks}"<<EOF>>"
	if (bol)
		offer(m, EOF_RULE_AT_BOL, after_blanks(s, "<<EOF>>"));
	// "<<EOF>>"
	offer(m, EOF_RULE, m_lit(s, 0, "<<EOF>>"));
	// ^"%%".*
	if (bol && m_lit(s, 0, "%%"))
		offer(m, SECTION_END, 2 + m_rest(s, 2));
	// "["({cls_first}|{cls_expr})({cls_char}|{cls_expr})*
	offer(m, BRACKET, bracket_expression(s));
	// "{-}"
	offer(m, CLASS_DIFF, m_lit(s, 0, "{-}"));
	// "{+}"
	offer(m, CLASS_UNION, m_lit(s, 0, "{+}"));
	// "{"{ident}"}"[[:space:]]?
	offer(m, DEFINITION_REF, definition_ref(s));
	// "/*"
	offer(m, SLASH_STAR, m_lit(s, 0, "/*"));
	// "(?#"
	offer(m, GROUP_COMMENT_OPEN, m_lit(s, 0, "(?#"));
	// "(?"
	offer(m, GROUP_FLAGS_OPEN, m_lit(s, 0, "(?"));
	// "("
	offer(m, OPEN_PAREN, m_char(s, 0, '('));
	// ")"
	offer(m, CLOSE_PAREN, m_char(s, 0, ')'));
	// [/|*+?.(){}]
	offer(m, OPERATOR, m_in(s, 0, "/|*+?.(){}"));
	// .
	offer(m, PLAIN_CHAR, m_char_not_in(s, 0, "\n"));
	// {esc}
	offer(m, ESCAPE, m_esc(s, 0));
	// .|\n
	offer(m, RULES_ANY, 1);
	return m;
}

/* The pattern has ended; the action follows. */
int begin_action(int condition)
{
	scan_begin(condition);
	if (in_rule) {
		doing_rule_action = 1;
		in_rule = 0;
		return '\n';
	}
	return NO_TOKEN;
}

/* The action of a rule line begins.  A line that opens or closes a scope
 * <S>{ ... } is no rule (in_rule is 0 there): a "|" action before it
 * stays pending for the rule after it, whose action the "|" rule shares. */
void action_begins_here()
{
	bracelevel = 0;
	if (in_rule)
		continued_action = 0;
}

int pattern_end_at_blanks()
{
	if (sf_skip_ws())
		return NO_TOKEN;
	action_begins_here();
	scan_action_begins(RULE_ACTION, scan_next_location());
	return begin_action(RULE_ACTION);
}

/* The "%{" after the blanks of the token. */
source_location brace_block_start()
{
	return scan_token_location_from(m_blanks(yytext, 0), 2);
}

int pattern_end_at_newline()
{
	if (sf_skip_ws()) {
		++linenum;
		return NO_TOKEN;
	}
	action_begins_here();
	/* Let the action see the end of its (empty) line. */
	scan_unput('\n');
	return begin_action(RULE_ACTION);
}

int bar_action_found()
{
	if (sf_skip_ws()) {
		scan_less(m_blanks(yytext, 0));
		return NO_TOKEN;
	}
	continued_action = 1;
	/* The pattern has ended, as with any action: a "}" closing a scope
	 * on the next line is no pattern to end. */
	in_rule = 0;
	++linenum;
	return '\n';
}

int indented_comment()
{
	if (sf_skip_ws()) {
		scan_construct_begins(DISCARDED_COMMENT, brace_block_start());
		scan_push(DISCARDED_COMMENT);
		return NO_TOKEN;
	}
	scan_less(m_blanks(yytext, 0));
	bracelevel = 0;
	continued_action = 0;
	scan_action_begins(RULE_ACTION, scan_next_location());
	scan_begin(RULE_ACTION);
	return NO_TOKEN;
}

int end_of_rules()
{
	sectnum = 3;
	scan_begin(USER_CODE);
	/* The scanner's own comment (written at the first stop point); the
	 * header has no user code. */
	begin_not_for_header();
	outn("/* Begin user sect3 */");
	end_not_for_header();
	return 0;
}

int bracket_start()
{
	scan_name_token(_("Input line too long\n"));
	cclinstal(reinterpret_cast<unsigned char *>(nmstr), lastccl + 1);
	scan_less(1);
	scan_construct_begins(CLASS_FIRST, scan_token_location());
	scan_begin(CLASS_FIRST);
	return '[';
}

/* Drops the expansions whose text has been read by now. */
void forget_finished_expansions(size_t remaining_at_match)
{
	while (!expansions.empty() && expansions.back().end >= remaining_at_match) {
		names_in_progress.erase(expansions.back().name);
		expansions.pop_back();
	}
}

/* "undefined definition {%s}", and the nearest name that is defined. */
void report_undefined_definition()
{
	format_synerr_at_token(_("undefined definition {%s}"), nmstr);
	name_suggestion s;
	suggestion_init(&s, nmstr);
	for (hash_entry *bucket : ndtbl)
		for (hash_entry *e = bucket; e; e = e->next)
			suggestion_offer(&s, e->name);
	pinpoint_suggestion(&s, _("did you mean {%s}?"));
}

/* See note [definition expansion]. */
void expand_definition()
{
	size_t remaining_at_match = scan_remaining() + static_cast<size_t>(yyleng);
	char end_char = yytext[yyleng - 1];
	bool space_matched = end_char != '}';
	if (yyleng - 1 >= MAXLINE)
		scan_fatal_synerr(_("Input line too long\n"));
	size_t name_len = static_cast<size_t>(yyleng) - (space_matched ? 3 : 2);
	memcpy(nmstr, yytext + 1, name_len);
	nmstr[name_len] = '\0';

	std::string_view text = ndlookup_text(nmstr);
	const char *name = findsym(nmstr, ndtbl, NAME_TABLE_HASH_SIZE)->name;
	if (!text.data()) {
		report_undefined_definition();
		/* The blank or newline after it still ends the pattern. */
		if (space_matched)
			scan_give_back(static_cast<size_t>(yyleng) - 1);
		return;
	}
	forget_finished_expansions(remaining_at_match);
	if (names_in_progress.count(name))
		scan_fatal_format_synerr(_("definition {%s} refers to itself"), nmstr);
	if (expansions.size() >= static_cast<size_t>(MAX_PATTERN_NESTING))
		scan_fatal_synerr(_("pattern nested too deeply"));
	source_location use = scan_token_location();
	size_t end = scan_remaining();
	if (space_matched)
		scan_unput(end_char);

	bool bare = lex_compat || (!text.empty() && text.front() == '^') ||
		(!text.empty() && text.back() == '$') ||
		(space_matched && trlcontxt && !sf_skip_ws());
	if (bare) {
		scan_unput_text(text);
		if (!text.empty() && text.front() == '^')
			scan_begin(SC_CARET);
	} else {
		scan_unput(')');
		scan_unput_text(text);
		scan_unput('(');
	}
	size_t text_start = scan_remaining() - (bare ? 0 : 1);
	expansions.push_back(expansion{name, end,
		expansion_text{name, text_start, text.size(), definition_places[nmstr], use}});
	names_in_progress.insert(name);
}

int group_comment_open()
{
	if (scan_compat_mode()) {
		scan_less(1);
		sf_push();
		return '(';
	}
	scan_construct_begins(GROUP_COMMENT, scan_token_location());
	scan_push(GROUP_COMMENT);
	return NO_TOKEN;
}

int group_flags_open()
{
	sf_push();
	if (scan_compat_mode())
		scan_less(1);
	else
		scan_begin(GROUP_FLAGS_ON);
	return '(';
}

int rules_action(int rule)
{
	switch (rule) {
	case EMPTY_LINE:
		++linenum;
		return NO_TOKEN;
	case CODE_BLOCK:
		indented_code = 0;
		bracelevel = 1;
		scan_action_begins(BRACE_BLOCK, brace_block_start());
		scan_begin(BRACE_BLOCK);
		return NO_TOKEN;
	case SC_PREFIX:
		if (!sf_skip_ws())
			scan_begin(SC_LIST);
		return '<';
	case CARET:
		return '^';
	case QUOTE:
		scan_construct_begins(QUOTED, scan_token_location());
		scan_begin(QUOTED);
		return '"';
	case REPEAT_OPEN:
		scan_construct_begins(REPEAT_COUNT, scan_token_location());
		scan_begin(REPEAT_COUNT);
		return scan_compat_mode() ? TOK_REPEAT_OPEN_POSIX : TOK_REPEAT_OPEN;
	case DOLLAR:
		return '$';
	case BRACE_ACTION:
		bracelevel = 1;
		scan_action_begins(BRACE_BLOCK, brace_block_start());
		return begin_action(BRACE_BLOCK);
	case BAR_ACTION:
		return bar_action_found();
	case INDENTED_COMMENT:
		return indented_comment();
	case LEADING_BLANKS:
		return NO_TOKEN;
	case BLANKS:
		return pattern_end_at_blanks();
	case LINE_END:
		return pattern_end_at_newline();
	case EOF_RULE_AT_BOL:
	case EOF_RULE:
		return TOK_EOF_RULE;
	case SECTION_END:
		return end_of_rules();
	case BRACKET:
		return bracket_start();
	case CLASS_DIFF:
		return TOK_CLASS_DIFF;
	case CLASS_UNION:
		return TOK_CLASS_UNION;
	case DEFINITION_REF:
		expand_definition();
		return NO_TOKEN;
	case SLASH_STAR:
		if (sf_skip_ws()) {
			scan_construct_begins(DISCARDED_COMMENT, scan_token_location());
			scan_push(DISCARDED_COMMENT);
			return NO_TOKEN;
		}
		scan_less(1);
		return '/';
	case GROUP_COMMENT_OPEN:
		return group_comment_open();
	case GROUP_FLAGS_OPEN:
		return group_flags_open();
	case OPEN_PAREN:
		sf_push();
		return '(';
	case CLOSE_PAREN:
		sf_pop();
		return ')';
	case OPERATOR:
		return static_cast<unsigned char>(yytext[0]);
	case PLAIN_CHAR:
		return scan_char_token();
	case ESCAPE:
		return scan_escape_token();
	default:
		scan_bad_character();
		return NO_TOKEN;
	}
}

} // namespace

int scan_rules()
{
	scan_match m = match_rules(scan_input());
	scan_accept(m);
	return rules_action(m.rule);
}

void scan_forget_expansions()
{
	expansions.clear();
	names_in_progress.clear();
}

const expansion_text *scan_expansion_holding(size_t remaining)
{
	/* The finished ones at the back cannot hold it. */
	auto unfinished = std::partition_point(expansions.begin(), expansions.end(),
		[remaining](const expansion &e) { return remaining > e.end; });
	for (auto e = std::make_reverse_iterator(unfinished); e != expansions.rend(); ++e)
		if (remaining <= e->text.text_start + 1)
			return &e->text;
	return nullptr;
}

void scan_remember_definition(const char *name, const source_location &value)
{
	definition_places.emplace(name, value);
}

source_location scan_definition_place(const char *name)
{
	auto found = definition_places.find(name);
	return found == definition_places.end() ? source_location{} : found->second;
}

void scan_forget_definitions()
{
	definition_places.clear();
}

// ---------------------------------------------------------------------
// SC_LIST: the names of a start-condition prefix <...>
// ---------------------------------------------------------------------

namespace {
enum sc_list_rule {
	LIST_NL = 1, LIST_SEPARATOR, LIST_END, LIST_END_CARET, LIST_NAME,
	LIST_BAD, LIST_ANY
};

/* {opt_blanks}{nl}{opt_blanks} */
size_t list_line_break(std::string_view s)
{
	size_t n = m_blanks(s, 0);
	size_t nl = m_nl(s, n);
	return nl ? n + nl + m_blanks(s, n + nl) : 0;
}
} // namespace

int scan_sc_list()
{
	std::string_view s = scan_input();
	scan_match m;
	// {opt_blanks}{nl}{opt_blanks}
	offer(m, LIST_NL, list_line_break(s));
	// [,*]
	offer(m, LIST_SEPARATOR, m_in(s, 0, ",*"));
	// ">"
	offer(m, LIST_END, m_char(s, 0, '>'));
	// ">"/"^"
	if (m_char(s, 0, '>') && m_char(s, 1, '^'))
		offer(m, LIST_END_CARET, 2, 1);
	// {ident}
	offer(m, LIST_NAME, m_ident(s, 0));
	// .
	offer(m, LIST_BAD, m_not_in(s, 0, "\n"));
	// .|\n
	offer(m, LIST_ANY, 1);
	scan_accept(m);

	switch (m.rule) {
	case LIST_NL:
		++linenum;
		return NO_TOKEN;
	case LIST_SEPARATOR:
		return static_cast<unsigned char>(yytext[0]);
	case LIST_END:
		scan_begin(RULES);
		return '>';
	case LIST_END_CARET:
		scan_begin(SC_CARET);
		return '>';
	case LIST_NAME:
		scan_name_token(_("Input line too long\n"));
		return TOK_NAME;
	case LIST_BAD:
		format_synerr_at_token(_("bad <start condition>: %s"), yytext);
		return NO_TOKEN;
	default:
		scan_bad_character();
		return NO_TOKEN;
	}
}

// ---------------------------------------------------------------------
// SC_CARET: the ^ anchor after a prefix or an expanded definition
// ---------------------------------------------------------------------

int scan_sc_caret()
{
	std::string_view s = scan_input();
	scan_match m;
	// "^"
	offer(m, 1, m_char(s, 0, '^'));
	// .|\n
	offer(m, 2, 1);
	scan_accept(m);
	if (m.rule == 1) {
		scan_begin(RULES);
		return '^';
	}
	scan_bad_character();
	return NO_TOKEN;
}
