// filter_tee.cpp: the header tee, first stage of the output chain.
//
// The tee starts the m4 stream of the scanner with the m4 set-up lines
// (the GNU m4 guard, comments off, "[[" "]]" as quotes, M4_YY_NOOP and
// M4_YY_OUTFILE_NAME) and copies the generator's text into it.  When a
// header file is requested it also writes a second stream, with the same
// set-up plus M4_YY_IN_HEADER and the include guard, carried into the
// header file by a second m4 and line-directive filter that the tee starts
// as its own children.  Text the skeleton marks as not for the header is
// wrapped in m4 tests on M4_YY_IN_HEADER, so the header's m4 drops it.
//
// The tee waits for its own children before it ends, so the header is
// complete once the generator has reaped the tee; a failed header stage
// makes the tee fail too.
#include <sys/wait.h>
#include <unistd.h>

#include "vorndef.h"

/* Under GNU m4 run with -P, m4_dnl swallows the rest of the line; any
 * other m4 evaluates the ifdef, prints the message and stops with 2. */
static const char check_4_gnu_m4[] =
	"m4_dnl ifdef(`__gnu__', ,"
	"`errprint(Vorn requires GNU M4. Set the PATH or set the M4 environment"
	" variable to its path name.) m4exit(2)')\n";

/* Both streams start alike up to here. */
static void write_m4_setup(FILE *out)
{
	fputs(check_4_gnu_m4, out);
	fputs("m4_changecom`'m4_dnl\n", out);
	fputs("m4_changequote`'m4_dnl\n", out);
	fputs("m4_changequote([[,]])[[]]m4_dnl\n", out);
	fputs("m4_define([[M4_YY_NOOP]])[[]]m4_dnl\n", out);
}

static void write_header_opening(FILE *to_h, const char *headername)
{
	write_m4_setup(to_h);
	fputs("m4_define( [[M4_YY_IN_HEADER]],[[]])m4_dnl\n", to_h);
	fprintf(to_h, "#ifndef %sHEADER_H\n", prefix);
	fprintf(to_h, "#define %sHEADER_H 1\n", prefix);
	fprintf(to_h, "#define %sIN_HEADER 1\n\n", prefix);
	fprintf(to_h, "m4_define( [[M4_YY_OUTFILE_NAME]],[[%s]])m4_dnl\n", headername);
}

static void write_scanner_opening(FILE *to_c)
{
	write_m4_setup(to_c);
	fprintf(to_c, "m4_define( [[M4_YY_OUTFILE_NAME]],[[%s]])m4_dnl\n",
		outfilename ? outfilename : "<stdout>");
}

/* The 4000 is a placeholder the header's line-directive filter replaces. */
static void write_header_closing(FILE *to_h)
{
	fputs("\n", to_h);
	fputs("#line 4000 \"M4_YY_OUTFILE_NAME\"\n", to_h);
	fprintf(to_h, "#undef %sIN_HEADER\n", prefix);
	fprintf(to_h, "#endif /* %sHEADER_H */\n", prefix);
	fputs("m4_undefine( [[M4_YY_IN_HEADER]])m4_dnl\n", to_h);
}

/* Copy size of the tee; lines need not be kept whole here. */
static constexpr size_t TEE_PIECE = 512;

void tee_header_streams(FILE *in, FILE *to_c, FILE *to_h, const char *headername)
{
	if (to_h)
		write_header_opening(to_h, headername);
	write_scanner_opening(to_c);

	char *piece = static_cast<char *>(vorn_alloc(TEE_PIECE));
	if (!piece)
		vornerror(_("vorn_alloc failed in filter_tee_header"));
	size_t n;
	while ((n = fread(piece, 1, TEE_PIECE - 1, in)) > 0) {
		fwrite(piece, 1, n, to_c);
		if (to_h)
			fwrite(piece, 1, n, to_h);
	}
	vorn_free(piece);

	if (to_h)
		write_header_closing(to_h);
}

static void finish_stream(FILE *stream, const char *name)
{
	fflush(stream);
	if (ferror(stream))
		lerrsf(_("error writing output file %s"), name);
	if (fclose(stream))
		lerrsf(_("error closing output file %s"), name);
}

/* Reaps the header's m4 and line-directive filter; true if all succeeded. */
static bool wait_for_header_stages()
{
	bool ok = true;
	int status;
	while (wait(&status) > 0)
		if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
			ok = false;
	return ok;
}

int filter_tee_header(struct filter *chain)
{
	const char *headername = static_cast<const char *>(chain->extra);
	bool write_header = headername != nullptr;

	int fd = dup(1);
	FILE *to_c = fd == -1 ? nullptr : fdopen(fd, "w");
	if (!to_c)
		vornfatal(_("dup(1) failed"));

	FILE *to_h = nullptr;
	if (write_header) {
		if (!freopen(headername, "w", stdout))
			vornfatal(_("freopen(headerfilename) failed"));
		filter_apply_chain(chain->next);
		to_h = stdout;
	}

	tee_header_streams(stdin, to_c, to_h, headername);

	if (write_header)
		finish_stream(to_h, headername);
	finish_stream(to_c, outfilename ? outfilename : "<stdout>");

	_exit(wait_for_header_stages() ? 0 : 1);
}
