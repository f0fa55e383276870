// tblcmp.cpp: packing DFA rows into the comb vector nxt/chk.
//
// note [comb vector]
// Every row of the automaton lives in the one pair of parallel arrays nxt
// and chk, overlapped like the teeth of combs: row s has a base offset
// base[s], and its entry for class c sits at slot base[s]+c.
//   - Compressed tables: the packed entry at base[s]+c belongs to state s
//     exactly when chk there equals s; otherwise the lookup moves on to
//     def[s].  Only the entries that differ from the default are stored.
//     The jam state is lastdfa+1 (placed last by mkdeftbl, so every other
//     base lies below it and every lookup stays inside the table), and the
//     template rows follow it as states lastdfa+2 onwards.  Slot 0 is never
//     used.  A base of JAM_MARKER means "no entries", a def of JAM_MARKER
//     "defaults to the jam state", a def of -t "defaults to template t";
//     the emitters resolve these.
//   - Fast tables (-CF): chk[base[s]+c] holds the class c itself and nxt the
//     target; slots base[s]-1 (action number) and base[s] (end of buffer)
//     carry the marker 1 until the emitter rewrites them.
// A chk of 0 is a free slot.  Every slot below firstfree is taken or was
// given up for good, and firstfree only moves forward; tblend is the
// highest slot in use.
//
// Owns nxt, chk, current_max_xpairs, tblend, firstfree, jamstate, jambase,
// nummt (counted by the emitter) and the single-entry stack onesp,
// onestate, onesym, onenext, onedef.  Rows with one entry are held on that
// stack and placed after everything else, so that they fill the holes the
// larger rows left.
#include "vorndef.h"

int *nxt, *chk;
int current_max_xpairs;
int tblend, firstfree;
int jamstate, jambase;
int nummt;

int onesp;
int onestate[ONE_STACK_SIZE], onesym[ONE_STACK_SIZE];
int onenext[ONE_STACK_SIZE], onedef[ONE_STACK_SIZE];

namespace {

/* A compressed row is sparse when at most this percentage of its classes
 * carry entries; sparse rows are fitted into holes, the others appended. */
constexpr int INTERIOR_FIT_PERCENTAGE = 15;

/* Fast-table rows with at most this many transitions are fitted into holes
 * from firstfree; the others are searched for from the end. */
constexpr int MAX_XTIONS_FULL_INTERIOR_FIT = 4;

constexpr int CLASS_ROW_SIZE = 257;  /* rows indexed by class 1..256 */

void grow_past(int slot)
{
	while (slot >= current_max_xpairs)
		expand_nxt_chk();
}

/* Takes a slot; free_slots.cpp keeps track of the taken ones. */
void set_chk(int slot, int check)
{
	chk[slot] = check;
	take_slot(slot);
}

void set_slot(int slot, int next, int check)
{
	nxt[slot] = next;
	set_chk(slot, check);
}

/* The first free slot after slot, growing the arrays to hold it. */
int next_free_slot(int slot)
{
	int next = first_free_slot(slot + 1);
	grow_past(next);
	return next;
}

/* Whether a row entry must get a slot: SAME_AS_DEFAULT never does; a 0
 * (no transition) only when it overrides a real default state. */
bool is_stored(int entry, int deflink)
{
	return entry != SAME_AS_DEFAULT && (entry != 0 || deflink != JAM_MARKER);
}

/* The slot for class minc of a sparse row: the first position from
 * firstfree where every stored entry of minc..maxc finds a free slot and
 * the base does not go negative. */
int fit_into_holes(const int *state, int minc, int maxc, int deflink)
{
	int offsets[CLASS_ROW_SIZE];
	int count = 0;
	for (int c = minc; c <= maxc; ++c)
		if (is_stored(state[c], deflink))
			offsets[count++] = c - minc;

	int b = first_fitting_position(firstfree > minc ? firstfree : minc,
		offsets, count);
	grow_past(b + maxc - minc + 1);
	return b;
}

}  // namespace

/* Also empties the single-entry stack, the prototype queue and the rows
 * kept for utf8's placement, so that the compressor starts every run from
 * nothing. */
void inittbl()
{
	zero_out(reinterpret_cast<char *>(chk),
		static_cast<size_t>(current_max_xpairs) * sizeof(int));
	clear_slots();
	tblend = 0;
	firstfree = 1;
	numtemps = 0;
	onesp = 0;
	firstprot = lastprot = numprots = 0;
	reset_nearest_rows();

	if (usemecs) {
		/* One meta-class holding every class, in ascending order. */
		tecbck[1] = 0;
		for (int i = 2; i <= numecs; ++i) {
			tecbck[i] = i - 1;
			tecfwd[i - 1] = i;
		}
		tecfwd[numecs] = 0;
	}
}

