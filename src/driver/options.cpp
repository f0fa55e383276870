// options.cpp: the settings record and vorninit.
//
// Every switch of the generator is a global defined here.  vorninit gives
// each its default, reads the command line in order (a later option
// overrides an earlier one; the scan ends at the first operand), opens
// the first input file and resets the counters of the later phases.
// %option lines of the specification change the same fields later.  Four
// ints use -1 for "not set by the user": csize, interactive,
// reject_really_used and yymore_really_used; they are resolved once the
// definitions section has been read.
#include "scanopt.h"
#include "unicode.h"
#include "vorndef.h"

// Holds the generator's switches as global state and turns the argument vector into the starting
// state of a run. vorninit first restores the defaults and sets up the text buffers, because
// options such as -D and --stack append to those buffers while they are scanned. scan_command_line
// then passes each option code to apply_option, which writes a field, calls a setter shared with
// the specification side, or records an m4 name in m4defs_buf. What follows the options becomes
// the input list, and it is noted before the diagnostics file and the first input are opened.
int C_plus_plus, reentrant, bison_bridge_lval, bison_bridge_lloc;
int interactive = -1;
int csize = -1;
int seven_bit = 0;
int useecs = 1, usemecs = 1, fulltbl, fullspd, long_align, use_read;
int direct;
int utf8;
int gen_line_dirs = 1, lex_compat, posix_compat, do_yylineno;
int yytext_is_array, do_yywrap = 1;
int reject_really_used = -1;
int yymore_really_used = -1;
int spprdflt, do_stdinit, ansi_func_defs = 1, ansi_func_protos = 1;
int ddebug, trace, printstats, performance_report;
int backing_up_report, nowarn, use_stdout, did_outfilename;
int tablesext, tablesverify, gentables = 1, preproc_level = 1000;
int syntaxerror;
char *outfilename, *headerfilename, *skelname, *prefix, *yyclass;
char *extra_type, *tablesfilename, *tablesname;
char *graphfilename;
const char *program_name = "vorn";
char **input_files;
int num_input_files;

// An array rather than a literal, because prefix is a plain char pointer and C++ does not let a
// string literal initialise one.
static char default_prefix[] = "yy";

// Repeats the initialisers above as assignments, so that a further call of vorninit in the same
// process does not inherit earlier options. A new switch needs its default in both places.
// Pointers are overwritten, not freed.
static void set_default_settings()
{
	C_plus_plus = reentrant = bison_bridge_lval = bison_bridge_lloc = 0;
	interactive = csize = -1;
	seven_bit = 0;
	useecs = usemecs = 1;
	fulltbl = fullspd = long_align = use_read = direct = utf8 = 0;
	max_dfa_states = DEFAULT_MAX_DFA_STATES;
	gen_line_dirs = 1;
	lex_compat = posix_compat = do_yylineno = yytext_is_array = 0;
	do_yywrap = 1;
	reject_really_used = yymore_really_used = -1;
	spprdflt = do_stdinit = 0;
	ansi_func_defs = ansi_func_protos = 1;
	ddebug = trace = printstats = performance_report = 0;
	backing_up_report = nowarn = use_stdout = did_outfilename = 0;
	tablesext = tablesverify = 0;
	gentables = 1;
	preproc_level = 1000;
	syntaxerror = 0;
	outfilename = headerfilename = skelname = yyclass = nullptr;
	extra_type = tablesfilename = tablesname = nullptr;
	graphfilename = nullptr;
	prefix = default_prefix;
	program_name = "vorn";
	reset_diagnostics();
}

static void init_action_buffer()
{
	// One byte per element. The terminator makes the empty buffer a valid C string, in step with
	// the positions set to 0 below.
	action_size = 2048;
	action_array = static_cast<char *>(allocate_array(action_size, 1));
	action_array[0] = '\0';
	action_index = action_offset = prolog_offset = defs1_offset = 0;
}

