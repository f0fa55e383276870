// runner.h: making a scanner with vorn and a compiler, and running it.
#ifndef DIFFTEST_RUNNER_H
#define DIFFTEST_RUNNER_H

#include <string>
#include <vector>

#include "modes.h"
#include "process.h"
#include "spec.h"

namespace difftest {

struct Toolchain {
	std::string vorn;
	std::string cc = "cc", cxx = "c++";
	std::string include_dir;  /* where VornLexer.h is */
	/* How scanners are built: with ASan and UBSan ("full"), with ASan and
	 * UBSan's bounds checks only ("light", quicker to compile), or plain
	 * ("none"). */
	std::string sanitize = "full";
};

struct Build {
	enum { Built, Refused, VornFailed, CompileFailed } what = Built;
	std::string log;    /* vorn's or the compiler's messages */
	std::string binary; /* the scanner, when built */
};

/* Runs vorn on dir/spec.l for the mode and variant, in dir/sub, and
 * compiles what it wrote. */
Build build_scanner(const Toolchain &tc, const std::string &dir, const std::string &sub,
	const Mode &mode, const Variant &variant);

/* Runs a scanner on one input: the input file is `input_path'; a memory
 * source reads it by name while standard input holds `decoy_path'. */
ProcessResult run_scanner(const Build &b, const RunConfig &config, const std::string &input_path,
	const std::string &decoy_path);

/* Writes a file; false on failure. */
bool write_file(const std::string &path, const std::string &text);

} // namespace difftest

#endif
