// filter_linedir.cpp: the line-directive filter, last stage of each stream.
//
// The generator cannot know on which line of the finished file a piece of
// text will land (m4 runs in between), so every #line directive it writes
// for the generated file itself carries a dummy number.  This filter sees
// the final text: a directive naming the output file (or the header file,
// or "<stdout>" when there is no name) is rewritten to name the line that
// follows it; a directive naming anything else points into the user's
// specification and is left alone.  Between a directive for the generated
// file and the next directive for the specification the text is generated
// code, where runs of blank lines are squeezed to one; user code keeps its
// blank lines, since its directives count them.  Without line directives
// (-L) nothing tells user code from generated code, so nothing is squeezed:
// the user's code reaches the scanner as written.
//
// Each stream ends with an end mark that the header tee writes and this
// filter drops; a stream that ends without it was cut short before it got
// here (an m4 that stopped early, even with exit status 0), and the filter
// ends with FILTER_INPUT_CUT.
//
// Lines are read whole, whatever their length, and counted once.  A write
// error names the file the stream ends in: the scanner's, or the header's
// in the header's own filter (linedir_file_name, which this file owns).
#include <string>

#include "vorndef.h"

const char *linedir_file_name = nullptr;
const char stream_end_mark[] = "/* end of the vorn output stream */";

/* State of one pass over a stream. */
struct linedir_state {
	int lineno;           /* number of the output line about to be written */
	bool in_gen;          /* copying generated code, not user code */
	bool squeeze;         /* the directives mark where user code is */
	bool last_was_blank;  /* the previous line written was a blank generated line */
};

/* Input is read in blocks of this size (a longer line grows the buffer). */
static constexpr size_t READ_BLOCK = 64 * 1024;

/* The input in blocks, handed out a line at a time, and the lines that go
 * out unchanged, which are written as one span while they are contiguous
 * in the buffer: most of a large scanner is its tables, lines that only
 * need counting. */
struct line_stream {
	FILE *in, *out;
	char *buf;
	size_t size;          /* capacity of buf */
	size_t pos, fill;     /* the unread text is buf[pos, fill) */
	size_t span_begin, span_end;  /* unchanged lines not yet written */
	bool at_eof;
};

static void flush_span(line_stream *ls)
{
	if (ls->span_end > ls->span_begin)
		fwrite(ls->buf + ls->span_begin, 1, ls->span_end - ls->span_begin, ls->out);
	ls->span_begin = ls->span_end = ls->pos;
}

/* Moves the unread text to the front and reads more after it; false when
 * the input has ended. */
static bool refill(line_stream *ls)
{
	if (ls->at_eof)
		return false;
	flush_span(ls);
	size_t unread = ls->fill - ls->pos;
	memmove(ls->buf, ls->buf + ls->pos, unread);
	ls->pos = ls->span_begin = ls->span_end = 0;
	ls->fill = unread;
	if (ls->size - ls->fill < READ_BLOCK) {
		char *bigger = static_cast<char *>(vorn_realloc(ls->buf, ls->size * 2));
		if (!bigger)
			vornerror(_("vorn_alloc failed in filter_fix_linedirs"));
		ls->buf = bigger;
		ls->size *= 2;
	}
	size_t n = fread(ls->buf + ls->fill, 1, ls->size - ls->fill, ls->in);
	ls->fill += n;
	if (n == 0)
		ls->at_eof = true;
	return n > 0;
}

/* The next line with its newline (the last one may lack it), or a null
 * pointer at the end of the input.  NUL bytes are kept. */
static const char *next_line(line_stream *ls, size_t *len)
{
	for (;;) {
		const char *start = ls->buf + ls->pos;
		size_t avail = ls->fill - ls->pos;
		const char *nl = static_cast<const char *>(memchr(start, '\n', avail));
		if (nl || (ls->at_eof && avail > 0)) {
			*len = nl ? static_cast<size_t>(nl - start) + 1 : avail;
			ls->pos += *len;
			return start;
		}
		if (!refill(ls) && ls->fill == ls->pos)
			return nullptr;
	}
}

/* The line just read goes out as it stands. */
static void keep_line(line_stream *ls, size_t len)
{
	if (ls->span_end != ls->pos - len)
		flush_span(ls);
	if (ls->span_end == ls->span_begin)
		ls->span_begin = ls->pos - len;
	ls->span_end = ls->pos;
}

/* The line just read is dropped or replaced: what was kept before it
 * goes out first. */
static void skip_line(line_stream *ls)
{
	flush_span(ls);
}

static bool is_generated_name(const char *fname)
{
	const char *scanner = outfilename ? outfilename : "<stdout>";
	const char *header = headerfilename ? headerfilename : "<stdout>";
	return strcmp(fname, scanner) == 0 || strcmp(fname, header) == 0;
}

/* Undoes the escapes the generator writes into directive names: a
 * backslash before a backslash or a double quote is dropped.  Decoding in
 * place is safe since the text only shrinks. */
static void unescape_file_name(char *fname)
{
	char *to = fname;
	for (const char *from = fname; *from; ++from) {
		if (from[0] == '\\' && (from[1] == '\\' || from[1] == '"'))
			++from;
		*to++ = *from;
	}
	*to = '\0';
}

