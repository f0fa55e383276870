// scan.cpp: the input scanner's reader record, its input and the
// dispatch to the start conditions.
//
// Owns the scanner state shared with the rest of the reader (linenum,
// sectnum, infilename, nmstr, nmdef, yytext, yyout and the flags of the
// copying rules) and the private reader record.  Each input file is read
// whole into `text`; the input not yet consumed is text[pos..].  Text put
// back (a definition expansion, a newline, a rescanned tail) is written in
// front of pos, so the remaining length text.size() - pos works as a
// position that consumption lowers and put-back raises.  There is no bound
// on the length of a token or of put-back text; only the 2048-byte
// buffers nmstr and nmdef limit what a token may hold.
//
// The file's text as read is kept beside it, with the remaining length up
// to which the input is still that text, so that messages can show the
// line of a place (scan_location.cpp).
//
// Several input files are read as one text: when a file is used up,
// yywrap opens the next one and scanning goes on in the same start
// condition, at the beginning of a line.  When the last one is used up,
// the end-of-input action of the current start condition runs.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "scan.h"

int linenum;
int sectnum;
char *infilename;
FILE *yyout;
char nmstr[MAXLINE];
char nmdef[MAXLINE];
char *yytext;
int yyleng;
int bracelevel, didadef, indented_code, doing_rule_action, option_sense;
int brace_depth, brace_start_line;

const char escaped_qstart[] = "[[]]M4_YY_NOOP[M4_YY_NOOP[M4_YY_NOOP[[]]";
const char escaped_qend[] = "[[]]M4_YY_NOOP]M4_YY_NOOP]M4_YY_NOOP[[]]";

