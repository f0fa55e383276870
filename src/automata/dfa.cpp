// dfa.cpp: the subset construction (ntod).
//
// ntod() turns the NFAs of all start conditions into one DFA whose
// transitions are made on equivalence classes 1..numecs.  States are made
// in order and expanded in the same order; each state's row (its target
// per class, 0 for none) goes to the table builder the moment it is
// known: written out as a full-table row (-Cf), placed in the fast
// transition table (-CF), kept for the direct-code emitters (--direct), or
// handed to the compressor (the default).
//
// note [start-state numbering]: states 2c-1 and 2c are the start states of
// start condition c, not at and at the beginning of a line; the scanner
// computes its start state as yy_start plus one at the beginning of a
// line.  Unless -CF is on, state 2*lastsc+1 is the end-of-buffer state,
// whose NFA set is empty; the compressor's jam state is lastdfa+1 and the
// templates follow it.  State 0 always means none (in fast tables it is a
// dummy row with no transitions).
//
// note [minimized DFA]: under utf8 the rows are not handed on as they are
// made: ntod keeps them all, merges the equivalent states
// (dfa_minimize.cpp) and then hands on the rows of the merged DFA in its
// new numbering, with the backing-up check and the graph's rows taken
// there too.  The states keep the numbering of the note above.  The
// compressor places these rows by their nearest earlier row
// (tblcmp_nearest.cpp) instead of prototypes and templates.  Without
// utf8 every row goes on at once, as before.
//
// note [NUL table]: when NUL is alone in the last class and the table
// would otherwise need that one column for it, NUL's transitions are kept
// apart in nultrans and left out of every row handed on.
//
// Owns the DFA arrays (dss, dfasiz, dhash, dfaacc, accsiz, base, def,
// nultrans, capacity current_max_dfas), lastdfa, current_max_dfa_size,
// end_of_buffer_state and the construction's statistics.
#include <algorithm>

#include "vorndef.h"
#include "tables.h"

int lastdfa, current_max_dfas, current_max_dfa_size;
int *base, *def, *dfasiz, *accsiz, *dhash, *nultrans;
int **dss;
union dfaacc_union *dfaacc;
int end_of_buffer_state;
int numas, totnst, numsnpairs, numuniq, numdup, hshcol, hshsave, dfaeql;

