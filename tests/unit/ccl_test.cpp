// ccl_test.cpp: the class store against a plain 256-bit set model.
//
// Every case builds classes with the store's operations and, beside them,
// the same sets as std::bitset<256>; the store must match the model
// character for character (through ccl_contains) and keep its packing
// invariants.  Also covers the ordering of stored members, the newline
// flag, capacity growth and the -8 check on characters.
#include <gtest/gtest.h>

#include <bitset>
#include <string>
#include <vector>

#include "vorndef.h"

namespace {

using CharSet = std::bitset<256>;

// Puts the global class store back to a known empty state. The old arrays are freed first, so a
// test can call this again after SetUp to change the character set size. The capacities of 100 and
// 500 are what the growth test counts from, and lastccl = 0 makes the next class number 1.
void reset_class_store(int size_of_charset)
{
	vorn_free(cclmap);
	vorn_free(ccllen);
	vorn_free(cclng);
	vorn_free(ccl_has_nl);
	vorn_free(ccltbl);
	current_maxccls = 100;
	current_max_ccl_tbl_size = 500;
	cclmap = static_cast<int *>(allocate_array(current_maxccls, sizeof(int)));
	ccllen = static_cast<int *>(allocate_array(current_maxccls, sizeof(int)));
	cclng = static_cast<int *>(allocate_array(current_maxccls, sizeof(int)));
	ccl_has_nl = static_cast<int *>(allocate_array(current_maxccls, sizeof(int)));
	ccltbl = static_cast<unsigned char *>(allocate_array(current_max_ccl_tbl_size, 1));
	lastccl = 0;
	num_reallocs = 0;
	csize = size_of_charset;
}

/* A class holding the characters of text, negated on request, and its model. */
int make_class(const std::string &text, bool negated, CharSet *model)
{
	// The loop in make_class reads bytes as unsigned char, so those above 127 do not turn into
	// negative bit positions.
	int cclp = cclinit();
	model->reset();
	for (unsigned char c : text) {
		ccladd(cclp, c);
		model->set(c);
	}
	if (negated) {
		cclnegate(cclp);
		// flip() covers all 256 bits even when csize is 128, so the model can hold characters that
		// the store does not know.
		model->flip();
	}
	return cclp;
}

void expect_matches_model(int cclp, const CharSet &model)
{
	// Only characters below csize are compared, because a flipped model also has the bits above
	// it. The newline flag is stored apart from the members, so it gets its own check.
	for (int c = 0; c < csize; ++c) {
		SCOPED_TRACE(c);
		EXPECT_EQ(ccl_contains(cclp, c), model.test(c) ? 1 : 0);
	}
	EXPECT_EQ(ccl_has_nl[cclp], model.test('\n') ? 1 : 0);
}

std::string stored_members(int cclp)
{
	// The length comes from ccllen because a member may itself be NUL.
	return std::string(reinterpret_cast<const char *>(ccltbl + cclmap[cclp]),
		ccllen[cclp]);
}

int exit_value_of_adding(int cclp, int ch)
{
	// Returns 0 when the character was accepted, otherwise the value carried by the fatal error's
	// exception.
	try {
		ccladd(cclp, ch);
	} catch (const vorn_exit_jump &jump) {
		return jump.value;
	}
	return 0;
}

class CclTest : public ::testing::Test {
protected:
	void SetUp() override { reset_class_store(256); }
};

// ---- building and packing ----

TEST_F(CclTest, ClassesArePackedInNumberOrder)
{
	int first = cclinit();
	ccladd(first, 'x');
	ccladd(first, 'y');
	int second = cclinit();
	ccladd(second, 'z');

	EXPECT_EQ(first, 1);
	EXPECT_EQ(cclmap[first], 0);
	EXPECT_EQ(second, 2);
	// Classes lie one after another in ccltbl, so the second starts right after the two members of
	// the first.
	EXPECT_EQ(cclmap[second], 2);
	EXPECT_EQ(stored_members(second), "z");
}

TEST_F(CclTest, MembersAreStoredOnceInOrderAdded)
{
	int cclp = cclinit();
	for (char c : std::string("cabca"))
		ccladd(cclp, c);
	// The second 'c' and 'a' are dropped and the order of first adding is kept.
	EXPECT_EQ(stored_members(cclp), "cab");
}

TEST_F(CclTest, NewlineFlagFollowsNegation)
{
	struct Case {
		const char *members;
		bool negated;
		int has_nl;
	};
	const Case cases[] = {
		{"a", false, 0},
		{"a\n", false, 1},
		{"\n", true, 0},  /* the class of '.' */
		{"", true, 1},    /* the class of '.' under the dot-all flag */
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.members);
		CharSet model;
		int cclp = make_class(c.members, c.negated, &model);
		EXPECT_EQ(ccl_has_nl[cclp], c.has_nl);
		expect_matches_model(cclp, model);
	}
}

// ---- set operations against the model ----

struct SetOpCase {
	const char *a;
	bool a_negated;
	const char *b;
	bool b_negated;
};

// The rows cover overlapping, disjoint and empty operands and negation on either or both sides. In
// the last row, everything but a minus everything but b leaves just b.
const SetOpCase set_op_cases[] = {
	{"abc", false, "b", false},
	{"abc", false, "xyz", false},
	{"\n", true, "a", false},   /* '.' minus a */
	{"aeiou", false, "", true}, /* minus everything */
	{"", false, "q", false},
	{"0123456789", false, "13579", true},
	{"a", true, "b", false},
	{"a", true, "b", true},
};

