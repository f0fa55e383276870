// vorndef.h: the shared declarations of the generator.
//
// All generator state is global and lives for the whole run.  Each
// subsystem declares its globals and entry points under its own banner
// below and defines them in the one file that owns them; other subsystems
// only read them.  Automaton arrays are 1-based: element 0 is unused or
// special, and state number 0 means "none".
#ifndef VORNDEF_H
#define VORNDEF_H

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include <vector>

#include <regex.h>
#include <sys/types.h>

#include "config.h"

#if defined(__GNUC__)
#define VORN_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define VORN_PRINTF(fmt, args)
#endif

/* Message catalogue lookup: every translatable text goes through _(). */
const char *vorn_gettext(const char *msgid);
#define _(text) vorn_gettext(text)

/* Size of every name, definition, bracket-expression and message buffer. */
constexpr int MAXLINE = 2048;

// ======================================================================
// Driver: run and exit protocol, diagnostics
// ======================================================================

/* Thrown to leave the run; `value` is the exit status plus one (1 or 2).
 * Caught only in vorn_main. */
struct vorn_exit_jump {
	int value;
};

int vorn_main(int argc, char **argv);
[[noreturn]] void vornend(int exit_status);
/* Leaves the run without clean-up: jump value 1 (exit 0) or 2 (exit 1). */
[[noreturn]] void vorn_jump(int value);

extern int outfile_created;     /* set once the output file is open on stdout */

/* Driver errors: "%s: %s\n" behind program_name, then vornend(1). */
[[noreturn]] void vornerror(const char *msg);
[[noreturn]] void lerrif(const char *fmt, int arg);
[[noreturn]] void lerrsf(const char *fmt, const char *arg);
/* As lerrsf, with ": " and strerror(errno) after the message. */
[[noreturn]] void lerrsf_syserr(const char *fmt, const char *arg);
/* As vornerror, with a second line in the same frame saying what to do. */
[[noreturn]] void vornerror_with_hint(const char *msg, const char *hint);
/* Internal errors: "fatal internal error", then a jump with 2, no clean-up. */
[[noreturn]] void vornfatal(const char *msg);
[[noreturn]] void lerrsf_fatal(const char *fmt, const char *arg);
/* Messages about the specification: "%s:%d: %s\n" with infilename and a
 * line (linenum unless given).  synerr marks the run as failed (checked
 * after the parse); warnings are dropped under nowarn.  Formatted texts
 * are cut at MAXLINE - 1 characters. */
void line_pinpoint(const char *msg, int line);
/* The same frame for a place in a file other than infilename. */
void file_line_pinpoint(const char *file, int line, const char *msg);
void pinpoint_message(const char *msg);
void format_pinpoint_message(const char *fmt, const char *arg);
void synerr(const char *msg);
void format_synerr(const char *fmt, const char *arg);
void line_warning(const char *msg, int line);
void warn(const char *msg);
void format_warn(const char *fmt, const char *arg);
void yyerror(const char *msg);
extern int syntax_error_count;  /* synerr calls so far */
extern int last_syntax_error_line;  /* linenum of the last one */
/* Shows `len` bytes of a line of the specification, numbered `line`, with
 * a caret under byte `column` and tildes under the rest of `width`
 * bytes, as compilers do. */
void print_source_excerpt(int line, const char *text, size_t len, size_t column,
	size_t width);
/* Notes: further lines about the message just given, in its frame
 * ("file:line: text", or behind program_name when file is null). */
void file_line_note(const char *file, int line, const char *msg);
/* An error about a line of the specification that ends the run later, at
 * the caller's choice (syntaxerror is left alone). */
void file_line_error(const char *file, int line, const char *msg);
void line_note(const char *msg, int line);
void pinpoint_note(const char *msg);
void format_pinpoint_note(const char *fmt, const char *arg);
/* A driver message that does not end the run (the caller does): "%s: %s\n"
 * behind `who`, the program name when null. */
void report_run_error(const char *who, const char *msg);
void report_run_note(const char *who, const char *msg);
/* A warning about the run, behind program_name; nothing under nowarn. */
void report_run_warning(const char *msg);
/* "fatal internal error" without ending the run. */
void report_run_internal(const char *msg);

/* How messages look (misc_format.cpp).  Every routine above ends in
 * diagnostic_message, and the excerpt in diagnostic_excerpt.  A message
 * whose file is null is about the run and goes behind `who` (program_name
 * when null too). */
enum diagnostic_kind {
	DIAG_ERROR,     /* a mistake: a syntax error, a driver error */
	DIAG_WARNING,   /* silenced by -w; fails the run under -Werror */
	DIAG_NOTE,      /* belongs to the message before it */
	DIAG_REMARK,    /* a message of its own that is neither of the above */
	DIAG_INTERNAL,  /* "fatal internal error" */
};
enum diagnostics_format_kind { DIAGNOSTICS_PLAIN, DIAGNOSTICS_GNU, DIAGNOSTICS_SARIF };
void diagnostic_message(diagnostic_kind kind, const char *who, const char *file, int line,
	const char *msg);
/* The line shown under the last message: `shown` is the line's text,
 * `marks` the caret line; column and width count characters, from 0. */
void diagnostic_excerpt(int line, const std::string &shown, const std::string &marks,
	size_t column, size_t width);
/* Prints a message held back for its column (gnu format); called before
 * anything else writes to standard error. */
void diagnostics_flush();
/* --diagnostics-format, --diagnostics-file, --color, -Werror. */
void set_diagnostics_format(const char *name);
void set_diagnostics_file(const char *name);
/* Opens the file of --diagnostics-file, once the inputs are known. */
void open_diagnostics_file();
/* The file of --diagnostics-file; null for standard error. */
const char *diagnostics_file_path();
void set_color_mode(const char *when);
extern int fatal_warnings;
/* Back to the defaults (plain format, standard error, automatic colour). */
void reset_diagnostics();
/* The run succeeded so far: with -Werror and a warning given, says so and
 * returns false. */
bool warnings_allow_success();
/* At the exit point: writes what is still held (the SARIF document), and
 * closes the diagnostics file; false when that failed. */
bool diagnostics_finish(int exit_status);
/* In a filter process just forked: what the generator reported so far is
 * the generator's to write. */
