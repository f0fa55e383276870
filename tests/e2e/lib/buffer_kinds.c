/* buffer_kinds.c: the main of scanners that the end-to-end scripts feed
 * through every kind of buffer, named by the first argument: "file"
 * (none: the scanner's own buffer on standard input), "big" (a buffer of
 * 64 KiB from yy_create_buffer), "bytes" (yy_scan_bytes), "string"
 * (yy_scan_string) and "buffer" (yy_scan_buffer over exactly the text and
 * its two terminators).  Included in the user code of a C scanner. */
#include <stdlib.h>
#include <string.h>

int main(int argc, char **argv)
{
	static char text[1 << 16];
	const char *how = argc > 1 ? argv[1] : "file";
	size_t n;
	char *copy;

	if (strcmp(how, "file") == 0) {
		while (yylex())
			;
		return 0;
	}
	if (strcmp(how, "big") == 0) {
		yy_switch_to_buffer(yy_create_buffer(stdin, 1 << 16));
		while (yylex())
			;
		return 0;
	}
	n = fread(text, 1, sizeof text - 1, stdin);
	if (strcmp(how, "bytes") == 0) {
		yy_scan_bytes(text, (int) n);
	} else if (strcmp(how, "string") == 0) {
		yy_scan_string(text);
	} else {
		/* exactly the text and its two terminators */
		copy = (char *) malloc(n + 2);
		memcpy(copy, text, n);
		copy[n] = copy[n + 1] = 0;
		yy_scan_buffer(copy, n + 2);
	}
	while (yylex())
		;
	yy_delete_buffer(YY_CURRENT_BUFFER);
	return 0;
}
