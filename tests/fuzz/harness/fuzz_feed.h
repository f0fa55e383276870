/* fuzz_feed.h -- one input, and the way it is fed to a scanner.
 *
 * The same text reaches every scanner three ways: as a copy made by
 * yy_scan_bytes, as a file read through the scanner's own buffers (C++:
 * a string stream), and in place as a block the caller owns
 * (yy_scan_buffer).  The file is read with a buffer of buf_size
 * characters from yy_create_buffer, or, when that is 0, with the one the
 * scanner makes itself of YY_BUF_SIZE (the fuzz build makes that small),
 * interactively or not. */
#ifndef FUZZ_FEED_H
#define FUZZ_FEED_H

#include <stddef.h>
#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

enum fuzz_feed {
	FUZZ_FEED_BYTES,
	FUZZ_FEED_FILE,
	FUZZ_FEED_BLOCK,
	FUZZ_FEEDS
};

struct fuzz_input {
	const char *text;
	size_t len;
	enum fuzz_feed feed;
	int buf_size;
	int interactive;
};

/* A stream with a descriptor (so that -Cr can read() it) holding the
 * text; null if the system refuses. */
FILE *fuzz_open_file(const char *text, size_t len);

/* A copy of the text followed by the two NULs yy_scan_buffer wants. */
char *fuzz_block(const char *text, size_t len);

#ifdef __cplusplus
}
#endif

#endif
