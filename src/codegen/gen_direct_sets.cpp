// gen_direct_sets.cpp: the byte tests of direct code.
//
// A block of direct code asks one question per group of bytes: is this
// byte one of them?  A single byte is compared; any other set is a bit in
// yy_direct_sets (one load and one test, cheaper than two bounds), a
// table of 256 bytes per eight distinct sets: bit b of
// yy_direct_sets[256 * t + c] is set when byte c belongs to set 8 * t + b.
// Equal sets share their bit.  The tests are chosen for every state before
// the table is written (stop point 4.0) and written into the blocks later
// (9.0), so the registry lives for the whole run.
//
// Owns the registry of distinct bitmap sets.
#include <cctype>
#include <cstring>
#include <vector>

#include "gen_direct.h"

namespace {

constexpr int BYTES = 256;
constexpr int SETS_PER_TABLE = 8;

std::vector<direct_byte_set> bitmap_sets;  /* in order of first use */

int bitmap_index(const direct_byte_set &set)
{
	for (size_t i = 0; i < bitmap_sets.size(); ++i)
		if (bitmap_sets[i] == set)
			return static_cast<int>(i);
	bitmap_sets.push_back(set);
	return static_cast<int>(bitmap_sets.size()) - 1;
}

/* The one member of a set of one byte, else -1. */
int only_member(const direct_byte_set &set)
{
	int member = -1;
	for (int byte = 0; byte < BYTES; ++byte) {
		if (!set[byte])
			continue;
		if (member >= 0)
			return -1;
		member = byte;
	}
	return member;
}

/* A byte in a test: a character constant where that reads well (never "["
 * or "]", which m4 would take for quotes), else its number. */
void out_byte(int byte)
{
	static const char plain[] = "!\"#%&()*+,-./:;<=>?@^_{|}~ ";
	if (byte > 0 && byte < 128 && (isalnum(byte) || strchr(plain, byte)))
		out_dec("'%c'", byte);
	else
		out_dec("%d", byte);
}

} // namespace

void reset_direct_sets()
{
	bitmap_sets.clear();
}

direct_byte_test direct_test_for(const direct_byte_set &set)
{
	int byte = only_member(set);
	if (byte >= 0)
		return direct_byte_test{DIRECT_TEST_BYTE, byte, 0, 0};
	int index = bitmap_index(set);
	return direct_byte_test{DIRECT_TEST_SET, 0, BYTES * (index / SETS_PER_TABLE),
		1 << (index % SETS_PER_TABLE)};
}

void out_direct_test(const direct_byte_test &test, const char *byte, bool negate)
{
	switch (test.kind) {
	case DIRECT_TEST_BYTE:
		out_str("YY_SC_TO_UI(%s) ", byte);
		out(negate ? "!= " : "== ");
		out_byte(test.byte);
		break;
	case DIRECT_TEST_SET:
		if (negate)
			out("! ");
		out_str("(yy_direct_sets[YY_SC_TO_UI(%s) + ", byte);
		out_dec2("%d] & %d)", test.offset, test.mask);
		break;
	}
}

void out_direct_case_label(int byte)
{
	out("case ");
	out_byte(byte);
	outc(':');
}

int direct_set_table_size()
{
	int tables = (static_cast<int>(bitmap_sets.size()) + SETS_PER_TABLE - 1) / SETS_PER_TABLE;
	return tables * BYTES;
}

void gen_direct_set_table()
{
	int size = direct_set_table_size();
	if (size == 0)
		return;
	outn("/* Bit b of yy_direct_sets[256 * t + c] is set when byte c is one of");
	outn(" * the bytes of set 8 * t + b. */");
	out_dec("static yyconst vorn_uint8_t yy_direct_sets[%d] =\n    {\n", size);
	for (int entry = 0; entry < size; ++entry) {
		size_t first = static_cast<size_t>(entry / BYTES * SETS_PER_TABLE);
		int byte = entry % BYTES;
		int bits = 0;
		for (size_t b = 0; b < SETS_PER_TABLE; ++b)
			if (first + b < bitmap_sets.size() && bitmap_sets[first + b][byte])
				bits |= 1 << b;
		mkdata(bits);
	}
	dataend();
}
