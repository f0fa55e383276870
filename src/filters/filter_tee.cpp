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
// The header file is opened by the generator (output_file.cpp), which
// hands the tee its descriptor.  The tee waits for its own children before
// it ends, so the header is complete once the generator has reaped the
// tee; a failed header stage makes the tee fail too, and the tee tells of
// it.
#include <cerrno>
#include <csignal>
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

/* The file names and the prefix are the user's text, quoted so that m4
 * copies them as they stand: a path such as "yylex/scan.c" must not be
 * renamed by the prefix macros, and a prefix glued to IN_HEADER may even
 * spell one of the skeleton's macros.  The name is quoted twice, since it
 * is given back at every expansion of M4_YY_OUTFILE_NAME. */
static void define_outfile_name(FILE *out, const char *name)
{
	fprintf(out, "m4_define( [[M4_YY_OUTFILE_NAME]],[[%s]])m4_dnl\n", m4_definition_literal(name).c_str());
}

static void write_header_opening(FILE *to_h, const char *headername)
{
	write_m4_setup(to_h);
	fputs("m4_define( [[M4_YY_IN_HEADER]],[[]])m4_dnl\n", to_h);
	fprintf(to_h, "#ifndef [[%sHEADER_H]]\n", prefix);
	fprintf(to_h, "#define [[%sHEADER_H]] 1\n", prefix);
	fprintf(to_h, "#define [[%sIN_HEADER]] 1\n\n", prefix);
	define_outfile_name(to_h, headername);
}

static void write_scanner_opening(FILE *to_c)
{
	write_m4_setup(to_c);
	define_outfile_name(to_c, outfilename ? outfilename : "<stdout>");
}

/* The 4000 is a placeholder the header's line-directive filter replaces. */
static void write_header_closing(FILE *to_h)
{
	fputs("\n", to_h);
	fputs("#line 4000 \"M4_YY_OUTFILE_NAME\"\n", to_h);
	fprintf(to_h, "#undef [[%sIN_HEADER]]\n", prefix);
	fprintf(to_h, "#endif /* [[%sHEADER_H]] */\n", prefix);
	fputs("m4_undefine( [[M4_YY_IN_HEADER]])m4_dnl\n", to_h);
}

/* Copy size of the tee; lines need not be kept whole here. */
static constexpr size_t TEE_PIECE = 64 * 1024;

/* Writes n bytes and passes them on at once; 0, or the errno of the
 * failure.  Nothing waits in the tee: a call that hands m4 a finished
 * table file must reach it while the generator writes the next one. */
static int put_piece(FILE *to, const char *piece, size_t n)
{
	return fwrite(piece, 1, n, to) == n && fflush(to) == 0 && !ferror(to) ? 0 : errno;
}

/* Reads what has arrived, up to n bytes, without waiting for more; 0 at
 * the end of the input (or on a read error, which ends it too). */
static size_t get_piece(FILE *in, char *piece, size_t n)
{
	ssize_t got;
	do
		got = read(fileno(in), piece, n);
	while (got < 0 && errno == EINTR);
	return got > 0 ? static_cast<size_t>(got) : 0;
}

/* The end mark, on a line of its own; 0, or the errno of the failure. */
static int put_end_mark(FILE *to, bool at_line_start)
{
	if (!at_line_start && putc('\n', to) == EOF)
		return errno;
	return fprintf(to, "[[%s]]\n", stream_end_mark) < 0 ? errno : 0;
}