namespace {

/* Work state of one run of ntod. */
struct construction {
	int state[257];      /* row of the state being expanded, by class */
	int symlist[257];    /* classes with an out-transition */
	int duplist[257];    /* earlier class with the same transition, or 0 */
	int targfreq[257];   /* target entries: how many classes lead there */
	int targstate[257];
	int *accset;         /* accepting numbers of the set being closed */
	int *nset;           /* the set being closed */
	int num_start_states;
	yytbl_data *nxt_tbl; /* the full table's record (-Cf only) */
	int full_row[257];   /* the row of the full table being written */
	int num_full_table_cols;
	int full_table_row_room; /* rows allocated for nxt_tbl's data */
	/* Under utf8, every state's row by class: ds * (numecs + 1) + class.
	 * See note [minimized DFA]. */
	std::vector<int> kept_rows;
};

construction work;

const char *full_table_type()
{
	return long_align ? "vorn_int32_t" : "vorn_int16_t";
}

bool is_power_of_two_up_to_csize(int n)
{
	for (int power = 1; power <= csize; power *= 2)
		if (n == power)
			return true;
	return false;
}

/* See note [NUL table]. */
bool want_NUL_table()
{
	if (fullspd || direct || ecgroup[0] != numecs)
		return false;
	return numecs == csize || (fulltbl && is_power_of_two_up_to_csize(numecs));
}

/* See note [minimized DFA]. */
bool minimizing()
{
	return utf8;
}

/* Stores one element of the full table's record. */
void store_full_table_value(int row, int col, int value)
{
	auto *data = static_cast<int32_t *>(work.nxt_tbl->td_data);
	data[row * work.num_full_table_cols + col] = value;
}

void start_full_table_row()
{
	int rows = static_cast<int>(++work.nxt_tbl->td_hilen);
	/* Room doubles: growing by one row at a time copied the whole table
	 * again for every state of a large automaton.  The record's values
	 * are only kept for the tables file. */
	if (tablesext && rows > work.full_table_row_room) {
		work.full_table_row_room = std::max(rows, 2 * work.full_table_row_room);
		work.nxt_tbl->td_data = reallocate_array(work.nxt_tbl->td_data,
			work.full_table_row_room * work.num_full_table_cols, sizeof(int32_t));
	}
	out_table_text("    {\n");
}

/* The row in work.full_row, into the source and the record. */
void full_table_values()
{
	mkdata_row(work.full_row, work.num_full_table_cols);
	if (!tablesext)
		return;
	int row = static_cast<int>(work.nxt_tbl->td_hilen) - 1;
	for (int col = 0; col < work.num_full_table_cols; ++col)
		store_full_table_value(row, col, work.full_row[col]);
}

void end_full_table_row()
{
	dataflush();
	out_table_text("    },\n\n");
}

/* The table is written while the automaton is built, between the input
 * phase and the skeleton, where the text goes to the header too (and no
 * region kept out of the header is open), but it belongs to the scanner
 * alone.  The header's m4 discards it through a diversion rather than as
 * the argument of a test, which would make m4 collect the whole table
 * first; the m4_dnl calls keep the scanner's lines as they were. */
void begin_scanner_only_text()
{
	outn("m4_ifdef( [[M4_YY_IN_HEADER]], [[m4_divert(-1)]])m4_dnl");
}

void end_scanner_only_text()
{
	outn("m4_ifdef( [[M4_YY_IN_HEADER]], [[m4_divert(0)]])m4_dnl");
}

/* The head of the two-dimensional yy_nxt and its row 0 (the dummy state). */
void begin_full_table(int numcols)
{
	begin_scanner_only_text();
	work.num_full_table_cols = numcols;
	work.nxt_tbl = static_cast<yytbl_data *>(
		allocate_array(1, sizeof(yytbl_data)));
	yytbl_data_init(work.nxt_tbl, YYTD_ID_NXT);
	work.nxt_tbl->td_hilen = 0;
	work.nxt_tbl->td_lolen = numcols;
	work.nxt_tbl->td_data = allocate_array(numcols, sizeof(int32_t));
	work.full_table_row_room = 1;

	buf_prints(&yydmap_buf, "\t{YYTD_ID_NXT, YY_TABLE_ADDRESS(yy_nxt), sizeof(%s)},\n",
		full_table_type());
	if (gentables) {
		out_str_dec("static yyconst %s yy_nxt[][%d] =\n    {\n",
			full_table_type(), numcols);
	} else {
		out_dec("#undef YY_NXT_LOLEN\n#define YY_NXT_LOLEN (%d)\n", numcols);
		out_str("static yyconst %s *yy_nxt =YY_NULLPTR;\n", full_table_type());
	}

	start_full_table_row();
	std::fill_n(work.full_row, numcols, 0);
	full_table_values();
	end_full_table_row();
}

/* Column 0 is the end-of-buffer column; a jam is the negative of the
 * current state. */
void write_full_table_row(int ds)
{
	start_full_table_row();
	work.full_row[0] = ds == end_of_buffer_state ? -end_of_buffer_state
		: end_of_buffer_state;
	for (int i = 1; i < work.num_full_table_cols; ++i)
		work.full_row[i] = work.state[i] ? work.state[i] : -ds;
	full_table_values();
	end_full_table_row();
}

void finish_full_table()
{
	dataend();
	end_scanner_only_text();
	if (tablesext) {
		yytbl_data_compress(work.nxt_tbl);
		if (yytbl_data_fwrite(&tableswr, work.nxt_tbl) < 0)
			vornerror(_("Could not write yynxt_tbl[][]"));
	}
	yytbl_data_destroy(work.nxt_tbl);
	work.nxt_tbl = nullptr;
}

/* Closes work.nset[1..numstates] and finds or makes its DFA state; a new
 * state is counted and checked for dangerous trailing context. */
int close_and_find(int numstates)
{
	int nacc, hashval, ds;
	work.nset = epsclosure(work.nset, &numstates, work.accset, &nacc, &hashval);
	if (snstods(work.nset, numstates, work.accset, nacc, hashval, &ds)) {
		numas += nacc;
		totnst += numstates;
		if (variable_trailing_context_rules && nacc > 0)
			check_trailing_context(work.nset, numstates, work.accset, nacc);
	}
	return ds;
}

/* See note [start-state numbering]. */
void make_start_states()
{
	work.num_start_states = lastsc * 2;
	for (int i = 1; i <= work.num_start_states; ++i) {
		if (i % 2 == 1)
			work.nset[1] = scset[(i / 2) + 1];
		else
			work.nset[1] = mkbranch(scbol[i / 2], scset[i / 2]);
		close_and_find(1);
	}

	if (!fullspd) {
		if (!snstods(work.nset, 0, work.accset, 0, 0, &end_of_buffer_state))
			vornfatal(_("could not create unique end-of-buffer state"));
		++numas;
		++work.num_start_states;
	}
}

/* Fills work.state for state ds; returns the number of transitions and the
 * most common target with its frequency. */
int build_row(int ds, int *comstate, int *comfreq)
{
	int *dset = dss[ds];
	int dsize = dfasiz[ds];
	int totaltrans = 0;
	int targptr = 0;

	sympartition(dset, dsize, work.symlist, work.duplist);
	for (int sym = 1; sym <= numecs; ++sym) {
		if (!work.symlist[sym])
			continue;
		work.symlist[sym] = 0;

		if (work.duplist[sym] == 0) {
			int numstates = symfollowset(dset, dsize, sym, work.nset);
			int newds = close_and_find(numstates);
			work.state[sym] = newds;
			work.targfreq[++targptr] = 1;
			work.targstate[targptr] = newds;
			++numuniq;
		} else {
			int targ = work.state[work.duplist[sym]];
			work.state[sym] = targ;
			int i = 1;
			while (work.targstate[i] != targ)
				++i;
			++work.targfreq[i];
			++numdup;
		}
		if (trace)
			fprintf(stderr, "\t%d\t%d\n", sym, work.state[sym]);
		++totaltrans;
		work.duplist[sym] = 0;
	}

	*comstate = 0;
	*comfreq = 0;
	for (int i = 1; i <= targptr; ++i) {
		if (work.targfreq[i] > *comfreq) {
			*comfreq = work.targfreq[i];
			*comstate = work.targstate[i];
		}
	}
	return totaltrans;
}

void hand_on_row(int ds, int totaltrans, int comstate, int comfreq)
{
	note_self_loops(ds, work.state);
	note_start_row(ds, work.state);
	note_step_row(ds, work.state);
	if (direct) {
		direct_store_row(ds, work.state);
	} else if (fulltbl) {
		write_full_table_row(ds);
	} else if (fullspd) {
		place_state(work.state, ds, totaltrans);
	} else if (ds == end_of_buffer_state) {
		/* Jams on everything: one transition on class 0 to nothing. */
		stack1(ds, 0, 0, JAM_MARKER);
	} else if (minimizing()) {
		bldtbl_nearest(work.state, ds, totaltrans);
	} else {
		bldtbl(work.state, ds, totaltrans, comstate, comfreq);
	}
}

/* A compressed row whose one transition went to the NUL table stores no
 * entry and defaults to the jam state, but its base must not be the jam
 * state's: the matcher stops at states based there, and this state still
 * has to read the NUL (which reaches the NUL table through the
 * end-of-buffer action). */
void keep_nul_only_state_alive(int ds)
{
	base[ds] = 0;
	def[ds] = JAM_MARKER;
}

void keep_row(int ds)
{
	size_t width = static_cast<size_t>(numecs) + 1;
	size_t at = static_cast<size_t>(ds) * width;
	if (work.kept_rows.size() < at + width)
		work.kept_rows.resize(at + width, 0);
	std::copy(work.state, work.state + width, work.kept_rows.begin() + static_cast<long>(at));
}

/* The checks and the table builder on the row of ds in work.state. */
void finish_row(int ds, int totaltrans, int comstate, int comfreq)
{
	note_row_entries(work.state);
	if (ds > work.num_start_states)
		check_for_backing_up(ds, work.state);
	if (graphfilename)
		graph_store_row(ds, work.state);

	if (nultrans) {
		nultrans[ds] = work.state[NUL_ec];
		bool only_nul = totaltrans == 1 && work.state[NUL_ec] != 0;
		work.state[NUL_ec] = 0;
		if (only_nul && !fulltbl) {
			keep_nul_only_state_alive(ds);
			return;
		}
	}
	hand_on_row(ds, totaltrans, comstate, comfreq);
}

void expand_state(int ds)
{
	for (int i = 1; i <= numecs; ++i)
		work.state[i] = 0;
	if (trace)
		fprintf(stderr, _("state # %d:\n"), ds);

	int comstate, comfreq;
	int totaltrans = build_row(ds, &comstate, &comfreq);
	numsnpairs += totaltrans;

	if (minimizing())
		keep_row(ds);
	else
		finish_row(ds, totaltrans, comstate, comfreq);
}

/* A kept row into work.state; returns its number of transitions. */
int restore_row(int ds)
{
	size_t at = static_cast<size_t>(ds) * (static_cast<size_t>(numecs) + 1);
	std::copy_n(work.kept_rows.begin() + static_cast<long>(at), numecs + 1, work.state);
	return static_cast<int>(std::count_if(work.state + 1, work.state + numecs + 1,
		[](int target) { return target != 0; }));
}

/* The compressor's pending work: templates, the single-entry rows (most
 * recent first) and the jam state. */
void finish_compressed_tables()
{
	cmptmps();
	while (onesp > 0) {
		mk1tbl(onestate[onesp], onesym[onesp], onenext[onesp], onedef[onesp]);
		--onesp;
	}
	mkdeftbl();
}

/* See note [minimized DFA]. */
void hand_on_minimized_rows()
{
	minimize_dfa(work.kept_rows, work.num_start_states);
	/* The nearest-row placement needs no most common target. */
	for (int ds = 1; ds <= lastdfa; ++ds)
		finish_row(ds, restore_row(ds), 0, 0);
	std::vector<int>().swap(work.kept_rows);
}

} // namespace

