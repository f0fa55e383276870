// check.h: one specification against the model, in every mode and variant.
#ifndef DIFFTEST_CHECK_H
#define DIFFTEST_CHECK_H

#include <cstdint>
#include <string>
#include <vector>

#include "modes.h"
#include "runner.h"
#include "spec.h"

namespace difftest {

struct Cell {
	const Mode *mode;
	const Variant *variant;
};

struct Failure {
	Cell cell;
	int input = -1;     /* index of the input, -1 for a build failure */
	std::string what;   /* the kind, compared while shrinking */
	std::string detail; /* messages, or the expected and the actual output */
};

struct Tally {
	long specs = 0, builds = 0, refusals = 0, runs = 0, skipped = 0;
	void add(const Tally &t);
};

struct CheckResult {
	Tally tally;
	std::vector<Failure> failures;
};

/* Every mode in every variant. */
std::vector<Cell> all_cells();

/* A cheaper share of `cells' for one seed: every cell of the first
 * variant (plain C), and `per_variant' modes of each other variant, taken
 * in turn through the mode list, so that consecutive seeds cover them all. */
std::vector<Cell> rotated_cells(const std::vector<Cell> &cells, uint64_t seed, int per_variant);

/* Builds and runs the specification in `dir' (which it fills) for every
 * cell, on every input, and compares with the model.  With stop_early it
 * returns at the first failure. */
CheckResult check_spec(const Toolchain &tc, const Spec &spec, const std::vector<TestInput> &inputs,
	const std::vector<Cell> &cells, const std::string &dir, bool stop_early);

} // namespace difftest

#endif