struct tee_errors tee_header_streams(FILE *in, FILE *to_c, FILE *to_h, const char *headername,
				     bool mark_end)
{
	if (to_h)
		write_header_opening(to_h, headername);
	write_scanner_opening(to_c);

	char *piece = static_cast<char *>(vorn_alloc(TEE_PIECE));
	if (!piece)
		vornerror(_("vorn_alloc failed in filter_tee_header"));
	struct tee_errors failed = {0, 0};
	bool at_line_start = true;
	size_t n;
	while (!failed.scanner && (n = get_piece(in, piece, TEE_PIECE)) > 0) {
		failed.scanner = put_piece(to_c, piece, n);
		if (to_h && !failed.header)
			failed.header = put_piece(to_h, piece, n);
		at_line_start = piece[n - 1] == '\n';
	}
	vorn_free(piece);

	if (to_h && !failed.header)
		write_header_closing(to_h);
	if (mark_end) {
		if (!failed.scanner)
			failed.scanner = put_end_mark(to_c, at_line_start);
		if (to_h && !failed.header)
			failed.header = put_end_mark(to_h, true);
	}
	return failed;
}

/* Flushes and closes one stream of the tee.  A stream whose reader has
 * gone (EPIPE) fails without a word: the reader's own end is what the
 * process reaping it tells.  True for such a quiet failure. */
static bool finish_stream(FILE *stream, const char *name, int write_error)
{
	if (!write_error && (fflush(stream) != 0 || ferror(stream)))
		write_error = errno;
	if (write_error && write_error != EPIPE)
		lerrsf(_("error writing output file %s"), name);
	if (fclose(stream) != 0 && !write_error)
		lerrsf(_("error closing output file %s"), name);
	return write_error == EPIPE;
}

static struct filter *header_stages;

/* The generator stops its chain with SIGTERM when its run fails; the
 * header's stages are this process's children and stop with it. */
static void stop_header_stages(int)
{
	filter_stop_chain(header_stages);
	_exit(1);
}

/* Makes the header file standard output and starts the header's own m4
 * and line-directive filter on it.  SIGTERM waits until the processes of
 * both stages are known. */
static FILE *start_header_stream(struct filter *stages, const char *headername)
{
	sigset_t term, old;
	sigemptyset(&term);
	sigaddset(&term, SIGTERM);
	sigprocmask(SIG_BLOCK, &term, &old);
	header_stages = stages;
	signal(SIGTERM, stop_header_stages);

	if (dup2(header_fd, 1) == -1)
		vornfatal(_("dup2(header_fd,1) failed"));
	close(header_fd);
	linedir_file_name = headername;
	filter_apply_chain(stages);

	sigprocmask(SIG_SETMASK, &old, nullptr);
	return stdout;
}

int filter_tee_header(struct filter *chain)
{
	const char *headername = static_cast<const char *>(chain->extra);

	int fd = dup(1);
	FILE *to_c = fd == -1 ? nullptr : fdopen(fd, "w");
	if (!to_c)
		vornfatal(_("dup(1) failed"));
	FILE *to_h = headername ? start_header_stream(chain->next, headername) : nullptr;

	/* A stage that died makes writes to it fail instead of killing the
	 * tee, which still has its header stages to reap. */
	signal(SIGPIPE, SIG_IGN);
	/* The line-directive filter checks that each stream came through whole. */
	bool mark_end = chain->next && chain->next->next;
	struct tee_errors failed = tee_header_streams(stdin, to_c, to_h, headername, mark_end);
	bool quiet_failure = false;
	/* When the scanner's reader has gone the header is given up: its
	 * stages stop before they can read the stream cut short, which may
	 * end inside an m4 quote that m4 would complain about. */
	bool header_given_up = to_h && failed.scanner == EPIPE;
	if (header_given_up)
		filter_stop_chain(header_stages);
	if (to_h)
		quiet_failure = finish_stream(to_h, headername, failed.header);
	/* The scanner's stream is ended whole whatever became of the header's,
	 * so that its stages have nothing to add to the one message. */
	if (finish_stream(to_c, outfilename ? outfilename : "<stdout>", failed.scanner))
		quiet_failure = true;
	if (to_h && !filter_wait_chain(chain->next, !header_given_up) && !header_given_up)
		_exit(1);

	/* Ended as a stage whose reader has gone ends, by SIGPIPE. */
	if (quiet_failure) {
		signal(SIGPIPE, SIG_DFL);
		raise(SIGPIPE);
	}
	_exit(0);
}