void diagnostics_enter_child();
/* Just before a filter process is forked. */
void diagnostics_before_fork();

/* Picks, among the candidates offered one by one, the name closest to a
 * mistyped one; `best` stays null when none is close enough. */
struct name_suggestion {
	const char *typed;
	const char *best;
	int best_distance;
};
void suggestion_init(name_suggestion *s, const char *typed);
void suggestion_offer(name_suggestion *s, const char *candidate);
/* The best candidate, if any, in a message such as "did you mean %s?". */
void pinpoint_suggestion(const name_suggestion *s, const char *fmt);

// ======================================================================
// Driver: growable buffers, allocation, strings
// ======================================================================

struct Buf {
	void *elts;       /* storage; null while nothing has been appended */
	int nelts;        /* elements in use (a text buffer's NUL not counted) */
	size_t elt_size;  /* 1 for text buffers, sizeof(char *) for lists */
	int nmax;         /* capacity in elements */
};

Buf *buf_init(Buf *buf, size_t elem_size);
Buf *buf_destroy(Buf *buf);
Buf *buf_append(Buf *buf, const void *ptr, int n_elem);
Buf *buf_concat(Buf *dest, const Buf *src);
Buf *buf_strappend(Buf *buf, const char *str);
Buf *buf_strnappend(Buf *buf, const char *str, int n);
Buf *buf_strdefine(Buf *buf, const char *str, const char *def);
Buf *buf_prints(Buf *buf, const char *fmt, const char *s);
Buf *buf_m4_define(Buf *buf, const char *def, const char *val);
Buf *buf_m4_undefine(Buf *buf, const char *def);
Buf *buf_linedir(Buf *buf, const char *filename, int lineno);
Buf *buf_print_strings(Buf *buf, FILE *out);

extern Buf userdef_buf;  /* #define lines from -D, --main, --nomain */
extern Buf defs_buf;     /* list: names defined through action_define */
extern Buf yydmap_buf;   /* text of the serialized-tables data map */
extern Buf top_buf;      /* %top text with its #line directives */
extern Buf m4defs_buf;   /* list: m4 definition lines */

void *vorn_alloc(size_t size);
void *vorn_realloc(void *block, size_t size);
void vorn_free(void *block);
void *allocate_array(int size, size_t element_size);
void *reallocate_array(void *array, int size, size_t element_size);
void zero_out(char *region_ptr, size_t size_in_bytes);
char *copy_string(const char *str);
unsigned char *copy_unsigned_string(const unsigned char *str);
void *yy_vorn_xmalloc(int size);

// ======================================================================
// Driver: settings record and command line
// ======================================================================

extern int C_plus_plus, reentrant, bison_bridge_lval, bison_bridge_lloc;
extern int interactive;          /* -1 unset, 0 batch, 1 interactive */
extern int csize;                /* -1 unset, else 256: the tables cover every byte */
extern int seven_bit;            /* -7: patterns name and match only bytes below 128 */
extern int useecs, usemecs, fulltbl, fullspd, long_align, use_read;
extern int direct;               /* --direct: the DFA written as code, no tables */
extern int utf8;                 /* -U, %option utf8: pattern characters are code points */
extern int gen_line_dirs, lex_compat, posix_compat, do_yylineno;
extern int yytext_is_array, do_yywrap;
extern int reject_really_used;   /* -1 unset, 0 or 1 */
extern int yymore_really_used;   /* -1 unset, 0 or 1 */
extern int spprdflt, do_stdinit, ansi_func_defs, ansi_func_protos;
extern int ddebug, trace, printstats, performance_report;
extern int backing_up_report, nowarn, use_stdout, did_outfilename;
extern int tablesext, tablesverify, gentables, preproc_level;
extern int syntaxerror;
extern char *outfilename, *headerfilename, *skelname, *prefix, *yyclass;
extern char *extra_type, *tablesfilename, *tablesname;
extern char *graphfilename;      /* --graph, %option graph: the DFA as DOT; null: none */
extern const char *program_name;
extern char **input_files;
extern int num_input_files;
extern const char *vorn_version;

/* Defaults, command line, first input file, counters, first allocations.
 * Ends the run for --help, --version and command-line errors. */
void vorninit(int argc, char **argv);
/* Prints the help text to standard output. */
void usage();
/* The part of path after its last "/"; with strip_ext the last "." after
 * that point is overwritten with a NUL. */
char *basename2(char *path, int strip_ext);

// ======================================================================
// Driver: option checks, input phase, end-of-run report
// ======================================================================

extern FILE *backing_up_file;   /* -b report "lex.backup"; null when not written */
extern const char backing_up_file_name[];  /* "lex.backup" */
extern int real_reject;         /* an action really uses REJECT (not only implied) */

/* Parses the specification, settles the derived settings, writes the
 * prologue definitions and numbers the equivalence classes. */
void readin();
/* The C and m4 block written after the first section of the skeleton. */
void write_prologue_definitions();
/* First sizes of every growable array of the later phases. */
void set_up_initial_allocations();
/* End-of-run reports, written during vornend's clean-up. */
void write_backing_up_summary();
void write_statistics();
/* Called once, at the end of the definitions section: rejects conflicting
 * options, opens the output file and starts the filter chain, writes the
 * opening text and the skeleton's first section. */
void check_options();

/* Settings that a command-line option and its %option twin make alike
 * (options_twins.cpp); sense 0 is the "no" form. */
void m4_name(const char *name, int defined);	/* an m4 name for the skeleton, set or removed */
void set_main(int sense);
void set_always_interactive(int sense);
void set_never_interactive(int sense);
void set_tables_verify(int sense);
void set_unistd(int sense);

/* Output files (output_file.cpp).  A regular file is written under a
 * temporary name and takes its name when the run has succeeded, by a
 * rename or, where a rename would change the file's identity, by copying;
 * anything else is written straight through and never removed. */
struct output_file {
	char *name;    /* as the user named it, for messages; null while unused */
	char *target;  /* the file the temporary one replaces */
	char *temp;    /* the temporary file; null when written straight through */
	bool copy_over;  /* commit by copying into target, not by renaming */
	char *kept;    /* after a copy that failed part-way: the temporary file,
			* which holds the whole text and is left in place */
	pid_t owner;   /* the process that opened it, the only one that may
			* commit or discard it */
};
extern struct output_file scanner_output, header_output, tables_output, backing_up_output,
	graph_output;