static void init_buffers()
{
	static const char *m4defs_init_str[2] = {
		"m4_changequote\n",
		"m4_changequote([[, ]])\n",
	};
	// The element size decides what a buffer holds: char buffers collect running text, while
	// defs_buf and m4defs_buf collect string pointers.
	buf_init(&userdef_buf, sizeof(char));
	buf_init(&defs_buf, sizeof(char *));
	buf_init(&yydmap_buf, sizeof(char));
	buf_init(&top_buf, sizeof(char));
	buf_init(&m4defs_buf, sizeof(char *));
	// These two lines must stay ahead of all definitions: the first restores m4's default quotes,
	// the second sets [[ and ]], under which the later text is read. The buffer takes two
	// pointers, and the literals behind them live as long as the program.
	buf_append(&m4defs_buf, m4defs_init_str, 2);
}

/* -C letters: the first -C turns the default compression off, later ones
 * only add to it. */
static void apply_compression(const char *letters, bool *sawcmpflag)
{
	// With -Cf alone, only fulltbl ends up set of these three. With -Ce -Cm, the second option
	// finds the flag set and clears nothing, so both class switches end at 1. An earlier --ecs is
	// lost at the first -C, but use_read, long_align and fullspd are not touched here.
	if (!*sawcmpflag) {
		useecs = usemecs = fulltbl = 0;
		*sawcmpflag = true;
	}
	// A null or empty letter list is accepted and leaves just the cleared switches.
	for (const char *p = letters; p && *p; ++p) {
		switch (*p) {
		case 'a': long_align = 1; break;
		case 'e': useecs = 1; break;
		case 'F': fullspd = 1; break;
		case 'f': fulltbl = 1; break;
		case 'm': usemecs = 1; break;
		case 'r': use_read = 1; break;
		default:
			lerrif(_("unknown -C option '%c'"), static_cast<unsigned char>(*p));
		}
	}
}

/* -DNAME gives "#define NAME 1", -DNAME=VALUE "#define NAME VALUE"; the
 * name and value are the user's text, which m4 must copy as it stands. */
static void apply_define(const char *def)
{
	// Only the first equals sign splits: A=B=C becomes "#define A B=C". A trailing one, as in A=,
	// still counts, so A gets an empty value and not 1.
	const char *eq = strchr(def, '=');
	std::string name = eq ? std::string(def, eq) : std::string(def);
	buf_strappend(&userdef_buf, "#define ");
	// The temporary string lives until the end of the full expression, so c_str() is valid for the
	// whole call but must not be kept in a variable.
	buf_strappend(&userdef_buf, m4_literal(name).c_str());
	buf_strappend(&userdef_buf, " ");
	buf_strappend(&userdef_buf, eq ? m4_literal(eq + 1).c_str() : "1");
	buf_strappend(&userdef_buf, "\n");
}

/* -Werror (the row is "-W" taking the word) and --fatal-warnings. */
static void apply_fatal_warnings(const char *word)
{
	// A null word passes without a message; any other word must match "error" exactly.
	if (word && strcmp(word, "error") != 0)
		lerrsf(_("unknown -W option '%s' (only -Werror is known)"), word);
	fatal_warnings = 1;
}

// Adds a name without a value. It can only define; an option that must also withdraw its name goes
// through m4_name instead.
static void m4_flag(const char *name)
{
	buf_m4_define(&m4defs_buf, name, nullptr);
}

