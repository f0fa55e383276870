/* fuzz_driver.h -- runs the scanner of this translation unit over one input.
 *
 * A fuzzed specification includes this header from its last section, so
 * it is compiled after the scanner and sees its names under whatever
 * prefix -P gave them.  It defines one entry point, named by FUZZ_ENTRY,
 * that makes a fresh scanner, feeds it the input as fuzz_feed.h describes,
 * calls yylex until it returns 0 and once more (it must go on returning
 * 0), and destroys the scanner.  A fatal error of the scanner leaves it
 * through fuzz_stop: a long jump back here in C, an exception in C++. */
#ifndef FUZZ_ENTRY
#error "compile with -DFUZZ_ENTRY=name: the harness calls the scanner through it"
#endif

#include <stdlib.h>
#include "fuzz_feed.h"

#if defined(__cplusplus)

/* The C++ class reads only streams: every feed is the stream one. */
extern "C" void FUZZ_ENTRY(const struct fuzz_input *in)
{
	std::istringstream source(std::string(in->text, in->len));
	std::ostringstream sink;
	fuzz_nesting = 0;
	try {
		yyVornLexer lexer(&source, &sink);
		if (in->buf_size || in->interactive) {
			yy_buffer_state *b = lexer.yy_create_buffer(&source,
				in->buf_size ? in->buf_size : YY_BUF_SIZE);
			b->yy_is_interactive = in->interactive;
			lexer.yy_switch_to_buffer(b);
		}
		int value;
		while ((value = lexer.yylex()) != 0)
			if (fuzz_log_value(FUZZ_EV_RETURN, value))
				fuzz_stop("runaway scanner");
		fuzz_log_value(FUZZ_EV_RETURN, 0);
		fuzz_log_value(FUZZ_EV_RETURN, lexer.yylex());
	} catch (const fuzz_stopped &) {
	}
	fuzz_streams.clear();
}

#else

#include <setjmp.h>

static jmp_buf fuzz_stop_point;

static void fuzz_stop(const char *why)
{
	fuzz_log_fatal(why);
	longjmp(fuzz_stop_point, 1);
}

#ifdef YY_TYPEDEF_YY_SCANNER_T
#define FZ_DRIVER_ARG , scanner
#define FZ_DRIVER_ONLY scanner
#else
#define FZ_DRIVER_ARG
#define FZ_DRIVER_ONLY
#endif

static void fuzz_attach_file(FILE *file, const struct fuzz_input *in
#ifdef YY_TYPEDEF_YY_SCANNER_T
	, yyscan_t scanner
#endif
	)
{
	YY_BUFFER_STATE b;
#ifdef YY_TYPEDEF_YY_SCANNER_T
	yyset_in(file, scanner);
#else
	yyin = file;
#endif
	if (!in->buf_size && !in->interactive)
		return;
	b = yy_create_buffer(file, in->buf_size ? in->buf_size : YY_BUF_SIZE FZ_DRIVER_ARG);
	b->yy_is_interactive = in->interactive;
	yy_switch_to_buffer(b FZ_DRIVER_ARG);
}

void FUZZ_ENTRY(const struct fuzz_input *in);
void FUZZ_ENTRY(const struct fuzz_input *in)
{
	FILE *volatile file = NULL;
	char *volatile block = NULL;
	int value;
#ifdef YY_TYPEDEF_YY_SCANNER_T
	yyscan_t scanner = NULL;
	if (yylex_init(&scanner) != 0)
		return;
#endif
	fuzz_nesting = 0;
	if (setjmp(fuzz_stop_point) == 0) {
		switch (in->feed) {
		case FUZZ_FEED_BYTES:
			yy_scan_bytes(in->text, (int) in->len FZ_DRIVER_ARG);
			break;
		case FUZZ_FEED_FILE:
			file = fuzz_open_file(in->text, in->len);
			if (!file)
				fuzz_stop("cannot open the input as a file");
			fuzz_attach_file(file, in FZ_DRIVER_ARG);
			break;
		case FUZZ_FEED_BLOCK:
			block = fuzz_block(in->text, in->len);
			yy_scan_buffer(block, in->len + 2 FZ_DRIVER_ARG);
			break;
		default:
			fuzz_stop("unknown feed");
		}
		while ((value = yylex(FZ_DRIVER_ONLY)) != 0)
			if (fuzz_log_value(FUZZ_EV_RETURN, value))
				fuzz_stop("runaway scanner");
		fuzz_log_value(FUZZ_EV_RETURN, 0);
		fuzz_log_value(FUZZ_EV_RETURN, yylex(FZ_DRIVER_ONLY));
	}
	yylex_destroy(FZ_DRIVER_ONLY);
	if (file)
		fclose(file);
	free(block);
}

#endif