extern int header_fd;  /* the header file, open until the header tee has a copy; else -1 */

/* The specification files named on the command line (none: standard input). */
void note_input_files(char **files, int count);
/* Ends the run if name is the same file as an input or the skeleton file. */
void refuse_input_as_output(const char *name);
/* One of the files a run writes: what it is (for messages) and its name,
 * null for the standard output. */
struct output_role {
	const char *what;
	const char *name;
};
/* Ends the run if two of the outputs are the same file. */
void refuse_shared_outputs(const struct output_role *outputs, int count);
/* Opens of for writing under name; the descriptor (close-on-exec), or -1. */
int output_file_open(struct output_file *of, const char *name);
/* Gives every temporary file of this process its name; the first output
 * that could not be given it (errno tells why; its `kept` is set when the
 * target was damaged on the way), or null. */
const struct output_file *commit_output_files();
/* Removes every temporary file of this process. */
void discard_output_files();
/* The same from a signal handler: async-signal-safe, frees nothing. */
void discard_temporaries_now();
/* From now on a fatal signal removes the temporary files and the table
 * text directory first (output_file_signals.cpp). */
void discard_outputs_on_fatal_signals();
/* Around making a temporary file or directory and noting it where the
 * handler looks: a fatal signal waits until the release. */
void hold_fatal_signals();
void release_fatal_signals();
/* The file at the end of a chain of symbolic links starting at name (name
 * itself when it is no link); empty for a chain that does not end. */
std::string final_link_target(std::string name);

// ======================================================================
// Reader: input scanner and token stream
// ======================================================================

/* Input scanner (scan*.cpp): reads the specification, copies code into the
 * action text and hands tokens to the grammar through yylex. */
extern int linenum;             /* current line of the specification, 1-based */
extern int sectnum;             /* 1, 2 or 3: section being read; 0 after input */
extern char *infilename;        /* "<stdin>" for standard input */
extern FILE *yyout;             /* where the user-code section is copied */
extern char nmstr[MAXLINE];     /* text of the last name, value or class token */
extern char nmdef[MAXLINE];     /* work buffer: value of a name definition */
extern char *yytext;            /* text of the last token, NUL-terminated */
extern int yyleng;              /* its length */
extern int bracelevel;          /* brace depth of rules-section code */
extern int didadef;             /* a value was seen for the current definition */
extern int indented_code;       /* section-1 code is one indented line */
extern int doing_rule_action;   /* a rule's action (not code between rules) */
extern int option_sense;        /* 0 while the current %option word is negated */
extern int brace_depth, brace_start_line;  /* inside %top{ ... } */
/* Replace "[[" and "]]" in copied code so that m4 gives them back. */
extern const char escaped_qstart[];
extern const char escaped_qend[];
/* Text the user wrote (code, names, values), quoted so that m4 copies it
 * as it stands, whatever m4 names it holds (scan_literal.cpp). */
std::string m4_literal(std::string_view code);
/* The same for text that becomes the value of an m4 definition, which is
 * quoted once more (buf_m4_define adds the outer quotes) so that each
 * expansion gives it back unchanged; its "$1", "$#", "$@" ... are kept
 * from being taken for the definition's arguments. */
std::string m4_definition_literal(std::string_view text);

/* Next token (codes of parse.hpp), 0 at the end of the token stream; in
 * the user-code section it copies the rest of the input to yyout. */
int vornscan();
/* Makes `file` the input; null or "-" is standard input. */
void set_input_file(char *file);
/* At the end of an input file: 0 after switching to the next one, else 1. */
int yywrap();
/* Tests only: forget all scanner state, as before the first call. */
void vornscan_reset();
/* Whether the input ended inside a construct, with a message saying so. */
bool input_end_was_reported();
/* The message as an error about the %option yyclass line, with its
 * excerpt; false (and nothing told) when yyclass came from the command
 * line alone. */
bool yyclass_option_error(const char *msg);
/* The warning that %array and C++ do not go together, at the line where
 * the specification last asked for either, with its excerpt; false (and
 * nothing told) when both came from the command line. */
bool array_with_cplusplus_warning(const char *msg);
/* A note about rule `rule` (1..num_rules, not the default rule) at its
 * pattern, with the line shown (parse_rule_places.cpp). */
void note_rule_place(int rule, const char *msg);

/* Token stream. */
extern int eofseen;             /* the end of input has been seen */

/* Token stream: the grammar's tokens, traced to stderr under -T. */
int yylex();
extern int beglin;              /* the next traced token starts a rule line */

// ======================================================================
// Reader: grammar, rule arrays, symbol tables
// ======================================================================

int yyparse();
extern int num_rules, num_eof_rules, default_rule;
extern int current_max_rules;   /* capacity of the rule arrays */
extern int *rule_type, *rule_linenum, *rule_useful, *rule_has_nl;  /* 1..num_rules */
/* The line that messages about the default rule name: the "%%" line that
 * ends the rules, or the last line of the input. */
extern int default_rule_line;
extern int reject, yymore_used, variable_trailing_context_rules, bol_needed;
extern int lastsc, current_max_scs;
extern int *scset, *scbol, *scxclu, *sceof;  /* 1..lastsc; 1 is INITIAL */
extern char **scname;

/* Per-rule bookkeeping of the rule being read. */
extern int varlength, variable_trail_rule, trlcontxt, rulelen;
extern int headcnt, trailcnt, previous_continued_action;
extern int in_rule, continued_action, xcluflg;
extern int *scon_stk, scon_stk_ptr, scnum;
extern int pat, eps;
extern int madeany, ccldot, cclany, currccl;

/* The end-of-file rule of the scon_stk conditions. */
void build_eof_action();

/* Syntax errors of the grammar (parse_errors.cpp).  The token stream shows
 * every token to note_grammar_token; the error productions report through
 * report_*, once per bad rule or section-1 line, and not at all when the
 * scanner has already reported an error in it.  The show_* helpers print
 * the line of the last token, repeat count or class range under a message
 * of a grammar action. */
