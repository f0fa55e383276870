// run.cpp: the spine of a run and its single exit path.
//
// vorn_main calls the phases in a fixed order (vorninit, readin, ntod,
// the unmatched-rule checks, make_tables, vornend).  Every end of a run,
// successful or not, is a thrown vorn_exit_jump whose value is the exit
// status plus one (1 or 2); only vorn_main catches it.  vornend runs the
// clean-up at most once: a second call, typically from an error reported
// during the clean-up itself, leaves at once.
//
// At the exit point standard output is closed, so the filter chain drains,
// and every child is reaped; a child that failed fails the run.  No failed
// run leaves its output file behind: vornend removes it after a user
// error, and the exit point removes it when the generator succeeded but
// the output could not be written or a filter failed.  Internal errors
// leave it, as they leave everything, untouched.
//
// A filter process forked while the run is in progress is a copy of this
// process, so an error inside it reaches the catch in vorn_main of that
// child, which closes its own standard output, reaps its own children and
// returns its status from main.  A process with no children simply finds
// wait() failing at once.
//
// Owns outfile_created (set by the output set-up once the output file is
// open on standard output) and the file-static _stdout_closed.
#include <sys/wait.h>
#include <unistd.h>

#include "vorndef.h"

int outfile_created = 0;
static int _stdout_closed = 0;

void vorn_jump(int value)
{
	throw vorn_exit_jump{value};
}

/* Warns about every rule that the automaton can never match. */
static void check_unmatched_rules()
{
	for (int i = 1; i <= num_rules; ++i)
		if (!rule_useful[i] && i != default_rule)
			line_warning(_("rule cannot be matched"), rule_linenum[i]);

	if (spprdflt && !reject && rule_useful[default_rule])
		line_warning(_("-s option given but default rule can be matched"),
			     rule_linenum[default_rule]);
}

[[noreturn]] static void run_phases(int argc, char **argv)
{
	vorninit(argc, argv);
	readin();
	ntod();
	check_unmatched_rules();
	make_tables();
	vornend(0);
}

/* Closing standard output gives the first filter its end of input, so the
 * whole chain drains; only then can every child be reaped.  It is closed
 * even after a write error, or the chain would wait for more input
 * forever; a successful run whose output could not be written fails. */
static int close_stdout(int exit_status)
{
	if (_stdout_closed)
		return exit_status;
	bool write_failed = ferror(stdout) != 0;
	if (fclose(stdout) != 0)
		write_failed = true;
	if (write_failed && exit_status == 1) {
		const char *name = outfile_created && outfilename ? outfilename : "<stdout>";
		fprintf(stderr, "%s: ", program_name);
		fprintf(stderr, _("error writing output file %s"), name);
		putc('\n', stderr);
		exit_status = 2;
	}
	return exit_status;
}

static int finish_run(int jump_value)
{
	int exit_status = close_stdout(jump_value);

	int child_status;
	while (wait(&child_status) > 0) {
		bool failed = !WIFEXITED(child_status) || WEXITSTATUS(child_status) != 0;
		if (failed && exit_status <= 1)
			exit_status = 2;
	}

	/* The generator finished, but the output never reached the file
	 * complete: a failed run leaves no output file behind. */
	if (jump_value == 1 && exit_status == 2 && outfile_created && outfilename)
		unlink(outfilename);
	return exit_status - 1;
}

int vorn_main(int argc, char **argv)
{
	int exit_status = 2;  /* always replaced: every run ends with a jump */
	try {
		run_phases(argc, argv);
	} catch (const vorn_exit_jump &jump) {
		exit_status = jump.value;
	}
	return finish_run(exit_status);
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

/* A failed run leaves no output file behind. */
static void remove_output_file()
{
	if (ferror(stdout))
		lerrsf(_("error writing output file %s"), outfilename);
	_stdout_closed = 1;
	if (fclose(stdout))
		lerrsf(_("error closing output file %s"), outfilename);
	if (unlink(outfilename))
		lerrsf(_("error deleting output file %s"), outfilename);
}

void vornend(int exit_status)
{
	static int called_before = -1;

	if (++called_before)
		vorn_jump(exit_status + 1);

	close_skeleton_file();
	if (exit_status != 0 && outfile_created)
		remove_output_file();
	if (backing_up_report && backing_up_file)
		write_backing_up_summary();
	if (printstats)
		write_statistics();

	vorn_jump(exit_status + 1);
}