/* The m4 names of the options that switch off one generated function. */
static const char *no_function_macro(int code)
{
	// Null tells apply_option that the code does not belong to this family.
	switch (code) {
	case OPT_NO_YY_PUSH_STATE: return "M4_YY_NO_PUSH_STATE";
	case OPT_NO_YY_POP_STATE: return "M4_YY_NO_POP_STATE";
	case OPT_NO_YY_TOP_STATE: return "M4_YY_NO_TOP_STATE";
	case OPT_NO_YY_SCAN_BUFFER: return "M4_YY_NO_SCAN_BUFFER";
	case OPT_NO_YY_SCAN_BYTES: return "M4_YY_NO_SCAN_BYTES";
	case OPT_NO_YY_SCAN_STRING: return "M4_YY_NO_SCAN_STRING";
	case OPT_NO_YYGET_EXTRA: return "M4_YY_NO_GET_EXTRA";
	case OPT_NO_YYSET_EXTRA: return "M4_YY_NO_SET_EXTRA";
	case OPT_NO_YYGET_LENG: return "M4_YY_NO_GET_LENG";
	case OPT_NO_YYGET_TEXT: return "M4_YY_NO_GET_TEXT";
	case OPT_NO_YYGET_LINENO: return "M4_YY_NO_GET_LINENO";
	case OPT_NO_YYSET_LINENO: return "M4_YY_NO_SET_LINENO";
	case OPT_NO_YYGET_IN: return "M4_YY_NO_GET_IN";
	case OPT_NO_YYSET_IN: return "M4_YY_NO_SET_IN";
	case OPT_NO_YYGET_OUT: return "M4_YY_NO_GET_OUT";
	case OPT_NO_YYSET_OUT: return "M4_YY_NO_SET_OUT";
	case OPT_NO_YYGET_LVAL: return "M4_YY_NO_GET_LVAL";
	case OPT_NO_YYSET_LVAL: return "M4_YY_NO_SET_LVAL";
	case OPT_NO_YYGET_LLOC: return "M4_YY_NO_GET_LLOC";
	case OPT_NO_YYSET_LLOC: return "M4_YY_NO_SET_LLOC";
	default: return nullptr;
	}
}

static void print_version()
{
	printf(_("%s %s\n"), program_name, vorn_version);
}

