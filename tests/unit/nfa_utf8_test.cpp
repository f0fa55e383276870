// nfa_utf8_test.cpp: code point sets become byte automata that accept
// exactly the UTF-8 forms of their members, and stay small.
//
// Each machine is run by a small NFA simulator over the store (epsilon
// closure, then one byte at a time) on the forms of the code points around
// every edge of the set and a sample of the rest, and on every kind of
// ill-formed sequence, none of which it may accept.  The state counts
// catch a construction that stops sharing prefixes or suffixes.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

#include "test_stores.h"
#include "unicode.h"

namespace {

void reset_stores()
{
	reset_nfa_store();
	reset_rule_arrays(INITIAL_MAX_RULES);
	num_rules = 0;
	reset_class_store();
	forget_byte_classes();
	csize = 256;
	seven_bit = 0;
	useecs = 0;
}

bool on_symbol(int state, unsigned char byte)
{
	int sym = transchar[state];
	if (sym == EPSILON_SYMBOL)
		return false;
	return sym >= 0 ? sym == byte : ccl_contains(-sym, byte) != 0;
}

void close_over_epsilon(std::set<int> &states)
{
	std::vector<int> todo(states.begin(), states.end());
	while (!todo.empty()) {
		int s = todo.back();
		todo.pop_back();
		if (transchar[s] != EPSILON_SYMBOL)
			continue;
		for (int next : {trans1[s], trans2[s]})
			if (next != 0 && states.insert(next).second)
				todo.push_back(next);
	}
}

bool accepts(int mach, std::string_view bytes)
{
	std::set<int> now{mach};
	close_over_epsilon(now);
	for (char c : bytes) {
		std::set<int> next;
		for (int s : now)
			if (on_symbol(s, static_cast<unsigned char>(c)) && trans1[s] != 0)
				next.insert(trans1[s]);
		close_over_epsilon(next);
		now = std::move(next);
	}
	return now.count(finalst[mach]) != 0;
}

std::string form(int32_t cp)
{
	unsigned char bytes[4];
	int length = utf8_encode(cp, bytes);
	return std::string(reinterpret_cast<const char *>(bytes), static_cast<size_t>(length));
}

/* Code points worth trying: the edges of every range of the set, their
 * neighbours, the boundaries of the UTF-8 forms, and a random sample. */
std::vector<int32_t> probes(const cp_set &set)
{
	std::vector<int32_t> out = {0, 0x7F, 0x80, 0x7FF, 0x800, 0xD7FF, 0xE000, 0xFFFF,
		0x10000, 0x3FFFF, 0x40000, 0xFFFFF, 0x100000, UNICODE_LAST};
	for (cp_range r : set)
		for (int32_t c : {r.lo - 1, r.lo, r.lo + 1, r.hi - 1, r.hi, r.hi + 1})
			out.push_back(c);
	std::mt19937 rng(7);
	std::uniform_int_distribution<int32_t> any(0, UNICODE_LAST);
	for (int k = 0; k < 3000; ++k)
		out.push_back(any(rng));
	return out;
}

const char *const ill_formed[] = {
	"\x80", "\xbf", "\xc0\x80", "\xc1\xbf", "\xe0\x80\x80", "\xe0\x9f\xbf",
	"\xed\xa0\x80", "\xed\xbf\xbf", "\xf0\x80\x80\x80", "\xf0\x8f\xbf\xbf",
	"\xf4\x90\x80\x80", "\xf5\x80\x80\x80", "\xff", "\xc3", "\xe2\x82",
	"\xf0\x9f\x98", "\xc3\xa9\xa9", "\xe2\x82\xac\x80",
};

void expect_exact(const cp_set &set)
{
	int mach = mk_codepoint_machine(set);
	for (int32_t cp : probes(set)) {
		if (!is_scalar_value(cp))
			continue;
		ASSERT_EQ(accepts(mach, form(cp)), cp_set_contains(set, cp)) << "U+" << std::hex << cp;
	}
	for (const char *bytes : ill_formed)
		ASSERT_FALSE(accepts(mach, bytes)) << testing::PrintToString(std::string(bytes));
}

class NfaUtf8Test : public ::testing::Test {
protected:
	void SetUp() override { reset_stores(); }
	void TearDown() override { reset_stores(); }
};

} // namespace

TEST_F(NfaUtf8Test, MachinesAcceptExactlyTheirCodePoints)
{
	const cp_set cases[] = {
		{{'a', 'z'}},
		{{0xE9, 0xE9}},
		{{0x3B1, 0x3C9}},
		{{0x7F, 0x80}},
		{{0x7FF, 0x800}, {0xFFFF, 0x10000}},
		{{0xD7FF, 0xE000}},
		{{0x1F600, 0x1F64F}},
		{{0x10FFFF, 0x10FFFF}},
		cp_set_complement({{'\n', '\n'}}),
		cp_set_complement({}),
		cp_set_complement({{'\n', '\n'}, {'a', 'a'}}),
		{{0, 0}, {0x41, 0x41}, {0x4E00, 0x9FFF}, {0x20000, 0x2A6DF}},
	};
	for (const cp_set &set : cases)
		expect_exact(set);
}

TEST_F(NfaUtf8Test, PropertiesFromIcuToo)
{
	for (const char *name : {"L", "XID_Continue", "Greek", "Nd"}) {
		SCOPED_TRACE(name);
		cp_set set;
		ASSERT_EQ(unicode_property_set(name, set), PROPERTY_FOUND);
		expect_exact(set);
	}
}

TEST_F(NfaUtf8Test, SharedPrefixesAndSuffixesKeepMachinesSmall)
{
	struct {
		cp_set set;
		int most_states;
	} const cases[] = {
		/* '.': a fan-out over the lead bytes and one chain per form */
		{cp_set_complement({{'\n', '\n'}}), 30},
		/* a 2-byte range: a lead class and one continuation class */
		{{{0x3B1, 0x3C9}}, 6},
		/* a whole plane: its lead and continuation bytes, shared */
		{{{0x20000, 0x2FFFF}}, 8},
	};
	for (const auto &c : cases) {
		int before = lastnfa;
		int mach = mk_codepoint_machine(c.set);
		EXPECT_LE(lastnfa - before, c.most_states);
		EXPECT_EQ(firstst[mach], before + 1);
		EXPECT_EQ(lastst[mach], lastnfa);
	}
	cp_set letters;
	ASSERT_EQ(unicode_property_set("L", letters), PROPERTY_FOUND);
	int before = lastnfa;
	mk_codepoint_machine(letters);
	/* 659 ranges; one state per code point range would be thousands */
	EXPECT_LE(lastnfa - before, 1000);
}

TEST_F(NfaUtf8Test, ByteClassesAreSharedAndEmptySetsMatchNothing)
{
	mk_codepoint_machine({{0x3B1, 0x3C9}});
	int classes = lastccl;
	mk_codepoint_machine({{0x3B1, 0x3C9}});
	EXPECT_EQ(lastccl, classes);

	int none = mk_codepoint_machine({});
	for (int32_t cp : {0, 0x61, 0xE9, 0x10FFFF})
		EXPECT_FALSE(accepts(none, form(cp)));
}

TEST_F(NfaUtf8Test, ChainsAreTheBytesInARow)
{
	int mach = mk_codepoint_chain(0x20AC);
	EXPECT_EQ(lastnfa, 3);
	mach = link_machines(mach, mkstate(EPSILON_SYMBOL));  /* a final state to be in */
	EXPECT_TRUE(accepts(mach, "\xe2\x82\xac"));
	EXPECT_FALSE(accepts(mach, "\xe2\x82"));
}
