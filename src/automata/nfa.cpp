// nfa.cpp: the NFA store and the constructors the grammar builds rules with.
//
// Every NFA state of the run lives in one set of parallel arrays indexed by
// state number 1..lastnfa (capacity current_mns, grown by MNS_INCREMENT up
// to maximum_mns).  A state has a transition symbol (a character, the
// negative of a class number, or EPSILON_SYMBOL), up to two targets (only
// epsilon states get a second one), an accepting number, the rule it was
// made for and its kind (normal or trailing context).
//
// A machine is an NFA fragment named by its start state; firstst, lastst
// and finalst at that index give its lowest and highest state numbers and
// its final state.  Each constructor hangs new states onto its operands and
// returns the machine that results; operands are consumed.  The
// constructors keep every transition of a machine inside its state range,
// which is what lets dupmachine() copy a machine by offsetting numbers.
//
// An "open" epsilon state is one whose first transition is still free: a
// constructor may hang the next transition on it instead of adding a state.
//
// Owns: the nine NFA arrays, lastnfa, current_mns, maximum_mns,
// current_state_type, numeps, eps2 and num_reallocs (the latter shared by
// every growable array of the program).  The rule bookkeeping new_rule() and
// finish_rule() lives in nfa_rules.cpp.
#include <initializer_list>

#include "vorndef.h"

int lastnfa, current_mns, maximum_mns;
int *firstst, *lastst, *finalst, *transchar, *trans1, *trans2;
int *accptnum, *assoc_rule, *state_type;
int current_state_type = STATE_KIND_NORMAL;
int numeps, eps2, num_reallocs;

namespace {

bool is_epsilon(int state)
{
	return transchar[state] == EPSILON_SYMBOL;
}

/* An epsilon state that can still take its first transition. */
bool is_open_epsilon(int state)
{
	return is_epsilon(state) && trans1[state] == 0;
}

/* An open epsilon state that accepts nothing: safe to end an alternation. */
bool is_free_end(int state)
{
	return is_open_epsilon(state) && accptnum[state] == 0;
}

/* The limit is lower without -Ca; the message then says how to lift it. */
[[noreturn]] void report_nfa_limit()
{
	char msg[MAXLINE];
	snprintf(msg, sizeof msg, _("input rules are too complicated (>= %d NFA states)"),
		current_mns);
	if (long_align)
		vornerror(msg);
	vornerror_with_hint(msg, _("-Ca (or %option align) raises this limit"));
}

void grow_nfa_arrays()
{
	current_mns += MNS_INCREMENT;
	if (current_mns >= maximum_mns)
		report_nfa_limit();
	++num_reallocs;
	for (int **array : {&firstst, &lastst, &finalst, &transchar, &trans1,
			&trans2, &accptnum, &assoc_rule, &state_type})
		*array = static_cast<int *>(
			reallocate_array(*array, current_mns, sizeof(int)));
}

} // namespace

int mkstate(int sym)
{
	if (++lastnfa >= current_mns)
		grow_nfa_arrays();

	firstst[lastnfa] = lastst[lastnfa] = finalst[lastnfa] = lastnfa;
	transchar[lastnfa] = sym;
	trans1[lastnfa] = trans2[lastnfa] = accptnum[lastnfa] = 0;
	assoc_rule[lastnfa] = num_rules;
	state_type[lastnfa] = current_state_type;

	/* A class splits the equivalence classes where the grammar uses it. */
	if (sym < 0)
		return lastnfa;
	if (sym == EPSILON_SYMBOL) {
		++numeps;
	} else {
		check_char(sym);
		if (useecs)
			mkechar(sym ? sym : csize, nextecm, ecgroup);
	}
	return lastnfa;
}

void mkxtion(int statefrom, int stateto)
{
	if (trans1[statefrom] == 0) {
		trans1[statefrom] = stateto;
	} else if (is_epsilon(statefrom) && trans2[statefrom] == 0) {
		trans2[statefrom] = stateto;
		++eps2;
	} else {
		vornfatal(_("found too many transitions in mkxtion()"));
	}
}

int link_machines(int first, int last)
{
	if (first == 0)
		return last;
	if (last == 0)
		return first;

	mkxtion(finalst[first], last);
	finalst[first] = finalst[last];
	lastst[first] = lastst[first] > lastst[last] ? lastst[first] : lastst[last];
	firstst[first] = firstst[first] < firstst[last] ? firstst[first] : firstst[last];
	return first;
}

int mkbranch(int first, int second)
{
	if (first == 0)
		return second;
	if (second == 0)
		return first;

	int eps = mkstate(EPSILON_SYMBOL);
	mkxtion(eps, first);
	mkxtion(eps, second);
	return eps;
}

