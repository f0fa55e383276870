// dfa_closure.cpp: the set operations of the subset construction.
//
// A DFA state is a set of NFA states (dss[d][1..dfasiz[d]], ascending; a
// state may occur twice when two transitions lead to it) plus the
// accepting numbers met while the set was closed.  epsclosure() closes a
// set under epsilon transitions, symfollowset() takes the targets of one
// class, sympartition() groups the classes that leave a set identically,
// and snstods() finds an existing DFA state with the same set (through
// the index of dfa_index.cpp) or makes a new one.
//
// note [visit marks]: while epsclosure() runs, a visited NFA state has its
// trans1 lowered by maximum_mns + 2, which makes it negative; no visited
// array exists.  Every mark is removed before epsclosure() returns, so
// trans1 is never negative outside it.
//
// The work set handed to epsclosure() and its closure stack both have
// current_max_dfa_size elements and grow together by
// MAX_DFA_SIZE_INCREMENT.  Owns the DFA arrays' growth (increase_max_dfas).
#include <algorithm>
#include <bitset>
#include <cstdlib>
#include <vector>

#include "vorndef.h"

namespace {

int *closure_stack;         /* kept for the whole run once made */
int closure_stack_size;     /* elements of closure_stack */

int marker_difference()
{
	return maximum_mns + 2;
}

bool is_marked(int state)
{
	return trans1[state] < 0;
}

void mark_state(int state)
{
	trans1[state] -= marker_difference();
}

void unmark_state(int state)
{
	trans1[state] += marker_difference();
}

int *grow_int_array(int *array, int size)
{
	return static_cast<int *>(reallocate_array(array, size, sizeof(int)));
}

/* One closure: the set t[1..numstates], its accepting numbers and hash. */
struct closure {
	int *t;
	int numstates;
	int *accset;
	int nacc;
	int hashval;
	int stkend;
};

void grow_closure(closure &cl)
{
	current_max_dfa_size += MAX_DFA_SIZE_INCREMENT;
	++num_reallocs;
	cl.t = grow_int_array(cl.t, current_max_dfa_size);
	closure_stack = grow_int_array(closure_stack, current_max_dfa_size);
	closure_stack_size = current_max_dfa_size;
}

void push_state(closure &cl, int state)
{
	if (++cl.stkend >= current_max_dfa_size)
		grow_closure(cl);
	closure_stack[cl.stkend] = state;
	mark_state(state);
}

void note_accept(closure &cl, int state)
{
	if (accptnum[state] != 0)
		cl.accset[++cl.nacc] = accptnum[state];
}

void add_state(closure &cl, int state)
{
	if (++cl.numstates >= current_max_dfa_size)
		grow_closure(cl);
	cl.t[cl.numstates] = state;
	cl.hashval += state;
}

/* A state reached by epsilon moves is kept in the set only when it
 * accepts or has a real transition. */
void visit_state(closure &cl, int state)
{
	push_state(cl, state);
	note_accept(cl, state);
	if (accptnum[state] != 0 || transchar[state] != EPSILON_SYMBOL)
		add_state(cl, state);
}

} // namespace

int *epsclosure(int *t, int *ns_addr, int accset[], int *nacc_addr,
	int *hv_addr)
{
	if (closure_stack_size < current_max_dfa_size) {
		closure_stack = grow_int_array(closure_stack, current_max_dfa_size);
		closure_stack_size = current_max_dfa_size;
	}
	closure cl{t, *ns_addr, accset, 0, 0, 0};

	/* Seeds stay in the set as given, duplicates included. */
	for (int i = 1; i <= *ns_addr; ++i) {
		int ns = cl.t[i];
		if (is_marked(ns))
			continue;
		push_state(cl, ns);
		note_accept(cl, ns);
		cl.hashval += ns;
	}

	/* Breadth first: the end of the stack moves while it is scanned. */
	for (int stkpos = 1; stkpos <= cl.stkend; ++stkpos) {
		int ns = closure_stack[stkpos];
		if (transchar[ns] != EPSILON_SYMBOL)
			continue;
		int target = trans1[ns] + marker_difference();
		if (target == 0)
			continue;
		if (!is_marked(target))
			visit_state(cl, target);
		target = trans2[ns];
		if (target != 0 && !is_marked(target))
			visit_state(cl, target);
	}

	for (int stkpos = 1; stkpos <= cl.stkend; ++stkpos) {
		int ns = closure_stack[stkpos];
		if (!is_marked(ns))
			vornfatal(_("consistency check failed in epsclosure()"));
		unmark_state(ns);
	}

	*ns_addr = cl.numstates;
	*nacc_addr = cl.nacc;
	*hv_addr = cl.hashval;
	return cl.t;
}