void mkentry(int *state, int numchars, int statenum, int deflink, int totaltrans)
{
	int minc = 1;
	while (minc <= numchars && !is_stored(state[minc], deflink))
		++minc;

	/* A row with nothing to store jams (or defaults) on every class.  This
	 * also covers a row whose one counted transition, on NUL, was moved to
	 * the NUL table before the row reached here. */
	if (totaltrans == 0 || minc > numchars) {
		base[statenum] = deflink == JAM_MARKER ? JAM_MARKER : 0;
		def[statenum] = deflink;
		return;
	}

	if (totaltrans == 1) {
		stack1(statenum, minc, state[minc], deflink);
		return;
	}

	int maxc = numchars;
	while (!is_stored(state[maxc], deflink))
		--maxc;

	int b;
	if (totaltrans * 100 <= numchars * INTERIOR_FIT_PERCENTAGE)
		b = fit_into_holes(state, minc, maxc, deflink);
	else
		b = tblend + 1 > minc ? tblend + 1 : minc;

	int tblbase = b - minc;
	int tbllast = tblbase + maxc;
	grow_past(tbllast + 1);

	base[statenum] = tblbase;
	def[statenum] = deflink;
	for (int c = minc; c <= maxc; ++c)
		if (is_stored(state[c], deflink))
			set_slot(tblbase + c, state[c], statenum);

	if (b == firstfree)
		firstfree = next_free_slot(firstfree);
	if (tbllast > tblend)
		tblend = tbllast;
}

void stack1(int statenum, int sym, int nextstate, int deflink)
{
	if (onesp >= ONE_STACK_SIZE - 1) {
		mk1tbl(statenum, sym, nextstate, deflink);
		return;
	}
	++onesp;
	onestate[onesp] = statenum;
	onesym[onesp] = sym;
	onenext[onesp] = nextstate;
	onedef[onesp] = deflink;
}

void mk1tbl(int state, int sym, int target, int deflink)
{
	if (firstfree < sym)
		firstfree = sym;  /* keeps the base from going negative */
	firstfree = first_free_slot(firstfree);
	grow_past(firstfree);

	base[state] = firstfree - sym;
	def[state] = deflink;
	set_slot(firstfree, target, state);

	if (firstfree > tblend) {
		tblend = firstfree++;
		grow_past(firstfree);
	}
}

void mkdeftbl()
{
	jamstate = lastdfa + 1;

	++tblend;  /* the jam state's end-of-buffer slot */
	grow_past(tblend + numecs);

	set_slot(tblend, end_of_buffer_state, jamstate);
	for (int c = 1; c <= numecs; ++c)
		set_slot(tblend + c, 0, jamstate);

	jambase = tblend;
	base[jamstate] = jambase;
	def[jamstate] = 0;

	tblend += numecs;
	++numtemps;
}

int find_table_space(int *state, int numtrans)
{
	int start;
	if (numtrans > MAX_XTIONS_FULL_INTERIOR_FIT) {
		if (tblend < 2)
			return 1;  /* nothing placed yet */
		start = tblend - numecs;
	} else {
		start = firstfree;
	}

	/* From the action slot i - 1: it and the end-of-buffer slot i in
	 * front of the transitions, then one slot per transition. */
	int offsets[CLASS_ROW_SIZE + 1] = {0, 1};
	int count = 2;
	for (int c = 1; c <= numecs; ++c)
		if (state[c] != 0)
			offsets[count++] = c + 1;

	int i = first_fitting_position(start - 1, offsets, count) + 1;
	grow_past(i + numecs);
	if (numtrans <= MAX_XTIONS_FULL_INTERIOR_FIT)
		firstfree = i + 1;
	return i;
}

void place_state(int *state, int statenum, int transnum)
{
	int i = find_table_space(state, transnum);

	base[statenum] = i;
	set_chk(i - 1, 1);
	set_chk(i, 1);

	for (int c = 1; c <= numecs; ++c)
		if (state[c] != 0)
			set_slot(i + c, state[c], c);

	if (i + numecs > tblend)
		tblend = i + numecs;
}

void expand_nxt_chk()
{
	int old_max = current_max_xpairs;

	current_max_xpairs += MAX_XPAIRS_INCREMENT;
	++num_reallocs;

	nxt = static_cast<int *>(reallocate_array(nxt, current_max_xpairs, sizeof(int)));
	chk = static_cast<int *>(reallocate_array(chk, current_max_xpairs, sizeof(int)));

	zero_out(reinterpret_cast<char *>(chk + old_max),
		static_cast<size_t>(MAX_XPAIRS_INCREMENT) * sizeof(int));
}
