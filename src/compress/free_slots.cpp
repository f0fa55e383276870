// free_slots.cpp: which slots of the comb vector are taken, for the
// free-slot searches of the packer.
//
// A row is placed at the first position from which all of its entries
// land on free slots.  Testing positions one by one against chk made the
// packing of large tables quadratic, since the front of the table fills up
// and every row walks past the same crowded stretch.  Here the taken slots
// are also kept as one bit each, so that a search tests 64 positions at a
// time; the result is the same first fitting position.
//
// The bits mirror chk != 0: tblcmp.cpp calls take_slot for every slot it
// fills and clear_slots when it empties chk.  Slots beyond the bits kept
// are free.
#include <bit>
#include <cstdint>
#include <vector>

#include "vorndef.h"

namespace {

constexpr int WORD_BITS = 64;

std::vector<uint64_t> taken;

uint64_t word_at(size_t w)
{
	return w < taken.size() ? taken[w] : 0;
}

/* The taken bits of slots pos..pos+63, slot pos in the lowest bit. */
uint64_t taken_from(int pos)
{
	size_t w = static_cast<size_t>(pos) / WORD_BITS;
	int shift = pos % WORD_BITS;
	if (shift == 0)
		return word_at(w);
	return (word_at(w) >> shift) | (word_at(w + 1) << (WORD_BITS - shift));
}

int lowest_bit(uint64_t bits)
{
	return std::countr_zero(bits);
}

} // namespace

void clear_slots()
{
	taken.clear();
}

void take_slot(int slot)
{
	size_t w = static_cast<size_t>(slot) / WORD_BITS;
	if (w >= taken.size())
		taken.resize(w + 1 + taken.size() / 2, 0);
	taken[w] |= uint64_t{1} << (slot % WORD_BITS);
}

int first_free_slot(int from)
{
	for (int pos = from;; pos += WORD_BITS) {
		uint64_t free = ~taken_from(pos);
		if (free != 0)
			return pos + lowest_bit(free);
	}
}

int first_fitting_position(int from, const int *offsets, int count)
{
	for (int pos = from;; pos += WORD_BITS) {
		uint64_t fits = ~uint64_t{0};
		for (int i = 0; i < count && fits != 0; ++i)
			fits &= ~taken_from(pos + offsets[i]);
		if (fits != 0)
			return pos + lowest_bit(fits);
	}
}