void note_grammar_token(int token);
void report_bad_rule();
void report_bad_section1();
void report_bad_start_condition_list();
/* The parser's stacks are full: "pattern nested too deeply" at the last
 * token. */
void report_nesting_too_deep();
/* Whether a report already said why the input ended too soon for the
 * grammar. */
bool parse_end_was_reported();
void show_grammar_token();
void show_repeat_count();
void show_class_range();

/* How deep parentheses and definitions referring to definitions may nest in
 * a pattern; deeper, the reader stops with "pattern nested too deeply". */
constexpr int MAX_PATTERN_NESTING = 100000;

/* Grammar action of a %option keyword with a quoted value: field becomes a
 * copy of value, and the copy an earlier %option line gave is freed. */
void set_option_value(char **field, const char *value);

/* Grammar actions: start conditions, rule bookkeeping, default rule. */
void end_definitions();
void begin_rule();
/* A rule line's body, from the grammar to the newline that ends it. */
enum { RULE_LINE_PLAIN, RULE_LINE_BOL, RULE_LINE_DONE };
void finish_rule_line(int kind);
void eof_rule();
void push_start_condition(const char *name);
void declare_start_condition(const char *name);
void push_all_start_conditions();
void add_default_rule();

/* Grammar actions: pattern machines and bracket expressions. */
int trailing_context_rule(int head, int tail);
int begin_trailing_context(int head);
int end_of_line_rule(int mach);
int repeat_range(int mach, int lower, int upper);
int repeat_at_least(int mach, int lower);
int repeat_exactly(int mach, int count);
int any_character();
int class_machine(int cclp);
int character_machine(int ch);
void add_class_character(int cclp, int ch);
void add_class_range(int cclp, int first, int last);
void add_class_expression(int token);
int begin_class();
void negate_class(int cclp);
int class_difference(int a, int b);
int class_union(int a, int b);
void add_class_property(int cclp, int property);
int property_class(int property);

/* Symbol tables: 101-bucket chains keyed by NUL-terminated strings. */
constexpr int NAME_TABLE_HASH_SIZE = 101;
constexpr int START_COND_HASH_SIZE = 101;
constexpr int CCL_HASH_SIZE = 101;
struct hash_entry {
	struct hash_entry *prev, *next;
	char *name;
	char *str_val;
	int int_val;
};
typedef struct hash_entry **hash_table;
extern struct hash_entry *ndtbl[NAME_TABLE_HASH_SIZE];
extern struct hash_entry *sctbl[START_COND_HASH_SIZE];
extern struct hash_entry *ccltab[CCL_HASH_SIZE];

int hashfunct(const char *str, int hash_size);
int addsym(char *sym, char *str_def, int int_def, hash_table table,
	int table_size);
struct hash_entry *findsym(const char *sym, hash_table table, int table_size);
void ndinstal(const char *name, const unsigned char *definition);
unsigned char *ndlookup(const char *name);
/* The same with the definition's length, for a value that holds NUL
 * bytes; the stored value is NUL-terminated as well. */
void ndinstal_text(const char *name, std::string_view definition);
std::string_view ndlookup_text(const char *name);
void scinstal(const char *str, int xcluflg);
int sclookup(const char *str);
void scextend();
void cclinstal(const unsigned char *ccltxt, int cclnum);
int ccllookup(const unsigned char *ccltxt);

// ======================================================================
// Reader: character classes, scan flags, character utilities
// ======================================================================

extern int lastccl, current_maxccls, current_max_ccl_tbl_size, cclreuse;
extern int *cclmap, *ccllen, *cclng, *ccl_has_nl;  /* 1..lastccl */
extern unsigned char *ccltbl;
extern int *_sf_stk;            /* scan-flags stack; bit 1 case-insensitive */
extern int _sf_top_ix, _sf_max;
void sf_init();

/* Class store. */
int cclinit();
void ccladd(int cclp, int ch);
void cclnegate(int cclp);
void negate_written_class(int cclp);
int ccl_contains(int cclp, int ch);
int ccl_set_diff(int a, int b);
int ccl_set_union(int a, int b);
void list_character_set(FILE *file, int cset[]);

/* Case helpers. */
int has_case(int c);
int reverse_case(int c);
int range_covers_case(int c1, int c2);
int all_upper(const char *str);
int all_lower(const char *str);
/* Letters, digits and underscores, not starting with a digit (ASCII); the
 * empty string is one when empty_ok. */
bool is_c_identifier(std::string_view name, bool empty_ok = false);

/* Scan flags: pattern modes of the top entry of the stack. */
constexpr int _SF_CASE_INS = 0x0001;
constexpr int _SF_DOT_ALL = 0x0002;
constexpr int _SF_SKIP_WS = 0x0004;
void sf_push();
void sf_pop();
inline int sf_top() { return _sf_stk[_sf_top_ix]; }
inline int sf_case_ins() { return (sf_top() & _SF_CASE_INS) != 0; }
inline int sf_dot_all() { return (sf_top() & _SF_DOT_ALL) != 0; }
inline int sf_skip_ws() { return (sf_top() & _SF_SKIP_WS) != 0; }
void sf_set_case_ins(int on);
void sf_set_dot_all(int on);
void sf_set_skip_ws(int on);

/* Escapes, numbers and printable forms. */
unsigned char myesc(const unsigned char array[]);
int otoi(const unsigned char str[]);
int htoi(const unsigned char str[]);
int myctoi(const char *str);
void check_char(int c);
int written_charset_size();
char *readable_form(int c);
int cclcmp(const void *a, const void *b);
int intcmp(const void *a, const void *b);

// ======================================================================
// Automata: NFA store, equivalence classes
// ======================================================================

/* Transition symbols: a character 0..csize-1, the negative of a class
 * number, or EPSILON_SYMBOL, which lies above every character code. */
constexpr int EPSILON_SYMBOL = 257;
constexpr int STATE_KIND_NORMAL = 1;    /* made outside trailing context */
constexpr int STATE_KIND_TRAILING = 2;  /* made inside trailing context */
constexpr int RULE_KIND_NORMAL = 0;
constexpr int RULE_KIND_VARIABLE = 1;   /* trailing context found at run time */
/* Accepting-number marks: the rule's own number in yy_acclist, and the end
 * of the head of a variable-trailing-context rule. */