/* A directive for the output file arrives with the name m4 substituted
 * as it stands; one the generator wrote itself carries the escaped name.
 * Either form names the generated file. */
static bool names_generated_file(char *fname)
{
	if (is_generated_name(fname))
		return true;
	unescape_file_name(fname);
	return is_generated_name(fname);
}

/* Backslash and double quote get a backslash; the result, with its NUL,
 * fits in MAXLINE bytes and never ends in half an escape. */
static void escape_file_name(const char *fname, char *escaped)
{
	size_t n = 0;
	for (const char *p = fname; *p; ++p) {
		bool special = *p == '\\' || *p == '"';
		if (n + (special ? 2 : 1) > MAXLINE - 1)
			break;
		if (special)
			escaped[n++] = '\\';
		escaped[n++] = *p;
	}
	escaped[n] = '\0';
}

/* Whether a line is white space only, as regex_blank_line tells; a line
 * with a NUL byte never is.  Lines of plain ASCII are decided here: running the regex on every line
 * was most of this filter's work on a large scanner. */
static bool is_blank_line(const char *line, size_t len)
{
	/* Nearly every line ends in a visible character before its newline,
	 * which alone settles it. */
	size_t text_len = len > 0 && line[len - 1] == '\n' ? len - 1 : len;
	if (text_len > 0 && line[text_len - 1] > ' ' && line[text_len - 1] < 0x7f)
		return false;
	for (size_t i = 0; i < len; ++i) {
		unsigned char c = static_cast<unsigned char>(line[i]);
		if (c == '\0')
			return false;
		if (c >= 0x80) {
			if (memchr(line, '\0', len))
				return false;
			std::string text(line, len);
			return regexec(&regex_blank_line, text.c_str(), 0, nullptr, 0) == 0;
		}
		if (c != ' ' && (c < '\t' || c > '\r'))
			return false;
	}
	return true;
}

/* Handles a line that is a #line directive; returns false for other
 * lines.  The pattern sees the line up to its first NUL byte. */
static bool fix_directive(line_stream *ls, const char *start, size_t len, linedir_state *st)
{
	if (start[0] != '#')
		return false;
	std::string text(start, len);
	const char *line = text.c_str();
	regmatch_t m[3];
	if (regexec(&regex_linedir, line, 3, m, 0) != 0)
		return false;

	char *fname = regmatch_dup(&m[2], line);
	if (names_generated_file(fname)) {
		skip_line(ls);
		char escaped[MAXLINE];
		escape_file_name(fname, escaped);
		fprintf(ls->out, "#line %d \"%s\"\n", st->lineno + 1, escaped);
		st->in_gen = true;
	} else {
		keep_line(ls, len);
		st->in_gen = false;
	}
	vorn_free(fname);
	st->last_was_blank = false;
	++st->lineno;
	return true;
}

static bool is_end_mark(const char *line, size_t len)
{
	size_t mark_len = strlen(stream_end_mark);
	return len == mark_len + 1 && memcmp(line, stream_end_mark, mark_len) == 0 &&
	       line[mark_len] == '\n';
}

bool fix_linedirs_stream(FILE *in, FILE *out)
{
	line_stream ls = {in, out, static_cast<char *>(vorn_alloc(2 * READ_BLOCK)),
			  2 * READ_BLOCK, 0, 0, 0, 0, false};
	if (!ls.buf)
		vornerror(_("vorn_alloc failed in filter_fix_linedirs"));

	linedir_state st = {1, true, gen_line_dirs != 0, false};
	/* A line like the mark is the mark only when nothing follows it. */
	bool mark_held = false;
	size_t len;
	while (const char *line = next_line(&ls, &len)) {
		if (mark_held) {
			fprintf(out, "%s\n", stream_end_mark);
			++st.lineno;
			st.last_was_blank = false;
		}
		mark_held = is_end_mark(line, len);
		if (mark_held) {
			skip_line(&ls);
			continue;
		}
		if (fix_directive(&ls, line, len, &st))
			continue;
		if (st.squeeze && st.in_gen && is_blank_line(line, len)) {
			if (st.last_was_blank) {
				skip_line(&ls);
				continue;
			}
			st.last_was_blank = true;
		} else {
			st.last_was_blank = false;
		}
		keep_line(&ls, len);
		++st.lineno;
	}
	flush_span(&ls);
	vorn_free(ls.buf);
	return mark_held;
}

int filter_fix_linedirs(struct filter *chain)
{
	if (!chain)
		return 0;

	bool whole = fix_linedirs_stream(stdin, stdout);

	const char *name = linedir_file_name ? linedir_file_name
			 : outfilename     ? outfilename
					   : "<stdout>";
	fflush(stdout);
	if (ferror(stdout))
		lerrsf(_("error writing output file %s"), name);
	if (fclose(stdout))
		lerrsf(_("error closing output file %s"), name);
	/* Told by the process that reaps the stages, which knows which stage
	 * stopped short. */
	return whole ? 0 : FILTER_INPUT_CUT;
}