namespace {

/* The reader record. */
struct scan_reader {
	std::string text;           /* the current file's contents */
	std::string as_read;        /* the same, without any put-back text */
	int file_number = 0;        /* counts the files read, from 1 */
	size_t clean_remaining = 0; /* remaining lengths up to this are as_read */
	size_t token_remaining = 0; /* remaining length where the token began */
	int token_line = 0;         /* linenum where the token began */
	size_t pos = 0;             /* next character to read */
	FILE *file = nullptr;       /* opened by set_input_file, not yet read */
	bool bol = true;            /* the next character starts a line */
	bool bol_before_token = true;  /* bol as it was before the last token */
	int start = INITIAL;        /* current start condition */
	std::vector<int> stack;     /* conditions saved by scan_push */
	bool started = false;       /* the first call has been made */
	bool end_reported = false;  /* the end of the input came with a message */
	/* Where the construct of each start condition last began. */
	source_location construct_start[NUM_SCAN_CONDITIONS];
	std::string token;          /* storage of yytext */
};

scan_reader reader;

using condition_scanner = int (*)();

/* Indexed by scan_condition. */
constexpr condition_scanner condition_scanners[NUM_SCAN_CONDITIONS] = {
	scan_initial, scan_rules, scan_rules_prolog, scan_user_code,
	scan_def_code, scan_def_value, scan_sc_list, scan_sc_caret,
	scan_repeat_count, scan_quoted, scan_class_first, scan_class_body,
	scan_rule_action, scan_option_recover, scan_copied_comment,
	scan_action_string, scan_brace_block, scan_option_line,
	scan_line_directive, scan_top_block, scan_group_flags_on,
	scan_group_flags_off, scan_group_comment, scan_discarded_comment,
};

/* Reads the whole of the file opened last. */
void load_pending_file()
{
	std::string contents;
	char chunk[8192];
	size_t n;
	while ((n = fread(chunk, 1, sizeof chunk, reader.file)) > 0)
		contents.append(chunk, n);
	/* A directory opens like a file and fails only here. */
	if (ferror(reader.file))
		lerrsf_syserr(_("can't read %s"), infilename);
	if (reader.file != stdin)
		fclose(reader.file);
	reader.file = nullptr;
	/* A last line without its newline ends where the file ends. */
	if (!contents.empty() && contents.back() != '\n')
		contents += '\n';
	reader.text = std::move(contents);
	reader.as_read = reader.text;
	++reader.file_number;
	reader.clean_remaining = reader.text.size();
	reader.pos = 0;
	reader.bol = true;
	scan_forget_expansions();
}

void set_token(std::string_view text)
{
	reader.token.assign(text);
	yytext = reader.token.data();
	yyleng = static_cast<int>(reader.token.size());
}

/* An error at the end of the input, and where the construct left open
 * began. */
void report_open_construct(const char *msg, const char *began)
{
	synerr(msg);
	reader.end_reported = true;
	note_at(reader.construct_start[reader.start], began);
}

/* The action of the current start condition when the last file ends.  A
 * %{ block of the rules section has no end-of-input message of its own:
 * it takes the message of an action, since it is left open the same way
 * (and would otherwise swallow every rule after it unnoticed). */
int end_of_input()
{
	set_token("");
	switch (reader.start) {
	case RULES_PROLOG:
		/* A %{ left open would hide every rule after it. */
		if (bracelevel > 0)
			report_open_construct(_("EOF encountered inside an action"),
				_("the code block began here"));
		mark_prolog();
		sectnum = 0;
		break;
	case USER_CODE:
		sectnum = 0;
		break;
	case RULE_ACTION:
		report_open_construct(_("EOF encountered inside an action"),
			doing_rule_action ? _("the action began here") : _("the code began here"));
		scan_explain_open_action();
		break;
	case BRACE_BLOCK:
		report_open_construct(_("EOF encountered inside an action"),
			doing_rule_action ? _("the action began here") : _("the code block began here"));
		break;
	case ACTION_STRING:
		report_open_construct(_("EOF encountered inside an action"),
			_("the string began here"));
		break;
	case COPIED_COMMENT:
	case DISCARDED_COMMENT:
		report_open_construct(_("EOF encountered inside an action"),
			_("the comment began here"));
		break;
	case TOP_BLOCK:
		linenum = brace_start_line;
		synerr(_("Unmatched '{'"));
		reader.end_reported = true;
		show_source_line(reader.construct_start[TOP_BLOCK]);
		break;
	case GROUP_FLAGS_ON:
	case GROUP_FLAGS_OFF:
		synerr(_("EOF encountered inside pattern"));
		reader.end_reported = true;
		break;
	case GROUP_COMMENT:
		report_open_construct(_("EOF encountered inside pattern"),
			_("the comment began here"));
		break;
	default:
		break;
	}
	return 0;
}

} // namespace

// ---------------------------------------------------------------------
// Reader primitives
// ---------------------------------------------------------------------

std::string_view scan_input()
{
	return std::string_view(reader.text).substr(reader.pos);
}

bool scan_at_bol()
{
	return reader.bol;
}

bool scan_at_bol_before_token()
{
	return reader.bol_before_token;
}

void scan_accept(const scan_match &m)
{
	std::string_view head = scan_input().substr(0, m.head);
	reader.token_remaining = scan_remaining();
	reader.token_line = linenum;
	set_token(head);
	reader.pos += m.head;
	reader.bol_before_token = reader.bol;
	reader.bol = !head.empty() && head.back() == '\n';
}

void scan_less(size_t n)
{
	size_t given_back = reader.token.size() - n;
	reader.pos -= given_back;
	reader.token.resize(n);
	yytext = reader.token.data();
	yyleng = static_cast<int>(n);
}

void scan_give_back(size_t keep)
{
	scan_less(keep);
	reader.bol = keep == 0 ? reader.bol_before_token : reader.token[keep - 1] == '\n';
}

void scan_unput_text(std::string_view text)
{
	reader.clean_remaining = std::min(reader.clean_remaining, scan_remaining());
	if (text.size() <= reader.pos) {
		reader.pos -= text.size();
		reader.text.replace(reader.pos, text.size(), text);
	} else {
		reader.text.insert(reader.pos, text);
	}
}

void scan_unput(char c)
{
	scan_unput_text(std::string_view(&c, 1));
}

void scan_set_bol()
{
	reader.bol = true;
}

size_t scan_remaining()
{
	return reader.text.size() - reader.pos;
}

