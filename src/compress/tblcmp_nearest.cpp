// tblcmp_nearest.cpp: under utf8, each compressed row defaults to the
// nearest row placed before it.
//
// A class of code points becomes a byte automaton whose states wait for
// continuation bytes: "one byte left, and these of the 64 values finish a
// letter".  There are hundreds of such rows, each a different set, so the
// prototype queue of tblcmp_protos.cpp (a dozen rows at most with a
// hundred classes, PROT_SAVE_SIZE) rarely holds one close enough, and a
// template, made from one row's set, is one more row stored whole.  Sets
// of neighbouring code points are alike, though: the row of one lead byte
// differs from the row of the one before it in a few classes.  So here
// every row is compared with the rows placed before it (the last
// MAX_CANDIDATES of them) and stored as its differences from the nearest
// one, or whole, with the jam default, when no earlier row shares enough
// of it.
//
// Only a row that shares a transition (a class and its target) with the
// new one can be nearer than storing it whole, so the candidates come
// from an index of the rows by transition; the distance of two rows is
// the number of classes either has a transition on, less those on which
// both go to the same state.
//
// A lookup in the scanner follows the default chain until a row stores the
// class, one probe a step; a row is only taken as a default while its own
// chain is shorter than NEAREST_ROW_MAX_CHAIN, so that no lookup takes
// more probes than that before the jam state's row.  Of rows as near, the
// one with the shorter chain wins, then the later one.
//
// The rows of the run are kept in `placed` and `rows_with` (reset by
// inittbl).  Nothing here makes prototypes or templates.
#include <bit>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "vorndef.h"

namespace {

/* Earlier rows compared with each new one: enough for every row of the
 * automata of a few properties, and a bound on the time of large ones. */
constexpr int MAX_CANDIDATES = 2048;

constexpr int CLASS_ROW_SIZE = 257;  /* rows indexed by class 1..256 */

struct placed_row {
	int state;
	int chain;        /* probes of a lookup that ends in the jam state */
	int transitions;
	std::vector<int> row;  /* classes 1..numecs, 0 for none */
	std::vector<uint64_t> support;  /* bit c: a transition on class c */
};

std::vector<placed_row> placed;

/* The rows (indices in `placed`, ascending) with each transition, by
 * entry_key of its class and target. */
std::unordered_map<uint64_t, std::vector<int>> rows_with;

/* While a row is looked up: by index in `placed`, the transitions it
 * shares with the new row (0 otherwise), and the rows that share some. */
std::vector<int> shared;
std::vector<int> sharing;

uint64_t entry_key(int c, int target)
{
	return static_cast<uint64_t>(target) << 9 | static_cast<uint64_t>(c);
}

std::vector<uint64_t> support_of(const int *state)
{
	std::vector<uint64_t> support(static_cast<size_t>(numecs) / 64 + 1, 0);
	for (int c = 1; c <= numecs; ++c)
		if (state[c] != 0)
			support[static_cast<size_t>(c) / 64] |= uint64_t{1} << (c % 64);
	return support;
}

int common_classes(const std::vector<uint64_t> &a, const std::vector<uint64_t> &b)
{
	int count = 0;
	for (size_t w = 0; w < a.size(); ++w)
		count += std::popcount(a[w] & b[w]);
	return count;
}

/* Counts, for every row of the last MAX_CANDIDATES, the transitions it
 * shares with `state`; a row that shares none differs in every transition
 * of `state` and is no nearer than none. */
void count_shared(const int *state)
{
	int first = static_cast<int>(placed.size()) - MAX_CANDIDATES;
	shared.resize(placed.size(), 0);
	for (int c = 1; c <= numecs; ++c) {
		if (state[c] == 0)
			continue;
		auto it = rows_with.find(entry_key(c, state[c]));
		if (it == rows_with.end())
			continue;
		const std::vector<int> &rows = it->second;
		for (auto r = rows.rbegin(); r != rows.rend() && *r >= first; ++r)
			if (shared[static_cast<size_t>(*r)]++ == 0)
				sharing.push_back(*r);
	}
}

/* The nearest earlier row to `state` that may still be a default: its
 * index in `placed`, -1 for none nearer than storing the row whole.  Of
 * rows as near, the one with the shorter chain, then the later one. */
int nearest_row(const int *state, int transitions, const std::vector<uint64_t> &support,
	int *distance)
{
	count_shared(state);
	int best = -1;
	*distance = transitions;
	for (int i : sharing) {
		const placed_row &p = placed[static_cast<size_t>(i)];
		int same = shared[static_cast<size_t>(i)];
		shared[static_cast<size_t>(i)] = 0;
		if (p.chain >= NEAREST_ROW_MAX_CHAIN)
			continue;
		/* Classes either row has a transition on, less the equal ones. */
		int d = transitions + p.transitions - common_classes(p.support, support) - same;
		if (d > *distance || (d == *distance && best < 0))
			continue;
		if (d == *distance) {
			const placed_row &b = placed[static_cast<size_t>(best)];
			if (p.chain > b.chain || (p.chain == b.chain && i < best))
				continue;
		}
		*distance = d;
		best = i;
	}
	sharing.clear();
	return best;
}

} // namespace

void reset_nearest_rows()
{
	placed.clear();
	rows_with.clear();
}

void bldtbl_nearest(int state[], int statenum, int totaltrans)
{
	/* Not totaltrans, which still counts a transition on NUL that went to
	 * the NUL table. */
	std::vector<uint64_t> support = support_of(state);
	int transitions = common_classes(support, support);
	int distance;
	int nearest = nearest_row(state, transitions, support, &distance);
	placed_row self{statenum, 1, transitions,
		std::vector<int>(state, state + numecs + 1), std::move(support)};

	if (nearest < 0) {
		mkentry(state, numecs, statenum, JAM_MARKER, totaltrans);
	} else {
		const placed_row &p = placed[static_cast<size_t>(nearest)];
		int diff[CLASS_ROW_SIZE];
		for (int c = 1; c <= numecs; ++c)
			diff[c] = state[c] == p.row[static_cast<size_t>(c)] ? SAME_AS_DEFAULT : state[c];
		self.chain = p.chain + 1;
		mkentry(diff, numecs, statenum, p.state, distance);
	}
	int index = static_cast<int>(placed.size());
	for (int c = 1; c <= numecs; ++c)
		if (state[c] != 0)
			rows_with[entry_key(c, state[c])].push_back(index);
	placed.push_back(std::move(self));
}
