// scan.h: private to the files of the input scanner (scan*.cpp).
//
// The scanner is written by hand as one function per start condition.
// Each such function looks at the remaining input, tries every pattern of
// its condition in order, keeps the longest match (the pattern listed
// first wins a tie, which is why offer() replaces only on a strictly
// longer match), accepts it and runs the pattern's action.  Letters in
// every pattern match in either case; actions that care about the exact
// spelling test yytext themselves.
//
// A pattern a/b ("a only when b follows") is offered with the length of
// a+b, which is what competes for the longest match, and with the length
// of a, which is what is consumed.
//
// The functions return a token code, or NO_TOKEN to go on scanning.
#ifndef VORN_SCAN_H
#define VORN_SCAN_H

#include <cstddef>
#include <string>
#include <string_view>

#include "vorndef.h"
#include "parse.hpp"
#include "source_location.h"

/* The scanner's own start conditions; the numbers index the dispatch
 * table in scan.cpp. */
enum scan_condition {
	INITIAL, RULES, RULES_PROLOG, USER_CODE, DEF_CODE, DEF_VALUE, SC_LIST,
	SC_CARET, REPEAT_COUNT, QUOTED, CLASS_FIRST, CLASS_BODY, RULE_ACTION,
	OPTION_RECOVER, COPIED_COMMENT, ACTION_STRING, BRACE_BLOCK, OPTION_LINE,
	LINE_DIRECTIVE, TOP_BLOCK, GROUP_FLAGS_ON, GROUP_FLAGS_OFF,
	GROUP_COMMENT, DISCARDED_COMMENT,
	NUM_SCAN_CONDITIONS
};

constexpr int NO_TOKEN = -1;

/* The best match found so far in one start condition. */
struct scan_match {
	int rule = 0;       /* 0 while nothing matched */
	size_t len = 0;     /* matched length, trailing context included */
	size_t head = 0;    /* the part that is consumed */
};

inline void offer(scan_match &m, int rule, size_t len, size_t head)
{
	if (len > m.len) {
		m.rule = rule;
		m.len = len;
		m.head = head;
	}
}

inline void offer(scan_match &m, int rule, size_t len)
{
	offer(m, rule, len, len);
}

// ---------------------------------------------------------------------
// Reader primitives (scan.cpp)
// ---------------------------------------------------------------------

/* Tests only: forgets the places of %option words (scan_options.cpp). */
void scan_forget_option_places();
/* The specification asks for %array (also as %option array or nopointer)
 * or for C++ here: the place a conflict between the two is told at. */
void note_array_or_cplusplus_place(const source_location &where);

/* The input not yet consumed (of the current file). */
std::string_view scan_input();
/* Whether the next character starts a line. */
bool scan_at_bol();
/* Whether the current token started a line. */
bool scan_at_bol_before_token();
/* Takes the chosen match as the token text and consumes it. */
void scan_accept(const scan_match &m);
/* Keeps only the first n characters of the token; the rest is scanned
 * again.  Leaves the beginning-of-line state alone. */
void scan_less(size_t n);
/* As scan_less, but the beginning-of-line state follows what is kept, so
 * that a newline given back is read again as the end of its line. */
void scan_give_back(size_t keep);
/* Puts text back in front of the remaining input. */
void scan_unput(char c);
void scan_unput_text(std::string_view text);
void scan_set_bol();
/* Remaining input length: counts down as input is consumed and grows
 * with put-back text; the definition expansion uses it as a position. */
size_t scan_remaining();

/* For places in messages (scan_location.cpp): the current file's text as
 * read, without put-back text; which file it is, counted from 1; the
 * remaining lengths up to which the input is still that text; and the
 * remaining length and line where the current token began. */
std::string_view scan_file_text();
int scan_file_number();
size_t scan_clean_remaining();
size_t scan_token_remaining();
int scan_token_line();

/* An expansion of a definition in progress (scan_rules.cpp): character k
 * of the definition's text is read at the remaining length
 * text_start - k. */
struct expansion_text {
	const char *name;
	size_t text_start;          /* remaining length at its first character */
	size_t text_length;
	source_location definition; /* where the definition's value was read */
	source_location use;        /* the {name} that was expanded */
};
const expansion_text *scan_expansion_holding(size_t remaining);
/* Where a definition's value was read, for places in its expansions. */
void scan_remember_definition(const char *name, const source_location &value);

int scan_start();
void scan_begin(int condition);
void scan_push(int condition);
void scan_pop();

/* Catch-all: reports the character of a one-character match. */
void scan_bad_character();
/* Where the construct read in a start condition began: shown when the
 * input ends inside it. */
void scan_construct_begins(int condition, const source_location &where);
const source_location &scan_construct_start(int condition);
/* The place of the current token from its k-th character on. */
source_location scan_token_location_from(size_t k, size_t length);
/* Ends the reading of the input; the reason has been reported. */
void scan_skip_to_end();
/* After "premature EOF": what was left open in section 1. */
void scan_explain_premature_end();
/* After "EOF encountered inside an action": braces and strings of the
 * action that were not closed (scan_actions.cpp). */