constexpr int YY_TRAILING_MASK = 0x2000;
constexpr int YY_TRAILING_HEAD_MASK = 0x4000;
/* Highest rule number: one below YY_TRAILING_MASK, so that a rule number
 * never overlaps the marks. */
constexpr int RULE_LIMIT = YY_TRAILING_MASK - 1;
constexpr int UNBOUNDED_REPEAT = -1;    /* upper bound of r{n,} */
constexpr int INITIAL_MNS = 2000;       /* first capacity of the NFA arrays */
constexpr int MNS_INCREMENT = 1000;
constexpr int MAXIMUM_MNS = 31999;      /* capacity limit of the NFA arrays */
constexpr int MAXIMUM_MNS_LONG = 1999999999;  /* the same limit with -Ca */
constexpr int INITIAL_MAX_RULES = 100;
constexpr int MAX_RULES_INCREMENT = 100;
static_assert(EPSILON_SYMBOL > 256, "epsilon must differ from every character");
static_assert((YY_TRAILING_MASK & YY_TRAILING_HEAD_MASK) == 0,
	"the two accepting-number marks must not overlap");
static_assert((RULE_LIMIT & (YY_TRAILING_MASK | YY_TRAILING_HEAD_MASK)) == 0,
	"a rule number must leave both marks clear");

/* NFA store: parallel arrays indexed by state 1..lastnfa, capacity
 * current_mns; element 0 is never a state and 0 means "no state".  The
 * machine bookkeeping firstst/lastst/finalst is valid at a machine's start
 * state.  trans1 is negative only while epsclosure() marks a state. */
extern int lastnfa, current_mns, maximum_mns;
extern int *firstst, *lastst, *finalst, *transchar, *trans1, *trans2;
extern int *accptnum, *assoc_rule, *state_type;
extern int current_state_type;  /* kind given to new states */
extern int numeps, eps2;        /* epsilon states, those with two targets */
extern int num_reallocs;        /* array growths of the whole program */

int mkstate(int sym);
void mkxtion(int statefrom, int stateto);
int link_machines(int first, int last);
int mkbranch(int first, int second);
int mkor(int first, int second);
int mkopt(int mach);
int mkposcl(int state);
int mkclos(int state);
int mkrep(int mach, int lb, int ub);
int copysingl(int singl, int num);
int dupmachine(int mach);
void add_accept(int mach, int accepting_number);
void mark_beginning_as_normal(int mach);
void new_rule();
void finish_rule(int mach, int variable_trail_rule, int headcnt, int trailcnt,
	int pcont_act);
/* -T dump of the whole store to stderr. */
void dumpnfa(int state1);
/* Whether the machine can match the empty text. */
bool machine_matches_empty(int mach);

/* Equivalence classes: partition lists over characters 1..csize, NUL held
 * as element csize.  After cre8ecs, |ecgroup[c]| is c's class and ecgroup[c]
 * is positive only for the head of a class; ecgroup[0] is NUL's entry. */
extern int numecs, NUL_ec;
extern int ecgroup[257], nextecm[257];
void mkechar(int tch, int fwd[], int bck[]);
void mkeccl(unsigned char ccls[], int lenccl, int fwd[], int bck[], int llsiz,
	int NUL_mapping);
int cre8ecs(int fwd[], int bck[], int num);
void ccl2ecl();

// ======================================================================
// Automata: subset construction and DFA checks
// ======================================================================

/* Accepting information of a DFA state: the ascending accepting numbers
 * (elements 1..accsiz) with REJECT, else the smallest accepting number. */
union dfaacc_union {
	int *dfaacc_set;
	int dfaacc_state;
};
constexpr int INITIAL_MAX_DFAS = 1000;
constexpr int MAX_DFAS_INCREMENT = 1000;
constexpr int INITIAL_MAX_DFA_SIZE = 750;  /* work set and closure stack */
constexpr int MAX_DFA_SIZE_INCREMENT = 750;

/* DFA arrays, indexed by state 1..lastdfa, capacity current_max_dfas.
 * States 2c-1 and 2c start condition c (not at / at the beginning of a
 * line); 2*lastsc+1 is the end-of-buffer state unless fullspd.  nultrans
 * is null unless the NUL transitions get a table of their own. */
extern int lastdfa, current_max_dfas, current_max_dfa_size;
extern int *base, *def, *dfasiz, *accsiz, *dhash, *nultrans;
extern int **dss;
extern union dfaacc_union *dfaacc;
extern int end_of_buffer_state;
extern int numas, totnst, numsnpairs, numuniq, numdup, hshcol, hshsave, dfaeql;
extern int num_backing_up;      /* non-accepting states found */

void ntod();
int *epsclosure(int *t, int *ns_addr, int accset[], int *nacc_addr,
	int *hv_addr);
/* Sets up symfollowset() for the character classes of the class store;
 * ntod calls it once the classes are converted. */
void index_class_members();
int symfollowset(int ds[], int dsize, int transsym, int nset[]);
void sympartition(int ds[], int numstates, int symlist[], int duplist[]);
int snstods(int sns[], int numstates, int accset[], int nacc, int hashval,
	int *newds_addr);
/* The DFA states whose dhash is hash, in number order: the first (0 if
 * none), then each one's successor (0 after the last). */
int first_state_with_hash(int hash);
int next_state_with_hash(int ds);
/* Equal sets (elements 1..size, in any order) have equal fingerprints;
 * state_fingerprint is that of a state found through the functions above. */
unsigned set_fingerprint(const int *set, int size);
unsigned state_fingerprint(int ds);
void increase_max_dfas();
/* The bound on the DFA (dfa_limit.cpp): --max-dfa-states, %option
 * max-dfa-states="N".  count_new_dfa_state ends the run once the DFA has
 * more than max_dfa_states states, and reports progress under -v. */
constexpr int DEFAULT_MAX_DFA_STATES = 250000;
extern int max_dfa_states;
/* The limit from the text of its option value; anything but a positive
 * number ends the run. */
