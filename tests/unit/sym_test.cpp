// sym_test.cpp: the string tables and the start-condition arrays.
//
// Tables are emptied before every test (their entries are simply dropped);
// start conditions need the NFA store for their start states, so it is
// reset too.  Messages are captured from stderr.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>

#include "test_stores.h"

namespace {

// A null bucket is an empty chain, so clearing the heads is enough to make every lookup miss.
void reset_tables()
{
	std::fill(std::begin(ndtbl), std::end(ndtbl), nullptr);
	std::fill(std::begin(sctbl), std::end(sctbl), nullptr);
	std::fill(std::begin(ccltab), std::end(ccltab), nullptr);
}

void reset_start_conditions()
{
	reset_nfa_store();

	// FortiethConditionGrowsArrays counts on this size. The arrays below share one index, the
	// condition's number, and so must have the same length.
	current_max_scs = 40;
	for (int **array : {&scset, &scbol, &scxclu, &sceof})
		reset_int_array(array, current_max_scs);
	vorn_free(scname);
	scname = static_cast<char **>(allocate_array(current_max_scs, sizeof(char *)));
	// The first condition installed gets number 1, which leaves 0 free for sclookup to mean "not
	// found".
	lastsc = 0;
	num_reallocs = 0;
	syntaxerror = 0;
	nowarn = 0;
	// Together with the file name this gives the "spec.l:7:" prefix that the message tests expect.
	linenum = 7;
	infilename = copy_string("spec.l");  /* freed by set_input_file */
}

class SymTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		reset_tables();
		reset_start_conditions();
	}
};

// Reinterprets the literal for functions that take unsigned text; no copy is made.
const unsigned char *u(const char *text)
{
	return reinterpret_cast<const unsigned char *>(text);
}

// ---- hashing and the generic table ----

TEST_F(SymTest, HashFunction)
{
	struct Case {
		const char *text;
		int hash;
	};
	// The hash doubles the running value and adds the next byte: "ab" gives 97 * 2 + 98 = 292, and
	// 292 % 101 = 90. For "\xff" the result is 255 % 101 = 53; a signed byte would count as -1
	// instead.
	const Case cases[] = {
		{"", 0},
		{"a", 97},
		{"ab", (97 * 2 + 98) % 101},
		{"\xff", 255 % 101},  /* bytes count as unsigned */
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.text);
		EXPECT_EQ(hashfunct(c.text, 101), c.hash);
	}
}

TEST_F(SymTest, NewEntryGoesToChainHead)
{
	char first[] = "e";  /* 101 % 101: bucket 0, like the empty key */
	char second[] = "";
	ASSERT_EQ(hashfunct(first, 101), hashfunct(second, 101));
	hash_entry *table[101] = {};
	EXPECT_EQ(addsym(first, nullptr, 1, table, 101), 0);
	EXPECT_EQ(addsym(second, nullptr, 2, table, 101), 0);
	hash_entry *head = table[0];
	ASSERT_NE(head, nullptr);
	EXPECT_STREQ(head->name, "");
	EXPECT_EQ(head->prev, nullptr);
	ASSERT_NE(head->next, nullptr);
	EXPECT_EQ(head->next->prev, head);
	// "e" now sits behind the newer entry in the same bucket, so finding it means following next
	// past a head whose name differs.
	EXPECT_EQ(findsym("e", table, 101)->int_val, 1);
}

TEST_F(SymTest, DuplicateKeyIsRefused)
{
	char key[] = "k";
	// A second array with the same text, so the refusal must come from comparing characters, not
	// addresses.
	char again[] = "k";
	hash_entry *table[101] = {};
	EXPECT_EQ(addsym(key, nullptr, 1, table, 101), 0);
	EXPECT_EQ(addsym(again, nullptr, 2, table, 101), -1);
	EXPECT_EQ(findsym("k", table, 101)->int_val, 1);
}

TEST_F(SymTest, EmptyTablesLookUpAsNothing)
{
	EXPECT_EQ(ndlookup("NAME"), nullptr);
	EXPECT_EQ(sclookup("NAME"), 0);
	EXPECT_EQ(ccllookup(u("[a-z]")), 0);
	// A miss yields an entry with null fields rather than a null pointer, so callers can read the
	// result without checking the pointer first.
	hash_entry *none = findsym("NAME", ndtbl, NAME_TABLE_HASH_SIZE);
	EXPECT_EQ(none->name, nullptr);
	EXPECT_EQ(none->str_val, nullptr);
}

// ---- name definitions ----

