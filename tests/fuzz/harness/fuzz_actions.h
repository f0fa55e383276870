/* fuzz_actions.h -- what the fuzzed specifications' actions call.
 *
 * A specification includes this header from its %{ %} block and then
 * writes its actions once for every kind of scanner: plain C, reentrant C
 * (the scanner has defined YY_TYPEDEF_YY_SCANNER_T by then) and the C++
 * class.  The macros below hide where the three differ: the scanner handle
 * argument, input() against yyinput(), and how a string is pushed as a new
 * buffer (C++ has no yy_scan_string, so it reads a string stream).
 *
 * ECHO and YY_FATAL_ERROR are redefined so that the default rule's output
 * and every fatal error land in the event log; a fatal error then leaves
 * the scanner through fuzz_stop, which the driver (fuzz_driver.h, included
 * from the specification's last section) defines for C and this header for
 * C++. */
#ifndef FUZZ_ACTIONS_H
#define FUZZ_ACTIONS_H

#include <stddef.h>
#include "fuzz_log.h"

/* Specifications that count lines define FUZZ_LINE as yylineno. */
#ifndef FUZZ_LINE
#define FUZZ_LINE 0
#endif

#define FZ_TOKEN(rule) \
	do { \
		if (fuzz_log_token((rule), yytext, (size_t) yyleng, FUZZ_LINE)) \
			fuzz_stop("runaway scanner"); \
	} while (0)
#define FZ_EVENT(kind, value) \
	do { \
		if (fuzz_log_value((kind), (value))) \
			fuzz_stop("runaway scanner"); \
	} while (0)

/* Rule 0 stands for text echoed by the default rule. */
#define ECHO FZ_TOKEN(0)
#define YY_FATAL_ERROR(msg) fuzz_stop(msg)

/* Strings pushed as buffers above the input, popped at their end. */
static int fuzz_nesting;
#define FZ_NESTED (fuzz_nesting > 0)

#if defined(__cplusplus)
#include <memory>
#include <sstream>
#include <string>
#include <vector>

struct fuzz_stopped {};
[[noreturn]] static inline void fuzz_stop(const char *why)
{
	fuzz_log_fatal(why);
	throw fuzz_stopped{};
}

/* The streams behind pushed strings live until the driver has destroyed
 * the scanner. */
static std::vector<std::unique_ptr<std::istringstream>> fuzz_streams;
static inline std::istringstream *fuzz_string_stream(const char *text)
{
	fuzz_streams.push_back(std::make_unique<std::istringstream>(std::string(text)));
	return fuzz_streams.back().get();
}

#define FZ_INPUT() yyinput()
#define FZ_PUSH_STATE(sc) yy_push_state(sc)
#define FZ_POP_STATE() yy_pop_state()
#define FZ_TOP_STATE() yy_top_state()
#define FZ_PUSH_STRING(text) \
	do { \
		yypush_buffer_state(yy_create_buffer(fuzz_string_stream(text), YY_BUF_SIZE)); \
		fuzz_nesting++; \
	} while (0)
#define FZ_POP_BUFFER() \
	do { \
		yypop_buffer_state(); \
		fuzz_nesting--; \
	} while (0)

#else

static void fuzz_stop(const char *why) __attribute__((noreturn));

/* The scanner handle, as the only argument and after others. */
#ifdef YY_TYPEDEF_YY_SCANNER_T
#define FZ_SCANNER_ONLY yyscanner
#define FZ_SCANNER , yyscanner
#else
#define FZ_SCANNER_ONLY
#define FZ_SCANNER
#endif
#define FZ_INPUT() input(FZ_SCANNER_ONLY)
#define FZ_PUSH_STATE(sc) yy_push_state((sc) FZ_SCANNER)
#define FZ_POP_STATE() yy_pop_state(FZ_SCANNER_ONLY)
#define FZ_TOP_STATE() yy_top_state(FZ_SCANNER_ONLY)
/* yy_scan_string puts the string's buffer in the place of the current
 * one; switching back and pushing it stacks it above, so that popping it
 * resumes the input. */
#define FZ_PUSH_STRING(text) \
	do { \
		YY_BUFFER_STATE fz_outer = YY_CURRENT_BUFFER; \
		YY_BUFFER_STATE fz_string = yy_scan_string((text) FZ_SCANNER); \
		yy_switch_to_buffer(fz_outer FZ_SCANNER); \
		yypush_buffer_state(fz_string FZ_SCANNER); \
		fuzz_nesting++; \
	} while (0)
#define FZ_POP_BUFFER() \
	do { \
		yypop_buffer_state(FZ_SCANNER_ONLY); \
		fuzz_nesting--; \
	} while (0)

#endif

#endif