void set_max_dfa_states(const char *value);
void count_new_dfa_state(int states);
/* Under utf8 (dfa_minimize.cpp): merges the equivalent states of the
 * finished DFA, whose rows are rows[ds * (numecs + 1) + class] (0 for no
 * transition), and renumbers the DFA arrays and the rows; states
 * 1..num_fixed keep their numbers. */
void minimize_dfa(std::vector<int> &rows, int num_fixed);
extern int unminimized_dfa_states;  /* lastdfa before minimize_dfa, 0 if not run */
void check_for_backing_up(int ds, int state[]);
void check_trailing_context(int *nfa_states, int num_states, int *accset,
	int nacc);
void dump_associated_rules(FILE *file, int ds);
/* After the -s warning that the default rule can be matched: a line with
 * a start condition and a short input on which it is. */
void explain_default_rule_match(int line);
/* For every rule that never matches (rule_useful false), the earlier
 * rules that accept in its place in the DFA states where it could have,
 * in rule order; none where its pattern matches nothing.  Indexed 1 to
 * num_rules (dfa_unmatched.cpp). */
std::vector<std::vector<int>> rules_matching_instead();
/* --graph (dfa_graph.cpp): ntod hands each state's row (targets by class
 * 1..numecs, NUL's included); once the DFA is complete, the graph file is
 * written as DOT. */
void graph_store_row(int ds, const int state[]);
void write_graph_file();
void dump_transitions(FILE *file, int state[]);

// ======================================================================
// Compression: comb vector, prototypes and templates
// ======================================================================

/* Markers in rows, base and def before the emitters resolve them:
 * JAM_MARKER as a base means "no entries", as a default "the jam state";
 * SAME_AS_DEFAULT in a row means "as the default state, not stored". */
constexpr int JAM_MARKER = -32766;
constexpr int SAME_AS_DEFAULT = -1;
constexpr int MAX_XPAIRS_INCREMENT = 2000;
constexpr int MAX_TEMPLATE_XPAIRS_INCREMENT = 2500;
constexpr int ONE_STACK_SIZE = 500;     /* single-entry stack, entries 1..499 */
constexpr int MAX_PROTOS = 50;          /* prototype slots 1..49 at most */
constexpr int PROT_SAVE_SIZE = 2000;    /* ints of saved prototype rows */

/* The comb vector (see note [comb vector] in tblcmp.cpp).  nxt and chk
 * have current_max_xpairs elements; chk 0 is a free slot.  Compressed:
 * chk[base[s]+c] == s owns the entry, nxt is its target (0 = jam).  Fast
 * (-CF): chk[base[s]+c] == c, and slots base[s]-1, base[s] hold marker 1. */
extern int *nxt, *chk;
extern int current_max_xpairs;
extern int tblend;              /* highest slot in use, 0 when empty */
extern int firstfree;           /* searches for room start here; only grows */
extern int jamstate, jambase;   /* lastdfa+1 and its base, set by mkdeftbl */
extern int nummt;               /* free slots in 1..tblend, counted by gentabs */

/* Rows with a single entry, held back and placed last (1..onesp). */
extern int onesp;
extern int onestate[ONE_STACK_SIZE], onesym[ONE_STACK_SIZE];
extern int onenext[ONE_STACK_SIZE], onedef[ONE_STACK_SIZE];

/* Prototype queue, slots 1..49, most recently used first; links are 0 at
 * the ends.  prottbl is a DFA state or -t for template t; slot s's row is
 * protsave[numecs*(s-1)+1 .. numecs*s]. */
extern int firstprot, lastprot, numprots;
extern int protprev[MAX_PROTOS], protnext[MAX_PROTOS];
extern int prottbl[MAX_PROTOS], protcomst[MAX_PROTOS];
extern int protsave[PROT_SAVE_SIZE];

/* Templates 1..numtemps (numtemps counts the jam state once mkdeftbl has
 * run): template t's entry for class c is tnxt[numecs*t+c].  tecfwd and
 * tecbck partition the classes 1..numecs into meta-classes; after cmptmps
 * |tecbck[c]| is c's meta-class.  tmpuses is counted by gentabs. */
extern int *tnxt;
extern int current_max_template_xpairs;
extern int numtemps, nummecs, tmpuses, peakpairs;
extern int tecfwd[257], tecbck[257];

/* Comb-vector packing (tblcmp.cpp). */
void inittbl();
void mkentry(int *state, int numchars, int statenum, int deflink, int totaltrans);
void stack1(int statenum, int sym, int nextstate, int deflink);
void mk1tbl(int state, int sym, int target, int deflink);
void mkdeftbl();
int find_table_space(int *state, int numtrans);
void place_state(int *state, int statenum, int transnum);
void expand_nxt_chk();
/* The taken slots of nxt/chk as the packer's searches see them: every
 * slot the packer fills is taken, clear_slots frees them all. */
void clear_slots();
void take_slot(int slot);
int first_free_slot(int from);
/* The first position p from `from` on where every p + offsets[i] is free. */
int first_fitting_position(int from, const int *offsets, int count);

/* Prototypes and templates (tblcmp_protos.cpp). */
void bldtbl(int state[], int statenum, int totaltrans, int comstate, int comfreq);
int tbldiff(int state[], int pr, int ext[]);
void mkprot(int state[], int statenum, int comstate);
void mv2front(int qelm);
void mktemplate(int state[], int statenum, int comstate);
void cmptmps();

/* Under utf8 (tblcmp_nearest.cpp): the row placed as its differences from
 * the nearest row placed before it, or whole with the jam default, so
 * that no lookup probes more than NEAREST_ROW_MAX_CHAIN rows before the
 * jam state's.  reset_nearest_rows forgets the rows of the last run
 * (inittbl). */
constexpr int NEAREST_ROW_MAX_CHAIN = 8;
void bldtbl_nearest(int state[], int statenum, int totaltrans);
void reset_nearest_rows();

// ======================================================================
// Code generation: output primitives and action text
// ======================================================================

/* The action buffer: three NUL-terminated segments (section-1 text at
 * defs1_offset = 0, the section-2 prologue at prolog_offset, the rule
 * actions at action_offset); action_index is the offset of the final NUL
 * and ten bytes before action_size always stay free. */
extern char *action_array;
extern int action_size, action_index, action_offset, prolog_offset, defs1_offset;
/* Data-array layout: elements (or, for transition pairs, characters) on the
 * current line, and full lines since the last blank separator line. */
