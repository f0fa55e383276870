// scanopt.h: the table-driven command-line option scanner and the
// generator's option table.
//
// A table row's opt_fmt is the option as written; it also tells whether
// an argument is required ("-o FILE", "--outfile=FILE", "-Dmacro"),
// optional ("-C[aefFmr]", "--header-file[=FILE]") or absent.  Rows that
// share an r_val are aliases.  The table ends with a row of three zeros.
#ifndef VORN_SCANOPT_H
#define VORN_SCANOPT_H

struct optspec_t {
	const char *opt_fmt;  /* the option's written form */
	int r_val;            /* code returned for it; shared by aliases */
	const char *desc;     /* description; not read by the scanner */
};

struct scanopt_t;

/* Bit value of scanopt_init's flags: print no error messages. */
constexpr int SCANOPT_NO_ERR_MSG = 1;

/* Negative results of scanopt (the scanner has already reported them). */
enum scanopt_err_t {
	SCANOPT_ERR_OPT_UNRECOGNIZED = -1,  /* no option matches */
	SCANOPT_ERR_OPT_AMBIGUOUS = -2,     /* more than one option matches */
	SCANOPT_ERR_ARG_NOT_FOUND = -3,     /* a required argument is missing */
	SCANOPT_ERR_ARG_NOT_ALLOWED = -4,   /* argument attached to a long option taking none */
};

/* Null when the table is malformed (a row without a form that starts
 * with "-" and names an option). */
scanopt_t *scanopt_init(const optspec_t *options, int argc, char **argv, int flags);
/* The next option's code, 0 when options end (an operand, "--" or the end
 * of the arguments), or a negative error.  *arg receives the option's
 * argument or null; *optindex the index of the first unconsumed
 * argument.  Either pointer may be null. */
int scanopt(scanopt_t *scanner, char **arg, int *optindex);
void scanopt_destroy(scanopt_t *scanner);

/* Codes of the generator's options (the r_val column of vornopts). */
enum vornopt_code {
	OPT_7BIT = 1, OPT_8BIT = 2, OPT_ALIGN = 3, OPT_ALWAYS_INTERACTIVE = 4,
	OPT_ARRAY = 5, OPT_BACKUP = 6, OPT_BATCH = 7, OPT_BISON_BRIDGE = 8,
	OPT_BISON_BRIDGE_LOCATIONS = 9, OPT_CASE_INSENSITIVE = 10,
	OPT_COMPRESSION = 11, OPT_CPLUSPLUS = 12, OPT_DEBUG = 13,
	OPT_DEFAULT = 14, OPT_DONOTHING = 15, OPT_ECS = 16, OPT_FAST = 17,
	OPT_FULL = 18, OPT_HEADER_FILE = 19, OPT_HELP = 20,
	OPT_INTERACTIVE = 21, OPT_LEX_COMPAT = 22, OPT_POSIX_COMPAT = 23,
	OPT_MAIN = 24, OPT_META_ECS = 25, OPT_NEVER_INTERACTIVE = 26,
	OPT_NO_ALIGN = 27, OPT_NO_ANSI_FUNC_DEFS = 28,
	OPT_NO_ANSI_FUNC_PROTOS = 29, OPT_NO_DEBUG = 30, OPT_NO_DEFAULT = 31,
	OPT_NO_ECS = 32, OPT_NO_LINE = 33, OPT_NO_MAIN = 34,
	OPT_NO_META_ECS = 35, OPT_NO_REENTRANT = 36, OPT_NO_REJECT = 37,
	OPT_NO_STDINIT = 38, OPT_NO_UNPUT = 39, OPT_NO_WARN = 40,
	OPT_NO_YYGET_EXTRA = 41, OPT_NO_YYGET_IN = 42, OPT_NO_YYGET_LENG = 43,
	OPT_NO_YYGET_LINENO = 44, OPT_NO_YYGET_LLOC = 45,
	OPT_NO_YYGET_LVAL = 46, OPT_NO_YYGET_OUT = 47, OPT_NO_YYGET_TEXT = 48,
	OPT_NO_YYLINENO = 49, OPT_NO_YYMORE = 50, OPT_NO_YYSET_EXTRA = 51,
	OPT_NO_YYSET_IN = 52, OPT_NO_YYSET_LINENO = 53,
	OPT_NO_YYSET_LLOC = 54, OPT_NO_YYSET_LVAL = 55, OPT_NO_YYSET_OUT = 56,
	OPT_NO_YYWRAP = 57, OPT_NO_YY_POP_STATE = 58,
	OPT_NO_YY_PUSH_STATE = 59, OPT_NO_YY_SCAN_BUFFER = 60,
	OPT_NO_YY_SCAN_BYTES = 61, OPT_NO_YY_SCAN_STRING = 62,
	OPT_NO_YY_TOP_STATE = 63, OPT_OUTFILE = 64, OPT_PERF_REPORT = 65,
	OPT_POINTER = 66, OPT_PREFIX = 67, OPT_PREPROCDEFINE = 68,
	OPT_PREPROC_LEVEL = 69, OPT_READ = 70, OPT_REENTRANT = 71,
	OPT_REJECT = 72, OPT_SKEL = 73, OPT_STACK = 74, OPT_STDINIT = 75,
	OPT_STDOUT = 76, OPT_TABLES_FILE = 77, OPT_TABLES_VERIFY = 78,
	OPT_TRACE = 79, OPT_NO_UNISTD_H = 80, OPT_VERBOSE = 81,
	OPT_VERSION = 82, OPT_WARN = 83, OPT_YYCLASS = 84, OPT_YYLINENO = 85,
	OPT_YYMORE = 86, OPT_YYWRAP = 87, OPT_DIRECT = 88, OPT_UTF8 = 89,
	OPT_DIAGNOSTICS_FORMAT = 90, OPT_DIAGNOSTICS_FILE = 91, OPT_COLOR = 92,
	OPT_FATAL_WARNINGS = 93, OPT_GRAPH = 94, OPT_MAX_DFA_STATES = 95,
};

/* The generator's option table: its rows and the terminator. */
constexpr int VORNOPTS_ROWS = 124;
extern const optspec_t vornopts[VORNOPTS_ROWS + 1];

#endif