void ntod()
{
	unminimized_dfa_states = 0;
	work.accset = static_cast<int *>(
		allocate_array((num_rules + 1) * 2, sizeof(int)));
	work.nset = static_cast<int *>(
		allocate_array(current_max_dfa_size, sizeof(int)));
	for (int i = 0; i <= csize; ++i)
		work.duplist[i] = work.symlist[i] = 0;
	for (int i = 0; i <= num_rules; ++i)
		work.accset[i] = 0;

	if (trace) {
		dumpnfa(scset[1]);
		fputs(_("\n\nDFA Dump:\n\n"), stderr);
	}

	inittbl();
	index_class_members();

	if (want_NUL_table())
		nultrans = static_cast<int *>(
			allocate_array(current_max_dfas, sizeof(int)));

	if (fullspd) {
		for (int i = 0; i <= numecs; ++i)
			work.state[i] = 0;
		place_state(work.state, 0, 0);
		dfaacc[0].dfaacc_state = 0;
	} else if (fulltbl) {
		begin_full_table(nultrans ? numecs : numecs + 1);
	}

	make_start_states();

	/* Every state made so far, new ones included, in number order. */
	for (int ds = 1; ds <= lastdfa; ++ds)
		expand_state(ds);
	if (minimizing())
		hand_on_minimized_rows();

	if (fulltbl)
		finish_full_table();
	else if (!fullspd && !direct)
		finish_compressed_tables();

	vorn_free(work.accset);
	vorn_free(work.nset);
	work.accset = work.nset = nullptr;
}