extern int datapos, dataline;

/* Writers of scanner text; all write to standard output. */
void out(const char *str);
void outn(const char *str);
void outc(int c);
void out_dec(const char *fmt, int n);
void out_dec2(const char *fmt, int n1, int n2);
void out_hex(const char *fmt, unsigned int x);
void out_str(const char *fmt, const char *str);
void out_str_dec(const char *fmt, const char *str, int n);
void out_m4_define(const char *def, const char *val);
/* Text inside a data array (a row's braces) that m4 copies as it stands. */
void out_table_text(const char *str);
/* Text written between the two stays out of the header (m4 drops it from
 * the header's stream). */
void begin_not_for_header();
void end_not_for_header();

/* Numeric data arrays; silent (apart from resetting the counters) when
 * gentables is off. */
void mkdata(int value);
void mk2data(int value);
/* count elements, as count calls of mkdata would write them. */
void mkdata_row(const int *values, int count);
void dataflush();
void dataend();
void transition_struct_out(int element_v, int element_n);
/* After the last transition_struct_out of the array, before other text. */
void transition_struct_end();

/* Runs of data-array text (gen_table_text.cpp): text m4 must copy as it
 * stands, collected until table_text_end; table_text_remove_files removes
 * the run's files once the m4 stages are gone. */
void table_text_put(const char *text, size_t len);
/* The run not yet written anywhere: fill bytes of a buffer of room. */
struct table_text_buffer {
	char *text;
	size_t fill, room;
	bool open;
};
extern struct table_text_buffer table_text;
char *table_text_make_room(size_t len);
/* Room for up to len bytes at the end of the run; table_text_commit
 * then keeps the first len of them.  Inline: the elements of a large
 * table pass here millions of times. */
inline char *table_text_reserve(size_t len)
{
	table_text.open = true;
	if (len > table_text.room - table_text.fill)
		return table_text_make_room(len);
	return table_text.text + table_text.fill;
}
inline void table_text_commit(size_t len)
{
	table_text.fill += len;
}
void table_text_end();
void table_text_remove_files();

/* One #line directive to output_file, or into the action buffer when it is
 * null; do_infile names the input file and line, else the output file. */
void line_directive_out(FILE *output_file, int do_infile);

void add_action(const char *new_text);
void action_define(const char *defname, int value);
/* The #line directives written into the action text while section 1 is
 * read, and their removal when %option noline turns them off there. */
void note_action_directive(int start, int end);
void drop_definitions_directives();
/* YY_TABLES_FILE, the tables file that the main of %option main loads. */
void write_main_tables_file_name();
void mark_defs1();
void mark_prolog();

// ======================================================================
// Code generation: skeleton processor and built-in skeleton
// ======================================================================

extern FILE *skelfile;          /* -S skeleton, null for the built-in one (owned by the option checks) */
extern int skel_ind;            /* next line of the built-in skeleton */
/* Copies the next section of the skeleton, up to its next stop point. */
void skelout();
/* Removes every trailing carriage return and newline, in place. */
char *chomp(char *str);

/* Built-in skeleton, one line each without terminator, null-terminated. */
extern const char *skel[];

// ======================================================================
// Code generation: table and matcher emitters, scanner assembly
// ======================================================================

/* Indentation of emitted code, in tabs. */
extern int indent_level;
void do_indent();
void indent_puts(const char *str);
void indent_put2s(const char *fmt, const char *arg);
void indent_put_dec(const char *fmt, int n);
inline void indent_up() { ++indent_level; }
inline void indent_down() { --indent_level; }
inline void set_indent(int indent_val) { indent_level = indent_val; }

/* Table emitters.  The mk* forms build and write the serialized record of
 * the table that the gen* form writes into the source. */
void gentabs();
void genftbl();
void genctbl();
void genecs();
void geneoltbl();
struct yytbl_data *mkftbl();
struct yytbl_data *mkctbl();
struct yytbl_data *mkssltbl();
struct yytbl_data *mkecstbl();
struct yytbl_data *mkeoltbl();
/* Member type of struct yy_trans_info in a fast-table scanner. */
const char *transition_member_type();
/* A serialized-table record with lolen zeroed 32-bit elements; id is a
 * yytbl_id.  finish_table_record writes it (with tablesext), reporting
 * `failure` if that fails, and frees it. */
struct yytbl_data *new_table_record(int id, int lolen);
void finish_table_record(struct yytbl_data *tbl, const char *failure);
/* Array heads: "static yyconst <type> %s[%d] =" or the null-pointer form. */
const char *get_int16_decl();
const char *get_int32_decl();
const char *get_state_decl();

/* The frame of yylex (gen_frame.cpp, note [frame locals]): whether the code
 * being written runs in it (make_tables clears this for the helpers after
 * yylex), the m4 switches of its locals, and the names under which the
 * matcher code reaches the per-token state. */
extern bool matcher_in_frame;
void gen_frame_definitions();
const char *bol_var();
/* The flag as YY_RULE_SETUP, inside yylex, reaches it. */
const char *rule_setup_bol_var();
const char *accepting_state_var();
const char *accepting_cpos_var();
/* The flag each rule's matches leave (gen_frame_bol.cpp, note [flag after
 * a rule]): ntod notes every row; gen_rule_setup_bol writes the head of
 * YY_RULE_SETUP that sets it. */
void note_row_entries(const int state[]);
void gen_rule_setup_bol();

/* Self-loop skipping in the table modes (gen_tables_skip.cpp, note
 * [self-loop skip]): ntod notes every row; gen_skip_tables writes the
 * tables once the rows are all known, and skips_self_loops then says
 * whether it wrote any. */
void note_self_loops(int ds, const int state[]);
void gen_skip_tables();
bool skips_self_loops();
int skip_table_bytes();
/* The first step of a token from a table (gen_tables_first.cpp, note
 * [first step]): ntod notes the start states' rows; plan_first_step
 * decides, given the skip tables' bytes, and the rest writes. */
