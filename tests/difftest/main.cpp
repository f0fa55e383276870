// main.cpp: the differential tester's command line and job pool.
//
//	vorn_difftest --vorn PATH --include DIR [--seeds A-B] [-j N] ...
//
// For each seed: a random specification and inputs, built in every mode
// and variant, each scanner's output compared with the model's.  A failing
// case is shrunk and printed as an end-to-end case file.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "check.h"
#include "fixture.h"
#include "rng.h"
#include "shrink.h"
#include "spec_gen.h"

using namespace difftest;

namespace {

// Filled once by parse() and afterwards shared by all worker threads through const references, so
// nothing in it may change while they run.
struct Options {
	Toolchain tc;
	std::vector<uint64_t> seeds;
	int jobs = 2;
	int inputs = 8;
	int shrink_limit = 400;
	int rotate = 0; /* 0: every cell for every seed */
	bool keep = false;
	bool shrink = true;
	bool utf8 = false; /* every specification under %option utf8 */
	std::string work;
	std::vector<Cell> cells;
};

// Exits with status 2, which keeps a bad command line apart from status 1, a disagreement with the
// model.
[[noreturn]] void usage(const char *msg)
{
	fprintf(stderr, "vorn_difftest: %s\n"
		"usage: vorn_difftest --vorn PATH --include DIR [--seeds A-B | --seed N]... [-j N]\n"
		"       [--inputs N] [--modes M,M] [--variants V,V] [--work DIR] [--keep]\n"
		"       [--rotate N] [--sanitize full|light|none] [--no-sanitize] [--no-shrink] [--shrink-limit N] [--cc CC] [--cxx CXX]\n"
		"       [--utf8]\n", msg);
	exit(2);
}

// Empty pieces are kept: "a,,b" gives three strings, and an empty argument gives one empty string.
std::vector<std::string> split(const std::string &s)
{
	std::vector<std::string> parts;
	size_t start = 0;
	for (size_t comma; (comma = s.find(',', start)) != std::string::npos; start = comma + 1)
		parts.push_back(s.substr(start, comma - start));
	parts.push_back(s.substr(start));
	return parts;
}

// Appends the seeds of an inclusive range, so repeated options add up. "3-6" gives 3, 4, 5, 6; a
// lone "5" has no dash and gives lo = hi = 5.
void add_seeds(Options &o, const std::string &range)
{
	size_t dash = range.find('-');
	uint64_t lo = std::strtoull(range.c_str(), nullptr, 10);
	uint64_t hi = dash == std::string::npos ? lo : std::strtoull(range.c_str() + dash + 1, nullptr, 10);
	if (hi < lo)
		usage("bad seed range");
	for (uint64_t s = lo; s <= hi; ++s)
		o.seeds.push_back(s);
}

/* Keeps the cells whose mode and variant were asked for. */
void restrict_cells(Options &o, const std::vector<std::string> &modes,
	const std::vector<std::string> &variants)
{
	std::vector<Cell> kept;
	for (const Cell &c : o.cells) {
		// An empty list means no restriction, so the flag starts out true and the loop below has
		// nothing to do.
		bool mode_ok = modes.empty(), variant_ok = variants.empty();
		for (const std::string &m : modes)
			mode_ok |= m == c.mode->name;
		for (const std::string &v : variants)
			variant_ok |= v == c.variant->name;
		if (mode_ok && variant_ok)
			kept.push_back(c);
	}
	o.cells = kept;
}

Options parse(int argc, char **argv)
{
	Options o;
	std::vector<std::string> modes, variants;
	for (int i = 1; i < argc; ++i) {
		std::string a = argv[i];
		// Advances the loop's own index, so the value is not read again as an option. It must be
		// called exactly once for each option that takes a value.
		auto value = [&]() -> std::string {
			if (i + 1 >= argc)
				usage(("missing value for " + a).c_str());
			return argv[++i];
		};
		if (a == "--vorn") o.tc.vorn = value();
		else if (a == "--include") o.tc.include_dir = value();
		else if (a == "--cc") o.tc.cc = value();
		else if (a == "--cxx") o.tc.cxx = value();
		else if (a == "--seeds" || a == "--seed") add_seeds(o, value());
		else if (a == "-j") o.jobs = std::max(1, atoi(value().c_str()));
		else if (a == "--inputs") o.inputs = std::max(1, atoi(value().c_str()));
		else if (a == "--modes") modes = split(value());
		else if (a == "--variants") variants = split(value());
		else if (a == "--work") o.work = value();
		else if (a == "--keep") o.keep = true;
		else if (a == "--no-sanitize") o.tc.sanitize = "none";
		else if (a == "--sanitize") o.tc.sanitize = value();
		else if (a == "--no-shrink") o.shrink = false;
		else if (a == "--shrink-limit") o.shrink_limit = atoi(value().c_str());
		else if (a == "--rotate") o.rotate = std::max(1, atoi(value().c_str()));
		else if (a == "--utf8") o.utf8 = true;
		else usage(("unknown argument " + a).c_str());
	}
	if (o.tc.sanitize != "full" && o.tc.sanitize != "light" && o.tc.sanitize != "none")
		usage("--sanitize takes full, light or none");
	if (o.tc.vorn.empty() || o.tc.include_dir.empty())
		usage("--vorn and --include are required");
	/* The builds run in their own directories. */
	for (std::string *path : {&o.tc.vorn, &o.tc.include_dir}) {
		// With a null second argument realpath allocates the result, which is copied into the
		// option and then freed. It fails for a path that does not exist, so both must be there at
		// startup.
		char *full = realpath(path->c_str(), nullptr);
		if (!full)
			usage(("cannot find " + *path).c_str());
		*path = full;
		free(full);
	}
	// Names are checked before the cells are filtered; otherwise a misspelt name next to a valid
	// one would just select nothing and go unnoticed.
	for (const std::string &m : modes)
		if (!find_mode(m))
			usage(("unknown mode " + m).c_str());
	for (const std::string &v : variants)
		if (!find_variant(v))
			usage(("unknown variant " + v).c_str());
	if (o.seeds.empty())
		add_seeds(o, "1-20");
	// The process id keeps runs started at the same time in separate directories.
	if (o.work.empty())
		o.work = "/tmp/vorn-difftest-" + std::to_string(getpid());
	o.cells = all_cells();
	restrict_cells(o, modes, variants);
	if (o.cells.empty())
		usage("no mode and variant left to run");
	return o;
}

int run_command(const std::string &cmd)
{
	return system(cmd.c_str());
}

/* " c/-Cf (3) cxx/default (1)": where the failures are. */
std::string failing_cells(const std::vector<Failure> &failures)
{
	// Only neighbouring failures are merged into one count. That is enough because check_spec()
	// finishes one cell before it starts the next, so failures of a cell stand together.
	std::vector<std::pair<std::string, int>> counts;
	for (const Failure &f : failures) {
		std::string cell = std::string(f.cell.variant->name) + "/" + f.cell.mode->name;
		if (counts.empty() || counts.back().first != cell)
			counts.push_back({cell, 0});
		++counts.back().second;
	}
	std::string s;
	for (const auto &[cell, n] : counts)
		s += " " + cell + " (" + std::to_string(n) + ")";
	return s;
}

/* Everything about one seed, printed in one piece. */
std::string check_seed(const Options &o, uint64_t seed, Tally &tally, bool &failed)
{
	// One generator feeds first the specification and then the inputs. Changing the order of these
	// calls, or drawing from it in between, would change the case a seed number stands for.
	Rng rng(seed);
	Spec spec = generate_spec(rng, o.utf8);
	std::vector<TestInput> inputs = generate_inputs(spec, rng, o.inputs);
	std::string dir = o.work + "/seed" + std::to_string(seed);
	run_command("rm -rf '" + dir + "' && mkdir -p '" + dir + "'");

	std::vector<Cell> cells = o.rotate ? rotated_cells(o.cells, seed, o.rotate) : o.cells;
	// Without stop_early every cell is tried, so the report can show whether a failure belongs to
	// one mode or to many.
	CheckResult res = check_spec(o.tc, spec, inputs, cells, dir, false);
	tally.add(res.tally);
	std::string report;
	if (!res.failures.empty()) {
		failed = true;
		report += "seed " + std::to_string(seed) + ": " + std::to_string(res.failures.size()) +
			" failing run(s) in" + failing_cells(res.failures) + "\n";
		// Details are limited to the first five failures; the count in the heading covers them
		// all.
		for (size_t i = 0; i < res.failures.size() && i < 5; ++i) {
			const Failure &f = res.failures[i];
			report += "  " + std::string(f.cell.variant->name) + " " + f.cell.mode->name +
				(f.input >= 0 ? " input " + std::to_string(f.input) : std::string()) +
				": " + f.what + "\n" + f.detail + "\n";
		}
		// Only the first failure is shrunk. A build failure has index -1 and belongs to no input,
		// so it gets an empty one.
		const Failure &first = res.failures.front();
		Case c{spec, first.input >= 0 ? inputs[first.input] : TestInput(), first.cell};
		if (o.shrink) {
			ShrinkStats st;
			// Shrinking is given the kind of the first failure to hold on to, and works in a
			// subdirectory so that the files of the full case stay as they were.
			c = shrink_case(o.tc, c, first.what, dir + "/shrink", o.shrink_limit, st);
			report += "shrunk in " + std::to_string(st.attempts) + " attempts (" +
				std::to_string(st.accepted) + " accepted)\n";
		}
		report += "--- fixture (seed " + std::to_string(seed) + ", " + first.what + ") ---\n" +
			fixture_text(c) + "--- end of fixture ---\n";
	}
	// The directory of a failing seed is left in place for inspection. The flag is only ever set
	// here, so the caller must pass it in as false.
	if (!o.keep && !failed)
		run_command("rm -rf '" + dir + "'");
	return report;
}

} // namespace

