// tblcmp_nearest.cpp: under utf8, each compressed row defaults to the
// nearest row placed before it.
//
// A class of code points becomes a byte automaton whose states wait for
// continuation bytes: "one byte left, and these of the 64 values finish a
// letter".  There are hundreds of such rows, each a different set, so the
// prototype queue of tblcmp_protos.cpp (a dozen rows at most with a
// hundred classes, PROT_SAVE_SIZE) rarely holds one close enough, and
// templates, which send every class a row uses to one state, store each
// row whole once more.  Sets of neighbouring code points are alike,
// though: the row of one lead byte differs from the row of the one before
// it in a few classes.  So here every row is compared with the rows
// placed before it (the last MAX_CANDIDATES of them) and stored as its
// differences from the nearest one, or whole, with the jam default, when
// no earlier row shares enough of it.
//
// A lookup in the scanner follows the default chain until a row stores the
// class, one probe a step; a row is only taken as a default while its own
// chain is shorter than NEAREST_ROW_MAX_CHAIN, so that no lookup takes
// more probes than that before the jam state's row.  Rows are compared
// whole, with the ties going to the shorter chain and then to the later
// row.
//
// The rows of the run are kept in `placed` (reset by inittbl).  Nothing
// here makes prototypes or templates.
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
};

std::vector<placed_row> placed;

/* Classes on which the two rows differ. */
int row_distance(const int *a, const int *b)
{
	int count = 0;
	for (int c = 1; c <= numecs; ++c)
		count += a[c] != b[c];
	return count;
}

/* The nearest earlier row to `state` that may still be a default: its
 * index in `placed`, -1 for none nearer than storing the row whole. */
int nearest_row(const int *state, int totaltrans, int *distance)
{
	int best = -1;
	*distance = totaltrans;
	int first = static_cast<int>(placed.size()) - MAX_CANDIDATES;
	for (int i = static_cast<int>(placed.size()) - 1; i >= 0 && i >= first; --i) {
		const placed_row &p = placed[static_cast<size_t>(i)];
		if (p.chain >= NEAREST_ROW_MAX_CHAIN)
			continue;
		/* Every transition the two do not share is a difference. */
		int lower_bound = p.transitions > totaltrans ? p.transitions - totaltrans
			: totaltrans - p.transitions;
		if (lower_bound > *distance)
			continue;
		int d = row_distance(state, p.row.data());
		bool shorter = best >= 0 && p.chain < placed[static_cast<size_t>(best)].chain;
		if (d < *distance || (d == *distance && best >= 0 && shorter)) {
			*distance = d;
			best = i;
		}
	}
	return best;
}

} // namespace

void reset_nearest_rows()
{
	placed.clear();
}

void bldtbl_nearest(int state[], int statenum, int totaltrans)
{
	int distance;
	int nearest = nearest_row(state, totaltrans, &distance);
	placed_row self{statenum, 1, totaltrans,
		std::vector<int>(state, state + numecs + 1)};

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
	placed.push_back(std::move(self));
}
