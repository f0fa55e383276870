// fuzz_log_state.h -- the harness's side of the event log.
#ifndef FUZZ_LOG_STATE_H
#define FUZZ_LOG_STATE_H

#include <string>
#include <vector>

struct fuzz_run_log {
	std::string log;
	size_t events = 0;
	size_t event_limit = 0;
	size_t fatal_at = std::string::npos;	// where the fatal event starts

	void start(size_t input_len);
	bool fatal() const { return fatal_at != std::string::npos; }
	// The events before a fatal error: what a run without one must begin with.
	std::string before_fatal() const { return fatal() ? log.substr(0, fatal_at) : log; }
};

// The run in progress; the scanners' fuzz_log_* calls write into it.
extern fuzz_run_log fuzz_current;

// One line per event.
std::vector<std::string> fuzz_describe(const std::string &log);

#endif
