/* fuzz_log.h -- the event log that every fuzzed scanner writes into.
 *
 * Each run of one scanner (one table mode, one way of feeding it) appends
 * its events here: every token with its rule, text and line, every
 * character taken with input(), every value yylex returns, and the fatal
 * error that ended the run, if any.  The harness then compares the logs of
 * all runs byte for byte.  The interface is C so that scanners compiled as
 * C and as C++ share it. */
#ifndef FUZZ_LOG_H
#define FUZZ_LOG_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

enum fuzz_event {
	FUZZ_EV_TOKEN = 'T',	/* rule, line, text */
	FUZZ_EV_CHAR = 'C',	/* a character read with input(), or EOF */
	FUZZ_EV_EOF = 'E',	/* an end-of-file action, in start condition N */
	FUZZ_EV_RETURN = 'R',	/* a value returned by yylex */
	FUZZ_EV_TOP_STATE = 'S',	/* what yy_top_state() returned */
	FUZZ_EV_FATAL = 'F'	/* YY_FATAL_ERROR ended the run; the message */
};

/* Each returns nonzero once the run has logged more events than its
 * input can explain: the scanner is looping and must be stopped. */
int fuzz_log_token(int rule, const char *text, size_t len, int line);
int fuzz_log_value(enum fuzz_event kind, int value);
void fuzz_log_fatal(const char *msg);

#ifdef __cplusplus
}
#endif

#endif
