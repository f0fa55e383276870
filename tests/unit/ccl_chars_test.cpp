// ccl_chars_test.cpp: escapes, numbers, printable forms, case helpers,
// the sorting comparisons and the scan-flags stack.
//
// Runs in the "C" locale, so classification is plain ASCII.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "vorndef.h"

namespace {

// Lets string literals be passed to the functions that take unsigned char text.
const unsigned char *u(const char *text)
{
	return reinterpret_cast<const unsigned char *>(text);
}

// ---- escape sequences ----

TEST(CharsTest, EscapeValues)
{
	struct Case {
		const char *token;
		int value;
	};
	const Case cases[] = {
		{"\\b", 8}, {"\\f", 12}, {"\\n", 10}, {"\\r", 13},
		{"\\t", 9}, {"\\a", 7}, {"\\v", 11},
		{"\\0", 0}, {"\\012", 10}, {"\\7", 7}, {"\\101", 65},
		{"\\777", 255},      /* 511, low 8 bits */
		{"\\400", 0},        /* 256, low 8 bits */
		{"\\18", 1},         /* octal reading stops at 8 */
		{"\\x41", 65}, {"\\xff", 255}, {"\\xA", 10},
		{"\\x", 'x'},        /* no digit: the letter itself */
		{"\\q", 'q'}, {"\\\\", '\\'}, {"\\\"", '"'}, {"\\ ", ' '},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.token);
		EXPECT_EQ(myesc(u(c.token)), c.value);
	}
}

TEST(CharsTest, EscapeLeavesTokenUnchanged)
{
	// A writable array, so that any change myesc made to the token would show in the comparison.
	unsigned char token[] = "\\123";
	myesc(token);
	EXPECT_STREQ(reinterpret_cast<char *>(token), "\\123");
}

TEST(CharsTest, NumberConversions)
{
	// Each conversion stops at the first character that is not a digit of its base: "17" is 1 * 8
	// + 7 = 15, "19" stops at the 9 and gives 1, and "1fZ" is 1 * 16 + 15 = 31. With no digit at
	// all the result is 0.
	EXPECT_EQ(otoi(u("17")), 15);
	EXPECT_EQ(otoi(u("19")), 1);
	EXPECT_EQ(htoi(u("1fZ")), 31);
	EXPECT_EQ(htoi(u("FF")), 255);
	EXPECT_EQ(myctoi("42,"), 42);
	EXPECT_EQ(myctoi("x"), 0);
	EXPECT_EQ(myctoi(""), 0);
}

// ---- printable forms ----

TEST(CharsTest, ReadableForm)
{
	struct Case {
		int c;
		const char *text;
	};
	// Codes 7 to 13 have letter escapes and other unprintable codes get three octal digits: 200 is
	// 3 * 64 + 1 * 8 + 0, so "\310". A blank is quoted so that it can be seen.
	const Case cases[] = {
		{'a', "a"}, {'!', "!"}, {'~', "~"}, {' ', "' '"},
		{7, "\\a"}, {8, "\\b"}, {9, "\\t"}, {10, "\\n"},
		{11, "\\v"}, {12, "\\f"}, {13, "\\r"},
		{0, "\\000"}, {6, "\\006"}, {14, "\\016"}, {31, "\\037"},
		{127, "\\177"}, {200, "\\310"}, {255, "\\377"},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.c);
		EXPECT_STREQ(readable_form(c.c), c.text);
	}
}

// ---- case helpers ----

TEST(CharsTest, CaseHelpers)
{
	EXPECT_EQ(has_case('a'), 1);
	EXPECT_EQ(has_case('Z'), 1);
	EXPECT_EQ(has_case('5'), 0);
	// In the "C" locale a byte above 127 is no letter, so it has no case.
	EXPECT_EQ(has_case(200), 0);
	EXPECT_EQ(reverse_case('a'), 'A');
	EXPECT_EQ(reverse_case('Q'), 'q');
	EXPECT_EQ(reverse_case('_'), '_');
}

TEST(CharsTest, RangeCoversCase)
{
	struct Case {
		int first, last, covers;
	};
	// The result is 0 when the range holds letters whose other case lies outside it. '!' to '_' is
	// 33 to 95, which takes in A-Z (65 to 90) but not a-z (from 97). '[' to '`' is 91 to 96,
	// between the two alphabets, so there is nothing to miss.
	const Case cases[] = {
		{'!', '_', 0},   /* upper-case letters without their lower case */
		{'0', '9', 1},   /* no letters at all */
		{'A', 'z', 1},   /* both cases inside */
		{'a', 'z', 0},
		{'[', '`', 1},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(std::string(1, static_cast<char>(c.first)) + "-" +
			static_cast<char>(c.last));
		EXPECT_EQ(range_covers_case(c.first, c.last), c.covers);
	}
}