std::string_view scan_file_text()
{
	return reader.as_read;
}

int scan_file_number()
{
	return reader.file_number;
}

size_t scan_clean_remaining()
{
	return reader.clean_remaining;
}

size_t scan_token_remaining()
{
	return reader.token_remaining;
}

int scan_token_line()
{
	return reader.token_line;
}

int scan_start()
{
	return reader.start;
}

void scan_begin(int condition)
{
	reader.start = condition;
}

void scan_push(int condition)
{
	reader.stack.push_back(reader.start);
	reader.start = condition;
}

void scan_pop()
{
	if (reader.stack.empty())
		vornfatal(_("start condition stack underflow"));
	reader.start = reader.stack.back();
	reader.stack.pop_back();
}

// ---------------------------------------------------------------------
// Actions shared by several start conditions
// ---------------------------------------------------------------------

void scan_bad_character()
{
	format_synerr_at_token(_("bad character: %s"), yytext);
}

void scan_construct_begins(int condition, const source_location &where)
{
	reader.construct_start[condition] = where;
}

const source_location &scan_construct_start(int condition)
{
	return reader.construct_start[condition];
}

void scan_skip_to_end()
{
	reader.pos = reader.text.size();
	reader.end_reported = true;
}

bool input_end_was_reported()
{
	return reader.end_reported;
}

void scan_explain_premature_end()
{
	if (reader.start == DEF_CODE && !indented_code)
		note_at(reader.construct_start[DEF_CODE], _("the code block began here"));
	else if (reader.start == INITIAL)
		pinpoint_note(_("no '%%' line ends the definitions section"));
}

/* The run ends through the clean-up, so that an output file already
 * opened in section 2 is not left behind half written. */
void scan_fatal_synerr(const char *msg)
{
	synerr(msg);
	vornend(1);
}

void scan_fatal_format_synerr(const char *fmt, const char *arg)
{
	format_synerr(fmt, arg);
	vornend(1);
}

void scan_name_token(const char *too_long)
{
	if (yyleng >= MAXLINE)
		scan_fatal_synerr(too_long);
	memcpy(nmstr, yytext, static_cast<size_t>(yyleng) + 1);
}

void scan_mark_reject_yymore(int rule_is_reject)
{
	add_token_action();
	if (rule_is_reject && all_upper(yytext))
		reject = 1;
	else if (!rule_is_reject && all_lower(yytext))
		yymore_used = 1;
}

// ---------------------------------------------------------------------
// Entry points
// ---------------------------------------------------------------------

int vornscan()
{
	if (!reader.started) {
		reader.started = true;
		if (getenv("POSIXLY_CORRECT"))
			posix_compat = 1;
	}
	for (;;) {
		if (reader.file)
			load_pending_file();
		if (reader.pos >= reader.text.size()) {
			if (yywrap() == 0)
				continue;
			return end_of_input();
		}
		int token = condition_scanners[reader.start]();
		if (token != NO_TOKEN)
			return token;
	}
}

void set_input_file(char *file)
{
	FILE *opened;
	char *name;
	if (file && strcmp(file, "-") != 0) {
		opened = fopen(file, "r");
		if (!opened)
			lerrsf_syserr(_("can't open %s"), file);
		name = copy_string(file);
	} else {
		name = copy_string("<stdin>");
		opened = stdin;
	}
	vorn_free(infilename);
	infilename = name;
	if (reader.file && reader.file != stdin)
		fclose(reader.file);
	reader.file = opened;
	linenum = 1;
}

int yywrap()
{
	if (--num_input_files > 0) {
		++input_files;
		set_input_file(input_files[0]);
		return 0;
	}
	return 1;
}

void vornscan_reset()
{
	if (reader.file && reader.file != stdin)
		fclose(reader.file);
	reader = scan_reader{};
	scan_forget_expansions();
	scan_forget_definitions();
	scan_forget_option_places();
	bracelevel = didadef = indented_code = doing_rule_action = 0;
	option_sense = brace_depth = brace_start_line = 0;
	set_token("");
}
