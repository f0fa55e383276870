// unicode_props_test.cpp: property names and case folding through ICU.
//
// A table of \p{...} names with code points they must and must not hold,
// names ICU does not know and the suggestion offered for each, and the
// groups of simple case folding.
#include <gtest/gtest.h>

#include <string>

#include "unicode.h"
#include "vorndef.h"

namespace {

struct property_case {
	const char *name;
	std::vector<int32_t> members, others;
};

const property_case property_cases[] = {
	{"L", {'a', 'Z', 0xE9, 0x3B1, 0x416, 0x4E2D}, {'1', '_', ' ', 0x20AC}},
	{"Letter", {'a', 0x3B1}, {'1'}},
	{"Lu", {'A', 0x391, 0x416}, {'a', 0x3B1}},
	{"gc=Nd", {'0', 0x660}, {'a'}},
	{"Greek", {0x3B1, 0x3C9, 0x391}, {'a', 0x416}},
	{"Script=Cyrillic", {0x416, 0x436}, {'a', 0x3B1}},
	{"sc = Cyrl", {0x416}, {'a'}},
	{"XID_Start", {'a', 0x3B1, 0x4E2D}, {'_', '1', 0x300}},
	{"XID_Continue", {'a', '_', '1', 0x300}, {' ', '-'}},
	{"xidcontinue", {'_'}, {' '}},
	{"White_Space", {' ', '\t', '\n', 0xA0, 0x3000}, {'a', 0x200B}},
	{"Any", {0, 0x10FFFF}, {0xD800}},
	{"Cs", {}, {0xD800, 0xDFFF}},
};

TEST(UnicodeProperties, SetsComeFromIcu)
{
	for (const property_case &c : property_cases) {
		SCOPED_TRACE(c.name);
		cp_set set;
		ASSERT_EQ(unicode_property_set(c.name, set), PROPERTY_FOUND);
		for (int32_t cp : c.members)
			EXPECT_TRUE(cp_set_contains(set, cp)) << cp;
		for (int32_t cp : c.others)
			EXPECT_FALSE(cp_set_contains(set, cp)) << cp;
	}
}

TEST(UnicodeProperties, UnknownNamesGetTheNearestKnownOne)
{
	struct {
		const char *name, *suggestion;
	} const cases[] = {
		{"Greak", "Greek"},
		{"XID_Strat", "XID_Start"},
		{"Script=Cyrilic", "Script=Cyrillic"},
		{"Scrpt=Greek", "Script=Greek"},
		{"Leter", "Letter"},
		{"nothing_like_any_name_at_all", nullptr},
		{"", nullptr},
		{"Script=", nullptr},
		{"Gr\xc3\xa9""ek", "Greek"},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		cp_set set;
		EXPECT_EQ(unicode_property_set(c.name, set), PROPERTY_UNKNOWN);
		const char *got = unicode_property_suggestion(c.name);
		if (c.suggestion)
			EXPECT_STREQ(got, c.suggestion);
		else if (got)
			ADD_FAILURE() << "suggested " << got;
	}
}

TEST(UnicodeProperties, PropertiesOfStringsAreRefused)
{
	cp_set set;
	EXPECT_EQ(unicode_property_set("RGI_Emoji", set), PROPERTY_OF_STRINGS);
}

TEST(UnicodeCaseFolding, SimpleFoldingGroups)
{
	struct {
		int32_t cp;
		cp_set group;
	} const cases[] = {
		{0x3C3, {{0x3A3, 0x3A3}, {0x3C2, 0x3C3}}},          /* σ: Σ ς σ */
		{0x3C2, {{0x3A3, 0x3A3}, {0x3C2, 0x3C3}}},          /* ς */
		{'k', {{'K', 'K'}, {'k', 'k'}, {0x212A, 0x212A}}},  /* Kelvin sign */
		{'s', {{'S', 'S'}, {'s', 's'}, {0x17F, 0x17F}}},    /* long s */
		{0xDF, {{0xDF, 0xDF}, {0x1E9E, 0x1E9E}}},           /* ß, ẞ; not "ss" */
		{'1', {{'1', '1'}}},
		{0x4E2D, {{0x4E2D, 0x4E2D}}},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.cp);
		cp_set set{{c.cp, c.cp}};
		cp_set_close_over_case(set);
		EXPECT_EQ(set, c.group);
	}
	cp_set range{{'a', 'c'}};
	cp_set_close_over_case(range);
	EXPECT_EQ(range, (cp_set{{'A', 'C'}, {'a', 'c'}}));
}

} // namespace
