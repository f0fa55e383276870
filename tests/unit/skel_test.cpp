// The built-in skeleton: the embedded `skel` array must be the skeleton
// text file line for line, and the control lines must be well formed for
// every variant the skeleton processor can be asked for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "vorndef.h"

namespace {

// Gives an empty string when the variable is unset or the file cannot be read; the caller treats
// empty as a failure. Binary mode keeps the bytes as they are, so a difference in line endings
// would show.
std::string read_source_skeleton()
{
	const char *dir = std::getenv("VORN_SOURCE_DIR");
	if (!dir)
		return {};
	std::ifstream in(std::string(dir) + "/src/codegen/vorn.skl", std::ios::binary);
	std::ostringstream text;
	text << in.rdbuf();
	return text.str();
}

// The array ends with a null pointer. The views point into skel itself, so nothing is copied and
// no line carries a newline.
std::vector<std::string_view> skeleton_lines()
{
	std::vector<std::string_view> lines;
	for (const char *const *p = skel; *p; ++p)
		lines.emplace_back(*p);
	return lines;
}

// substr clamps the length, so a line shorter than the prefix compares unequal instead of being
// read past its end.
bool starts_with(std::string_view s, std::string_view prefix)
{
	return s.substr(0, prefix.size()) == prefix;
}

// One variant of the generated scanner, as the processor's switches see it.
struct variant {
	// The order matters: the test over all variants fills these fields by position from bits 0 to
	// 3.
	bool cplusplus, reentrant, bison_bridge, tables;
};

// Walks the skeleton the way the processor does for one variant: per
// section, a condition stack starting with one entry.  Returns the number
// of stop points, or -1 when a pop would find the stack empty.
int walk(const variant &v, std::string *bad_line)
{
	int stops = 0;
	bool copy = true;
	std::vector<bool> stack{true};
	for (std::string_view line : skeleton_lines()) {
		if (!starts_with(line, "%"))
			continue;
		// The argument is evaluated before the call, so a condition such as "copy && v.reentrant"
		// still sees the enclosing state, which is then saved for the matching pop.
		auto push = [&](bool next) { stack.push_back(copy); copy = next; };
		auto pop = [&]() {
			if (stack.empty())
				return false;
			copy = stack.back();
			stack.pop_back();
			return true;
		};
		// A stop point starts a new section: copying is on again and the stack is back to one
		// entry, so nothing left open carries over.
		if (starts_with(line, "%%")) {
			++stops;
			copy = true;
			stack.assign(1, true);
		} else if (starts_with(line, "%push")) {
			// Saves the current state without changing it, so that a later %pop can undo whatever
			// happens in between.
			push(copy);
		} else if (starts_with(line, "%pop")) {
			if (!pop())
				return -1;
		} else if (starts_with(line, "%if-reentrant")) {
			push(copy && v.reentrant);
		} else if (starts_with(line, "%if-not-reentrant")) {
			push(copy && !v.reentrant);
		} else if (starts_with(line, "%if-bison-bridge")) {
			push(copy && v.bison_bridge);
		} else if (starts_with(line, "%if-not-bison-bridge")) {
			push(copy && !v.bison_bridge);
		} else if (starts_with(line, "%endif")) {
			if (!pop())
				return -1;
		} else if (starts_with(line, "%if-tables-serialization")) {
			// Changes copy without pushing. An %endif that closes it at section level therefore
			// takes the section's starting entry: {true} becomes empty and copy returns to true.
			// One more pop in that section would make walk return -1.
			copy = copy && v.tables;
		} else if (starts_with(line, "%tables-yydmap") ||
			   starts_with(line, "%define-yytables") ||
			   starts_with(line, "%not-for-header") ||
			   starts_with(line, "%ok-for-header")) {
		} else if (starts_with(line, "%if-c++-only")) {
			// The language conditions look only at the language, not at the enclosing state,
			// unlike those combined with copy above.
			push(v.cplusplus);
		} else if (starts_with(line, "%if-c-only")) {
			push(!v.cplusplus);
		} else if (starts_with(line, "%if-c-or-c++")) {
			push(true);
		} else if (!starts_with(line, "%#")) {
			*bad_line = std::string(line);
		}
	}
	return stops;
}

TEST(Skeleton, EmbeddedArrayEqualsTheSourceFile)
{
	std::string source = read_source_skeleton();
	ASSERT_FALSE(source.empty()) << "VORN_SOURCE_DIR must name the source tree";
	std::string joined;
	for (std::string_view line : skeleton_lines()) {
		// The newline is added after the last line as well, so the source file must end with one.
		joined.append(line);
		joined.push_back('\n');
	}
	EXPECT_EQ(joined.size(), source.size());
	// Compared as a bool so that a mismatch does not print both texts in full; the size check
	// above gives a first hint.
	EXPECT_TRUE(joined == source);
}

TEST(Skeleton, HasNineteenStopPoints)
{
	int stops = 0;
	for (std::string_view line : skeleton_lines())
		if (starts_with(line, "%%"))
			++stops;
	EXPECT_EQ(stops, 19);
}

TEST(Skeleton, StopPointsAreNumberedInOrder)
{
	int expected = 1;
	for (std::string_view line : skeleton_lines()) {
		if (!starts_with(line, "%%"))
			continue;
		// The third stop line, for example, must begin with "%% [3.0]"; text after the bracket is
		// free.
		std::string label = "%% [" + std::to_string(expected) + ".0]";
		SCOPED_TRACE(std::string(line));
		EXPECT_TRUE(starts_with(line, label));
		++expected;
	}
}

TEST(Skeleton, ConditionsAndPushesAreBalanced)
{
	// These are totals over the whole skeleton, with all "%if-" kinds counted together. They say
	// nothing about order; a pop that comes too early is caught by walk().
	int ifs = 0, endifs = 0, pushes = 0, pops = 0;
	int not_for_header = 0, ok_for_header = 0;
	for (std::string_view line : skeleton_lines()) {
		if (starts_with(line, "%if-"))
			++ifs;
		else if (starts_with(line, "%endif"))
			++endifs;
		else if (starts_with(line, "%push"))
			++pushes;
		else if (starts_with(line, "%pop"))
			++pops;
		else if (starts_with(line, "%not-for-header"))
			++not_for_header;
		else if (starts_with(line, "%ok-for-header"))
			++ok_for_header;
	}
	// Without this, a skeleton with no conditions at all would pass the equality below as 0 == 0.
	EXPECT_GT(ifs, 0);
	EXPECT_EQ(ifs, endifs);
	EXPECT_EQ(pushes, pops);
	EXPECT_GT(not_for_header, 0);
	EXPECT_EQ(not_for_header, ok_for_header);
}

TEST(Skeleton, EveryVariantWalksWithoutEmptyingTheStack)
{
	// Each bit is one switch: 5 is binary 0101, which means C++ with the bison bridge, not
	// reentrant and without tables.
	for (int bits = 0; bits < 16; ++bits) {
		variant v{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0};
		SCOPED_TRACE("c++=" + std::to_string(v.cplusplus) +
			     " reentrant=" + std::to_string(v.reentrant) +
			     " bison=" + std::to_string(v.bison_bridge) +
			     " tables=" + std::to_string(v.tables));
		// Stays empty unless walk() meets a control line it does not know; of several, the last
		// one is kept.
		std::string bad;
		EXPECT_EQ(walk(v, &bad), 19);
		EXPECT_EQ(bad, "") << "control line the processor would refuse";
	}
}

TEST(Skeleton, HoldsNoRegisterKeyword)
{
	for (std::string_view line : skeleton_lines()) {
		SCOPED_TRACE(std::string(line));
		// The trailing space keeps longer words such as "registered" from being reported.
		EXPECT_EQ(line.find("register "), std::string_view::npos);
	}
}

} // namespace