int main(int argc, char **argv)
{
	Options o = parse(argc, argv);
	run_command("mkdir -p '" + o.work + "'");

	std::atomic<size_t> next{0};
	std::atomic<bool> any_failed{false};
	std::mutex lock;
	Tally total;
	auto worker = [&]() {
		// The atomic increment hands each seed to exactly one worker, and a worker ends when the
		// index passes the list. Seeds therefore finish, and are reported, in no fixed order.
		for (size_t i; (i = next++) < o.seeds.size();) {
			// The tally and report are local while the seed is checked, so the slow part runs
			// without the lock.
			Tally t;
			bool failed = false;
			std::string report = check_seed(o, o.seeds[i], t, failed);
			// One lock guards both the total and stdout, so reports from different threads do not
			// mix.
			std::lock_guard<std::mutex> g(lock);
			total.add(t);
			if (failed) {
				any_failed = true;
				fputs(report.c_str(), stdout);
				fflush(stdout);
			}
		}
	};
	std::vector<std::thread> pool;
	for (int j = 0; j < o.jobs; ++j)
		pool.emplace_back(worker);
	// All workers must be joined before the total is read below, which happens without the lock.
	for (std::thread &t : pool)
		t.join();
	// The work directory contains the directories of the failing seeds, so it goes only when there
	// were none.
	if (!o.keep && !any_failed)
		run_command("rm -rf '" + o.work + "'");

	printf("difftest: %ld specifications, %ld builds (%ld refused as expected), "
		"%ld scanner runs compared, %ld inputs skipped by the model: %s\n",
		total.specs, total.builds, total.refusals, total.runs, total.skipped,
		any_failed ? "FAILURES" : "all agree");
	return any_failed ? 1 : 0;
}
