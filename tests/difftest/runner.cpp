// runner.cpp: vorn, the compiler and the scanner as child processes.
#include "runner.h"

#include <cstdio>
#include <sstream>
#include <sys/stat.h>

namespace difftest {

namespace {

// Drives three kinds of child process through run_process: vorn, a compiler and the finished
// scanner. build_scanner works in its own directory below dir, turns the shared spec.l into source
// and compiles that; the first step to fail ends it, with the reason in Build::what and the
// messages in Build::log. Only a Build left at Built has a binary, so check that before handing it
// to run_scanner, whose arguments follow the order that main reads in the rendered driver.
constexpr int kVornTimeout = 30000, kCompileTimeout = 120000, kScannerTimeout = 20000;

const std::vector<std::string> kLocale = {"LC_ALL=C"};

const std::vector<std::string> kSanitizerEnv = {
	"ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:allocator_may_return_null=0",
	"UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1",
};

std::vector<std::string> words(const std::string &s)
{
	std::vector<std::string> w;
	std::istringstream in(s);
	for (std::string x; in >> x;)
		w.push_back(x);
	return w;
}

} // namespace

bool write_file(const std::string &path, const std::string &text)
{
	FILE *f = fopen(path.c_str(), "wb");
	if (!f)
		return false;
	bool ok = fwrite(text.data(), 1, text.size(), f) == text.size();
	// The file is closed even after a short write, and buffered data may fail only here, so both
	// results count.
	return fclose(f) == 0 && ok;
}

Build build_scanner(const Toolchain &tc, const std::string &dir, const std::string &sub,
	const Mode &mode, const Variant &variant)
{
	Build b;
	std::string work = dir + "/" + sub;
	mkdir(work.c_str(), 0777);
	std::string source = variant.cxx ? "scan.cc" : "scan.c";

	std::vector<std::string> vorn = {tc.vorn};
	for (const std::string &w : words(mode.options))
		vorn.push_back(w);
	for (const std::string &w : words(variant.options))
		vorn.push_back(w);
	// The path is relative to work, so builds in sibling directories share one dir/spec.l.
	vorn.insert(vorn.end(), {"-o", source, "../spec.l"});
	ProcessResult v = run_process(vorn, work, "", kVornTimeout, kLocale);
	b.log = v.err;
	if (v.status != 0 || v.timed_out) {
		// Status 1 alone counts as a refusal; any other status, or a timeout, is VornFailed.
		b.what = v.status == 1 && !v.timed_out ? Build::Refused : Build::VornFailed;
		b.log = describe_status(v) + "\n" + v.err;
		return b;
	}

	std::vector<std::string> cc = {variant.cxx ? tc.cxx : tc.cc, "-O0", "-w", "-I" + tc.include_dir};
	if (tc.sanitize == "full")
		cc.insert(cc.end(), {"-fsanitize=address,undefined", "-fno-sanitize-recover=all"});
	else if (tc.sanitize == "light")
		cc.insert(cc.end(), {"-fsanitize=address,bounds", "-fno-sanitize-recover=all"});
	for (const std::string &w : words(variant.cflags))
		cc.push_back(w);
	cc.insert(cc.end(), {source, "-o", "scanner"});
	ProcessResult c = run_process(cc, work, "", kCompileTimeout);
	if (c.status != 0 || c.timed_out) {
		b.what = Build::CompileFailed;
		b.log = describe_status(c) + "\n" + c.err.substr(0, 4000);
		return b;
	}
	b.binary = work + "/scanner";
	return b;
}

ProcessResult run_scanner(const Build &b, const RunConfig &config, const std::string &input_path,
	const std::string &decoy_path)
{
	bool memory = config.source != Source::File;
	std::vector<std::string> argv = {b.binary, std::to_string(static_cast<int>(config.source)),
		std::to_string(config.buf_size), std::to_string(config.read_size)};
	// The driver takes a fourth argument as the file to load; without one it reads standard input.
	if (memory)
		argv.push_back(input_path);
	return run_process(argv, "", memory ? decoy_path : input_path, kScannerTimeout, kSanitizerEnv);
}

} // namespace difftest
