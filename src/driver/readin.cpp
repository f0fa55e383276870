// readin.cpp: the input phase and the first sizes of the growable arrays.
//
// readin parses the whole specification (the grammar opens the output and
// copies the first section of the skeleton when the definitions section
// ends), stops the run if the specification had errors, settles the
// settings that depend on what the actions used (REJECT, yymore, variable
// trailing context), writes the performance report of -p, opens the
// backing-up report, writes the prologue definitions and numbers the
// equivalence classes.  Variable trailing context is implemented with the
// REJECT machinery, so after readin `reject` is set for it too, while
// `real_reject` tells whether an action itself uses REJECT.
//
// Owns backing_up_file and real_reject.
#include "vorndef.h"

FILE *backing_up_file = nullptr;
const char backing_up_file_name[] = "lex.backup";
int real_reject = 0;

/* An output like the others: a failed run leaves the previous report. */
static void open_backing_up_file()
{
	backing_up_file = nullptr;
	if (!backing_up_report)
		return;
	int fd = output_file_open(&backing_up_output, backing_up_file_name);
	if (fd != -1)
		backing_up_file = fdopen(fd, "w");
	if (!backing_up_file)
		lerrsf_syserr(_("could not create backing-up info file %s"), backing_up_file_name);
}

/* A forced setting (1 or 0) wins over what the actions used (-1: keep). */
static void apply_forced(int really_used, int *used)
{
	if (really_used == 1)
		*used = 1;
	else if (really_used == 0)
		*used = 0;
}

static void write_performance_report()
{
	diagnostics_flush();
	if (performance_report <= 0)
		return;

	if (lex_compat) {
		fputs(_("-l lex-compatibility option entails a large performance penalty\n"), stderr);
		fputs(_(" and may be the actual source of other reported performance penalties\n"), stderr);
	} else if (do_yylineno) {
		/* The text is a printf format without arguments: "%%" prints "%". */
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-security"
		fprintf(stderr, _("%%option yylineno entails a performance penalty ONLY on rules that can match newline characters\n"));
#pragma GCC diagnostic pop
	}

	if (performance_report > 1) {
		if (interactive)
			fputs(_("-I (interactive) entails a minor performance penalty\n"), stderr);
		if (yymore_used)
			fputs(_("yymore() entails a minor performance penalty\n"), stderr);
	}

	if (reject)
		fputs(_("REJECT entails a large performance penalty\n"), stderr);
	if (variable_trailing_context_rules)
		fputs(_("Variable trailing context rules entail a large performance penalty\n"), stderr);
}

/* Full and fast tables and direct code keep no saved states to back up
 * over REJECT's alternatives. */
[[noreturn]] static void refuse_reject(const char *reject_msg, const char *trailing_msg)
{
	if (real_reject)
		vornerror(reject_msg);
	if (do_yylineno)
		vornerror(_("%option yylineno cannot be used with REJECT"));
	vornerror(trailing_msg);
}

static void check_reject_support()
{
	if (!reject)
		return;
	if (fulltbl || fullspd)
		refuse_reject(_("REJECT cannot be used with -f or -F"),
			_("variable trailing context rules cannot be used with -f or -F"));
	if (direct)
		refuse_reject(_("REJECT cannot be used with --direct"),
			_("variable trailing context rules cannot be used with --direct"));
}

/* The NUL character is represented by index csize while the classes are
 * built; afterwards entry 0 holds its class. */
static void number_equivalence_classes()
{
	numecs = useecs ? cre8ecs(nextecm, ecgroup, csize) : csize;
	ecgroup[0] = ecgroup[csize];
	NUL_ec = abs(ecgroup[0]);
	if (useecs)
		ccl2ecl();
}

void readin()
{
	line_directive_out(nullptr, 1);

	int parsed = yyparse();
	/* Only nesting fills the parser's stacks. */
	if (parsed == 2)
		report_nesting_too_deep();
	if (parsed) {
		/* An input that ended inside a construct has been reported;
		 * that the parse could not finish then adds nothing. */
		if (!input_end_was_reported() && !parse_end_was_reported())
			synerr(_("fatal parse error"));
		vornend(1);
	}
	if (syntaxerror)
		vornend(1);

	if (getenv("POSIXLY_CORRECT"))
		posix_compat = 1;

	open_backing_up_file();
	apply_forced(yymore_really_used, &yymore_used);
	apply_forced(reject_really_used, &reject);
	write_performance_report();

	if (reject)
		real_reject = 1;
	if (variable_trailing_context_rules)
		reject = 1;
	check_reject_support();

	if (reject)
		out_m4_define("M4_YY_USES_REJECT", nullptr);
	/* The offsets of %array's yymore, which yylex_destroy resets. */
	if (yymore_used && yytext_is_array)
		out_m4_define("M4_YY_ARRAY_YYMORE", nullptr);

	write_prologue_definitions();
	number_equivalence_classes();
}

template <typename T>
static T *first_array(int size)
{
	return static_cast<T *>(allocate_array(size, sizeof(T)));
}

void set_up_initial_allocations()
{
	maximum_mns = long_align ? MAXIMUM_MNS_LONG : MAXIMUM_MNS;
	current_mns = INITIAL_MNS;
	firstst = first_array<int>(current_mns);
	lastst = first_array<int>(current_mns);
	finalst = first_array<int>(current_mns);
	transchar = first_array<int>(current_mns);
	trans1 = first_array<int>(current_mns);
	trans2 = first_array<int>(current_mns);
	accptnum = first_array<int>(current_mns);
	assoc_rule = first_array<int>(current_mns);
	state_type = first_array<int>(current_mns);

	current_max_rules = INITIAL_MAX_RULES;
	rule_type = first_array<int>(current_max_rules);
	rule_linenum = first_array<int>(current_max_rules);
	rule_useful = first_array<int>(current_max_rules);
	rule_has_nl = first_array<int>(current_max_rules);

	current_max_scs = 40;
	scset = first_array<int>(current_max_scs);
	scbol = first_array<int>(current_max_scs);
	scxclu = first_array<int>(current_max_scs);
	sceof = first_array<int>(current_max_scs);
	scname = first_array<char *>(current_max_scs);

	current_maxccls = 100;
	cclmap = first_array<int>(current_maxccls);
	ccllen = first_array<int>(current_maxccls);
	cclng = first_array<int>(current_maxccls);
	ccl_has_nl = first_array<int>(current_maxccls);

	current_max_ccl_tbl_size = 500;
	ccltbl = first_array<unsigned char>(current_max_ccl_tbl_size);

	current_max_dfa_size = INITIAL_MAX_DFA_SIZE;

	current_max_xpairs = 2000;
	nxt = first_array<int>(current_max_xpairs);
	chk = first_array<int>(current_max_xpairs);

	current_max_template_xpairs = 2500;
	tnxt = first_array<int>(current_max_template_xpairs);

	current_max_dfas = INITIAL_MAX_DFAS;
	base = first_array<int>(current_max_dfas);
	def = first_array<int>(current_max_dfas);
	dfasiz = first_array<int>(current_max_dfas);
	accsiz = first_array<int>(current_max_dfas);
	dhash = first_array<int>(current_max_dfas);
	dss = first_array<int *>(current_max_dfas);
	dfaacc = first_array<union dfaacc_union>(current_max_dfas);

	nultrans = nullptr;
}
