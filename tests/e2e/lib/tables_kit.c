/* A tool for the tables-file tests, written from the file layout alone:
 *   tables_kit layout FILE NAME       check one table set named NAME
 *   tables_kit rehead IN OUT HSIZE    rewrite the header with size HSIZE
 *   tables_kit corrupt IN OUT SEED    overwrite a few bytes, maybe truncate
 *   tables_kit poke IN OUT ID I V     set integer I of table ID to V
 * layout prints one line per record ("id flags hilen lolen") and exits 1
 * with a message on the first fault.
 */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static unsigned char *bytes;
static size_t nbytes;

static void fail(const char *what, size_t at)
{
	fprintf(stderr, "tables_kit: %s at offset %zu\n", what, at);
	exit(1);
}

static void slurp(const char *path)
{
	FILE *f = fopen(path, "rb");
	size_t cap = 1 << 16, n;
	if (!f)
		fail("cannot open the file", 0);
	bytes = malloc(cap);
	while (bytes && (n = fread(bytes + nbytes, 1, cap - nbytes, f)) > 0)
		if ((nbytes += n) == cap)
			bytes = realloc(bytes, cap *= 2);
	if (!bytes)
		fail("out of memory", 0);
	fclose(f);
}

static void spill(const char *path, size_t n)
{
	FILE *f = fopen(path, "wb");
	if (!f || fwrite(bytes, 1, n, f) != n || fclose(f) != 0)
		fail("cannot write the file", 0);
}

static uint32_t be(size_t at, int width)
{
	uint32_t v = 0;
	if (at + width > nbytes)
		fail("read past the end", at);
	for (int i = 0; i < width; ++i)
		v = v << 8 | bytes[at + i];
	return v;
}

static int32_t be_signed(size_t at, int width)
{
	uint32_t v = be(at, width);
	if (width == 1)
		return (int8_t) v;
	if (width == 2)
		return (int16_t) v;
	return (int32_t) v;
}

static void put_be32(size_t at, uint32_t v)
{
	for (int i = 3; i >= 0; --i, v >>= 8)
		bytes[at + i] = (unsigned char) v;
}

/* The smallest width that holds every value, as the writer narrows. */
static int narrowest(size_t at, uint32_t count, int width)
{
	int need = 1;
	for (uint32_t i = 0; i < count; ++i) {
		int32_t v = be_signed(at + (size_t) i * width, width);
		int64_t a = v < 0 ? -(int64_t) v : v;
		if (a > 32767)
			need = 4;
		else if (a > 127 && need < 2)
			need = 2;
	}
	return need;
}

static int layout(const char *name)
{
	size_t want_h = 14 + strlen("2.5.37") + 1 + strlen(name) + 1;
	want_h += (8 - want_h % 8) % 8;
	if (be(0, 4) != 0x5A3D91C7u)
		fail("bad magic", 0);
	if (be(4, 4) != want_h)
		fail("header size is not the padded string length", 4);
	if (be(8, 4) != nbytes)
		fail("th_ssize differs from the file length", 8);
	if (be(12, 2) != 0)
		fail("th_flags not 0", 12);
	if (strcmp((char *) bytes + 14, "2.5.37") != 0
	    || strcmp((char *) bytes + 14 + 7, name) != 0)
		fail("version or name differs", 14);
	for (size_t p = 14 + 7 + strlen(name) + 1; p < want_h; ++p)
		if (bytes[p] != 0)
			fail("header padding not zero", p);

	for (size_t at = want_h; at < nbytes;) {
		unsigned id = be(at, 2), flags = be(at + 2, 2);
		uint32_t hilen = be(at + 4, 4), lolen = be(at + 8, 4);
		int width = (flags & 1) ? 1 : (flags & 2) ? 2 : 4;
		uint32_t count = lolen * (hilen ? hilen : 1) * (id == 11 ? 2 : 1);
		if (at % 8 != 0)
			fail("record not at a multiple of 8", at);
		if (id < 1 || id > 12)
			fail("unknown table id", at);
		if ((flags & 7) != 1 && (flags & 7) != 2 && (flags & 7) != 4)
			fail("not exactly one width bit", at + 2);
		if (((flags & 0x10) != 0) != (id == 11) || ((flags & 0x08) != 0) != (id == 10))
			fail("struct/pointer bits on the wrong table", at + 2);
		if (narrowest(at + 12, count, width) != width)
			fail("element width is not the narrowest", at + 2);
		printf("%u %u %u %u\n", id, flags, hilen, lolen);
		at += 12 + (size_t) count * width;
		for (; at % 8 != 0; ++at)
			if (be(at, 1) != 0)
				fail("record padding not zero", at);
	}
	return 0;
}