namespace {

/* The equivalence class number behind a member of a class's list: a 0
 * stands for NUL's class. */
int member_class(int member)
{
	return member == 0 ? NUL_ec : member;
}

/* By character class: the classes its member list names.  symfollowset()
 * asks about one class for every NFA state of every set, which walking
 * the member list made the largest cost of specifications with many wide
 * character classes. */
std::vector<std::bitset<257>> listed_classes;

} // namespace

void index_class_members()
{
	listed_classes.assign(static_cast<size_t>(lastccl) + 1, {});
	for (int ccl = 1; ccl <= lastccl; ++ccl) {
		const unsigned char *members = ccltbl + cclmap[ccl];
		for (int j = 0; j < ccllen[ccl]; ++j)
			listed_classes[static_cast<size_t>(ccl)].set(
				static_cast<size_t>(member_class(members[j])));
	}
}

int symfollowset(int ds[], int dsize, int transsym, int nset[])
{
	int numstates = 0;
	for (int i = 1; i <= dsize; ++i) {
		int ns = ds[i];
		int sym = transchar[ns];
		int target = trans1[ns];

		if (sym == EPSILON_SYMBOL)
			continue;
		if (sym >= 0) {
			if (std::abs(ecgroup[sym]) == transsym)
				nset[++numstates] = target;
			continue;
		}

		int ccl = -sym;
		bool listed = listed_classes[static_cast<size_t>(ccl)].test(
			static_cast<size_t>(transsym));
		if (listed != (cclng[ccl] != 0))
			nset[++numstates] = target;
	}
	return numstates;
}

void sympartition(int ds[], int numstates, int symlist[], int duplist[])
{
	int dupfwd[257];

	for (int i = 1; i <= numecs; ++i) {
		duplist[i] = i - 1;
		dupfwd[i] = i + 1;
	}
	duplist[1] = 0;
	dupfwd[numecs] = 0;

	for (int i = 1; i <= numstates; ++i) {
		int tch = transchar[ds[i]];
		if (tch == EPSILON_SYMBOL)
			continue;
		if (tch < -lastccl || tch >= csize)
			vornfatal(_("bad transition character detected in sympartition()"));

		if (tch >= 0) {
			/* A single character is always alone in its class. */
			int ec = std::abs(ecgroup[tch]);
			mkechar(ec, dupfwd, duplist);
			symlist[ec] = 1;
			continue;
		}

		int ccl = -tch;
		unsigned char *members = ccltbl + cclmap[ccl];
		int lenccl = ccllen[ccl];
		mkeccl(members, lenccl, dupfwd, duplist, numecs, NUL_ec);

		if (cclng[ccl]) {
			/* Every class not listed has the transition. */
			int j = 0;
			for (int k = 0; k < lenccl; ++k) {
				int ich = member_class(members[k]);
				for (++j; j < ich; ++j)
					symlist[j] = 1;
			}
			for (++j; j <= numecs; ++j)
				symlist[j] = 1;
		} else {
			for (int k = 0; k < lenccl; ++k)
				symlist[member_class(members[k])] = 1;
		}
	}
}

namespace {

void store_accepting(int newds, int accset[], int nacc)
{
	accsiz[newds] = 0;
	if (nacc == 0) {
		if (reject)
			dfaacc[newds].dfaacc_set = nullptr;
		else
			dfaacc[newds].dfaacc_state = 0;
		return;
	}

	if (reject) {
		std::sort(accset + 1, accset + nacc + 1);
		int *set = static_cast<int *>(allocate_array(nacc + 1, sizeof(int)));
		for (int i = 1; i <= nacc; ++i) {
			set[i] = accset[i];
			/* Head markers lie above every rule number. */
			if (accset[i] <= num_rules)
				rule_useful[accset[i]] = true;
		}
		dfaacc[newds].dfaacc_set = set;
		accsiz[newds] = nacc;
		return;
	}

	/* The rule written first wins. */
	int first_rule = *std::min_element(accset + 1, accset + nacc + 1);
	dfaacc[newds].dfaacc_state = first_rule;
	if (first_rule <= num_rules)
		rule_useful[first_rule] = true;
}

} // namespace

