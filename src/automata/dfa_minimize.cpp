// dfa_minimize.cpp: merging the equivalent states of a finished DFA.
//
// Under utf8 a class of code points becomes a byte automaton, and the
// subset construction keeps apart states that differ only in where they
// came from: the bytes left of an XID_Start character after the first
// letter of an identifier, and the same bytes of an XID_Continue character
// inside it, lead to the same tokens but are different NFA sets.  Two
// states are equivalent when they accept the same way (the same rule, or
// with REJECT the same accepting numbers, head markers included) and every
// class leads them to equivalent states; such states can share a number
// without any input being scanned differently.
//
// The equivalence is the coarsest stable partition, found by Hopcroft's
// refinement: start from the states grouped by how they accept, and split
// every block by the predecessors of a splitter block on each class until
// nothing splits.  A missing transition goes to state 0, the jam, which is
// a block of its own; it is never used as a splitter, since a total
// transition function makes all but one block of the first partition
// enough.  Splitters are gathered in a work list; of a block that splits
// while it is not on the list, only the smaller half goes on it, which
// keeps the run at O(k n log n) for n states and k classes.
//
// States 1..num_fixed (the start states and the end-of-buffer state; see
// note [start-state numbering] in dfa.cpp) keep their numbers and are
// never merged with anything: the emitted code finds them by number, and
// the backing-up check leaves them out.  The other blocks are numbered in
// the order of their first state, so that the new numbering follows the
// order of construction.  A merged state keeps its first state's accepting
// numbers (equal for every state of a block) and the union of the NFA sets
// of its states, so the backing-up report names every rule it stands for.
//
// Owns unminimized_dfa_states, the count before the merge, for -v.
#include <algorithm>
#include <map>
#include <vector>

#include "vorndef.h"

namespace {

/* A partition of the elements 0..n-1 into blocks.  The elements of block
 * b lie in elems[first[b] .. end[b]-1]; those of its elements marked since
 * the last split lie before mid[b]. */
class refinable_partition {
public:
	explicit refinable_partition(const std::vector<int> &block_of_element)
	{
		int n = static_cast<int>(block_of_element.size());
		int nblocks = 0;
		for (int b : block_of_element)
			nblocks = std::max(nblocks, b + 1);
		std::vector<int> sizes(static_cast<size_t>(nblocks), 0);
		for (int b : block_of_element)
			++sizes[at(b)];
		first.resize(at(nblocks));
		end.resize(at(nblocks));
		int position = 0;
		for (int b = 0; b < nblocks; ++b) {
			first[at(b)] = end[at(b)] = position;
			position += sizes[at(b)];
		}
		mid = first;
		elems.resize(at(n));
		loc.resize(at(n));
		blk = block_of_element;
		for (int e = 0; e < n; ++e) {
			int b = blk[at(e)];
			loc[at(e)] = end[at(b)];
			elems[at(end[at(b)]++)] = e;
		}
	}

	int block_of(int e) const { return blk[at(e)]; }
	int num_blocks() const { return static_cast<int>(first.size()); }
	int size(int b) const { return end[at(b)] - first[at(b)]; }
	const int *begin_of(int b) const { return elems.data() + first[at(b)]; }
	const int *end_of(int b) const { return elems.data() + end[at(b)]; }

	void mark(int e)
	{
		int b = blk[at(e)];
		int i = loc[at(e)];
		int j = mid[at(b)];
		if (i < j)
			return;  /* marked already */
		if (j == first[at(b)])
			touched.push_back(b);
		std::swap(elems[at(i)], elems[at(j)]);
		loc[at(elems[at(i)])] = i;
		loc[at(e)] = j;
		++mid[at(b)];
	}

	/* Moves the marked elements of every touched block that still has
	 * unmarked ones into a new block; split(old, new) hears of each. */
	template <typename F>
	void split_marked(F split)
	{
		for (int b : touched) {
			if (mid[at(b)] == end[at(b)]) {
				mid[at(b)] = first[at(b)];
				continue;
			}
			int nb = num_blocks();
			first.push_back(first[at(b)]);
			end.push_back(mid[at(b)]);
			mid.push_back(first[at(b)]);
			first[at(b)] = mid[at(b)];
			for (int i = first[at(nb)]; i < end[at(nb)]; ++i)
				blk[at(elems[at(i)])] = nb;
			split(b, nb);
		}
		touched.clear();
	}

private:
	static size_t at(int i) { return static_cast<size_t>(i); }