void note_start_row(int ds, const int state[]);
void plan_first_step(int skip_bytes);
bool takes_first_step();
void gen_first_step_table();
void gen_first_step();
/* The step table of full and fast scanners (gen_tables_full_step.cpp,
 * note [step table]): ntod notes every row; gen_step_table decides and
 * writes; the first match of a token then runs through it and jumps past
 * the action search to the label that gen_step_action_label writes. */
void note_step_row(int ds, const int state[]);
void gen_step_table();
bool takes_step_table();
void gen_step_match();
void gen_step_action_label();

/* Matcher code emitters. */
void gen_backing_up();
void gen_bu_action();
void gen_bu_case_start();
void gen_start_state();
void gen_next_compressed_state(const char *char_map);
void gen_next_state(int worry_about_NULs);
void gen_resume_reset();
void gen_resume_state();
void gen_next_match();
/* The compressed tables' loop without REJECT (gen_matcher_compressed.cpp). */
void gen_compressed_next_match();
void gen_find_action();
void gen_NUL_trans();

/* Empty actions (gen_empty_actions.cpp).  finish_rule notes every rule: its
 * action starts at `offset` of the action text, or -1 for one with trailing
 * context or "|"; `gives_back` for trailing context. */
void note_rule_action(int rule, int offset, bool gives_back);
bool has_empty_action(int rule);
/* Whether the rule has trailing context, which its action gives back. */
bool rule_gives_back_text(int rule);
/* Whether a rule's action may start with nothing matched. */
bool match_may_be_empty();
/* The beginning-of-line flag (the lvalue `flag`) as the action's start
 * keeps it, as a line of a macro or of code. */
void gen_bol_update(const char *flag, bool in_macro);
void plan_table_empty_actions();
void gen_table_empty_action_macros();
void gen_table_next_token_label();
void gen_table_empty_action_shortcut();
/* Whether the table modes may skip the action of rule (an empty one that
 * neither the -d trace nor the line count needs), and the jump that does,
 * as the body of an if. */
bool table_may_skip(int rule);
void gen_empty_action_jump();

/* Direct-coded matcher (--direct; gen_direct*.cpp): ntod hands it every
 * row; the rest writes the code of its stop points. */
void direct_store_row(int ds, const int state[]);
/* The YY_DIRECT_RULE_N labels, after the section-1 definitions. */
void gen_direct_rule_macros();
/* The default YY_BREAK of direct code, after the section-1 definitions,
 * and the first jump's table, among yylex's declarations. */
void gen_direct_next_token_break();
void gen_direct_first_table();
void gen_direct_tables();
int direct_table_entries();
void gen_direct_match();
void gen_direct_find_action();
void gen_direct_bu_action();
void gen_direct_previous_state();
void gen_direct_NUL_trans();

/* Scanner assembly: the definitions block (tables, REJECT, yymore and
 * yytext machinery, section-1 definitions) and the C body of YY_INPUT. */
void gen_scanner_definitions();
void gen_yy_input();
/* Index into yytext where the line count of a match starts: after the
 * text kept by yymore(). */
const char *lineno_count_start();
/* Writes the scanner from the second section of the skeleton to the end. */
void make_tables();

// ======================================================================
// Output filters
// ======================================================================

/* One stage of the output chain: an in-process function (filter_func set,
 * argv null) or an external program (filter_func null, argv the program
 * and its arguments, null-terminated).  Each stage runs in its own child
 * process; `next` is the stage downstream. */
struct filter {
	int (*filter_func)(struct filter *);  /* returns 0, or -1 on failure */
	void *extra;                          /* header tee: header file name or null */
	int argc;                             /* entries of argv before the null */
	const char **argv;
	struct filter *next;
	pid_t pid;    /* the stage's process, if this process started it; else 0 */
	int status;   /* its wait status once reaped */
};

extern struct filter *output_chain;  /* header tee -> m4 -P -> line-directive fixer */
/* The file the line-directive filter of this process writes, for its
 * messages, when that is not the scanner file (set by the header tee). */
extern const char *linedir_file_name;

/* The exit code of a child in which an external program could not be started. */
constexpr int FILTER_EXEC_FAILED = 127;
/* The exit code of the line-directive filter when its input ended before
 * the end mark: the stage before it did not process all of its input. */
constexpr int FILTER_INPUT_CUT = 125;
/* The last line of each stream, which the header tee writes (quoted, so
 * that m4 gives it back) when the line-directive filter follows, and which
 * that filter drops: without it the text was cut short on the way. */
extern const char stream_end_mark[];

struct filter *filter_create_ext(struct filter *chain, const char *cmd, ...);
struct filter *filter_create_int(struct filter *chain,
				 int (*filter_func)(struct filter *), void *extra);
bool filter_apply_chain(struct filter *chain);
int filter_truncate(struct filter *chain, int max_len);
/* Sends SIGTERM to every stage this process started (safe in a signal handler). */
void filter_stop_chain(struct filter *chain);
/* Reaps every child of this process; with report, tells each failure of a
 * stage that no stage has told yet.  True when every child succeeded. */
bool filter_wait_chain(struct filter *chain, bool report);
/* After filter_wait_chain: the last stage was ended by SIGPIPE, so whoever
 * read the chain's output stopped reading before its end. */
bool filter_output_closed(const struct filter *chain);
int filter_tee_header(struct filter *chain);
int filter_fix_linedirs(struct filter *chain);
/* The work of the two in-process filters on explicit streams; the filter
 * functions run them on stdin and stdout, the unit tests on files.
 * to_h is null when no header is written.  The tee stops at the first
 * failed write to the scanner stream and stops writing a header stream
 * whose write failed; it returns the errno of each stream's first failed
 * write, 0 for none.  With mark_end it ends both streams with the end
 * mark; fix_linedirs_stream drops the mark and tells whether it came. */
struct tee_errors {
	int scanner, header;
};
struct tee_errors tee_header_streams(FILE *in, FILE *to_c, FILE *to_h, const char *headername,
				     bool mark_end);
bool fix_linedirs_stream(FILE *in, FILE *out);

/* Compiled once by vorn_init_regex, before any filter process is forked. */
extern regex_t regex_linedir, regex_blank_line;
bool vorn_init_regex();
void vorn_regcomp(regex_t *preg, const char *regex, int cflags);
char *regmatch_dup(regmatch_t *m, const char *src);
int regmatch_len(regmatch_t *m);

#endif
