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

static constexpr size_t LINE_BUF_START = 512;

/* Reads one line with its newline into *buf (grown as needed) and returns
 * its length, 0 at the end of input.  NUL bytes are kept. */
static size_t read_whole_line(FILE *in, char **buf, size_t *size)
{
	size_t len = 0;
	int c;
	while ((c = getc_unlocked(in)) != EOF) {
		if (len + 2 > *size) {
			char *bigger = static_cast<char *>(vorn_realloc(*buf, *size * 2));
			if (!bigger)
				vornerror(_("vorn_alloc failed in filter_fix_linedirs"));
			*buf = bigger;
			*size *= 2;
		}
		(*buf)[len++] = static_cast<char>(c);
		if (c == '\n')
			break;
	}
	(*buf)[len] = '\0';
	return len;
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

/* Whether a line without NULs is white space only, as regex_blank_line
 * tells.  Lines of plain ASCII are decided here: running the regex on
 * every line was most of this filter's work on a large scanner. */
static bool is_blank_line(const char *line)
{
	for (const char *p = line; *p; ++p) {
		unsigned char c = static_cast<unsigned char>(*p);
		if (c >= 0x80)
			return regexec(&regex_blank_line, line, 0, nullptr, 0) == 0;
		if (!strchr(" \t\n\v\f\r", c))
			return false;
	}
	return true;
}

/* Handles a line that is a #line directive; returns false for other lines. */
static bool fix_directive(const char *line, size_t len, linedir_state *st, FILE *out)
{
	regmatch_t m[3];
	if (line[0] != '#' || regexec(&regex_linedir, line, 3, m, 0) != 0)
		return false;

	char *fname = regmatch_dup(&m[2], line);
	if (names_generated_file(fname)) {
		char escaped[MAXLINE];
		escape_file_name(fname, escaped);
		fprintf(out, "#line %d \"%s\"\n", st->lineno + 1, escaped);
		st->in_gen = true;
	} else {
		fwrite(line, 1, len, out);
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
	size_t size = LINE_BUF_START;
	char *line = static_cast<char *>(vorn_alloc(size));
	if (!line)
		vornerror(_("vorn_alloc failed in filter_fix_linedirs"));

	linedir_state st = {1, true, gen_line_dirs != 0, false};
	/* A line like the mark is the mark only when nothing follows it. */
	bool mark_held = false;
	size_t len;
	while ((len = read_whole_line(in, &line, &size)) > 0) {
		if (mark_held) {
			fprintf(out, "%s\n", stream_end_mark);
			++st.lineno;
			st.last_was_blank = false;
		}
		mark_held = is_end_mark(line, len);
		if (mark_held)
			continue;
		if (fix_directive(line, len, &st, out))
			continue;
		bool blank = strlen(line) == len && is_blank_line(line);
		if (st.squeeze && st.in_gen && blank) {
			if (st.last_was_blank)
				continue;
			st.last_was_blank = true;
		} else {
			st.last_was_blank = false;
		}
		fwrite(line, 1, len, out);
		++st.lineno;
	}
	vorn_free(line);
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
