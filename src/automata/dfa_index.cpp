// dfa_index.cpp: the DFA states by the hash of their NFA sets.
//
// snstods() looks for an existing state whose set equals a new one, and
// only states of the same dhash can be equal.  The index keeps, for every
// hash value in use, the chain of the states that have it in number
// order, so a lookup walks that chain instead of every state.  The chain
// holds exactly the states that a walk over all states would compare, in
// the same order, so the statistics counted on the way (dfaeql, hshcol,
// hshsave) come out the same.
//
// Each indexed state also carries a fingerprint of its set, which tells
// most sets of equal hash and size apart without comparing them.
//
// The index mirrors dhash[1..lastdfa]: when lastdfa has dropped below the
// states it holds (a new construction has begun) it starts afresh, and
// states it has not seen yet are added before every lookup.
#include <vector>

#include "vorndef.h"

namespace {

/* A hash value in use and its chain; first is 0 in an empty slot. */
struct bucket {
	int hash;
	int first;
	int last;
};

std::vector<bucket> buckets;     /* open addressing, a power of two long */
int buckets_used;
std::vector<int> next_same_hash; /* by state: the next state of its chain */
std::vector<unsigned> fingerprints; /* by state */
int indexed;                     /* states 1..indexed are in the index */

constexpr size_t INITIAL_BUCKETS = 1024;

/* Hashes of sets are sums of state numbers and crowd together, so they
 * are spread out before they pick a slot. */
size_t slot_of(int hash)
{
	unsigned spread = static_cast<unsigned>(hash) * 0x9E3779B1u;
	size_t mask = buckets.size() - 1;
	size_t slot = (spread ^ (spread >> 15)) & mask;
	while (buckets[slot].first != 0 && buckets[slot].hash != hash)
		slot = (slot + 1) & mask;
	return slot;
}

void grow_buckets()
{
	std::vector<bucket> old;
	old.swap(buckets);
	buckets.assign(old.empty() ? INITIAL_BUCKETS : old.size() * 2, {0, 0, 0});
	for (const bucket &b : old)
		if (b.first != 0)
			buckets[slot_of(b.hash)] = b;
}

void clear_index()
{
	buckets.clear();
	buckets_used = 0;
	next_same_hash.clear();
	fingerprints.clear();
	indexed = 0;
}

/* Appends state ds, the highest state indexed so far, to its chain. */
void add_state(int ds)
{
	if (2 * (buckets_used + 1) > static_cast<int>(buckets.size()))
		grow_buckets();
	if (static_cast<int>(next_same_hash.size()) <= ds) {
		next_same_hash.resize(static_cast<size_t>(ds) * 2 + 1, 0);
		fingerprints.resize(next_same_hash.size(), 0);
	}
	next_same_hash[static_cast<size_t>(ds)] = 0;
	fingerprints[static_cast<size_t>(ds)] = set_fingerprint(dss[ds], dfasiz[ds]);

	bucket &b = buckets[slot_of(dhash[ds])];
	if (b.first == 0) {
		b = {dhash[ds], ds, ds};
		++buckets_used;
	} else {
		next_same_hash[static_cast<size_t>(b.last)] = ds;
		b.last = ds;
	}
	indexed = ds;
}

void catch_up()
{
	if (lastdfa < indexed)
		clear_index();
	while (indexed < lastdfa)
		add_state(indexed + 1);
}

}  // namespace

/* A sum of scrambled state numbers: the same for equal sets in any order,
 * duplicates counted as often as they occur. */
unsigned set_fingerprint(const int *set, int size)
{
	unsigned sum = 0;
	for (int i = 1; i <= size; ++i) {
		unsigned x = static_cast<unsigned>(set[i]) * 0x85EBCA6Bu;
		sum += x ^ (x >> 13);
	}
	return sum;
}

unsigned state_fingerprint(int ds)
{
	return fingerprints[static_cast<size_t>(ds)];
}

int first_state_with_hash(int hash)
{
	catch_up();
	if (buckets.empty())
		return 0;
	return buckets[slot_of(hash)].first;
}

int next_state_with_hash(int ds)
{
	return next_same_hash[static_cast<size_t>(ds)];
}