TEST(CharsTest, AllUpperAllLower)
{
	EXPECT_EQ(all_upper("REJECT"), 1);
	EXPECT_EQ(all_upper("Reject"), 0);
	// An empty string passes both tests, as it has no character that could fail.
	EXPECT_EQ(all_upper(""), 1);
	EXPECT_EQ(all_upper("REJ\xc9"), 0);
	EXPECT_EQ(all_lower("yymore"), 1);
	EXPECT_EQ(all_lower("yyMore"), 0);
	EXPECT_EQ(all_lower(""), 1);
}

// ---- comparisons ----

TEST(CharsTest, CclcmpSortsNulLast)
{
	// The 200 checks that members compare as unsigned: as a signed char it would be -56 and sort
	// before 'a'. Only NUL leaves numeric order and goes to the end.
	unsigned char members[] = {'b', 0, 'a', 200};
	qsort(members, sizeof members, 1, cclcmp);
	const unsigned char expected[] = {'a', 'b', 200, 0};
	EXPECT_TRUE(std::equal(members, members + 4, expected));
}

TEST(CharsTest, IntcmpSortsAscending)
{
	int values[] = {5, -3, 12, 0};
	qsort(values, 4, sizeof(int), intcmp);
	const int expected[] = {-3, 0, 5, 12};
	EXPECT_TRUE(std::equal(values, values + 4, expected));
}

// ---- check_char ----

int exit_value_of_check(int c, std::string *err)
{
	// Fatal errors arrive here as a thrown vorn_exit_jump. The capture is collected after the
	// catch, so the message is kept on both paths, and 0 means that check_char returned normally.
	testing::internal::CaptureStderr();
	int value = 0;
	try {
		check_char(c);
	} catch (const vorn_exit_jump &jump) {
		value = jump.value;
	}
	*err = testing::internal::GetCapturedStderr();
	return value;
}

TEST(CharsTest, CheckCharLimits)
{
	std::string err;
	// The first refused character equals csize: 256 is octal 400 here, and with csize 128 below it
	// is 128, octal 200, with a different message.
	csize = 256;
	EXPECT_EQ(exit_value_of_check(255, &err), 0);
	EXPECT_NE(exit_value_of_check(256, &err), 0);
	EXPECT_NE(err.find("bad character '\\400' detected in check_char()"),
		std::string::npos) << err;
	csize = 128;
	EXPECT_EQ(exit_value_of_check(127, &err), 0);
	EXPECT_NE(exit_value_of_check(128, &err), 0);
	EXPECT_NE(err.find("scanner requires -8 flag to use the character \\200"),
		std::string::npos) << err;
	// csize is a global, so the 8-bit size is put back for tests that run later.
	csize = 256;
}

// ---- scan flags ----

TEST(ScanFlagsTest, GroupsPushAndPopCopies)
{
	sf_init();
	sf_set_case_ins(1);
	// A push copies the current flags to the new top, so the changes below touch only that copy
	// and the pop brings the old values back.
	sf_push();
	EXPECT_EQ(sf_case_ins(), 1);
	sf_set_case_ins(0);
	sf_set_dot_all(1);
	EXPECT_EQ(sf_case_ins(), 0);
	EXPECT_EQ(sf_dot_all(), 1);
	sf_pop();
	EXPECT_EQ(sf_case_ins(), 1);
	EXPECT_EQ(sf_dot_all(), 0);
	EXPECT_EQ(sf_skip_ws(), 0);
}

TEST(ScanFlagsTest, StackGrowsAndBottomSurvivesExtraPops)
{
	sf_init();
	sf_set_skip_ws(1);
	for (int i = 0; i < 100; ++i)
		sf_push();
	// The index starts at 0, so 100 pushes reach 100 and need 101 entries. With growth in steps of
	// 32 the capacity is at least 128.
	EXPECT_EQ(_sf_top_ix, 100);
	EXPECT_GT(_sf_max, 100);
	EXPECT_EQ(_sf_max % 32, 0);
	// The first 100 pops reach the bottom entry and the other five must leave it in place with its
	// flag.
	for (int i = 0; i < 105; ++i)
		sf_pop();
	EXPECT_EQ(_sf_top_ix, 0);
	EXPECT_EQ(sf_skip_ws(), 1);
}

} // namespace
