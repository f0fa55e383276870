// Tests of the growable buffers: text buffers stay NUL-terminated after
// every string append, list buffers own their strings, and the text
// builders produce their lines exactly.
#include <gtest/gtest.h>

#include <string>

#include "vorndef.h"

namespace {

// The length comes from nelts, not from a terminating NUL, so a wrong count shows up in the
// comparison.
std::string text_of(const Buf &buf)
{
	return std::string(static_cast<const char *>(buf.elts), static_cast<size_t>(buf.nelts));
}

// The entry must not be null, since a std::string cannot be built from a null pointer.
std::string list_item(const Buf &buf, int i)
{
	return static_cast<char **>(buf.elts)[i];
}

// ---- plain appends ---------------------------------------------------

TEST(Buf, InitLeavesEmptyBuffer)
{
	Buf buf;
	buf_init(&buf, 1);
	EXPECT_EQ(buf.elts, nullptr);
	EXPECT_EQ(buf.nelts, 0);
	EXPECT_EQ(buf.nmax, 0);
	EXPECT_EQ(buf.elt_size, 1u);
}

// Either a null source or a zero count makes the append do nothing. No memory is taken, so there
// is nothing to destroy.
TEST(Buf, AppendNothingLeavesBufferUntouched)
{
	Buf buf;
	buf_init(&buf, 1);
	buf_append(&buf, nullptr, 5);
	buf_append(&buf, "abc", 0);
	EXPECT_EQ(buf.elts, nullptr);
	EXPECT_EQ(buf.nelts, 0);
	EXPECT_EQ(buf.nmax, 0);
}

TEST(Buf, StringAppendsStayTerminated)
{
	Buf buf;
	buf_init(&buf, 1);
	buf_strappend(&buf, "hello");
	EXPECT_STREQ(static_cast<char *>(buf.elts), "hello");
	EXPECT_EQ(buf.nelts, 5);
	buf_strappend(&buf, ", world");
	EXPECT_STREQ(static_cast<char *>(buf.elts), "hello, world");
	// The count leaves out the NUL: the second append overwrites the old terminator, giving 5 + 7
	// = 12.
	EXPECT_EQ(buf.nelts, 12);
	buf_destroy(&buf);
	EXPECT_EQ(buf.elts, nullptr);
}

TEST(Buf, StrnappendCountsOnlyN)
{
	Buf buf;
	buf_init(&buf, 1);
	buf_strnappend(&buf, "abc=def", 3);
	EXPECT_EQ(buf.nelts, 3);
	// One byte beyond the count is copied as well, so the terminator's place holds '=' here and
	// the text is not yet a C string. The next append starts at nelts, overwrites that byte and
	// ends the text properly.
	EXPECT_EQ(static_cast<char *>(buf.elts)[3], '=');
	buf_strappend(&buf, "X");
	EXPECT_STREQ(static_cast<char *>(buf.elts), "abcX");
	buf_destroy(&buf);
}

TEST(Buf, GrowsInWholeBlocksAndKeepsContents)
{
	Buf buf;
	buf_init(&buf, 1);
	std::string expected;
	for (int i = 0; i < 300; ++i) {
		buf_strappend(&buf, "abcd");
		expected += "abcd";
	}
	EXPECT_EQ(text_of(buf), expected);
	// The 1200 characters need 1201 places with the NUL, so the smallest capacity that passes both
	// checks is 3 * 512 = 1536.
	EXPECT_GE(buf.nmax, buf.nelts + 1);
	EXPECT_EQ(buf.nmax % 512, 0);
	buf_destroy(&buf);
}

TEST(Buf, ConcatAppendsAllElements)
{
	Buf a, b;
	buf_init(&a, sizeof(int));
	buf_init(&b, sizeof(int));
	const int xs[] = {1, 2, 3};
	const int ys[] = {4, 5};
	buf_append(&a, xs, 3);
	buf_append(&b, ys, 2);
	buf_concat(&a, &b);
	// Counts are in elements, not bytes. The check is an ASSERT because the loop below reads five
	// ints.
	ASSERT_EQ(a.nelts, 5);
	const int *got = static_cast<int *>(a.elts);
	for (int i = 0; i < 5; ++i)
		EXPECT_EQ(got[i], i + 1);
	buf_destroy(&a);
	buf_destroy(&b);
}

// ---- text builders ----------------------------------------------------

TEST(Buf, StrdefineHasTwoBlanksAfterDefine)
{
	Buf buf;
	buf_init(&buf, 1);
	buf_strdefine(&buf, "YY_MAIN", "1");
	EXPECT_EQ(text_of(buf), "#define  YY_MAIN 1\n");
	buf_destroy(&buf);
}

TEST(Buf, PrintsFormatsOneString)
{
	Buf buf;
	buf_init(&buf, 1);
	buf_prints(&buf, "<%s>", "x");
	buf_prints(&buf, "[%s]\n", "");
	EXPECT_EQ(text_of(buf), "<x>[]\n");
	buf_destroy(&buf);
}

/* The name comes out quoted for m4. */
TEST(Buf, LinedirEscapesBackslashesAndQuotes)
{
	// Each backslash or double quote in the name gains a backslash, so a name of three backslashes
	// comes out as six. The C literals double them once more.
	struct {
		const char *file;
		int line;
		const char *expected;
	} cases[] = {
		{"x.l", 7, "#line 7 \"[[x.l]]\"\n"},
		{"a\\b.l", 7, "#line 7 \"[[a\\\\b.l]]\"\n"},
		{"\\\\\\", 123456, "#line 123456 \"[[\\\\\\\\\\\\]]\"\n"},
		{"we\"ird\\dir.l", 3, "#line 3 \"[[we\\\"ird\\\\dir.l]]\"\n"},
		{"\"\"", 9, "#line 9 \"[[\\\"\\\"]]\"\n"},
		{"", 1, "#line 1 \"[[]]\"\n"},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.file);
		Buf buf;
		buf_init(&buf, 1);
		buf_linedir(&buf, c.file, c.line);
		EXPECT_EQ(text_of(buf), c.expected);
		buf_destroy(&buf);
	}
}

