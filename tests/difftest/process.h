// process.h: running vorn, the compilers and the scanners.
#ifndef DIFFTEST_PROCESS_H
#define DIFFTEST_PROCESS_H

#include <string>
#include <vector>

namespace difftest {

struct ProcessResult {
	int status = -1;        /* exit status, or 128 + signal */
	bool timed_out = false;
	std::string out, err;   /* standard output and error, cut at a few MB */
};

/* Runs argv[0] (searched in PATH) in `dir' with standard input from
 * `stdin_path' ("" for /dev/null) and the extra NAME=VALUE settings in
 * `env'; kills it after `timeout_ms'.  Safe to call from several threads. */
ProcessResult run_process(const std::vector<std::string> &argv, const std::string &dir,
	const std::string &stdin_path, int timeout_ms, const std::vector<std::string> &env = {});

/* A description of how a run ended, for reports. */
std::string describe_status(const ProcessResult &r);

} // namespace difftest

#endif