/* Applies one option of the command line. */
static void apply_option(int code, char *arg, bool *sawcmpflag)
{
	switch (code) {
	// Both widths store 256, which also replaces the -1 of an unset csize; seven_bit alone tells
	// them apart.
	case OPT_7BIT: csize = 256; seven_bit = 1; break;
	case OPT_8BIT: csize = 256; seven_bit = 0; break;
	case OPT_ALIGN: long_align = 1; break;
	case OPT_NO_ALIGN: long_align = 0; break;
	// The setter records an m4 name as well as the field, whereas the batch and interactive
	// options below write the field only.
	case OPT_ALWAYS_INTERACTIVE: set_always_interactive(1); break;
	case OPT_NEVER_INTERACTIVE: set_never_interactive(1); break;
	case OPT_ARRAY: yytext_is_array = 1; break;
	case OPT_POINTER: yytext_is_array = 0; break;
	case OPT_BACKUP: backing_up_report = 1; break;
	case OPT_BATCH: interactive = 0; break;
	case OPT_INTERACTIVE: interactive = 1; break;
	case OPT_BISON_BRIDGE: bison_bridge_lval = 1; break;
	case OPT_BISON_BRIDGE_LOCATIONS: bison_bridge_lval = bison_bridge_lloc = 1; break;
	// Sets a bit in the top entry of the flag stack, so sf_init must have run before the scan.
	case OPT_CASE_INSENSITIVE: _sf_stk[_sf_top_ix] |= _SF_CASE_INS; break;
	case OPT_COMPRESSION: apply_compression(arg, sawcmpflag); break;
	case OPT_CPLUSPLUS: C_plus_plus = 1; break;
	case OPT_DEBUG: ddebug = 1; break;
	case OPT_NO_DEBUG: ddebug = 0; break;
	case OPT_NO_DEFAULT: spprdflt = 1; break;
	case OPT_DEFAULT: spprdflt = 0; break;
	// Meta-equivalence classes go off here, but a later --meta-ecs turns them on again, since
	// options apply in order.
	case OPT_DIRECT: direct = 1; usemecs = 0; break;
	case OPT_DIAGNOSTICS_FORMAT: set_diagnostics_format(arg); break;
	case OPT_DIAGNOSTICS_FILE: set_diagnostics_file(arg); break;
	case OPT_COLOR: set_color_mode(arg); break;
	case OPT_FATAL_WARNINGS: apply_fatal_warnings(arg); break;
	case OPT_GRAPH: graphfilename = arg; break;
	case OPT_DONOTHING: break;
	case OPT_ECS: useecs = 1; break;
	case OPT_NO_ECS: useecs = 0; break;
	case OPT_META_ECS: usemecs = 1; break;
	case OPT_NO_META_ECS: usemecs = 0; break;
	case OPT_FAST: useecs = usemecs = 0; fullspd = use_read = 1; break;
	// Does not touch sawcmpflag, so a following first -C still clears: -f -Ce ends with fulltbl 0
	// and useecs 1, while use_read stays 1.
	case OPT_FULL: useecs = usemecs = 0; fulltbl = use_read = 1; break;
	case OPT_HEADER_FILE: headerfilename = arg; break;
	// No break follows these two calls: the code depends on vorn_jump not returning, or help would
	// run on into the cases below.
	case OPT_HELP: usage(); vorn_jump(1);
	case OPT_VERSION: print_version(); vorn_jump(1);
	case OPT_LEX_COMPAT: lex_compat = 1; break;
	case OPT_POSIX_COMPAT: posix_compat = 1; break;
	// Base 0 accepts C notation: 0x10 is 16 and 010 is 8. Text without a leading number gives 0.
	case OPT_PREPROC_LEVEL: preproc_level = static_cast<int>(strtol(arg, nullptr, 0)); break;
	case OPT_NO_LINE: gen_line_dirs = 0; break;
	// set_main(1) also clears do_yywrap, so --yywrap has an effect only when it comes after
	// --main.
	case OPT_MAIN: set_main(1); break;
	case OPT_NO_MAIN: set_main(0); break;
	// did_outfilename keeps usage() from replacing the user's name with the default one.
	case OPT_OUTFILE: outfilename = arg; did_outfilename = 1; break;
	// Counts instead of setting: -p -p gives 2.
	case OPT_PERF_REPORT: ++performance_report; break;
	case OPT_PREFIX: prefix = arg; break;
	case OPT_PREPROCDEFINE: apply_define(arg); break;
	case OPT_READ: use_read = 1; break;
	case OPT_REENTRANT: reentrant = 1; break;
	case OPT_NO_REENTRANT: reentrant = 0; break;
	case OPT_REJECT: reject_really_used = 1; break;
	case OPT_NO_REJECT: reject_really_used = 0; break;
	case OPT_SKEL: skelname = arg; break;
	case OPT_STACK: m4_flag("M4_YY_STACK_USED"); break;
	case OPT_STDINIT: do_stdinit = 1; break;
	case OPT_NO_STDINIT: do_stdinit = 0; break;
	case OPT_STDOUT: use_stdout = 1; break;
	case OPT_TRACE: trace = 1; break;
	// tablesext records the request apart from the name, as the help text shows FILE as optional.
	case OPT_TABLES_FILE: tablesext = 1; tablesfilename = arg; break;
	case OPT_TABLES_VERIFY: set_tables_verify(1); break;
	case OPT_NO_UNISTD_H: set_unistd(0); break;
	case OPT_NO_UNPUT: m4_flag("M4_YY_NO_UNPUT"); break;
	case OPT_VERBOSE: printstats = 1; break;
	case OPT_WARN: nowarn = 0; break;
	case OPT_NO_WARN: nowarn = 1; break;
	case OPT_NO_ANSI_FUNC_DEFS: ansi_func_defs = 0; break;
	case OPT_NO_ANSI_FUNC_PROTOS: ansi_func_protos = 0; break;
	case OPT_YYCLASS: yyclass = arg; break;
	case OPT_YYLINENO: do_yylineno = 1; break;
	case OPT_NO_YYLINENO: do_yylineno = 0; break;
	case OPT_YYMORE: yymore_really_used = 1; break;
	case OPT_NO_YYMORE: yymore_really_used = 0; break;
	case OPT_NO_YYWRAP: do_yywrap = 0; break;
	case OPT_YYWRAP: do_yywrap = 1; break;
	case OPT_UTF8: utf8 = 1; break;
	case OPT_MAX_DFA_STATES: set_max_dfa_states(arg); break;
	default:
		// A code that neither switch knows is ignored without a message.
		if (const char *macro = no_function_macro(code))
			m4_flag(macro);
		break;
	}
}