/* Moves the records so that the header is hsize bytes long; the strings
 * are cut short or padded with zeros to fit.
 */
static int rehead(const char *out, size_t hsize)
{
	size_t old_h = be(4, 4), body = nbytes - old_h;
	size_t strings = hsize - 14 < old_h - 14 ? hsize - 14 : old_h - 14;
	unsigned char *copy = calloc(hsize + body, 1);
	if (hsize < 14 || !copy)
		fail("bad header size or out of memory", 0);
	memcpy(copy, bytes, 14 + strings);
	memcpy(copy + hsize, bytes + old_h, body);
	free(bytes);
	bytes = copy;
	nbytes = hsize + body;
	put_be32(4, (uint32_t) hsize);
	put_be32(8, (uint32_t) nbytes);
	spill(out, nbytes);
	return 0;
}

static int poke(const char *out, unsigned id, uint32_t index, int32_t value)
{
	for (size_t at = be(4, 4); at < nbytes;) {
		unsigned flags = be(at + 2, 2);
		uint32_t hilen = be(at + 4, 4), lolen = be(at + 8, 4);
		int width = (flags & 1) ? 1 : (flags & 2) ? 2 : 4;
		uint32_t count = lolen * (hilen ? hilen : 1) * (be(at, 2) == 11 ? 2 : 1);
		if (be(at, 2) == id && index < count) {
			for (int i = width - 1; i >= 0; --i, value >>= 8)
				bytes[at + 12 + (size_t) index * width + i] = (unsigned char) value;
			spill(out, nbytes);
			return 0;
		}
		at += 12 + (size_t) count * width;
		at += (8 - at % 8) % 8;
	}
	fail("no such table element", 0);
	return 1;
}

/* A seeded change of one to four bytes; one seed in eight also cuts the
 * file short.
 */
static int corrupt(const char *out, unsigned long seed)
{
	uint64_t x = seed;
#define NEXT() (x = x * 6364136223846793005ull + 1442695040888963407ull, (unsigned) (x >> 33))
	int n = 1 + NEXT() % 4;
	size_t len = nbytes;
	for (int i = 0; i < n; ++i) {
		size_t at = NEXT() % nbytes;
		bytes[at] = (NEXT() % 2) ? (unsigned char) NEXT() : bytes[at] ^ (1u << NEXT() % 8);
	}
	if (NEXT() % 8 == 0)
		len = NEXT() % nbytes;
	spill(out, len);
	return 0;
}

int main(int argc, char **argv)
{
	if (argc < 3)
		fail("usage: layout|rehead|corrupt FILE ...", 0);
	slurp(argv[2]);
	if (strcmp(argv[1], "layout") == 0 && argc == 4)
		return layout(argv[3]);
	if (strcmp(argv[1], "rehead") == 0 && argc == 5)
		return rehead(argv[3], strtoul(argv[4], NULL, 10));
	if (strcmp(argv[1], "corrupt") == 0 && argc == 5)
		return corrupt(argv[3], strtoul(argv[4], NULL, 10));
	if (strcmp(argv[1], "poke") == 0 && argc == 7)
		return poke(argv[3], strtoul(argv[4], NULL, 10), strtoul(argv[5], NULL, 10),
			    (int32_t) strtol(argv[6], NULL, 10));
	fail("bad arguments", 0);
	return 1;
}
