// fuzz_log.cpp -- the event log of one scanner run, and its readable form.
//
// Events are appended as a tag byte and fixed-width fields, so that two
// logs are equal exactly when the runs behaved the same; describe() turns
// a log back into one line per event for the report of a difference.
#include "fuzz_log.h"
#include "fuzz_log_state.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

fuzz_run_log fuzz_current;

static void put_int(std::string &log, int32_t value)
{
	log.append(reinterpret_cast<const char *>(&value), sizeof value);
}

static int count_event()
{
	return ++fuzz_current.events > fuzz_current.event_limit;
}

extern "C" int fuzz_log_token(int rule, const char *text, size_t len, int line)
{
	std::string &log = fuzz_current.log;
	log.push_back(FUZZ_EV_TOKEN);
	put_int(log, rule);
	put_int(log, line);
	put_int(log, static_cast<int32_t>(len));
	log.append(text, len);
	return count_event();
}

extern "C" int fuzz_log_value(enum fuzz_event kind, int value)
{
	fuzz_current.log.push_back(static_cast<char>(kind));
	put_int(fuzz_current.log, value);
	return count_event();
}

extern "C" void fuzz_log_fatal(const char *msg)
{
	fuzz_current.fatal_at = fuzz_current.log.size();
	fuzz_current.log.push_back(FUZZ_EV_FATAL);
	size_t len = std::strlen(msg);
	put_int(fuzz_current.log, static_cast<int32_t>(len));
	fuzz_current.log.append(msg, len);
}

void fuzz_run_log::start(size_t input_len)
{
	log.clear();
	events = 0;
	// Every spec makes a bounded number of events per input character;
	// far more means a scanner that no longer moves forward.
	event_limit = 64 * (input_len + 8);
	fatal_at = std::string::npos;
}

static int32_t take_int(const std::string &log, size_t &at)
{
	int32_t value = 0;
	if (at + sizeof value <= log.size())
		std::memcpy(&value, log.data() + at, sizeof value);
	at += sizeof value;
	return value;
}

static std::string printable(const std::string &log, size_t at, size_t len)
{
	std::string text;
	for (size_t i = at; i < at + len && i < log.size(); i++) {
		unsigned char c = static_cast<unsigned char>(log[i]);
		char esc[8];
		if (c >= ' ' && c < 127 && c != '\\')
			text.push_back(static_cast<char>(c));
		else {
			std::snprintf(esc, sizeof esc, "\\%03o", c);
			text += esc;
		}
	}
	return text;
}

static const char *value_event_name(char tag)
{
	switch (tag) {
	case FUZZ_EV_CHAR: return "input() gave";
	case FUZZ_EV_EOF: return "end of file in start condition";
	case FUZZ_EV_RETURN: return "yylex returned";
	case FUZZ_EV_TOP_STATE: return "yy_top_state() gave";
	default: return "unknown event";
	}
}

std::vector<std::string> fuzz_describe(const std::string &log)
{
	std::vector<std::string> lines;
	char head[80];
	for (size_t at = 0; at < log.size();) {
		char tag = log[at++];
		if (tag == FUZZ_EV_TOKEN) {
			int32_t rule = take_int(log, at), line = take_int(log, at);
			int32_t len = take_int(log, at);
			std::snprintf(head, sizeof head, "token rule %d line %d: ", rule, line);
			lines.push_back(head + printable(log, at, static_cast<size_t>(len)));
			at += static_cast<size_t>(len);
		} else if (tag == FUZZ_EV_FATAL) {
			int32_t len = take_int(log, at);
			lines.push_back("fatal: " + printable(log, at, static_cast<size_t>(len)));
			at += static_cast<size_t>(len);
		} else {
			int32_t value = take_int(log, at);
			std::snprintf(head, sizeof head, "%s %d", value_event_name(tag), value);
			lines.push_back(head);
		}
	}
	return lines;
}
