/* bench_input.h: the input path and the report that every benchmark
 * scanner shares, vorn's, re2c's and ragel's alike.
 *
 * The whole input file (argv[1]) is read into memory first, followed by
 * `pad` NUL bytes (two for a vorn scanner's yy_scan_buffer, YYMAXFILL for
 * re2c, none needed by ragel); only the scan of that memory is timed.  The
 * scanner prints its token counts on standard output, which the bench
 * compares between twins, and the seconds of the scan on standard error as
 * "scan-seconds=S", which the bench takes the best of.
 */
#ifndef BENCH_INPUT_H
#define BENCH_INPUT_H

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

struct bench_input {
	unsigned char *text;
	size_t size;	/* not counting the padding */
};

static struct bench_input bench_read(int argc, char **argv, size_t pad)
{
	struct bench_input in = { NULL, 0 };
	FILE *f = argc == 2 ? fopen(argv[1], "rb") : NULL;
	long size;

	if (!f || fseek(f, 0, SEEK_END) != 0 || (size = ftell(f)) < 0 || fseek(f, 0, SEEK_SET) != 0) {
		fprintf(stderr, "usage: %s INPUT-FILE\n", argv[0]);
		exit(2);
	}
	in.size = (size_t) size;
	in.text = (unsigned char *) malloc(in.size + pad + 1);
	if (!in.text || fread(in.text, 1, in.size, f) != in.size) {
		fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
		exit(2);
	}
	fclose(f);
	memset(in.text + in.size, 0, pad);
	return in;
}

static double bench_seconds(void)
{
	struct timespec now;
	clock_gettime(CLOCK_MONOTONIC, &now);
	return (double) now.tv_sec + (double) now.tv_nsec * 1e-9;
}

static void bench_report(const char *const *names, const long *counts, int n, double seconds)
{
	for (int i = 0; i < n; i++)
		printf("%s=%ld%c", names[i], counts[i], i == n - 1 ? '\n' : ' ');
	fprintf(stderr, "scan-seconds=%.6f\n", seconds);
}

#endif