TEST_F(SymTest, DefinitionsAreCaseSensitive)
{
	ndinstal("digit", u("[0-9]"));
	ndinstal("DIGIT", u("[0-7]"));
	EXPECT_STREQ(reinterpret_cast<char *>(ndlookup("digit")), "[0-9]");
	EXPECT_STREQ(reinterpret_cast<char *>(ndlookup("DIGIT")), "[0-7]");
	EXPECT_EQ(syntaxerror, 0);
}

TEST_F(SymTest, SecondDefinitionIsAnErrorAndFirstStays)
{
	ndinstal("X", u("a"));
	// Only the second definition is captured; the message is an error, so syntaxerror is set, yet
	// the stored text stays "a".
	testing::internal::CaptureStderr();
	ndinstal("X", u("b"));
	std::string err = testing::internal::GetCapturedStderr();
	EXPECT_EQ(err, "spec.l:7: name defined twice\n");
	EXPECT_EQ(syntaxerror, 1);
	EXPECT_STREQ(reinterpret_cast<char *>(ndlookup("X")), "a");
}

// ---- class texts ----

TEST_F(SymTest, ClassTextKeepsFirstNumber)
{
	// Unlike a name defined twice, a repeated class text is simply ignored and keeps number 3.
	cclinstal(u("[abc]"), 3);
	cclinstal(u("[abc]"), 5);
	EXPECT_EQ(ccllookup(u("[abc]")), 3);
}

// ---- start conditions ----

TEST_F(SymTest, StartConditionsAreNumberedInOrder)
{
	scinstal("INITIAL", 0);
	scinstal("STR", 1);
	EXPECT_EQ(lastsc, 2);
	EXPECT_EQ(sclookup("INITIAL"), 1);
	EXPECT_EQ(sclookup("STR"), 2);
	EXPECT_EQ(sclookup("str"), 0);
	// The second argument of scinstal ends up here.
	EXPECT_EQ(scxclu[2], 1);
	EXPECT_EQ(sceof[2], 0);
	EXPECT_STREQ(scname[2], "STR");
	// Every condition owns two NFA states, one in scset and one in scbol. Both start as epsilon
	// states and must be distinct.
	EXPECT_EQ(transchar[scset[2]], EPSILON_SYMBOL);
	EXPECT_EQ(transchar[scbol[2]], EPSILON_SYMBOL);
	EXPECT_NE(scset[2], scbol[2]);
}

TEST_F(SymTest, DuplicateStartConditionIsReportedAndIgnored)
{
	scinstal("INITIAL", 0);
	testing::internal::CaptureStderr();
	// A becomes 2 and B becomes 3; the repeated A and INITIAL only warn, so lastsc stays 3.
	// INITIAL is repeated with 1, but scxclu[1] keeps the 0 from its first declaration.
	for (const char *name : {"A", "B", "A", "INITIAL"})
		scinstal(name, 1);
	std::string err = testing::internal::GetCapturedStderr();
	EXPECT_EQ(err, "spec.l:7: warning, start condition A declared twice\n"
		       "spec.l:7: warning, start condition INITIAL declared twice\n");
	EXPECT_EQ(syntaxerror, 0);
	EXPECT_EQ(lastsc, 3);
	EXPECT_EQ(sclookup("A"), 2);
	EXPECT_EQ(sclookup("B"), 3);
	EXPECT_EQ(scxclu[1], 0);
}

TEST_F(SymTest, FortiethConditionGrowsArrays)
{
	// Numbers start at 1, so 39 conditions use indices up to 39 and fit in 40 slots; number 40
	// needs index 40 and forces the growth. Each name is a temporary that dies with the statement,
	// so scinstal must keep its own copy for the scname check below.
	for (int i = 1; i <= 39; ++i)
		scinstal(("S" + std::to_string(i)).c_str(), i % 2);
	EXPECT_EQ(current_max_scs, 40);
	EXPECT_EQ(num_reallocs, 0);
	scinstal("S40", 0);
	EXPECT_EQ(current_max_scs, 80);
	EXPECT_EQ(num_reallocs, 1);
	// Checks that the growth carried over the earlier entries, not just that the new one was
	// stored.
	for (int i = 1; i <= 40; ++i) {
		SCOPED_TRACE(i);
		EXPECT_EQ(sclookup(("S" + std::to_string(i)).c_str()), i);
		EXPECT_EQ(scxclu[i], i == 40 ? 0 : i % 2);
		EXPECT_STREQ(scname[i], ("S" + std::to_string(i)).c_str());
	}
}

} // namespace
