// report.cpp: the end-of-run reports.
//
// Both are written during vornend's clean-up, so they also follow a failed
// run, with whatever counts it reached: the closing line of the -b report
// "lex.backup", and the -v statistics on standard error (the option list
// in compact form, then the sizes and counts of every phase).  The
// counters belong to the subsystems that maintain them; only csize is
// changed here, to 256 when it was never resolved.
#include "vorndef.h"

// Picks the closing line, then closes the stream and reports a failure of either the writes or the
// close. The stream must be open on entry; vornend calls this only when the exit status is 0 and
// backing_up_file is set. A count of zero is tested first, so it gives "No backing up" for
// compressed tables too.
void write_backing_up_summary()
{
	if (num_backing_up == 0)
		fputs(_("No backing up.\n"), backing_up_file);
	else if (fullspd || fulltbl || direct)
		fprintf(backing_up_file, _("%d backing up (non-accepting) states.\n"), num_backing_up);
	else
		fputs(_("Compressed tables always back up.\n"), backing_up_file);

	FILE *file = backing_up_file;
	// The global is cleared before the stream is closed, so code that runs after an error here
	// cannot use or close it again.
	backing_up_file = nullptr;
	if (ferror(file)) {
		fclose(file);
		lerrsf(_("error writing backup file %s"), backing_up_file_name);
	}
	// Closing flushes what is still buffered, so a full disk may show up only here, after ferror
	// found nothing.
	if (fclose(file))
		lerrsf(_("error closing backup file %s"), backing_up_file_name);
}

static void write_option_letters()
{
	struct letter {
		bool on;
		const char *text;
	};
	// Must come before the totals: write_statistics adds csize to the table size and prints it as
	// the limit of the class counts.
	if (csize == -1)
		csize = 256;
	// Row order is print order. Two rows share "p", so a performance_report of 2 prints "pp"; an
	// interactive value other than 0 or 1 prints neither B nor I. The " -C" row is always on and
	// starts a new group, so useecs and usemecs together give " -Cem".
	const letter letters[] = {
		{C_plus_plus != 0, "+"},
		{backing_up_report != 0, "b"},
		{ddebug != 0, "d"},
		{sf_case_ins() != 0, "i"},
		{lex_compat != 0, "l"},
		{posix_compat != 0, "X"},
		{performance_report > 0, "p"},
		{performance_report > 1, "p"},
		{spprdflt != 0, "s"},
		{reentrant != 0, "--reentrant"},
		{bison_bridge_lval != 0, "--bison-bridge"},
		{bison_bridge_lloc != 0, "--bison-locations"},
		{use_stdout != 0, "t"},
		{printstats != 0, "v"},
		{nowarn != 0, "w"},
		{interactive == 0, "B"},
		{interactive == 1, "I"},
		{gen_line_dirs == 0, "L"},
		{trace != 0, "T"},
		{utf8 != 0, "U"},
		{true, seven_bit ? "7" : "8"},
		{true, " -C"},
		{long_align != 0, "a"},
		{fulltbl != 0, "f"},
		{fullspd != 0, "F"},
		{useecs != 0, "e"},
		{usemecs != 0, "m"},
		{use_read != 0, "r"},
		{direct != 0, " --direct"},
	};

	fputs(_("  scanner options: -"), stderr);
	for (const letter &l : letters)
		if (l.on)
			fputs(l.text, stderr);
	if (did_outfilename)
		fprintf(stderr, " -o%s", outfilename);
	if (skelname)
		fprintf(stderr, " -S%s", skelname);
	if (strcmp(prefix, "yy") != 0)
		fprintf(stderr, " -P%s", prefix);
	putc('\n', stderr);
}

