// scan_options.cpp: the words of a %option line (OPTION_LINE) and the
// recovery after an unknown one (OPTION_RECOVER).
//
// option_sense is 1 while the current word is not negated: every run of
// blanks sets it, and each "no" in front of a word inverts it ("nono"
// restores it).  Most keywords set a field of the settings record or an
// m4 definition for the skeleton at once; the keywords that take a
// quoted value are tokens for the grammar, which expects "=" and the value
// (a TOK_NAME) after them.  Keywords match as whole words in either case:
// a keyword followed by more letters is an unknown word.
#include <string>

#include "scan.h"

namespace {

void set_case_sensitive(int sense) { sf_set_case_ins(!sense); }
void set_case_insensitive(int sense) { sf_set_case_ins(sense); }

void set_bison_locations(int sense)
{
	bison_bridge_lloc = sense;
	if (sense)
		bison_bridge_lval = 1;
}

void set_fast(int)
{
	useecs = usemecs = 0;
	fullspd = 1;
	use_read = 1;
}

void set_full(int)
{
	useecs = usemecs = 0;
	fulltbl = 1;
	use_read = 1;
}

/* Direct code has no tables to compress. */
void set_direct(int sense)
{
	direct = sense;
	if (sense)
		usemecs = 0;
}

void set_input(int sense)
{
	if (!sense)
		action_define("YY_NO_INPUT", 1);
}

void set_yylineno(int sense)
{
	do_yylineno = sense;
	m4_name("M4_YY_USE_LINENO", sense);
}

/* A 7-bit scanner still has tables for every byte: a byte above 127 is one
 * that no rule but the default rule matches. */
void set_7bit(int sense)
{
	csize = 256;
	seven_bit = sense;
}

void set_8bit(int sense) { set_7bit(!sense); }
void set_align(int sense) { long_align = sense; }
void set_utf8(int sense) { utf8 = sense; }
void set_array(int sense)
{
	yytext_is_array = sense;
	if (sense)
		note_array_or_cplusplus_place(scan_token_location());
}

void set_pointer(int sense) { set_array(!sense); }
void set_ansi_definitions(int sense) { ansi_func_defs = sense; }
void set_ansi_prototypes(int sense) { ansi_func_protos = sense; }
void set_backup(int sense) { backing_up_report = sense; }
void set_batch(int sense) { interactive = !sense; }
void set_bison_bridge(int sense) { bison_bridge_lval = sense; }
void set_cplusplus(int sense)
{
	C_plus_plus = sense;
	if (sense)
		note_array_or_cplusplus_place(scan_token_location());
}
void set_debug(int sense) { ddebug = sense; }
void set_default(int sense) { spprdflt = !sense; }
void set_ecs(int sense) { useecs = sense; }
void set_interactive(int sense) { interactive = sense; }
void set_lex_compat(int sense) { lex_compat = sense; }
void set_posix_compat(int sense) { posix_compat = sense; }
void set_meta_ecs(int sense) { usemecs = sense; }
void set_perf_report(int sense) { performance_report += sense ? 1 : -1; }
void set_read(int sense) { use_read = sense; }
void set_reentrant(int sense) { reentrant = sense; }
void set_reject(int sense) { reject_really_used = sense; }
void set_stack(int sense) { m4_name("M4_YY_STACK_USED", sense); }
void set_stdinit(int sense) { do_stdinit = sense; }
void set_stdout(int sense) { use_stdout = sense; }
void set_unput(int sense) { m4_name("M4_YY_NO_UNPUT", !sense); }
void set_verbose(int sense) { printstats = sense; }
void set_warn(int sense) { nowarn = !sense; }
void set_yymore(int sense) { yymore_really_used = sense; }
void set_yywrap(int sense) { do_yywrap = sense; }
void set_line(int sense)
{
	gen_line_dirs = sense;
	if (!sense)
		drop_definitions_directives();
}

/* One keyword: a setter, or a function keyword's m4 name (set when the
 * keyword is negated: the skeleton then leaves the function out), or the
 * token of a keyword that takes a value. */
struct option_keyword {
	std::string_view word;
	void (*apply)(int sense);
	const char *no_function_name;
	int token;
};

constexpr option_keyword keywords[] = {
	{"7bit", set_7bit, nullptr, 0},
	{"8bit", set_8bit, nullptr, 0},
	{"align", set_align, nullptr, 0},
	{"always-interactive", set_always_interactive, nullptr, 0},
	{"array", set_array, nullptr, 0},
	{"ansi-definitions", set_ansi_definitions, nullptr, 0},
	{"ansi-prototypes", set_ansi_prototypes, nullptr, 0},
	{"backup", set_backup, nullptr, 0},
	{"batch", set_batch, nullptr, 0},
	{"bison-bridge", set_bison_bridge, nullptr, 0},
	{"bison-locations", set_bison_locations, nullptr, 0},
	{"c++", set_cplusplus, nullptr, 0},
	{"caseful", set_case_sensitive, nullptr, 0},
	{"case-sensitive", set_case_sensitive, nullptr, 0},
	{"caseless", set_case_insensitive, nullptr, 0},
	{"case-insensitive", set_case_insensitive, nullptr, 0},
	{"debug", set_debug, nullptr, 0},
	{"default", set_default, nullptr, 0},
	{"ecs", set_ecs, nullptr, 0},
	{"fast", set_fast, nullptr, 0},
	{"full", set_full, nullptr, 0},
	{"input", set_input, nullptr, 0},
	{"interactive", set_interactive, nullptr, 0},
	{"lex-compat", set_lex_compat, nullptr, 0},
	{"posix-compat", set_posix_compat, nullptr, 0},
	{"line", set_line, nullptr, 0},
	{"main", set_main, nullptr, 0},
	{"meta-ecs", set_meta_ecs, nullptr, 0},
	{"never-interactive", set_never_interactive, nullptr, 0},
	{"perf-report", set_perf_report, nullptr, 0},
	{"pointer", set_pointer, nullptr, 0},
	{"read", set_read, nullptr, 0},
	{"reentrant", set_reentrant, nullptr, 0},
	{"reject", set_reject, nullptr, 0},
	{"stack", set_stack, nullptr, 0},
	{"stdinit", set_stdinit, nullptr, 0},
	{"stdout", set_stdout, nullptr, 0},
	{"unistd", set_unistd, nullptr, 0},
	{"unput", set_unput, nullptr, 0},
	{"verbose", set_verbose, nullptr, 0},
	{"warn", set_warn, nullptr, 0},
	{"yylineno", set_yylineno, nullptr, 0},
	{"yymore", set_yymore, nullptr, 0},
	{"yywrap", set_yywrap, nullptr, 0},
	{"tables-verify", set_tables_verify, nullptr, 0},
	{"direct", set_direct, nullptr, 0},
	{"utf8", set_utf8, nullptr, 0},
	{"yy_push_state", nullptr, "M4_YY_NO_PUSH_STATE", 0},
	{"yy_pop_state", nullptr, "M4_YY_NO_POP_STATE", 0},
	{"yy_top_state", nullptr, "M4_YY_NO_TOP_STATE", 0},
	{"yy_scan_buffer", nullptr, "M4_YY_NO_SCAN_BUFFER", 0},
	{"yy_scan_bytes", nullptr, "M4_YY_NO_SCAN_BYTES", 0},
	{"yy_scan_string", nullptr, "M4_YY_NO_SCAN_STRING", 0},
	{"yyalloc", nullptr, "M4_YY_NO_VORN_ALLOC", 0},
	{"yyrealloc", nullptr, "M4_YY_NO_VORN_REALLOC", 0},
	{"yyfree", nullptr, "M4_YY_NO_VORN_FREE", 0},
	{"yyget_debug", nullptr, "M4_YY_NO_GET_DEBUG", 0},
	{"yyset_debug", nullptr, "M4_YY_NO_SET_DEBUG", 0},
	{"yyget_extra", nullptr, "M4_YY_NO_GET_EXTRA", 0},
	{"yyset_extra", nullptr, "M4_YY_NO_SET_EXTRA", 0},
	{"yyget_leng", nullptr, "M4_YY_NO_GET_LENG", 0},
	{"yyget_text", nullptr, "M4_YY_NO_GET_TEXT", 0},
	{"yyget_lineno", nullptr, "M4_YY_NO_GET_LINENO", 0},
	{"yyset_lineno", nullptr, "M4_YY_NO_SET_LINENO", 0},
	{"yyget_in", nullptr, "M4_YY_NO_GET_IN", 0},
	{"yyset_in", nullptr, "M4_YY_NO_SET_IN", 0},
	{"yyget_out", nullptr, "M4_YY_NO_GET_OUT", 0},
	{"yyset_out", nullptr, "M4_YY_NO_SET_OUT", 0},
	{"yyget_lval", nullptr, "M4_YY_NO_GET_LVAL", 0},
	{"yyset_lval", nullptr, "M4_YY_NO_SET_LVAL", 0},
	{"yyget_lloc", nullptr, "M4_YY_NO_GET_LLOC", 0},
	{"yyset_lloc", nullptr, "M4_YY_NO_SET_LLOC", 0},
	{"extra-type", nullptr, nullptr, TOK_OPT_EXTRA_TYPE},
	{"outfile", nullptr, nullptr, TOK_OPT_OUTFILE},
	{"prefix", nullptr, nullptr, TOK_OPT_PREFIX},
	{"yyclass", nullptr, nullptr, TOK_OPT_YYCLASS},
	{"header", nullptr, nullptr, TOK_OPT_HEADER},
	{"header-file", nullptr, nullptr, TOK_OPT_HEADER},
	{"tables-file", nullptr, nullptr, TOK_OPT_TABLES_FILE},
	{"max-dfa-states", nullptr, nullptr, TOK_OPT_MAX_DFA_STATES},
	{"graph", nullptr, nullptr, TOK_OPT_GRAPH},
};

constexpr int num_keywords = sizeof keywords / sizeof keywords[0];

/* Rule numbers: the keywords take KEYWORD_FIRST + their index. */
enum option_rule {
	OPTION_NL = 1, OPTION_BLANKS, OPTION_EQUALS, OPTION_NO,
	KEYWORD_FIRST, QUOTED_VALUE = KEYWORD_FIRST + num_keywords,
	UNKNOWN_WORD, OPTION_ANY, UNKNOWN_WORD_VALUE
};

bool is_letter(int c)
{
	return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

/* [[:alpha:]+-]* */
size_t word_tail(std::string_view s, size_t i)
{
	size_t n = 0;
	while (i + n < s.size() &&
	       (is_letter(s[i + n]) || s[i + n] == '+' || s[i + n] == '-'))
		++n;
	return n;
}

/* .|[a-mo-z][[:alpha:]+-]*|n([a-np-z][[:alpha:]+-]*)? */
size_t unknown_word(std::string_view s)
{
	if (s.empty() || s[0] == '\n')
		return 0;
	if (!is_letter(s[0]))
		return 1;
	if (m_char(s, 0, 'n') == 0)
		return 1 + word_tail(s, 1);
	if (s.size() > 1 && is_letter(s[1]) && !m_char(s, 1, 'o'))
		return 2 + word_tail(s, 2);
	return 1;
}

/* \"[^"\n]*\" */
size_t quoted_value(std::string_view s)
{
	if (!m_char(s, 0, '"'))
		return 0;
	size_t n = 1;
	while (n < s.size() && s[n] != '"' && s[n] != '\n')
		++n;
	return m_char(s, n, '"') ? n + 1 : 0;
}

/* The value keyword of this line still waiting for its quoted value. */
const option_keyword *value_keyword;

/* Where %option yyclass was given, for the check that needs C++. */
source_location yyclass_place;

int apply_keyword(const option_keyword &k)
{
	if (k.token == TOK_OPT_YYCLASS)
		yyclass_place = scan_token_location();
	if (k.token) {
		value_keyword = &k;
		return k.token;
	}
	if (k.apply)
		k.apply(option_sense);
	else
		m4_name(k.no_function_name, !option_sense);
	return NO_TOKEN;
}

/* An unquoted value: the word read and the rest of it up to a blank. */
std::string unquoted_value()
{
	std::string_view rest = scan_input();
	size_t n = 0;
	while (n < rest.size() && !is_blank(rest[n]) && rest[n] != '\n' && rest[n] != '\r')
		++n;
	return std::string(yytext) + std::string(rest.substr(0, n));
}

/* How the value should have been written. */
std::string quoted_value_advice(const std::string &value)
{
	std::string word(value_keyword->word);
	char advice[MAXLINE];
	snprintf(advice, sizeof advice, _("the value of %s must be quoted: %s=\"%s\""),
		word.c_str(), word.c_str(), value.c_str());
	return advice;
}

/* "unrecognized %option", and what was probably meant.  An unquoted value
 * that begins with anything but a letter (a number, a path) is no
 * misspelt word, and its first character alone is all the word rule
 * takes: such a value is told plainly, under the whole of it. */
void report_unknown_word()
{
	bool value_unquoted = value_keyword && yytext[0] != '"';
	if (value_unquoted && !is_letter(yytext[0])) {
		std::string value = unquoted_value();
		synerr(quoted_value_advice(value).c_str());
		show_source_line(scan_token_location_from(0, value.size()));
		return;
	}
	format_synerr_at_token(_("unrecognized %%option: %s"), yytext);
	if (value_unquoted) {
		pinpoint_note(quoted_value_advice(unquoted_value()).c_str());
		return;
	}
	name_suggestion s;
	suggestion_init(&s, yytext);
	std::string words[num_keywords];
	for (int k = 0; k < num_keywords; ++k) {
		words[k] = keywords[k].word;
		suggestion_offer(&s, words[k].c_str());
	}
	pinpoint_suggestion(&s, _("did you mean %s?"));
}

int quoted_value_token()
{
	if (yyleng - 1 >= MAXLINE)
		scan_fatal_synerr(_("Option line too long\n"));
	size_t len = static_cast<size_t>(yyleng) - 2;
	synerr_at_nul(std::string_view(yytext + 1, len), _("NUL character in an option value"));
	memcpy(nmstr, yytext + 1, len);
	nmstr[len] = '\0';
	return TOK_NAME;
}

} // namespace

namespace {

/* After a word that is no keyword, "=" and a value, quoted or up to a
 * blank, are skipped with it. */
size_t value_after_unknown_word(std::string_view s)
{
	if (s.empty() || s[0] != '=')
		return 0;
	if (size_t quoted = quoted_value(s.substr(1)))
		return 1 + quoted;
	size_t n = 1;
	while (n < s.size() && !is_blank(s[n]) && s[n] != '\n' && s[n] != '\r')
		++n;
	return n;
}

/* An unknown word alone (blanks, a value or the end of the line after it)
 * leaves the rest of the line to be read, so that every misspelt word of
 * the line is told.  Anything else, and a word where a value was due,
 * gives up on the line. */
bool line_goes_on_after_unknown_word(bool value_was_due)
{
	std::string_view rest = scan_input();
	if (value_was_due || !is_letter(yytext[0]))
		return false;
	return rest.empty() || is_blank(rest[0]) || rest[0] == '\n' || rest[0] == '\r' ||
		rest[0] == '=';
}

bool skip_value_next;

} // namespace

int scan_option_line()
{
	std::string_view s = scan_input();
	scan_match m;
	if (skip_value_next) {
		skip_value_next = false;
		// ={value}, after an unknown word
		offer(m, UNKNOWN_WORD_VALUE, value_after_unknown_word(s));
	}
	// {nl}
	offer(m, OPTION_NL, m_nl(s, 0));
	// {blanks}
	offer(m, OPTION_BLANKS, m_blanks(s, 0));
	// "="
	offer(m, OPTION_EQUALS, m_char(s, 0, '='));
	// "no"
	offer(m, OPTION_NO, m_lit(s, 0, "no"));
	// "7bit", "8bit", ... "tables-file"
	for (int k = 0; k < num_keywords; ++k)
		offer(m, KEYWORD_FIRST + k, m_lit(s, 0, keywords[k].word));
	// \"[^"\n]*\"
	offer(m, QUOTED_VALUE, quoted_value(s));
	// .|[a-mo-z][[:alpha:]+-]*|n([a-np-z][[:alpha:]+-]*)?
	offer(m, UNKNOWN_WORD, unknown_word(s));
	// .|\n
	offer(m, OPTION_ANY, 1);
	scan_accept(m);

	switch (m.rule) {
	case OPTION_NL:
		value_keyword = nullptr;
		++linenum;
		scan_begin(INITIAL);
		return NO_TOKEN;
	case OPTION_BLANKS:
		option_sense = 1;
		return NO_TOKEN;
	case OPTION_EQUALS:
		return '=';
	case OPTION_NO:
		option_sense = !option_sense;
		return NO_TOKEN;
	case QUOTED_VALUE:
		value_keyword = nullptr;
		return quoted_value_token();
	case UNKNOWN_WORD: {
		bool value_was_due = value_keyword != nullptr;
		report_unknown_word();
		value_keyword = nullptr;
		if (line_goes_on_after_unknown_word(value_was_due))
			skip_value_next = true;
		else
			scan_begin(OPTION_RECOVER);
		return NO_TOKEN;
	}
	case UNKNOWN_WORD_VALUE:
		return NO_TOKEN;
	case OPTION_ANY:
		scan_bad_character();
		return NO_TOKEN;
	default:
		return apply_keyword(keywords[m.rule - KEYWORD_FIRST]);
	}
}

int scan_option_recover()
{
	std::string_view s = scan_input();
	scan_match m;
	// .*{nl}
	offer(m, 1, m_rest_nl(s, 0));
	// .|\n
	offer(m, 2, 1);
	scan_accept(m);
	if (m.rule == 1) {
		++linenum;
		scan_begin(INITIAL);
	} else {
		scan_bad_character();
	}
	return NO_TOKEN;
}

namespace {

/* Where the specification last asked for %array or for C++. */
source_location array_or_cplusplus_place;

} // namespace

void note_array_or_cplusplus_place(const source_location &where)
{
	array_or_cplusplus_place = where;
}

bool array_with_cplusplus_warning(const char *msg)
{
	if (!array_or_cplusplus_place.at.file)
		return false;
	if (nowarn)
		return true;
	diagnostic_message(DIAG_WARNING, nullptr, array_or_cplusplus_place.at.file,
		array_or_cplusplus_place.at.line, msg);
	show_source_line(array_or_cplusplus_place);
	return true;
}

bool yyclass_option_error(const char *msg)
{
	if (!yyclass_place.at.file)
		return false;
	file_line_error(yyclass_place.at.file, yyclass_place.at.line, msg);
	show_source_line(yyclass_place);
	return true;
}

void scan_forget_option_places()
{
	yyclass_place = source_location{};
	array_or_cplusplus_place = source_location{};
}
