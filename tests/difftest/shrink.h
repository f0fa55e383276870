// shrink.h: making a failing case small.
#ifndef DIFFTEST_SHRINK_H
#define DIFFTEST_SHRINK_H

#include <string>

#include "check.h"

namespace difftest {

/* A specification, one input and the cell it fails in. */
struct Case {
	Spec spec;
	TestInput input;
	Cell cell;
};

struct ShrinkStats {
	int attempts = 0, accepted = 0;
};

/* Greedily applies the first simplification (shorter input, fewer rules,
 * smaller patterns, fewer actions, options, conditions and definitions,
 * plainer input source) after which the case still fails with `what',
 * until none helps or `limit' attempts are spent. */
Case shrink_case(const Toolchain &tc, const Case &failing, const std::string &what,
	const std::string &dir, int limit, ShrinkStats &stats);

} // namespace difftest

#endif
