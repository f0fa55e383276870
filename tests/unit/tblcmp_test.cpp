// Tests of the comb-vector packing and of the prototype/template choice.
//
// Rows are fed the way the subset construction feeds them: inittbl, one
// bldtbl per state (or place_state for -CF), then cmptmps, the pending
// single-entry rows, and mkdeftbl.  The central check resolves base/def the
// way the table emitter does and follows base/def/nxt/chk (switching to
// meta-classes at templates) for every state and class, expecting exactly
// the uncompressed row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

#include "vorndef.h"

namespace {

using Row = std::vector<int>;  /* element 0 unused; target per class, 0 = none */

/* The rows handed over so far, by state number. */
std::vector<Row> rows;

/* The arrays a test packs into are its own; the program's are put back
 * afterwards, since other tests in the binary may rely on them. */
struct SavedGlobals {
	int *base, *def, *nxt, *chk, *tnxt;
	int max_dfas, max_xpairs, max_template_xpairs;
	int numecs, usemecs, useecs, lastdfa, end_of_buffer_state;
} saved;
bool own_arrays = false;

void release_arrays()
{
	if (!own_arrays)
		return;
	for (int *array : {base, def, nxt, chk, tnxt})
		vorn_free(array);
	own_arrays = false;
}

class Tblcmp : public testing::Test {
protected:
	void SetUp() override
	{
		saved = {base, def, nxt, chk, tnxt, current_max_dfas, current_max_xpairs,
			current_max_template_xpairs, numecs, usemecs, useecs, lastdfa,
			end_of_buffer_state};
	}
	void TearDown() override
	{
		release_arrays();
		base = saved.base;
		def = saved.def;
		nxt = saved.nxt;
		chk = saved.chk;
		tnxt = saved.tnxt;
		current_max_dfas = saved.max_dfas;
		current_max_xpairs = saved.max_xpairs;
		current_max_template_xpairs = saved.max_template_xpairs;
		numecs = saved.numecs;
		usemecs = saved.usemecs;
		useecs = saved.useecs;
		lastdfa = saved.lastdfa;
		end_of_buffer_state = saved.end_of_buffer_state;
	}
};
using TblcmpPacking = Tblcmp;
using TblcmpEntries = Tblcmp;
using TblcmpProtos = Tblcmp;
using TblcmpFast = Tblcmp;
using TblcmpNearest = Tblcmp;

int *new_ints(int n)
{
	return static_cast<int *>(allocate_array(n, sizeof(int)));
}

void start_tables(int classes, bool meta, int max_states)
{
	release_arrays();
	numecs = classes;
	usemecs = meta;
	useecs = 1;
	lastdfa = 0;
	end_of_buffer_state = 1;  /* any real state */
	current_max_dfas = max_states + 600;  /* room for every template */
	base = new_ints(current_max_dfas);
	def = new_ints(current_max_dfas);
	current_max_xpairs = 2000;
	nxt = new_ints(current_max_xpairs);
	chk = new_ints(current_max_xpairs);
	current_max_template_xpairs = 2500;
	tnxt = new_ints(current_max_template_xpairs);
	own_arrays = true;
	rows.assign(1, Row());
	inittbl();
}

int transitions(const Row &row)
{
	int n = 0;
	for (size_t c = 1; c < row.size(); ++c)
		n += row[c] != 0;
	return n;
}

/* Hands the next state's row to the compressor, with its most common
 * target (the earliest one winning a tie) as ntod computes it. */
int add_row(const Row &row)
{
	int s = ++lastdfa;
	rows.push_back(row);
	std::vector<int> targets, freq;
	for (int c = 1; c <= numecs; ++c) {
		if (row[c] == 0)
			continue;
		size_t k = 0;
		while (k < targets.size() && targets[k] != row[c])
			++k;
		if (k == targets.size()) {
			targets.push_back(row[c]);
			freq.push_back(0);
		}
		++freq[k];
	}
	int comstate = 0, comfreq = 0;
	for (size_t k = 0; k < targets.size(); ++k)
		if (freq[k] > comfreq) {
			comstate = targets[k];
			comfreq = freq[k];
		}
	Row copy = row;
	bldtbl(copy.data(), s, transitions(row), comstate, comfreq);
	return s;
}

void finish_tables()
{
	cmptmps();
	for (; onesp > 0; --onesp)
		mk1tbl(onestate[onesp], onesym[onesp], onenext[onesp], onedef[onesp]);
	mkdeftbl();
}

/* base and def as the emitter writes them. */
int resolved_base(int s)
{
	return base[s] == JAM_MARKER ? jambase : base[s];
}

int resolved_def(int s)
{
	if (s > lastdfa + 1)
		return jamstate;  /* templates */
	if (def[s] == JAM_MARKER)
		return jamstate;
	if (def[s] < 0)
		return lastdfa - def[s] + 1;
	return def[s];
}

/* The next state of s on class c in the packed tables, or -1 when the
 * lookup leaves the table or does not end. */
int packed_next(int s, int c)
{
	bool on_meta = false;
	for (int steps = 0; steps < 1000; ++steps) {
		int slot = resolved_base(s) + c;
		if (slot < 0 || slot > tblend)
			return -1;
		if (chk[slot] == s)
			return nxt[slot] == 0 ? jamstate : nxt[slot];
		s = resolved_def(s);
		if (usemecs && !on_meta && s >= lastdfa + 2) {
			c = std::abs(tecbck[c]);
			on_meta = true;
		}
	}
	return -1;
}

void expect_rows_preserved()
{
	for (int s = 1; s <= lastdfa; ++s)
		for (int c = 1; c <= numecs; ++c) {
			int want = rows[s][c] != 0 ? rows[s][c] : jamstate;
			ASSERT_EQ(packed_next(s, c), want) << "state " << s << " class " << c;
		}
	for (int c = 1; c <= numecs; ++c)
		ASSERT_EQ(packed_next(jamstate, c), jamstate) << "jam state, class " << c;
	ASSERT_EQ(packed_next(jamstate, 0), end_of_buffer_state);
}

/* No template tells the members of a meta-class apart, and the heads
 * (positive tecbck) are numbered 1..nummecs in ascending order. */
void expect_templates_constant_on_meta_classes()
{
	int templates = numtemps - 1;  /* the jam state is counted too */
	std::vector<int> head(nummecs + 1, 0);
	int next_number = 1;
	for (int c = 1; c <= numecs; ++c) {
		int m = std::abs(tecbck[c]);
		ASSERT_GE(m, 1);
		ASSERT_LE(m, nummecs);
		if (tecbck[c] > 0) {
			ASSERT_EQ(m, next_number++) << "class " << c;
			head[m] = c;
		}
		ASSERT_NE(head[m], 0) << "class " << c << " before its head";
		for (int t = 1; t <= templates; ++t)
			ASSERT_EQ(tnxt[numecs * t + c], tnxt[numecs * t + head[m]])
				<< "template " << t << " class " << c;
	}
	EXPECT_EQ(next_number, nummecs + 1);
}

/* Rows of nstates states over the given classes; about a third copy an
 * earlier row with a few changes, some send most classes to one state. */
std::vector<Row> random_rows(unsigned seed, int classes, int nstates)
{
	std::mt19937 gen(seed);
	auto pick = [&](int n) { return static_cast<int>(gen() % static_cast<unsigned>(n)); };
	std::vector<Row> made;
	for (int s = 1; s <= nstates; ++s) {
		Row row(classes + 1, 0);
		int kind = pick(6);
		if (kind <= 1 && !made.empty()) {
			row = made[pick(static_cast<int>(made.size()))];
			for (int k = pick(4); k >= 0; --k)
				row[1 + pick(classes)] = pick(3) == 0 ? 0 : 1 + pick(nstates);
		} else if (kind == 2) {
			int common = 1 + pick(nstates);
			for (int c = 1; c <= classes; ++c)
				row[c] = pick(10) < 8 ? common : pick(2) ? 0 : 1 + pick(nstates);
		} else if (kind == 3) {
			row[1 + pick(classes)] = 1 + pick(nstates);
		} else if (kind == 4) {
			for (int c = 1; c <= classes; ++c)
				row[c] = pick(8) == 0 ? 1 + pick(nstates) : 0;
		} else {
			for (int c = 1; c <= classes; ++c)
				row[c] = pick(3) == 0 ? 0 : 1 + pick(nstates);
		}
		made.push_back(row);
	}
	return made;
}

// ----------------------------------------------------------------------
// Whole tables: every lookup gives the uncompressed row
// ----------------------------------------------------------------------

/* Tables of random_rows: classes, -Cm, states and seed. */
struct random_case {
	int classes;
	bool meta;
	int states;
	unsigned seed;
};
const random_case random_cases[] = {
	{1, false, 20, 1},   {3, true, 50, 2},     {7, false, 200, 3},
	{7, true, 200, 4},   {40, false, 300, 5},  {40, true, 300, 6},
	{100, true, 400, 7}, {255, true, 120, 8},  {256, false, 120, 9},
	{256, true, 120, 10},
};

TEST_F(TblcmpPacking, RandomRowsKeepEveryTransition)
{
	int templates_made = 0, protos_made = 0, growths = 0;
	for (const random_case &tc : random_cases) {
		SCOPED_TRACE(testing::Message() << tc.classes << " classes, meta " << tc.meta
			<< ", seed " << tc.seed);
		start_tables(tc.classes, tc.meta, tc.states);
		int reallocs_before = num_reallocs;
		for (const Row &row : random_rows(tc.seed, tc.classes, tc.states))
			add_row(row);
		finish_tables();
		expect_rows_preserved();
		templates_made += numtemps - 1;
		protos_made += numprots;
		growths += num_reallocs - reallocs_before;
		EXPECT_EQ(num_reallocs - reallocs_before,
			(current_max_xpairs - 2000) / MAX_XPAIRS_INCREMENT +
			(current_max_template_xpairs - 2500) / MAX_TEMPLATE_XPAIRS_INCREMENT);
		for (int s = 1; s <= lastdfa + numtemps; ++s)
			ASSERT_GE(resolved_base(s), 0) << "state " << s;
		EXPECT_EQ(jamstate, lastdfa + 1);
		if (tc.meta)
			expect_templates_constant_on_meta_classes();
		else
			EXPECT_EQ(nummecs, tc.classes);
	}
	/* The rows did exercise every path. */
	EXPECT_GT(templates_made, 0);
	EXPECT_GT(protos_made, 0);
	EXPECT_GT(growths, 0);
}

TEST_F(TblcmpPacking, EndOfBufferStateJamsOnEverything)
{
	start_tables(10, true, 10);
	add_row(Row{0, 2, 2, 2, 2, 2, 2, 2, 2, 3, 4});
	add_row(Row(11, 0));
	end_of_buffer_state = ++lastdfa;  /* placed as ntod places it */
	rows.push_back(Row(11, 0));
	stack1(end_of_buffer_state, 0, 0, JAM_MARKER);
	finish_tables();
	expect_rows_preserved();
	EXPECT_EQ(packed_next(end_of_buffer_state, 0), jamstate);
}

// ----------------------------------------------------------------------
// Rows with nothing or one thing to store
// ----------------------------------------------------------------------

TEST_F(TblcmpEntries, EmptyRowsGetJamMarkerOrZeroBase)
{
	start_tables(8, false, 10);
	Row empty(9, 0);
	mkentry(empty.data(), 8, 1, JAM_MARKER, 0);
	EXPECT_EQ(base[1], JAM_MARKER);
	EXPECT_EQ(def[1], JAM_MARKER);

	Row same(9, SAME_AS_DEFAULT);
	mkentry(same.data(), 8, 2, 1, 0);
	EXPECT_EQ(base[2], 0);
	EXPECT_EQ(def[2], 1);
	EXPECT_EQ(tblend, 0);
}

TEST_F(TblcmpEntries, CountedTransitionMovedToNulTableStoresNothing)
{
	start_tables(8, false, 10);
	Row zeros(9, 0);
	mkentry(zeros.data(), 8, 1, JAM_MARKER, 1);
	EXPECT_EQ(onesp, 0);
	EXPECT_EQ(base[1], JAM_MARKER);
	EXPECT_EQ(def[1], JAM_MARKER);
}

TEST_F(TblcmpEntries, SingleEntryRowsWaitOnTheStack)
{
	start_tables(20, false, 600);
	for (int s = 1; s <= 499; ++s) {
		Row row(21, 0);
		row[1 + s % 20] = s;
		add_row(row);
	}
	EXPECT_EQ(onesp, 499);
	EXPECT_EQ(onestate[499], 499);
	EXPECT_EQ(onesym[499], 1 + 499 % 20);
	EXPECT_EQ(onedef[499], JAM_MARKER);
	EXPECT_EQ(tblend, 0);

	/* The stack is full: the 500th row is placed at once. */
	Row row(21, 0);
	row[5] = 7;
	int s = add_row(row);
	EXPECT_EQ(onesp, 499);
	EXPECT_EQ(chk[base[s] + 5], s);
	EXPECT_EQ(nxt[base[s] + 5], 7);

	finish_tables();
	expect_rows_preserved();
}

TEST_F(TblcmpEntries, ZeroOverridingDefaultIsStackedAndJams)
{
	start_tables(10, false, 10);
	Row a{0, 2, 3, 4, 5, 6, 7, 8, 9, 2, 3};
	add_row(a);
	Row b = a;
	b[4] = 0;
	int s = add_row(b);
	EXPECT_EQ(onesp, 1);
	EXPECT_EQ(onestate[1], s);
	EXPECT_EQ(onesym[1], 4);
	EXPECT_EQ(onenext[1], 0);
	EXPECT_EQ(onedef[1], 1);
	finish_tables();
	expect_rows_preserved();
}

TEST_F(TblcmpEntries, SingleEntryBaseNeverNegative)
{
	start_tables(100, false, 10);
	mk1tbl(1, 50, 3, JAM_MARKER);
	EXPECT_EQ(base[1], 0);
	EXPECT_EQ(chk[50], 1);
	EXPECT_EQ(nxt[50], 3);
	EXPECT_EQ(tblend, 50);
	EXPECT_EQ(firstfree, 51);
}

TEST_F(TblcmpEntries, SparseRowsFillHolesDenseRowsAppend)
{
	start_tables(100, false, 10);
	Row dense(101, 0);
	for (int c = 1; c <= 100; c += 2)
		dense[c] = 2;  /* every other class: holes in between */
	mkentry(dense.data(), 100, 1, JAM_MARKER, 50);
	EXPECT_EQ(base[1], 0);
	EXPECT_EQ(tblend, 99);
	EXPECT_EQ(firstfree, 2);

	Row sparse(101, 0);
	sparse[3] = 5;
	sparse[5] = 6;
	mkentry(sparse.data(), 100, 2, JAM_MARKER, 2);
	EXPECT_EQ(base[2], 1);  /* slot 2 would need a base of -1 */
	EXPECT_EQ(chk[4], 2);
	EXPECT_EQ(chk[6], 2);
	EXPECT_EQ(tblend, 99);
	EXPECT_EQ(firstfree, 2);

	/* Single entries take the holes; below tblend firstfree stays on the
	 * slot just taken, and the next search steps over it. */
	mk1tbl(3, 1, 9, JAM_MARKER);
	EXPECT_EQ(base[3], 1);
	EXPECT_EQ(firstfree, 2);
	mk1tbl(4, 1, 8, JAM_MARKER);
	EXPECT_EQ(base[4], 7);
	EXPECT_EQ(firstfree, 8);
	EXPECT_EQ(tblend, 99);
}

/* Over a long packed table with scattered holes, every sparse row still
 * lands on the first position from firstfree where all its entries fit. */
TEST_F(TblcmpEntries, SparseRowsTakeTheFirstPositionThatFits)
{
	const int classes = 100, states = 3000;
	start_tables(classes, false, states);
	std::mt19937 gen(7);
	for (int s = 1; s <= states; ++s) {
		Row row(classes + 1, 0);
		bool dense = gen() % 4 == 0;
		int count = dense ? 40 + static_cast<int>(gen() % 30) : 2 + static_cast<int>(gen() % 13);
		for (int k = 0; k < count; ++k)
			row[1 + gen() % classes] = 1 + static_cast<int>(gen() % states);
		count = transitions(row);

		int expected = -1;
		if (count >= 2 && count * 100 <= classes * 15) {  /* one entry: stacked */
			int minc = 1, maxc = classes;
			while (row[minc] == 0)
				++minc;
			while (row[maxc] == 0)
				--maxc;
			for (int b = std::max(firstfree, minc); expected < 0; ++b) {
				bool fits = true;
				for (int c = minc; c <= maxc && fits; ++c)
					fits = row[c] == 0 || b + c - minc >= current_max_xpairs ||
						chk[b + c - minc] == 0;
				if (fits)
					expected = b - minc;
			}
		}
		mkentry(row.data(), classes, s, JAM_MARKER, count);
		if (expected >= 0)
			ASSERT_EQ(base[s], expected) << "state " << s;
	}
	EXPECT_GT(current_max_xpairs, 20000);
}

TEST_F(TblcmpEntries, GrowingChkLeavesNewSlotsFree)
{
	start_tables(10, false, 10);
	for (int i = 0; i < current_max_xpairs; ++i)
		chk[i] = 7;
	int before = num_reallocs;
	expand_nxt_chk();
	EXPECT_EQ(current_max_xpairs, 4000);
	EXPECT_EQ(num_reallocs, before + 1);
	EXPECT_EQ(chk[1999], 7);
	for (int i = 2000; i < 4000; ++i)
		ASSERT_EQ(chk[i], 0) << "slot " << i;
}

TEST_F(TblcmpEntries, JamStateFollowsEverything)
{
	start_tables(4, false, 10);
	add_row(Row{0, 1, 2, 1, 2});
	end_of_buffer_state = 1;
	finish_tables();
	EXPECT_EQ(jamstate, 2);
	EXPECT_EQ(numtemps, 1);
	EXPECT_EQ(base[jamstate], jambase);
	EXPECT_EQ(def[jamstate], 0);
	EXPECT_EQ(tblend, jambase + 4);
	EXPECT_EQ(nxt[jambase], 1);
	for (int c = 0; c <= 4; ++c)
		EXPECT_EQ(chk[jambase + c], jamstate);
}

// ----------------------------------------------------------------------
// Prototypes and templates
// ----------------------------------------------------------------------

TEST_F(TblcmpProtos, FewTransitionsNeverBecomePrototypes)
{
	start_tables(100, false, 10);
	Row row(101, 0);
	row[10] = 2;
	row[20] = 3;
	row[30] = 4;
	add_row(row);
	EXPECT_EQ(numprots, 0);
	EXPECT_EQ(def[1], JAM_MARKER);
}

TEST_F(TblcmpProtos, RowEqualToFrontPrototypeStoresNothing)
{
	start_tables(10, false, 10);
	Row varied{0, 2, 3, 4, 5, 6, 7, 8, 9, 2, 3};
	add_row(varied);
	EXPECT_EQ(numprots, 1);
	EXPECT_EQ(firstprot, 1);
	EXPECT_EQ(prottbl[1], 1);
	int placed = tblend;
	int s = add_row(varied);
	EXPECT_EQ(base[s], 0);
	EXPECT_EQ(def[s], 1);
	EXPECT_EQ(tblend, placed);
	EXPECT_EQ(numprots, 1);
}

TEST_F(TblcmpProtos, CommonTargetMakesTemplate)
{
	for (bool meta : {false, true}) {
		SCOPED_TRACE(meta ? "with meta-classes" : "without meta-classes");
		start_tables(10, meta, 10);
		Row row{0, 7, 7, 7, 7, 7, 7, 7, 0, 3, 4};
		int s = add_row(row);
		EXPECT_EQ(numtemps, 1);
		EXPECT_EQ(def[s], -1);
		EXPECT_EQ(prottbl[firstprot], -1);
		EXPECT_EQ(protcomst[firstprot], 7);
		for (int c = 1; c <= 10; ++c)
			EXPECT_EQ(tnxt[10 + c], row[c] != 0 ? 7 : 0) << "class " << c;
		finish_tables();
		expect_rows_preserved();
		/* The template's classes {1..7, 9, 10} against class 8. */
		EXPECT_EQ(nummecs, meta ? 2 : 10);
		EXPECT_EQ(numtemps, 2);  /* the template and the jam state */
	}
}

TEST_F(TblcmpProtos, MetaClassesFollowTemplates)
{
	start_tables(6, true, 10);
	add_row(Row{0, 5, 5, 5, 5, 0, 0});
	add_row(Row{0, 0, 0, 6, 6, 6, 6});
	EXPECT_EQ(numtemps, 2);
	finish_tables();
	expect_rows_preserved();
	EXPECT_EQ(nummecs, 3);
	int want[] = {0, 1, -1, 2, -2, 3, -3};
	for (int c = 1; c <= 6; ++c)
		EXPECT_EQ(tecbck[c], want[c]) << "class " << c;
}

TEST_F(TblcmpProtos, Class256JoinsItsTemplatesMetaClass)
{
	start_tables(256, true, 10);
	Row row(257, 0);
	for (int c = 200; c <= 256; ++c)
		row[c] = 5;
	add_row(row);
	EXPECT_EQ(numtemps, 1);
	finish_tables();
	expect_rows_preserved();
	EXPECT_EQ(nummecs, 2);
	EXPECT_EQ(tecbck[200], 2);
	EXPECT_EQ(tecbck[256], -2);
	EXPECT_EQ(tecbck[199], -1);
}

TEST_F(TblcmpProtos, QueueOf256ClassesHoldsSeven)
{
	start_tables(256, false, 20);
	Row row(257, 1);
	for (int s = 1; s <= 8; ++s) {
		row[1] = s;
		mkprot(row.data(), s, 0);
	}
	EXPECT_EQ(numprots, 8);
	std::vector<int> forward, backward;
	for (int i = firstprot; i != 0; i = protnext[i])
		forward.push_back(prottbl[i]);
	for (int i = lastprot; i != 0; i = protprev[i])
		backward.push_back(prottbl[i]);
	EXPECT_EQ(forward, (std::vector<int>{8, 7, 6, 5, 4, 3, 2}));
	EXPECT_EQ(backward, (std::vector<int>{2, 3, 4, 5, 6, 7, 8}));
	EXPECT_EQ(protsave[256 * (firstprot - 1) + 1], 8);
}

TEST_F(TblcmpProtos, MoveToFrontKeepsLinks)
{
	struct Case {
		int moved;  /* prototype (state number) moved to the front */
		std::vector<int> order;
	} cases[] = {
		{1, {1, 3, 2}},  /* the back */
		{2, {2, 3, 1}},  /* the middle */
		{3, {3, 2, 1}},  /* already the front */
	};
	for (const Case &tc : cases) {
		SCOPED_TRACE(tc.moved);
		start_tables(4, false, 10);
		Row row(5, 1);
		for (int s = 1; s <= 3; ++s)
			mkprot(row.data(), s, 0);
		mv2front(tc.moved);  /* state s sits in slot s */
		std::vector<int> forward, backward;
		for (int i = firstprot; i != 0; i = protnext[i])
			forward.push_back(prottbl[i]);
		for (int i = lastprot; i != 0; i = protprev[i])
			backward.insert(backward.begin(), prottbl[i]);
		EXPECT_EQ(forward, tc.order);
		EXPECT_EQ(backward, tc.order);
	}
}

TEST_F(TblcmpProtos, DifferenceMarksEqualEntries)
{
	start_tables(5, false, 10);
	Row proto_row{0, 1, 2, 0, 4, 5};
	mkprot(proto_row.data(), 1, 0);
	Row row{0, 1, 0, 3, 4, 6};
	int diff[6];
	EXPECT_EQ(tbldiff(row.data(), firstprot, diff), 3);
	int want[] = {0, SAME_AS_DEFAULT, 0, 3, SAME_AS_DEFAULT, 6};
	for (int c = 1; c <= 5; ++c)
		EXPECT_EQ(diff[c], want[c]) << "class " << c;
}

// ----------------------------------------------------------------------
// Fast tables (-CF)
// ----------------------------------------------------------------------

TEST_F(TblcmpFast, EveryRowFoundThroughItsVerifyClass)
{
	for (int classes : {1, 5, 30}) {
		SCOPED_TRACE(classes);
		start_tables(classes, false, 200);
		Row dummy(classes + 1, 0);
		place_state(dummy.data(), 0, 0);
		EXPECT_EQ(base[0], 1);
		EXPECT_EQ(chk[0], 1);
		EXPECT_EQ(chk[1], 1);

		std::vector<Row> made = random_rows(11u + classes, classes, 150);
		for (int s = 1; s <= 150; ++s)
			place_state(made[s - 1].data(), s, transitions(made[s - 1]));

		/* The emitter turns the markers into verify values no class has. */
		std::vector<int> verify(chk, chk + tblend + 1);
		for (int s = 0; s <= 150; ++s) {
			int b = base[s];
			ASSERT_GE(b - 1, 0);
			ASSERT_LE(b + classes, tblend);
			ASSERT_EQ(chk[b - 1], 1) << "action slot of " << s;
			ASSERT_EQ(chk[b], 1) << "end-of-buffer slot of " << s;
			verify[b - 1] = verify[b] = -1;
		}
		for (int s = 1; s <= 150; ++s)
			for (int c = 1; c <= classes; ++c) {
				int slot = base[s] + c;
				int found = verify[slot] == c ? nxt[slot] : 0;
				ASSERT_EQ(found, made[s - 1][c]) << "state " << s << " class " << c;
			}
	}
}

/* Every fast row lands on the first position, from firstfree for rows of
 * at most four transitions and from the end for the others, where its two
 * marker slots and all of its transitions find free slots. */
TEST_F(TblcmpFast, RowsTakeTheFirstPositionThatFits)
{
	const int classes = 90, states = 2000;
	start_tables(classes, false, states);
	Row dummy(classes + 1, 0);
	place_state(dummy.data(), 0, 0);
	std::mt19937 gen(11);
	auto is_free = [](int slot) { return slot >= current_max_xpairs || chk[slot] == 0; };
	for (int s = 1; s <= states; ++s) {
		Row row(classes + 1, 0);
		int count = gen() % 3 == 0 ? 20 + static_cast<int>(gen() % 60) : 1 + static_cast<int>(gen() % 4);
		for (int k = 0; k < count; ++k)
			row[1 + gen() % classes] = 1 + static_cast<int>(gen() % states);
		count = transitions(row);

		bool sparse = count <= 4;
		int expected = sparse ? firstfree : tblend - classes;
		for (;; ++expected) {
			bool fits = is_free(expected - 1) && is_free(expected);
			for (int c = 1; c <= classes && fits; ++c)
				fits = row[c] == 0 || is_free(expected + c);
			if (fits)
				break;
		}
		place_state(row.data(), s, count);
		ASSERT_EQ(base[s], expected) << "state " << s;
		if (sparse)
			ASSERT_EQ(firstfree, expected + 1) << "state " << s;
	}
	EXPECT_GT(current_max_xpairs, 20000);
}

// ----------------------------------------------------------------------
// Under utf8: each row defaults to the nearest earlier row
// ----------------------------------------------------------------------

int add_row_nearest(const Row &row)
{
	int s = ++lastdfa;
	rows.push_back(row);
	Row copy = row;
	bldtbl_nearest(copy.data(), s, transitions(row));
	return s;
}

/* Rows probed by a lookup of class c from s before it finds its entry or
 * reaches the jam state. */
int probes_of(int s, int c)
{
	int probes = 1;
	for (; chk[resolved_base(s) + c] != s; ++probes) {
		s = resolved_def(s);
		if (s == jamstate)
			break;
	}
	return probes;
}

int longest_lookup()
{
	int longest = 0;
	for (int s = 1; s <= lastdfa; ++s)
		for (int c = 1; c <= numecs; ++c)
			longest = std::max(longest, probes_of(s, c));
	return longest;
}

TEST_F(TblcmpNearest, RandomRowsKeepEveryTransition)
{
	for (const random_case &tc : random_cases) {
		SCOPED_TRACE(testing::Message() << tc.classes << " classes, seed " << tc.seed);
		start_tables(tc.classes, tc.meta, tc.states);
		for (const Row &row : random_rows(tc.seed, tc.classes, tc.states))
			add_row_nearest(row);
		finish_tables();
		expect_rows_preserved();
		EXPECT_EQ(numtemps, 1);  /* the jam state alone */
		EXPECT_EQ(numprots, 0);
		EXPECT_LE(longest_lookup(), NEAREST_ROW_MAX_CHAIN);
	}
}

TEST_F(TblcmpNearest, ChainsOfAlikeRowsStayShort)
{
	/* Each row is the one before with one class changed, so each one's
	 * nearest row is the one before, until the chain is as long as it may
	 * be; the rows after that take shorter chains and store more. */
	const int classes = 30, states = 2 * NEAREST_ROW_MAX_CHAIN;
	start_tables(classes, true, states);
	Row row(classes + 1, 0);
	for (int c = 1; c <= classes; ++c)
		row[c] = 1 + c % 3;
	int whole = 0;
	for (int s = 1; s <= states; ++s) {
		row[1 + (s * 7) % classes] = 1 + s % states;
		add_row_nearest(row);
		whole += transitions(row);
	}
	finish_tables();
	expect_rows_preserved();
	EXPECT_EQ(longest_lookup(), NEAREST_ROW_MAX_CHAIN);
	EXPECT_LT(tblend, whole / 2);
}

TEST_F(TblcmpNearest, RowEqualToAnEarlierOneStoresNothing)
{
	start_tables(10, true, 3);
	add_row_nearest(Row{0, 2, 2, 2, 3, 3, 0, 0, 1, 1, 1});
	add_row_nearest(Row{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2});
	int s = add_row_nearest(Row{0, 2, 2, 2, 3, 3, 0, 0, 1, 1, 1});
	finish_tables();
	expect_rows_preserved();
	EXPECT_EQ(def[s], 1);
	EXPECT_EQ(base[s], 0);
}

}  // namespace