int mkor(int first, int second)
{
	if (first == 0)
		return second;
	if (second == 0)
		return first;

	first = link_machines(mkstate(EPSILON_SYMBOL), first);
	mkxtion(first, second);

	/* Reuse a free final state as the join point when there is one. */
	int orend;
	if (is_free_end(finalst[first])) {
		orend = finalst[first];
		mkxtion(finalst[second], orend);
	} else if (is_free_end(finalst[second])) {
		orend = finalst[second];
		mkxtion(finalst[first], orend);
	} else {
		first = link_machines(first, mkstate(EPSILON_SYMBOL));
		orend = finalst[first];
		mkxtion(finalst[second], orend);
	}
	finalst[first] = orend;
	return first;
}

int mkopt(int mach)
{
	if (!is_open_epsilon(finalst[mach]))
		mach = link_machines(mach, mkstate(EPSILON_SYMBOL));

	mach = link_machines(mkstate(EPSILON_SYMBOL), mach);
	mkxtion(mach, finalst[mach]);
	return mach;
}

int mkposcl(int state)
{
	if (is_open_epsilon(finalst[state])) {
		mkxtion(finalst[state], state);
		return state;
	}
	int eps = mkstate(EPSILON_SYMBOL);
	mkxtion(eps, state);
	return link_machines(state, eps);
}

int mkclos(int state)
{
	return mkopt(mkposcl(state));
}

/* mach{lb,ub} for lb >= 1; the grammar rewrites the other forms. */
int mkrep(int mach, int lb, int ub)
{
	int base_copies = copysingl(mach, lb - 1);
	int tail;
	if (ub == UNBOUNDED_REPEAT) {
		tail = mkclos(dupmachine(mach));
	} else {
		/* Each optional copy wraps the ones made before it. */
		tail = mkstate(EPSILON_SYMBOL);
		for (int i = lb; i < ub; ++i) {
			int copy = dupmachine(mach);
			tail = mkopt(link_machines(copy, tail));
		}
	}
	return link_machines(mach, link_machines(base_copies, tail));
}

int copysingl(int singl, int num)
{
	int copy = mkstate(EPSILON_SYMBOL);
	for (int i = 1; i <= num; ++i)
		copy = link_machines(copy, dupmachine(singl));
	return copy;
}

int dupmachine(int mach)
{
	int state = 0;
	int last = lastst[mach];
	for (int i = firstst[mach]; i <= last; ++i) {
		state = mkstate(transchar[i]);
		int offset = state - i;
		if (trans1[i] != 0) {
			mkxtion(state, trans1[i] + offset);
			if (is_epsilon(i) && trans2[i] != 0)
				mkxtion(state, trans2[i] + offset);
		}
		accptnum[state] = accptnum[i];
	}
	if (state == 0)
		vornfatal(_("empty machine in dupmachine()"));

	int offset = state - last;
	int init = mach + offset;
	firstst[init] = firstst[mach] + offset;
	finalst[init] = finalst[mach] + offset;
	lastst[init] = lastst[mach] + offset;
	return init;
}

void add_accept(int mach, int accepting_number)
{
	if (is_epsilon(finalst[mach])) {
		accptnum[finalst[mach]] = accepting_number;
		return;
	}
	int astate = mkstate(EPSILON_SYMBOL);
	accptnum[astate] = accepting_number;
	link_machines(mach, astate);
}

/* Re-marks the trailing-context states at the head of a trailing part as
 * normal, following epsilon transitions (first target before second). */
void mark_beginning_as_normal(int mach)
{
	switch (state_type[mach]) {
	case STATE_KIND_NORMAL:
		return;
	case STATE_KIND_TRAILING:
		state_type[mach] = STATE_KIND_NORMAL;
		if (is_epsilon(mach)) {
			if (trans1[mach] != 0)
				mark_beginning_as_normal(trans1[mach]);
			if (trans2[mach] != 0)
				mark_beginning_as_normal(trans2[mach]);
		}
		return;
	default:
		vornerror(_("bad state type in mark_beginning_as_normal()"));
	}
}

void dumpnfa(int state1)
{
	fprintf(stderr,
		_("\n\n********** beginning dump of nfa with start state %d\n"),
		state1);
	for (int ns = 1; ns <= lastnfa; ++ns) {
		fprintf(stderr, _("state # %4d\t"), ns);
		fprintf(stderr, "%3d:  %4d, %4d", transchar[ns], trans1[ns], trans2[ns]);
		if (accptnum[ns] != 0)
			fprintf(stderr, "  [%d]", accptnum[ns]);
		fprintf(stderr, "\n");
	}
	fputs(_("********** end of dump\n"), stderr);
}
