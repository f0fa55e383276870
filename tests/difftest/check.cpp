// check.cpp: building each cell, running each input, comparing.
#include "check.h"

#include <map>
#include <memory>

#include "model.h"
#include "spec_gen.h"
#include "spec_render.h"

namespace difftest {

namespace {

// Returns windows of both texts around the first byte where they part. If one text is a prefix of
// the other, the loop stops at the shorter length, and that length is reported as the position.
std::string first_difference(const std::string &want, const std::string &got)
{
	size_t i = 0;
	while (i < want.size() && i < got.size() && want[i] == got[i])
		++i;
	// Up to 60 bytes before the difference are kept as context: with i = 100 both windows start at
	// byte 40. The test keeps the unsigned subtraction from wrapping near the start, and from
	// never passes the end of either text, so substr cannot throw.
	size_t from = i > 60 ? i - 60 : 0;
	return "expected: " + want.substr(from, 200) + "\n     got: " + got.substr(from, 200) +
		"\n(first difference at byte " + std::to_string(i) + ")";
}

/* The model's output for each input, per character-set size. */
class Expectations {
public:
	// Only references are stored, so the specification and the inputs must outlive this object.
	Expectations(const Spec &spec, const std::vector<TestInput> &inputs)
		: spec_(spec), inputs_(inputs) { }

	// Fills a cache entry on first use by running one model over all the inputs, so cells that
	// differ only in other options share the work. The reference stays valid because map nodes do
	// not move and a filled vector is not changed again.
	const std::optional<std::string> &get(int csize, bool class_scanner, size_t input)
	{
		auto &per_input = cache_[{csize, class_scanner}];
		if (per_input.empty()) {
			Model model(spec_, csize, class_scanner);
			for (const TestInput &in : inputs_)
				per_input.push_back(model.run(in.text));
		}
		return per_input[input];
	}

private:
	const Spec &spec_;
	const std::vector<TestInput> &inputs_;
	std::map<std::pair<int, bool>, std::vector<std::optional<std::string>>> cache_;
};

// Tests in order of severity, so a scanner that timed out is not also reported for its partial
// output. Any text on stderr counts as a failure, even with exit status 0. Returns nothing when
// the run agrees with the model.
std::optional<Failure> compare(const Cell &cell, int input, const ProcessResult &r,
	const std::string &want)
{
	Failure f{cell, input, "", ""};
	if (r.timed_out) {
		f.what = "scanner timed out";
	} else if (r.status != 0 || !r.err.empty()) {
		f.what = "scanner failed";
		f.detail = describe_status(r) + "\n" + r.err.substr(0, 3000);
	} else if (r.out != want) {
		f.what = "output differs";
		f.detail = first_difference(want, r.out);
	} else {
		return std::nullopt;
	}
	return f;
}

/* The C++ class reads the memory sources from its stream instead, in a
 * buffer of YY_BUF_SIZE, which under REJECT must hold every token. */
RunConfig variant_config(const Variant &v, RunConfig config, const SpecTraits &traits)
{
	if (v.cxx_class && config.source != Source::Created) {
		if (traits.reject && config.source != Source::File)
			config.buf_size = RunConfig().buf_size;
		config.source = Source::File;
	}
	return config;
}

} // namespace

void Tally::add(const Tally &t)
{
	specs += t.specs;
	builds += t.builds;
	refusals += t.refusals;
	runs += t.runs;
	skipped += t.skipped;
}

std::vector<Cell> all_cells()
{
	std::vector<Cell> cells;
	for (const Variant &v : all_variants())
		for (const Mode &m : all_modes())
			cells.push_back({&m, &v});
	return cells;
}

// With 10 modes and per_variant 3, seed 1 shifts by 3 and keeps modes 3, 4, 5; seed 2 keeps 6, 7,
// 8; seed 3 keeps 9, 0, 1.
std::vector<Cell> rotated_cells(const std::vector<Cell> &cells, uint64_t seed, int per_variant)
{
	std::vector<Cell> kept;
	const Variant *first = &all_variants().front();
	size_t modes = all_modes().size();
	for (const Cell &c : cells) {
		// The subtraction gives an index only because a cell's mode points into the list
		// all_modes() returns, as all_cells() sets it up.
		size_t index = static_cast<size_t>(c.mode - &all_modes().front());
		// Adding modes before subtracting keeps the unsigned value from wrapping below zero.
		size_t turn = (index + modes - (seed * static_cast<uint64_t>(per_variant)) % modes) % modes;
		if (c.variant == first || turn < static_cast<size_t>(per_variant))
			kept.push_back(c);
	}
	return kept;
}

CheckResult check_spec(const Toolchain &tc, const Spec &spec, const std::vector<TestInput> &inputs,
	const std::vector<Cell> &cells, const std::string &dir, bool stop_early)
{
	CheckResult res;
	res.tally.specs = 1;
	if (!write_file(dir + "/spec.l", render_spec(spec, RunConfig())) ||
		!write_file(dir + "/decoy", "decoy text on standard input\n")) {
		res.failures.push_back({cells.front(), -1, "cannot write", dir});
		return res;
	}
	for (size_t i = 0; i < inputs.size(); ++i)
		write_file(dir + "/in" + std::to_string(i), inputs[i].text);

	Expectations expect(spec, inputs);
	SpecTraits traits;
	traits.reject = spec_uses_reject(spec);
	traits.eight_bit = spec_uses_8bit(spec);
	traits.interactive = spec.always_interactive;
	traits.utf8 = spec.utf8;
	for (const Cell &cell : cells) {
		const char *refusal = expected_refusal(*cell.mode, *cell.variant, traits);
		std::string sub = std::string(cell.variant->name) + cell.mode->name;
		Build b = build_scanner(tc, dir, sub, *cell.mode, *cell.variant);
		++res.tally.builds;
		// A cell that must be refused has no scanner to run, so the build result alone decides it.
		if (refusal) {
			++res.tally.refusals;
			if (b.what != Build::Refused)
				res.failures.push_back({cell, -1, "vorn accepted",
					std::string("expected a refusal: ") + refusal});
		} else if (b.what != Build::Built) {
			res.failures.push_back({cell, -1,
				b.what == Build::CompileFailed ? "compile failed" : "vorn failed", b.log});
		} else {
			for (size_t i = 0; i < inputs.size(); ++i) {
				const std::optional<std::string> &want =
					expect.get(cell.mode->csize, cell.variant->cxx_class, i);
				// The model gave up on this input, so there is nothing to compare with; it is
				// counted as skipped, not as a failure.
				if (!want) {
					++res.tally.skipped;
					continue;
				}
				RunConfig config = variant_config(*cell.variant, inputs[i].config, traits);
				ProcessResult r = run_scanner(b, config, dir + "/in" + std::to_string(i),
					dir + "/decoy");
				++res.tally.runs;
				if (std::optional<Failure> f = compare(cell, static_cast<int>(i), r, *want)) {
					res.failures.push_back(*f);
					if (stop_early)
						return res;
				}
			}
		}
		// Run failures have already returned above; this catches the build failures.
		if (stop_early && !res.failures.empty())
			return res;
	}
	return res;
}

} // namespace difftest
