// utf8_test.cpp: UTF-8 decoding and encoding, and code point sets.
//
// Decoding is a table of byte strings, well-formed at every length boundary
// and ill-formed in every way, with what the reader must take.  The set
// operations are checked against bit sets over a small universe, for
// random sets built from random ranges.
#include <gtest/gtest.h>

#include <bitset>
#include <random>
#include <string>

#include "unicode.h"
#include "vorndef.h"

namespace {

// The bytes end at the first NUL, so no case can hold a zero byte; U+0000 is covered by the round
// trip over scalar values instead.
struct decode_case {
	const char *bytes;
	int32_t cp;
	size_t length;
	utf8_fault fault;
};

// For "\xe2\x82x" the length is 2: E2 82 could start a three-byte character, and x cannot continue
// it. For "\xe0\x9f\xbf" it is 1, because after E0 only A0 to BF may follow. The x in these
// strings also ends the hex escape before it; a letter from a to f would be read as part of the
// escape.
const decode_case decode_cases[] = {
	// well-formed, at the ends of each length
	{"A", 'A', 1, UTF8_WELL_FORMED},
	{"\x7f", 0x7F, 1, UTF8_WELL_FORMED},
	{"\xc2\x80", 0x80, 2, UTF8_WELL_FORMED},
	{"\xdf\xbf", 0x7FF, 2, UTF8_WELL_FORMED},
	{"\xe0\xa0\x80", 0x800, 3, UTF8_WELL_FORMED},
	{"\xed\x9f\xbf", 0xD7FF, 3, UTF8_WELL_FORMED},
	{"\xee\x80\x80", 0xE000, 3, UTF8_WELL_FORMED},
	{"\xef\xbf\xbf", 0xFFFF, 3, UTF8_WELL_FORMED},
	{"\xf0\x90\x80\x80", 0x10000, 4, UTF8_WELL_FORMED},
	{"\xf4\x8f\xbf\xbf", 0x10FFFF, 4, UTF8_WELL_FORMED},
	{"\xc3\xa9x", 0xE9, 2, UTF8_WELL_FORMED},
	// ill-formed: the part taken is what could have begun a character
	{"\x80", REPLACEMENT_CHARACTER, 1, UTF8_STRAY_CONTINUATION},
	{"\xbf\xbf", REPLACEMENT_CHARACTER, 1, UTF8_STRAY_CONTINUATION},
	{"\xc0\x80", REPLACEMENT_CHARACTER, 1, UTF8_OVERLONG},
	{"\xc1\xbf", REPLACEMENT_CHARACTER, 1, UTF8_OVERLONG},
	{"\xe0\x80\x80", REPLACEMENT_CHARACTER, 1, UTF8_OVERLONG},
	{"\xe0\x9f\xbf", REPLACEMENT_CHARACTER, 1, UTF8_OVERLONG},
	{"\xf0\x8f\xbf\xbf", REPLACEMENT_CHARACTER, 1, UTF8_OVERLONG},
	{"\xed\xa0\x80", REPLACEMENT_CHARACTER, 1, UTF8_SURROGATE},
	{"\xed\xbf\xbf", REPLACEMENT_CHARACTER, 1, UTF8_SURROGATE},
	{"\xf4\x90\x80\x80", REPLACEMENT_CHARACTER, 1, UTF8_TOO_BIG},
	{"\xf5\x80\x80\x80", REPLACEMENT_CHARACTER, 1, UTF8_BAD_LEAD},
	{"\xff", REPLACEMENT_CHARACTER, 1, UTF8_BAD_LEAD},
	{"\xc3", REPLACEMENT_CHARACTER, 1, UTF8_TRUNCATED},
	{"\xc3x", REPLACEMENT_CHARACTER, 1, UTF8_TRUNCATED},
	{"\xe2\x82", REPLACEMENT_CHARACTER, 2, UTF8_TRUNCATED},
	{"\xe2\x82x", REPLACEMENT_CHARACTER, 2, UTF8_TRUNCATED},
	{"\xf0\x9f\x98", REPLACEMENT_CHARACTER, 3, UTF8_TRUNCATED},
	{"\xf0\x9f\x98\xc3\xa9", REPLACEMENT_CHARACTER, 3, UTF8_TRUNCATED},
	{"\xe2\xc3\xa9", REPLACEMENT_CHARACTER, 1, UTF8_TRUNCATED},
};

TEST(Utf8Decode, TakesCharactersAndIllFormedParts)
{
	for (const decode_case &c : decode_cases) {
		utf8_char got = utf8_decode(c.bytes, 0);
		// Printing through PrintToString escapes unprintable bytes, so a failing ill-formed case
		// can still be read in the log.
		SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
		EXPECT_EQ(got.cp, c.cp);
		EXPECT_EQ(got.length, c.length);
		EXPECT_EQ(got.fault, c.fault);
	}
}

TEST(Utf8Decode, EncodingRoundTripsEveryScalarValue)
{
	for (int32_t cp = 0; cp <= UNICODE_LAST; ++cp) {
		// Surrogates have no well-formed encoding, so they cannot make the round trip.
		if (!is_scalar_value(cp))
			continue;
		unsigned char bytes[4];
		int length = utf8_encode(cp, bytes);
		ASSERT_EQ(length, utf8_length(cp));
		// The view needs an explicit length: the buffer has no terminator, and code point 0
		// encodes as a zero byte.
		utf8_char back = utf8_decode(
			std::string_view(reinterpret_cast<const char *>(bytes), static_cast<size_t>(length)), 0);
		ASSERT_EQ(back.fault, UTF8_WELL_FORMED) << cp;
		ASSERT_EQ(back.cp, cp);
		ASSERT_EQ(back.length, static_cast<size_t>(length));
	}
}

// ---------------------------------------------------------------------
// Sets against bit sets over 0..63
// ---------------------------------------------------------------------

constexpr int UNIVERSE = 64;
using model = std::bitset<UNIVERSE>;

// Every range must lie within 0..63, since bitset::set throws for a position outside it.
// Overlapping or split ranges give the same bits, which is why is_canonical is checked separately.
model as_model(const cp_set &set)
{
	model m;
	for (cp_range r : set)
		for (int32_t c = r.lo; c <= r.hi; ++c)
			m.set(static_cast<size_t>(c));
	return m;
}

/* Sorted, disjoint and never touching: equal sets are equal lists. */
bool is_canonical(const cp_set &set)
{
	for (size_t i = 0; i < set.size(); ++i) {
		if (set[i].lo > set[i].hi)
			return false;
		// The + 1 also rejects neighbours: {1,3},{4,6} fails because 4 <= 3 + 1, while {1,3},{5,6}
		// passes because 4 is missing between them.
		if (i > 0 && set[i].lo <= set[i - 1].hi + 1)
			return false;
	}
	return true;
}

// Adds the same ranges to the set and to the model. Bits in m are only ever set, so the caller
// must pass it empty. Zero ranges is a possible draw and gives the empty set; ranges may also
// overlap, touch or repeat.
cp_set random_set(std::mt19937 &rng, model &m)
{
	cp_set set;
	std::uniform_int_distribution<int> value(0, UNIVERSE - 1), count(0, 6);
	for (int n = count(rng); n > 0; --n) {
		int a = value(rng), b = value(rng);
		if (a > b)
			std::swap(a, b);
		cp_set_add(set, a, b);
		for (int c = a; c <= b; ++c)
			m.set(static_cast<size_t>(c));
	}
	return set;
}

TEST(CodePointSets, OperationsMatchBitSets)
{
	// The fixed seed makes a failing round repeatable with the same standard library.
	std::mt19937 rng(21);
	for (int round = 0; round < 2000; ++round) {
		model ma, mb;
		cp_set a = random_set(rng, ma), b = random_set(rng, mb);
		ASSERT_TRUE(is_canonical(a));
		ASSERT_EQ(as_model(a), ma);

		// The union is made in a copy, because a is still needed for the difference, the
		// membership checks and the pieces below.
		cp_set u = a;
		cp_set_add_set(u, b);
		ASSERT_TRUE(is_canonical(u));
		ASSERT_EQ(as_model(u), ma | mb);

		cp_set d = cp_set_difference(a, b);
		ASSERT_TRUE(is_canonical(d));
		ASSERT_EQ(as_model(d), ma & ~mb);

		for (int c = 0; c < UNIVERSE; ++c)
			ASSERT_EQ(cp_set_contains(a, c), ma.test(static_cast<size_t>(c)));

		// Feeds the ranges in an order that is not sorted. With a = {1,3} and b = {2,5},{9,9} the
		// pieces are {9,9},{2,5},{1,3}, and the result must equal the union {1,5},{9,9} as a list.
		std::vector<cp_range> pieces(b.rbegin(), b.rend());
		pieces.insert(pieces.end(), a.begin(), a.end());
		ASSERT_EQ(cp_set_of(pieces), u);
	}
}

TEST(CodePointSets, ComplementIsOverScalarValues)
{
	cp_set none;
	cp_set all = cp_set_complement(none);
	cp_set want{{0, SURROGATE_FIRST - 1}, {SURROGATE_LAST + 1, UNICODE_LAST}};
	EXPECT_EQ(all, want);

	cp_set newline{{'\n', '\n'}};
	cp_set dot = cp_set_complement(newline);
	EXPECT_FALSE(cp_set_contains(dot, '\n'));
	EXPECT_TRUE(cp_set_contains(dot, 0));
	EXPECT_FALSE(cp_set_contains(dot, 0xD800));
	EXPECT_EQ(cp_set_complement(dot), newline);

	// The first range loses the surrogates in its middle and leaves E000 alone as a single-value
	// range; the second is cut at the last code point.
	cp_set with_surrogates{{0xD000, 0xE000}, {0x10FFFF, 0x110005}};
	cp_set scalar{{0xD000, 0xD7FF}, {0xE000, 0xE000}, {0x10FFFF, 0x10FFFF}};
	EXPECT_EQ(cp_set_scalar_values(with_surrogates), scalar);
}

} // namespace