	std::vector<int> elems, loc, blk;
	std::vector<int> first, end, mid;
	std::vector<int> touched;
};

size_t at(int i)
{
	return static_cast<size_t>(i);
}

/* How state ds accepts, as a key of the first partition. */
std::vector<int> accepting_key(int ds)
{
	if (!reject)
		return {dfaacc[ds].dfaacc_state};
	const int *set = dfaacc[ds].dfaacc_set;
	if (!set)
		return {};
	return std::vector<int>(set + 1, set + accsiz[ds] + 1);
}

/* Element 0 is the jam, then the states 1..lastdfa; the jam and every
 * fixed state are blocks of their own, the others go by accepting_key. */
std::vector<int> first_partition(int num_fixed)
{
	std::vector<int> block(at(lastdfa) + 1);
	block[0] = 0;
	for (int ds = 1; ds <= num_fixed; ++ds)
		block[at(ds)] = ds;
	std::map<std::vector<int>, int> block_of_key;
	for (int ds = num_fixed + 1; ds <= lastdfa; ++ds) {
		auto [it, added] = block_of_key.emplace(accepting_key(ds),
			num_fixed + 1 + static_cast<int>(block_of_key.size()));
		block[at(ds)] = it->second;
	}
	return block;
}

/* The predecessors of each state t: at first[t] .. first[t+1]-1 of state
 * and cls, every state that reaches t and the class it does it on. */
struct predecessors {
	std::vector<int> first, state, cls;
};

predecessors find_predecessors(const std::vector<int> &rows, int width)
{
	predecessors p;
	p.first.assign(at(lastdfa) + 2, 0);
	for (int ds = 1; ds <= lastdfa; ++ds)
		for (int c = 1; c < width; ++c)
			if (int t = rows[at(ds * width + c)])
				++p.first[at(t) + 1];
	for (int t = 1; t <= lastdfa + 1; ++t)
		p.first[at(t)] += p.first[at(t - 1)];
	p.state.resize(at(p.first[at(lastdfa) + 1]));
	p.cls.resize(p.state.size());
	std::vector<int> next(p.first.begin(), p.first.end() - 1);
	for (int ds = 1; ds <= lastdfa; ++ds) {
		for (int c = 1; c < width; ++c) {
			int t = rows[at(ds * width + c)];
			if (t == 0)
				continue;  /* the jam is never a splitter */
			int i = next[at(t)]++;
			p.state[at(i)] = ds;
			p.cls[at(i)] = c;
		}
	}
	return p;
}

void refine(refinable_partition &partition, const std::vector<int> &rows, int width)
{
	predecessors preds = find_predecessors(rows, width);
	std::vector<int> work_list;
	std::vector<bool> listed(at(partition.num_blocks()), false);
	auto add_to_list = [&](int b) {
		if (listed.size() <= at(b))
			listed.resize(at(b) + 1, false);
		listed[at(b)] = true;
		work_list.push_back(b);
	};
	for (int b = partition.num_blocks() - 1; b >= 1; --b)
		add_to_list(b);

	/* Predecessors of the splitter, by class. */
	std::vector<std::vector<int>> by_class(at(width));
	while (!work_list.empty()) {
		int splitter = work_list.back();
		work_list.pop_back();
		listed[at(splitter)] = false;
		for (const int *e = partition.begin_of(splitter); e != partition.end_of(splitter); ++e)
			for (int i = preds.first[at(*e)]; i < preds.first[at(*e) + 1]; ++i)
				by_class[at(preds.cls[at(i)])].push_back(preds.state[at(i)]);
		for (auto &sources : by_class) {
			for (int s : sources)
				partition.mark(s);
			sources.clear();
			partition.split_marked([&](int old_block, int new_block) {
				if (at(old_block) < listed.size() && listed[at(old_block)])
					add_to_list(new_block);
				else
					add_to_list(partition.size(new_block) < partition.size(old_block)
						? new_block : old_block);
			});
		}
	}
}

/* The new number of each block: fixed states keep theirs, the jam stays
 * 0, the others follow in the order of their first state. */
std::vector<int> number_blocks(const refinable_partition &partition, int num_fixed)
{
	std::vector<int> number(at(partition.num_blocks()), -1);
	number[at(partition.block_of(0))] = 0;
	int next = num_fixed;
	for (int ds = 1; ds <= lastdfa; ++ds) {
		int &n = number[at(partition.block_of(ds))];
		if (n == -1)
			n = ds <= num_fixed ? ds : ++next;
	}
	return number;
}

/* The union of the NFA sets of a block's states, as a DFA set. */
int *united_sets(const refinable_partition &partition, int b, int *size)
{
	std::vector<int> states;
	for (const int *e = partition.begin_of(b); e != partition.end_of(b); ++e)
		states.insert(states.end(), dss[*e] + 1, dss[*e] + dfasiz[*e] + 1);
	std::sort(states.begin(), states.end());
	if (partition.size(b) > 1)
		states.erase(std::unique(states.begin(), states.end()), states.end());
	*size = static_cast<int>(states.size());
	int *set = static_cast<int *>(allocate_array(*size + 1, sizeof(int)));
	std::copy(states.begin(), states.end(), set + 1);
	return set;
}

void free_state(int ds)
{
	vorn_free(dss[ds]);
	if (reject)
		vorn_free(dfaacc[ds].dfaacc_set);
}

/* Gives every block its new number in the DFA arrays and in the rows. */
void renumber(const refinable_partition &partition, const std::vector<int> &number,
	std::vector<int> &rows, int width)
{
	int new_last = *std::max_element(number.begin(), number.end());
	std::vector<int> first_state(at(new_last) + 1, 0);
	for (int ds = lastdfa; ds >= 1; --ds)
		first_state[at(number[at(partition.block_of(ds))])] = ds;

	std::vector<int *> sets(at(new_last) + 1);
	std::vector<int> sizes(at(new_last) + 1), hashes(at(new_last) + 1), accsizes(at(new_last) + 1);
	std::vector<dfaacc_union> accepting(at(new_last) + 1);
	std::vector<int> new_rows(at(new_last + 1) * at(width), 0);
	for (int n = 1; n <= new_last; ++n) {
		int ds = first_state[at(n)];
		sets[at(n)] = united_sets(partition, partition.block_of(ds), &sizes[at(n)]);
		hashes[at(n)] = 0;
		for (int i = 1; i <= sizes[at(n)]; ++i)
			hashes[at(n)] += sets[at(n)][i];
		accepting[at(n)] = dfaacc[ds];
		accsizes[at(n)] = accsiz[ds];
		if (reject)
			dfaacc[ds].dfaacc_set = nullptr;  /* moved */
		for (int c = 1; c < width; ++c)
			new_rows[at(n * width + c)] =
				number[at(partition.block_of(rows[at(ds * width + c)]))];
	}
	for (int ds = 1; ds <= lastdfa; ++ds)
		free_state(ds);
	for (int n = 1; n <= new_last; ++n) {
		dss[n] = sets[at(n)];
		dfasiz[n] = sizes[at(n)];
		dhash[n] = hashes[at(n)];
		dfaacc[n] = accepting[at(n)];
		accsiz[n] = accsizes[at(n)];
	}
	for (int ds = new_last + 1; ds <= lastdfa; ++ds) {
		dss[ds] = nullptr;  /* freed above */
		dfaacc[ds].dfaacc_set = nullptr;
		dfasiz[ds] = accsiz[ds] = 0;
	}
	lastdfa = new_last;
	rows.swap(new_rows);
}

/* -T: each merged state, in number order, with the states it stands for. */
void trace_merges(const refinable_partition &partition, const std::vector<int> &number,
	int old_last)
{
	fprintf(stderr, _("\nminimized DFA: %d states of %d\n"),
		*std::max_element(number.begin(), number.end()), old_last);
	std::vector<std::vector<int>> merged(number.size());
	for (int b = 0; b < partition.num_blocks(); ++b)
		if (partition.size(b) > 1)
			merged[at(number[at(b)])].assign(partition.begin_of(b), partition.end_of(b));
	for (size_t n = 0; n < merged.size(); ++n) {
		if (merged[n].empty())
			continue;
		std::sort(merged[n].begin(), merged[n].end());
		fprintf(stderr, _("state # %d stands for"), static_cast<int>(n));
		for (int ds : merged[n])
			fprintf(stderr, " %d", ds);
		putc('\n', stderr);
	}
}

} // namespace

int unminimized_dfa_states;

void minimize_dfa(std::vector<int> &rows, int num_fixed)
{
	int width = numecs + 1;
	unminimized_dfa_states = lastdfa;
	refinable_partition partition(first_partition(num_fixed));
	refine(partition, rows, width);
	std::vector<int> number = number_blocks(partition, num_fixed);
	if (trace)
		trace_merges(partition, number, lastdfa);
	renumber(partition, number, rows, width);
}