TEST_F(CclTest, DifferenceMatchesModel)
{
	for (const SetOpCase &c : set_op_cases) {
		SCOPED_TRACE(std::string(c.a) + " - " + c.b);
		CharSet ma, mb;
		int a = make_class(c.a, c.a_negated, &ma);
		int b = make_class(c.b, c.b_negated, &mb);
		int d = ccl_set_diff(a, b);
		// The result is a plain list even when an operand is negated, so its members can be read
		// without looking at cclng.
		EXPECT_EQ(cclng[d], 0);
		expect_matches_model(d, ma & ~mb);
	}
}

TEST_F(CclTest, UnionMatchesModel)
{
	for (const SetOpCase &c : set_op_cases) {
		SCOPED_TRACE(std::string(c.a) + " + " + c.b);
		CharSet ma, mb;
		int a = make_class(c.a, c.a_negated, &ma);
		int b = make_class(c.b, c.b_negated, &mb);
		int u = ccl_set_union(a, b);
		// For "not a" together with b, the union holds the 255 characters other than a as members,
		// not as a negated class.
		EXPECT_EQ(cclng[u], 0);
		expect_matches_model(u, ma | mb);
	}
}

TEST_F(CclTest, DifferenceStoresIncreasingOrder)
{
	CharSet ma, mb;
	int a = make_class("zyxa", false, &ma);
	int b = make_class("y", false, &mb);
	// The members come out in character order, not in the order z, y, x, a in which they were
	// added.
	EXPECT_EQ(stored_members(ccl_set_diff(a, b)), "axz");
}

TEST_F(CclTest, PlainUnionKeepsStoredOrder)
{
	CharSet ma, mb;
	int a = make_class("cb", false, &ma);
	int b = make_class("bza", false, &mb);
	// The first operand keeps its order and the second adds only what is new: "cb" and "bza" give
	// "cb", then 'z' and 'a'.
	EXPECT_EQ(stored_members(ccl_set_union(a, b)), "cbza");
}

TEST_F(CclTest, DifferenceOfDotAndLetterWithSevenBits)
{
	// SetUp made an 8-bit store, so it is built again before any class exists.
	reset_class_store(128);
	CharSet ma, mb;
	int dot = make_class("\n", true, &ma);
	int a = make_class("a", false, &mb);
	int d = ccl_set_diff(dot, a);
	// Of the 128 characters, newline and 'a' are missing, which leaves 126. A difference that ran
	// over 256 characters would fail here.
	EXPECT_EQ(ccllen[d], 126);
	EXPECT_EQ(ccl_contains(d, '\n'), 0);
	EXPECT_EQ(ccl_contains(d, 'a'), 0);
	EXPECT_EQ(ccl_contains(d, 127), 1);
}

// ---- growth and checks ----

TEST_F(CclTest, GrowthKeepsContentsAndCountsReallocs)
{
	std::vector<int> classes;
	for (int i = 0; i < 120; ++i) {
		int cclp = cclinit();
		// The five letters are always distinct, wrapping after z (i = 24 gives y, z, a, b, c), so
		// no duplicate is dropped and class i starts at 5 * i.
		for (int c = 0; c < 5; ++c)
			ccladd(cclp, 'a' + (i + c) % 26);
		classes.push_back(cclp);
	}
	// 120 classes pass the limit of 100 once, giving 200, and their 600 members pass 500 once,
	// giving 750. The arrays indexed by class grow together and count as one reallocation, hence 2
	// in all.
	EXPECT_EQ(current_maxccls, 200);
	EXPECT_EQ(current_max_ccl_tbl_size, 750);
	EXPECT_EQ(num_reallocs, 2);
	for (int i = 0; i < 120; ++i) {
		SCOPED_TRACE(i);
		EXPECT_EQ(cclmap[classes[i]], 5 * i);
		EXPECT_EQ(ccltbl[cclmap[classes[i]]], 'a' + i % 26);
	}
}

TEST_F(CclTest, EightBitCharacterNeedsEightBitScanner)
{
	reset_class_store(128);
	int cclp = cclinit();
	testing::internal::CaptureStderr();
	int value = exit_value_of_adding(cclp, 200);
	std::string err = testing::internal::GetCapturedStderr();
	EXPECT_NE(value, 0);
	// 200 is octal 310, the form in which the message names the character.
	EXPECT_NE(err.find("scanner requires -8 flag to use the character \\310"),
		std::string::npos) << err;
}

// ---- listing ----

TEST_F(CclTest, ListCharacterSetShowsRuns)
{
	// Three neighbours are joined into "a-c" while the single x stands alone.
	int cset[256] = {};
	for (int c : {'a', 'b', 'c', 'x'})
		cset[c] = 1;
	char *text = nullptr;
	size_t size = 0;
	FILE *out = open_memstream(&text, &size);
	list_character_set(out, cset);
	// The close must come before text is read, since only then is the memory stream's buffer
	// complete.
	fclose(out);
	EXPECT_STREQ(text, "[ a-c  x ]");
	free(text);
}

} // namespace
