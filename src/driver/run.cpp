// run.cpp: the spine of a run and its single exit path.
//
// vorn_main calls the phases in a fixed order (vorninit, readin, ntod,
// the unmatched-rule checks, the graph file, make_tables, vornend).  Every end of a run,
// successful or not, is a thrown vorn_exit_jump whose value is the exit
// status plus one (1 or 2); only vorn_main catches it.  vornend runs the
// clean-up at most once: a second call, typically from an error reported
// during the clean-up itself, leaves at once.
//
// At the exit point standard output is closed, so the filter chain drains,
// and every child is reaped; a child that failed fails the run.  A run
// that failed for its own reasons (a user error, an internal error) stops
// its filter stages first instead: its output is going to be thrown away,
// and a stage fed half a text would only add confusing messages of its
// own.  Only a run that succeeded throughout gives its outputs their names
// (output_file.cpp); every other run removes what it wrote, so no failed
// run leaves an output file behind or damages the one that was there.
//
// A filter process forked while the run is in progress is a copy of this
// process, so an error inside it reaches the catch in vorn_main of that
// child, which stops and reaps its own stages and returns its status from
// main; the outputs belong to the generator and the child leaves them.
//
// Owns outfile_created (set by the output set-up once the output file is
// open on standard output) and the file-static _stdout_closed.
#include <cerrno>
#include <csignal>
#include <new>

#include "tables.h"
#include "vorndef.h"

int outfile_created = 0;
static int _stdout_closed = 0;

void vorn_jump(int value)
{
	throw vorn_exit_jump{value};
}

/* The earlier rules named after "rule cannot be matched"; more are
 * counted in one line. */
static constexpr size_t MAX_EARLIER_RULES_NAMED = 3;

/* The earlier rules that take the text of rule `rule`, each shown where
 * it was written. */
static void name_earlier_rules(int rule, const std::vector<int> &earlier)
{
	if (earlier.size() == 1) {
		note_rule_place(earlier[0], _("the earlier rule here matches its text first"));
		return;
	}
	for (size_t k = 0; k < earlier.size() && k < MAX_EARLIER_RULES_NAMED; ++k)
		note_rule_place(earlier[k], _("the earlier rule here matches some of its text first"));
	if (earlier.size() <= MAX_EARLIER_RULES_NAMED)
		return;
	size_t more = earlier.size() - MAX_EARLIER_RULES_NAMED;
	if (more == 1) {
		line_note(_("1 more earlier rule matches some of its text first"),
			  rule_linenum[rule]);
		return;
	}
	char msg[MAXLINE];
	snprintf(msg, sizeof msg, _("%zu more earlier rules match some of its text first"), more);
	line_note(msg, rule_linenum[rule]);
}

/* Warns about every rule that the automaton can never match, and names
 * the earlier rules that take its matches. */
static void check_unmatched_rules()
{
	std::vector<std::vector<int>> instead;
	for (int i = 1; i <= num_rules; ++i) {
		if (rule_useful[i] || i == default_rule)
			continue;
		line_warning(_("rule cannot be matched"), rule_linenum[i]);
		if (nowarn)
			continue;
		if (instead.empty())
			instead = rules_matching_instead();
		name_earlier_rules(i, instead[static_cast<size_t>(i)]);
	}

	if (spprdflt && !reject && rule_useful[default_rule]) {
		line_warning(_("-s option given but default rule can be matched"),
			     default_rule_line);
		explain_default_rule_match(default_rule_line);
	}
}

[[noreturn]] static void run_phases(int argc, char **argv)
{
	vorninit(argc, argv);
	readin();
	diagnostics_flush();
	ntod();
	check_unmatched_rules();
	write_graph_file();
	diagnostics_flush();
	make_tables();
	vornend(0);
}

/* Closing standard output gives the first filter its end of input, so the
 * whole chain drains; only then can every child be reaped.  It is closed
 * even after a write error, or the chain would wait for more input
 * forever.  True when a write to it failed. */
static bool close_stdout()
{
	if (_stdout_closed)
		return false;
	bool write_failed = ferror(stdout) != 0;
	if (fclose(stdout) != 0)
		write_failed = true;
	return write_failed;
}

/* A message at the exit point, where vornerror can no longer be used;
 * reason, when given, is the system's. */