/* The table counts; returns the table size they make up. */
static int write_table_counts()
{
	if (direct) {
		int tblsiz = direct_table_entries();
		fprintf(stderr, _("  %d table entries\n"), tblsiz);
		return tblsiz;
	}
	if (fulltbl) {
		int tblsiz = lastdfa * numecs;
		fprintf(stderr, _("  %d table entries\n"), tblsiz);
		return tblsiz;
	}

	// Reached with fullspd as well. Each state and template counts twice, for base and def, and
	// each slot up to tblend twice, for nxt and chk: 100 states, 10 templates and a tblend of 400
	// make 220 + 800 = 1020.
	int tblsiz = 2 * (lastdfa + numtemps) + 2 * tblend;
	fprintf(stderr, _("  %d/%d base-def entries created\n"), lastdfa + numtemps, current_max_dfas);
	fprintf(stderr, _("  %d/%d (peak %d) nxt-chk entries created\n"), tblend, current_max_xpairs,
		peakpairs);
	fprintf(stderr, _("  %d/%d (peak %d) template nxt-chk entries created\n"), numtemps * nummecs,
		current_max_template_xpairs, numtemps * numecs);
	fprintf(stderr, _("  %d empty table entries\n"), nummt);
	fprintf(stderr, _("  %d protos created\n"), numprots);
	fprintf(stderr, _("  %d templates created, %d uses\n"), numtemps, tmpuses);
	return tblsiz;
}

// vornend calls this for failed runs too, so the counters may be partial or still zero.
void write_statistics()
{
	fprintf(stderr, _("%s version %s usage statistics:\n"), program_name, vorn_version);
	write_option_letters();

	fprintf(stderr, _("  %d/%d NFA states\n"), lastnfa, current_mns);
	fprintf(stderr, _("  %d/%d DFA states (%d words)\n"), lastdfa, current_max_dfas, totnst);
	if (unminimized_dfa_states > 0)
		fprintf(stderr, _("  %d DFA states before equivalent ones were merged\n"),
			unminimized_dfa_states);
	fprintf(stderr, _("  %d rules\n"), num_rules + num_eof_rules - 1);

	if (num_backing_up == 0)
		fputs(_("  No backing up\n"), stderr);
	else if (fullspd || fulltbl || direct)
		fprintf(stderr, _("  %d backing-up (non-accepting) states\n"), num_backing_up);
	else
		fputs(_("  Compressed tables always back-up\n"), stderr);

	if (bol_needed)
		fputs(_("  Beginning-of-line patterns used\n"), stderr);

	fprintf(stderr, _("  %d/%d start conditions\n"), lastsc, current_max_scs);
	fprintf(stderr, _("  %d epsilon states, %d double epsilon states\n"), numeps, eps2);

	// The last class's start plus its length is the storage used: a start of 120 and a length of 8
	// give 128.
	if (lastccl == 0)
		fputs(_("  no character classes\n"), stderr);
	else
		fprintf(stderr, _("  %d/%d character classes needed %d/%d words of storage, %d reused\n"),
			lastccl, current_maxccls, cclmap[lastccl] + ccllen[lastccl],
			current_max_ccl_tbl_size, cclreuse);

	fprintf(stderr, _("  %d state/nextstate pairs created\n"), numsnpairs);
	fprintf(stderr, _("  %d/%d unique/duplicate transitions\n"), numuniq, numdup);

	int tblsiz = write_table_counts();
	if (useecs) {
		if (!direct)
			tblsiz += csize;  /* yy_ec; direct code reads bytes */
		fprintf(stderr, _("  %d/%d equivalence classes created\n"), numecs, csize);
	}
	// Adds one entry per equivalence class: 1020 entries, a csize of 256 and 30 classes total
	// 1306.
	if (usemecs) {
		tblsiz += numecs;
		fprintf(stderr, _("  %d/%d meta-equivalence classes created\n"), nummecs, csize);
	}

	fprintf(stderr, _("  %d (%d saved) hash collisions, %d DFAs equal\n"), hshcol, hshsave, dfaeql);
	fprintf(stderr, _("  %d sets of reallocations needed\n"), num_reallocs);
	fprintf(stderr, _("  %d total table entries needed\n"), tblsiz);
}
