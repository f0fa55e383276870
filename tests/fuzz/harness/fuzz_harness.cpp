// fuzz_harness.cpp -- the libFuzzer entry point of one fuzzed specification.
//
// The target links the specification's scanner once per table mode and
// kind (each under its own -P prefix); FUZZ_MODES names the generated list
// of them, the reference mode first.  Every input runs through every
// scanner and every feed (fuzz_feed.h), and each run's log must agree with
// the reference mode's run in the same feed and with its run over
// yy_scan_bytes: equal, unless a fatal error ended one of them, and then
// what came before the fatal error must begin the other.  Where a fatal
// error strikes may differ: a REJECT scanner cannot grow its buffer, and
// whether a token fills it depends on the buffer's size (the feed), on
// whether the matcher reads ahead to the jam state (-Cf, -CF, -B,
// --direct) and on whether yymore's text stays in it (the C++ class
// ignores %array).
//
// A difference is printed event by event and aborts, so that libFuzzer
// keeps the input.  The sanitizers catch the rest.
//
// The first byte of an input chooses how the file feed is buffered: its
// low three bits the size given to yy_create_buffer (0: the scanner's own
// buffer of YY_BUF_SIZE), bit 3 an interactive buffer.  The rest is the
// text.
#include "fuzz_feed.h"
#include "fuzz_log_state.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#ifndef FUZZ_MODES
#error "compile with -DFUZZ_MODES='\"file\"': the list of linked scanners"
#endif

struct fuzz_mode {
	const char *label;
	void (*run)(const fuzz_input *);
	bool cxx;	// the C++ class reads only the file feed, from a stream
};

#define FUZZ_MODE(entry, label, cxx) extern "C" void entry(const fuzz_input *);
#include FUZZ_MODES
#undef FUZZ_MODE

static const fuzz_mode modes[] = {
#define FUZZ_MODE(entry, label, cxx) { label, entry, cxx },
#include FUZZ_MODES
#undef FUZZ_MODE
};

static const char *const feed_names[FUZZ_FEEDS] = { "yy_scan_bytes", "file", "yy_scan_buffer" };

struct fuzz_run {
	const fuzz_mode *mode;
	fuzz_input input;
	fuzz_run_log result;
};

static void print_run(const fuzz_run &run, const std::vector<std::string> &events, size_t from)
{
	std::fprintf(stderr, "== %s, %s", run.mode->label, feed_names[run.input.feed]);
	if (run.input.feed == FUZZ_FEED_FILE)
		std::fprintf(stderr, " (buffer %d%s)", run.input.buf_size,
			run.input.interactive ? ", interactive" : "");
	std::fprintf(stderr, ", %zu events:\n", events.size());
	for (size_t i = from; i < events.size() && i < from + 12; i++)
		std::fprintf(stderr, "  %4zu %s\n", i, events[i].c_str());
}

[[noreturn]] static void report(const char *why, const fuzz_run &a, const fuzz_run &b)
{
	std::vector<std::string> ea = fuzz_describe(a.result.log);
	std::vector<std::string> eb = fuzz_describe(b.result.log);
	size_t first = 0;
	while (first < ea.size() && first < eb.size() && ea[first] == eb[first])
		first++;
	size_t from = first > 3 ? first - 3 : 0;
	std::fprintf(stderr, "fuzz_harness: %s; first difference at event %zu\n", why, first);
	print_run(a, ea, from);
	print_run(b, eb, from);
	std::abort();
}

static void run_scanner(fuzz_run &run)
{
	fuzz_current.start(run.input.len);
	run.mode->run(&run.input);
	run.result = fuzz_current;
}

static bool begins_with(const std::string &log, const std::string &start)
{
	return log.compare(0, start.size(), start) == 0;
}

static void compare(const char *why, const fuzz_run &reference, const fuzz_run &run)
{
	const fuzz_run_log &ref = reference.result, &got = run.result;
	bool agree;
	if (!ref.fatal() && !got.fatal())
		agree = ref.log == got.log;
	else if (got.before_fatal().size() <= ref.before_fatal().size())
		agree = got.fatal() && begins_with(ref.log, got.before_fatal());
	else
		agree = ref.fatal() && begins_with(got.log, ref.before_fatal());
	if (!agree)
		report(why, reference, run);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	static const int buffer_sizes[8] = { 0, 1, 2, 3, 4, 7, 16, 61 };
	unsigned control = size ? data[0] : 0;
	fuzz_input input{};
	input.text = size ? reinterpret_cast<const char *>(data) + 1 : "";
	input.len = size ? size - 1 : 0;
	input.buf_size = buffer_sizes[control & 7];
	input.interactive = (control >> 3) & 1;

	fuzz_run reference{};
	for (int feed = 0; feed < FUZZ_FEEDS; feed++) {
		fuzz_run feed_reference{};
		for (const fuzz_mode &mode : modes) {
			if (mode.cxx && feed != FUZZ_FEED_FILE)
				continue;
			fuzz_run run{ &mode, input, {} };
			run.input.feed = static_cast<fuzz_feed>(feed);
			run_scanner(run);
			if (!reference.mode)
				reference = run;
			if (!feed_reference.mode)
				feed_reference = run;
			compare("modes disagree", feed_reference, run);
			compare("feeds disagree", reference, run);
		}
	}
	return 0;
}
