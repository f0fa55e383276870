// gen_tables_skip.cpp: the tables that let the table modes skip self-loops.
//
// note [self-loop skip]
// Most bytes of real input are read in states that loop on them: the rest
// of an identifier, a run of blanks, the body of a comment or a string.
// A table-driven step costs a dozen instructions; a test of the byte in
// the loop's set costs three.  So when a step of the matcher has kept its
// state, the matcher runs through the following bytes that keep it with
// that test alone, and takes the table step again at the first byte that
// leaves (or at a NUL, which no set holds: a NUL is the end of the buffer
// or a character the end-of-buffer action deals with, so the skip never
// reads past the first of the buffer's two end characters).
//
// Two tables, derived from the rows of the automaton as ntod hands them
// on, and written only when the tables are compiled in:
//   yy_skip_set[byte]   one bit for every set the byte belongs to;
//   yy_skip_mask[state] the bit of the state's set, or 0.
// A byte keeps state s when yy_skip_set[byte] & yy_skip_mask[s] is not 0.
// The sets are the distinct byte sets of the self-looping states; the
// bits go to the sets that the most states share (then to the earliest),
// up to 31, and the two tables take the narrowest unsigned type that the
// number of bits fits.  A state whose set gets no bit just takes the
// table step for every byte, as before.
//
// Owns the classes on which each state loops (filled by note_self_loops)
// and the bits given out by plan_skip_sets.
#include <algorithm>
#include <bitset>
#include <cstdlib>
#include <vector>

#include "vorndef.h"

namespace {

/* Bit 31 stays clear: the elements are written as ints. */
constexpr int MAX_SETS = 31;
constexpr int BYTES = 256;

using class_set = std::bitset<257>;
using byte_set = std::bitset<BYTES>;

std::vector<class_set> loop_classes;  /* by state */
std::vector<unsigned int> state_masks; /* by state, after planning */
unsigned int byte_masks[BYTES];
int bits_used;

int class_of_byte(int byte)
{
	return useecs ? abs(ecgroup[byte]) : byte;
}

/* The bytes on which state ds loops; NUL never. */
byte_set loop_bytes(int ds)
{
	byte_set bytes;
	if (static_cast<size_t>(ds) >= loop_classes.size() || loop_classes[ds].none())
		return bytes;
	for (int byte = 1; byte < csize && byte < BYTES; ++byte)
		if (loop_classes[ds][class_of_byte(byte)])
			bytes.set(byte);
	return bytes;
}

const char *mask_type()
{
	return bits_used <= 8 ? "vorn_uint8_t" : bits_used <= 16 ? "vorn_uint16_t" : "vorn_uint32_t";
}

void gen_mask_array(const char *name, int count, const unsigned int *values)
{
	out_str("static yyconst %s ", mask_type());
	out_str_dec("%s[%d] =\n    {   0,\n", name, count);
	for (int i = 1; i < count; ++i)
		mkdata(static_cast<int>(values[i]));
	dataend();
}

} // namespace

void note_self_loops(int ds, const int state[])
{
	if (direct || reject)
		return;
	if (loop_classes.size() <= static_cast<size_t>(ds))
		loop_classes.resize(ds + 1);
	for (int c = 1; c <= numecs; ++c)
		if (state[c] == ds)
			loop_classes[ds].set(c);
}

void plan_skip_sets()
{
	state_masks.assign(lastdfa + 1, 0);
	std::fill_n(byte_masks, BYTES, 0u);
	bits_used = 0;
	if (!gentables || direct || reject)
		return;

	/* Each distinct set with the states that loop on it, in order of the
	 * first such state. */
	std::vector<byte_set> sets;
	std::vector<std::vector<int>> users;
	for (int ds = 1; ds <= lastdfa; ++ds) {
		if (ds == end_of_buffer_state)
			continue;
		byte_set bytes = loop_bytes(ds);
		if (bytes.none())
			continue;
		auto at = std::find(sets.begin(), sets.end(), bytes);
		if (at == sets.end()) {
			sets.push_back(bytes);
			users.emplace_back();
			at = sets.end() - 1;
		}
		users[at - sets.begin()].push_back(ds);
	}

	std::vector<size_t> order(sets.size());
	for (size_t i = 0; i < order.size(); ++i)
		order[i] = i;
	std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
		return users[a].size() > users[b].size();
	});
	if (order.size() > MAX_SETS)
		order.resize(MAX_SETS);

	for (size_t bit = 0; bit < order.size(); ++bit) {
		unsigned int mask = 1u << bit;
		for (int ds : users[order[bit]])
			state_masks[ds] = mask;
		for (int byte = 1; byte < BYTES; ++byte)
			if (sets[order[bit]][byte])
				byte_masks[byte] |= mask;
	}
	bits_used = static_cast<int>(order.size());
}

bool skips_self_loops()
{
	return bits_used > 0;
}

void gen_skip_tables()
{
	plan_skip_sets();
	if (!skips_self_loops())
		return;
	outn("/* The bytes that keep a self-looping state, for skipping its run. */");
	gen_mask_array("yy_skip_set", BYTES, byte_masks);
	gen_mask_array("yy_skip_mask", lastdfa + 1, state_masks.data());
}

int skip_table_bytes()
{
	if (!skips_self_loops())
		return 0;
	int width = bits_used <= 8 ? 1 : bits_used <= 16 ? 2 : 4;
	return width * (BYTES + lastdfa + 1);
}