static void report_at_exit(const char *fmt, const char *name, const char *reason = nullptr)
{
	char msg[MAXLINE];
	int len = snprintf(msg, sizeof msg, fmt, name);
	if (reason && len >= 0 && static_cast<size_t>(len) < sizeof msg)
		snprintf(msg + len, sizeof msg - static_cast<size_t>(len), ": %s", reason);
	report_run_error(nullptr, msg);
}

/* A copy into an existing output failed part-way: the user is told where
 * the whole text is. */
static void report_damaged_output(const char *name, const char *kept)
{
	char msg[MAXLINE];
	snprintf(msg, sizeof msg, _("%s is damaged; its complete text is kept in %s"), name,
		 kept);
	report_run_note(nullptr, msg);
}

/* The run so far succeeded: the outputs get their names unless the text
 * never reached them whole.  A failed write into a stage that failed is a
 * consequence of that failure, which has been told already. */
static bool finish_outputs(bool write_failed, bool stages_ok)
{
	if (!stages_ok)
		return false;
	if (write_failed) {
		report_at_exit(_("error writing output file %s"),
			       outfile_created && outfilename ? outfilename : "<stdout>");
		return false;
	}
	if (const struct output_file *of = commit_output_files()) {
		const char *reason = strerror(errno);
		if (!of->kept) {
			report_at_exit(_("could not create %s"), of->name, reason);
			return false;
		}
		report_at_exit(_("error writing output file %s"), of->name, reason);
		report_damaged_output(of->name, of->kept);
		return false;
	}
	return true;
}

/* The reader of the output went away before its end (vorn -t | head): the
 * text was lost, which the user likely meant, so nothing is told, and the
 * run ends as any writer into a closed pipe does, killed by SIGPIPE; what
 * the messages still hold (a SARIF log) is written first. */
static int end_as_by_sigpipe()
{
	diagnostics_finish(1);
	signal(SIGPIPE, SIG_DFL);
	raise(SIGPIPE);
	return 1;  /* SIGPIPE blocked: still a failure */
}

static int finish_run(int jump_value)
{
	bool generator_ok = jump_value == 1;
	if (!generator_ok)
		filter_stop_chain(output_chain);
	bool write_failed = close_stdout();
	bool stages_ok = filter_wait_chain(output_chain, generator_ok);
	table_text_remove_files();

	bool ok = generator_ok && finish_outputs(write_failed, stages_ok);
	if (!ok)
		discard_output_files();
	if (!ok && generator_ok && filter_output_closed(output_chain))
		return end_as_by_sigpipe();
	return ok ? 0 : 1;
}

int vorn_main(int argc, char **argv)
{
	int exit_status = 2;  /* always replaced: every run ends with a jump */
	try {
		run_phases(argc, argv);
	} catch (const vorn_exit_jump &jump) {
		exit_status = jump.value;
	} catch (const std::bad_alloc &) {
		/* Memory the standard library could not get ends the run as
		 * memory for our own arrays does: as an internal error. */
		report_run_internal(_("memory allocation failed"));
		exit_status = 2;
	}
	int status = finish_run(exit_status);
	if (!diagnostics_finish(status))
		status = 1;
	return status;
}

static void close_skeleton_file()
{
	if (!skelfile)
		return;
	if (ferror(skelfile))
		lerrsf(_("input error reading skeleton file %s"), skelname);
	else if (fclose(skelfile))
		lerrsf(_("error closing skeleton file %s"), skelname);
}

/* Closed here so that a late write error (a full disk) still fails the run. */
static void close_tables_file()
{
	if (tableswr.out && yytbl_writer_close(&tableswr) != 0)
		lerrsf(_("error writing output file %s"), tableswr.name);
}

void vornend(int exit_status)
{
	static int called_before = -1;

	if (++called_before)
		vorn_jump(exit_status + 1);
	if (exit_status == 0 && !warnings_allow_success())
		exit_status = 1;
	diagnostics_flush();

	close_skeleton_file();
	/* A failed run's tables and backing-up report are thrown away. */
	if (exit_status == 0) {
		close_tables_file();
		if (backing_up_report && backing_up_file)
			write_backing_up_summary();
	}
	if (printstats)
		write_statistics();

	vorn_jump(exit_status + 1);
}