namespace {

/* The set being looked up.  It is compared with stored sets without being
 * sorted (most lookups find an existing state, and only the set of a new
 * state is sorted): first by fingerprint, which tells most different sets
 * apart, then as the number of times each NFA state occurs in it (all zero
 * between lookups). */
class looked_up_set {
public:
	looked_up_set(const int *sns, int numstates) : sns_(sns), size_(numstates) {}
	looked_up_set(const looked_up_set &) = delete;
	looked_up_set &operator=(const looked_up_set &) = delete;

	~looked_up_set()
	{
		if (counted_)
			add_to_counts(-1);
	}

	/* Whether the stored set of ds, of the same size, holds the same
	 * states the same number of times. */
	bool equals_state(int ds)
	{
		if (!counted_) {
			if (counts.size() <= static_cast<size_t>(lastnfa))
				counts.resize(static_cast<size_t>(lastnfa) + 1, 0);
			add_to_counts(1);
			fingerprint_ = set_fingerprint(sns_, size_);
			counted_ = true;
		}
		if (state_fingerprint(ds) != fingerprint_)
			return false;
		const int *set = dss[ds];
		int matched = 0;
		while (matched < size_ && counts[static_cast<size_t>(set[matched + 1])] > 0)
			--counts[static_cast<size_t>(set[++matched])];
		for (int i = 1; i <= matched; ++i)
			++counts[static_cast<size_t>(set[i])];
		return matched == size_;
	}

private:
	void add_to_counts(int delta)
	{
		for (int i = 1; i <= size_; ++i)
			counts[static_cast<size_t>(sns_[i])] += delta;
	}

	static std::vector<int> counts;  /* by NFA state */
	const int *sns_;
	int size_;
	bool counted_ = false;
	unsigned fingerprint_ = 0;
};

std::vector<int> looked_up_set::counts;

} // namespace

int snstods(int sns[], int numstates, int accset[], int nacc, int hashval,
	int *newds_addr)
{
	{
		looked_up_set wanted(sns, numstates);
		/* Only states of the same hash can be equal; they come in number
		 * order. */
		for (int i = first_state_with_hash(hashval); i != 0;
				i = next_state_with_hash(i)) {
			if (numstates != dfasiz[i]) {
				++hshsave;
				continue;
			}
			if (wanted.equals_state(i)) {
				++dfaeql;
				*newds_addr = i;
				return 0;
			}
			++hshcol;
		}
	}

	if (++lastdfa >= current_max_dfas)
		increase_max_dfas();
	count_new_dfa_state(lastdfa);
	int newds = lastdfa;

	std::sort(sns + 1, sns + numstates + 1);
	int *set = static_cast<int *>(allocate_array(numstates + 1, sizeof(int)));
	std::copy(sns + 1, sns + numstates + 1, set + 1);
	dss[newds] = set;
	dfasiz[newds] = numstates;
	dhash[newds] = hashval;
	store_accepting(newds, accset, nacc);

	*newds_addr = newds;
	return 1;
}

void increase_max_dfas()
{
	current_max_dfas += MAX_DFAS_INCREMENT;
	++num_reallocs;

	base = grow_int_array(base, current_max_dfas);
	def = grow_int_array(def, current_max_dfas);
	dfasiz = grow_int_array(dfasiz, current_max_dfas);
	accsiz = grow_int_array(accsiz, current_max_dfas);
	dhash = grow_int_array(dhash, current_max_dfas);
	dss = static_cast<int **>(
		reallocate_array(dss, current_max_dfas, sizeof(int *)));
	dfaacc = static_cast<dfaacc_union *>(
		reallocate_array(dfaacc, current_max_dfas, sizeof(dfaacc_union)));
	if (nultrans)
		nultrans = grow_int_array(nultrans, current_max_dfas);
}