void scan_explain_open_action();
/* A rule's action or code between rules begins here (scan_actions.cpp). */
void scan_action_begins(int condition, const source_location &where);
/* Syntax errors after which the run cannot go on. */
[[noreturn]] void scan_fatal_synerr(const char *msg);
[[noreturn]] void scan_fatal_format_synerr(const char *fmt, const char *arg);
/* Copies the token into nmstr, or ends the run with `too_long`. */
void scan_name_token(const char *too_long);
/* Copied code goes to the output literally, whatever m4 names it holds
 * (scan_literal.cpp, m4_literal in vorndef.h): add_literal_action and
 * append_top_literal append it to the action text and to top_buf. */
void add_literal_action(std::string_view code);
void append_top_literal(std::string_view code);
/* A syntax error for a NUL byte in code that goes to the scanner. */
void refuse_nul_in_code(std::string_view code);
inline void add_token_action() { add_literal_action(std::string_view(yytext, yyleng)); }
/* Lex and POSIX compatibility change how some pattern text is read. */
inline bool scan_compat_mode() { return lex_compat || posix_compat; }
/* The exact spellings REJECT and yymore mark the settings. */
void scan_mark_reject_yymore(int rule_is_reject);

// ---------------------------------------------------------------------
// Sub-patterns (scan_match.cpp).  Each returns the length of its match
// starting at s[i], 0 when it does not match (only the optional ones can
// match the empty text; they say so).
// ---------------------------------------------------------------------

size_t m_blanks(std::string_view s, size_t i);     /* [[:blank:]]*, may be 0 */
size_t m_nl(std::string_view s, size_t i);         /* \r?\n */
size_t m_ident(std::string_view s, size_t i);      /* [[:alpha:]_][[:alnum:]_-]* */
/* {esc}: \\([^\n]|[0-7]{1,3}|x[[:xdigit:]]{1,2}), and under utf8 also a whole
 * character after the backslash and the escapes of scan_utf8.cpp. */
size_t m_esc(std::string_view s, size_t i);
size_t m_esc_bytes(std::string_view s, size_t i);  /* the form without utf8 */
size_t m_cls_expr(std::string_view s, size_t i);   /* "[:"^?[[:alpha:]]+":]" */
size_t m_digits(std::string_view s, size_t i);     /* [[:digit:]]*, may be 0 */
size_t m_lit(std::string_view s, size_t i, std::string_view lit);  /* either case */
size_t m_rest(std::string_view s, size_t i);       /* .*, may be 0 */
size_t m_rest_nl(std::string_view s, size_t i);    /* .*\n */
size_t m_char(std::string_view s, size_t i, int c);  /* one given character */
/* One character not in `set` (letters of `set` excluded in either case). */
size_t m_not_in(std::string_view s, size_t i, std::string_view set);
/* One character in `set` (letters in either case). */
size_t m_in(std::string_view s, size_t i, std::string_view set);
bool is_blank(int c);

// ---------------------------------------------------------------------
// Start conditions, one function each
// ---------------------------------------------------------------------

int scan_initial();             /* scan_defs.cpp */
int scan_def_code();
int scan_def_value();
int scan_copied_comment();      /* scan_blocks.cpp */
int scan_line_directive();
int scan_top_block();
int scan_rules();               /* scan_rules.cpp */
int scan_sc_list();
int scan_sc_caret();
int scan_repeat_count();        /* scan_patterns.cpp */
int scan_quoted();
int scan_class_first();
int scan_class_body();
int scan_group_flags_on();
int scan_group_flags_off();
int scan_group_comment();
int scan_discarded_comment();
int scan_rules_prolog();        /* scan_actions.cpp */
int scan_rule_action();
int scan_action_string();
int scan_brace_block();
int scan_user_code();
int scan_option_line();         /* scan_options.cpp */
int scan_option_recover();

/* Shared by RULES, QUOTED, CLASS_FIRST and CLASS_BODY: an escape. */
int scan_escape_token();

/* Characters of patterns (scan_utf8.cpp). */
size_t m_esc_utf8(std::string_view s, size_t i);
/* One character not in `set`: under utf8 its whole UTF-8 sequence (or the
 * ill-formed bytes there), else one byte. */
size_t m_char_not_in(std::string_view s, size_t i, std::string_view set);
/* The token as a character: a code point under utf8, else a byte. */
int scan_char_token();
int scan_utf8_escape_token();
/* Without utf8: a UTF-8 character at the token inside [...] is warned about,
 * once per bracket expression. */
void warn_multibyte_in_class();
/* After the "-" of a range: a property cannot end it. */
void check_range_end();
/* Forgets the definition expansions in progress (a new file begins). */
void scan_forget_expansions();
/* Forgets where the definitions were read (tests: a new run). */
void scan_forget_definitions();
/* Where a definition's value was read; no place if it was not. */
source_location scan_definition_place(const char *name);

#endif