/* Reads the options; returns the index of the first operand. */
static int scan_command_line(int argc, char **argv)
{
	scanopt_t *sopt = scanopt_init(vornopts, argc, argv, 0);
	if (!sopt) {
		fprintf(stderr, "%s", _("Internal error. vornopts are malformed.\n"));
		vorn_jump(2);
	}

	// Declared outside the loop so that all -C options of one command line share it.
	bool sawcmpflag = false;
	char *arg;
	// Returned after the loop, so scanopt must have stored it by the call that returns 0.
	int optind;
	int code;
	while ((code = scanopt(sopt, &arg, &optind)) != 0) {
		// Zero ends the scan, a negative code is an error, and a positive one names an option.
		if (code < 0) {
			char hint[MAXLINE];
			snprintf(hint, sizeof hint, _("Try `%s --help' for more information."),
				 program_name);
			/* A line of its own, behind no name. */
			report_run_note("", hint);
			vorn_jump(2);
		}
		apply_option(code, arg, &sawcmpflag);
	}
	// Settings such as outfilename and prefix keep the arg pointers, so that text must outlive
	// sopt.
	scanopt_destroy(sopt);
	return optind;
}

static void reset_phase_counters()
{
	lastnfa = lastdfa = lastsc = lastccl = 0;
	num_rules = num_eof_rules = default_rule = 0;
	numas = numsnpairs = tmpuses = numecs = numeps = eps2 = num_reallocs = 0;
	hshcol = dfaeql = totnst = numuniq = numdup = hshsave = 0;
	eofseen = datapos = dataline = num_backing_up = onesp = numprots = 0;
	variable_trailing_context_rules = bol_needed = 0;
	// Lines and sections count from 1, unlike the counters above.
	linenum = sectnum = 1;
	forget_byte_classes();
	firstprot = 0;  /* no prototype yet */
	lastprot = 1;   /* the first prototype goes into slot 1 */
}

void vorninit(int argc, char **argv)
{
	set_default_settings();
	init_action_buffer();
	init_buffers();
	sf_init();
	vorn_init_regex();

	// Without a usable argv[0] the name stays "vorn".
	if (argc > 0 && argv[0]) {
		program_name = basename2(argv[0], 0);
		size_t len = strlen(program_name);
		// The length test covers a path ending in a slash, whose base name is empty and would make
		// len - 1 wrap round. A name such as vorn++ selects C++, and no command-line option clears
		// it again.
		if (len > 0 && program_name[len - 1] == '+')
			C_plus_plus = 1;
	}

	int first_operand = scan_command_line(argc, argv);
	// Keeps the count below from going negative.
	if (first_operand > argc)
		first_operand = argc;
	// With argc 5 and first operand 3, two files remain, argv[3] and argv[4]. input_files points
	// into argv and is not a copy, so argv must stay alive for the whole run.
	num_input_files = argc - first_operand;
	input_files = argv + first_operand;
	note_input_files(input_files, num_input_files);
	open_diagnostics_file();
	set_input_file(num_input_files > 0 ? input_files[0] : nullptr);

	reset_phase_counters();
	set_up_initial_allocations();
}
