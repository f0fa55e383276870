// rng.h: the tester's own pseudo-random numbers.
//
// A seed must give the same specification and inputs on every machine and
// with every standard library, so the distributions are written here
// instead of taken from <random>.
#ifndef DIFFTEST_RNG_H
#define DIFFTEST_RNG_H

#include <cstdint>
#include <vector>

namespace difftest {

class Rng {
public:
	explicit Rng(uint64_t seed) : state_(seed * 0x9e3779b97f4a7c15ULL + 1) { }

	uint64_t next()
	{
		uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
		z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
		z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
		return z ^ (z >> 31);
	}

	/* A number in [0, n); 0 when n is 0. */
	int below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<uint64_t>(n)); }

	/* A number in [lo, hi]. */
	int between(int lo, int hi) { return lo + below(hi - lo + 1); }

	/* True with the given chance in percent. */
	bool percent(int p) { return below(100) < p; }

	template <typename T>
	const T &pick(const std::vector<T> &v) { return v[below(static_cast<int>(v.size()))]; }

private:
	uint64_t state_;
};

} // namespace difftest

#endif