// ---- list buffers -------------------------------------------------------

TEST(Buf, M4DefineAndUndefineLines)
{
	Buf list;
	buf_init(&list, sizeof(char *));
	buf_m4_define(&list, "M4_YY_PREFIX", "yy");
	// A null value gives the same line with empty quotes.
	buf_m4_define(&list, "M4_YY_STACK_USED", nullptr);
	buf_m4_undefine(&list, "M4_YY_PREFIX");
	ASSERT_EQ(list.nelts, 3);
	EXPECT_EQ(list_item(list, 0), "m4_define( [[M4_YY_PREFIX]], [[yy]])m4_dnl\n");
	EXPECT_EQ(list_item(list, 1), "m4_define( [[M4_YY_STACK_USED]], [[]])m4_dnl\n");
	EXPECT_EQ(list_item(list, 2), "m4_undefine( [[M4_YY_PREFIX]])m4_dnl\n");
}

TEST(Buf, DestroyKeepsListStrings)
{
	Buf list;
	buf_init(&list, sizeof(char *));
	buf_m4_define(&list, "A", "1");
	// The pointer must be saved first, because buf_destroy clears elts. It frees the array but not
	// the strings, which the caller releases with vorn_free.
	char *kept = static_cast<char **>(list.elts)[0];
	buf_destroy(&list);
	EXPECT_EQ(list.elts, nullptr);
	EXPECT_STREQ(kept, "m4_define( [[A]], [[1]])m4_dnl\n");
	vorn_free(kept);
}

TEST(Buf, PrintStringsSkipsNullEntries)
{
	Buf list;
	buf_init(&list, sizeof(char *));
	// String literals are fine here because buf_destroy leaves the strings alone.
	const char *items[] = {"one\n", nullptr, "two\n"};
	buf_append(&list, items, 3);

	char *text = nullptr;
	size_t size = 0;
	FILE *out = open_memstream(&text, &size);
	buf_print_strings(&list, out);
	// A null list or a null stream prints nothing, so the expected text comes from the first call
	// alone.
	buf_print_strings(nullptr, out);
	buf_print_strings(&list, nullptr);
	// open_memstream guarantees text and size only after a flush or close, so the close must come
	// before the comparison. The caller then frees the memory.
	fclose(out);
	EXPECT_STREQ(text, "one\ntwo\n");
	free(text);
	buf_destroy(&list);
}

}  // namespace
