// gen_out.cpp: the output primitives and the action buffer.
//
// Every piece of scanner text goes to standard output, which the option
// checks have connected to the head of the filter chain, so nothing here
// names a file.  Owns:
//   - datapos / dataline, the layout counters of the numeric data arrays:
//     ten right-aligned five-column elements per line, four spaces of
//     indentation, a blank line after every ten lines.  Only one array can
//     be open at a time; dataend closes it and resets both counters.
//     The lines of elements or transition pairs go to m4 as table text
//     (gen_table_text.cpp), which m4 copies as it stands instead of
//     scanning the millions of numbers of a large table; every other
//     writer here ends the current run of table text first.
//   - the action buffer action_array (capacity action_size, text up to the
//     NUL at action_index).  Ten bytes before action_size are always kept
//     free, so that mark_defs1 and mark_prolog can write their separating
//     NULs without growing the array.  Once the specification is read it
//     holds three NUL-terminated segments starting at defs1_offset (always
//     0), prolog_offset and action_offset.
#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "vorndef.h"

char *action_array = nullptr;
int action_size = 0, action_index = 0, action_offset = 0, prolog_offset = 0,
    defs1_offset = 0;
int datapos = 0, dataline = 0;

namespace {

constexpr int ELEMENTS_PER_LINE = 10;
constexpr int LINES_PER_BLOCK = 10;  /* a blank line follows each block */
constexpr int ACTION_SLACK = 10;     /* bytes kept free at the buffer's end */
constexpr int TRANSITION_PAIR_WIDTH = 14;   /* " {%4d,%4d }," */
constexpr int TRANSITION_LINE_WIDTH = 64;   /* five pairs to a line */
constexpr int MAX_DEFINE_NAME = 1024;

/* Copies name into dest (MAXLINE bytes) with a backslash before every
 * backslash and double quote, so that it reads back as a C string; the copy
 * is cut at MAXLINE - 2 bytes, never in the middle of an escape. */
void copy_escaped_filename(char *dest, const char *name)
{
	constexpr int limit = MAXLINE - 2;
	int n = 0;
	for (const char *s = name; *s && n < limit; ++s) {
		if (*s == '\\' || *s == '"')
			dest[n++] = '\\';
		dest[n++] = *s;
	}
	dest[n] = '\0';
}

/* The new capacity of the action buffer: doubled, or, if that overflows,
 * grown by an eighth. */
int grown_action_size(int size)
{
	if (size <= INT_MAX / 2)
		return size * 2;
	if (size > INT_MAX - size / 8)
		vornfatal(_("attempt to increase array size failed"));
	return size + size / 8;
}

/* "00" to "99", the digit pairs of the number formatter. */
constexpr auto DIGIT_PAIRS = [] {
	std::array<char, 200> pairs{};
	for (int i = 0; i < 100; ++i) {
		pairs[2 * i] = static_cast<char>('0' + i / 10);
		pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
	}
	return pairs;
}();

/* Longest text of format_padded_int for the widths used here. */
constexpr size_t PADDED_INT_MAX = 16;

/* Writes value backwards from end, right-aligned in at least width
 * columns (at most PADDED_INT_MAX) as "%*d" would, over the spaces that
 * fill the bytes before end; returns where it starts.  The tables of a
 * large scanner are millions of numbers, which printf made the largest
 * cost of writing them. */
char *format_padded_int(char *end, int value, int width)
{
	char *p = end;
	unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value)
		: static_cast<unsigned>(value);
	while (magnitude >= 100) {
		p -= 2;
		memcpy(p, &DIGIT_PAIRS[2 * (magnitude % 100)], 2);
		magnitude /= 100;
	}
	if (magnitude >= 10) {
		p -= 2;
		memcpy(p, &DIGIT_PAIRS[2 * magnitude], 2);
	} else {
		*--p = static_cast<char>('0' + magnitude);
	}
	if (value < 0)
		*--p = '-';
	return std::min(p, end - width);
}

/* Writes the first prefix_len bytes of the four of prefix, then the
 * padded value, straight into the run of table text.  Copies of a fixed
 * size are a couple of moves; what they take beyond the text is
 * overwritten by the text that follows. */
void put_padded_int(const char (&prefix)[5], size_t prefix_len, int value, int width)
{
	char text[2 * PADDED_INT_MAX];
	memset(text, ' ', sizeof text);
	char *end = text + PADDED_INT_MAX;
	char *p = format_padded_int(end, value, width);
	char *to = table_text_reserve(4 + PADDED_INT_MAX);
	memcpy(to, prefix, 4);
	memcpy(to + prefix_len, p, PADDED_INT_MAX);
	table_text_commit(prefix_len + static_cast<size_t>(end - p));
}

/* The elements of an array are mostly state numbers, each written many
 * times over in a large table: their text is made once and kept, for the
 * numbers of magnitude below ELEMENT_CACHE_LIMIT. */
constexpr int ELEMENT_WIDTH = 5;
constexpr int ELEMENT_CACHE_LIMIT = 1 << 16;

struct element_text {
	char text[7];
	char len;  /* 0 until made */
};

/* Zeroed memory from calloc, whose pages a small table never touches. */
element_text *element_cache;

/* The text of an element at dest; returns its length. */
size_t write_element(char *dest, int value)
{
	char text[PADDED_INT_MAX];
	memset(text, ' ', sizeof text);
	char *end = text + sizeof text;
	char *p = format_padded_int(end, value, ELEMENT_WIDTH);
	memcpy(dest, p, static_cast<size_t>(end - p));
	return static_cast<size_t>(end - p);
}

const element_text &cached_element(element_text *cache, int value)
{
	element_text &e = cache[value + ELEMENT_CACHE_LIMIT];
	if (e.len == 0)
		e.len = static_cast<char>(write_element(e.text, value));
	return e;
}

void put_char(char c)
{
	table_text_put(&c, 1);
}

void put_text(const char *text)
{
	table_text_put(text, strlen(text));
}


} // namespace

void out(const char *str)
{
	table_text_end();
	fputs(str, stdout);
}

void outn(const char *str)
{
	table_text_end();
	fputs(str, stdout);
	putchar('\n');
}

void out_table_text(const char *str)
{
	if (gentables)
		put_text(str);
}

void begin_not_for_header()
{
	outn("m4_ifdef( [[M4_YY_IN_HEADER]],,[[");
}

void end_not_for_header()
{
	outn("]])");
}

void outc(int c)
{
	table_text_end();
	putchar(c);
}

void out_dec(const char *fmt, int n)
{
	table_text_end();
	printf(fmt, n);
}

void out_dec2(const char *fmt, int n1, int n2)
{
	table_text_end();
	printf(fmt, n1, n2);
}

void out_hex(const char *fmt, unsigned int x)
{
	table_text_end();
	printf(fmt, x);
}

void out_str(const char *fmt, const char *str)
{
	table_text_end();
	printf(fmt, str);
}

void out_str_dec(const char *fmt, const char *str, int n)
{
	table_text_end();
	printf(fmt, str, n);
}

void out_m4_define(const char *def, const char *val)
{
	table_text_end();
	printf("m4_define( [[%s]], [[%s]])m4_dnl\n", def, val ? val : "");
}

void dataflush()
{
	if (!gentables)
		return;
	put_char('\n');
	if (++dataline >= LINES_PER_BLOCK) {
		put_char('\n');
		dataline = 0;
	}
	datapos = 0;
}

void mk2data(int value)
{
	mkdata(value);
}

namespace {

/* Room for one element of a row and the line breaks before it. */
constexpr size_t ROW_ELEMENT_ROOM = 4 + PADDED_INT_MAX + 3;

/* The layout counters and the cache, held in locals while a row is
 * written: every byte stored through a char pointer could otherwise
 * change them, and they would be read again for each element. */
struct row_writer {
	int pos, line;
	element_text *cache;

	/* The text of value at to; returns its end. */
	char *value_text(char *to, int value)
	{
		if (!cache || static_cast<unsigned>(value) + ELEMENT_CACHE_LIMIT >= 2u * ELEMENT_CACHE_LIMIT)
			return to + write_element(to, value);
		const element_text &e = cached_element(cache, value);
		memcpy(to, &e, sizeof e);
		return to + e.len;
	}

	/* Ends a full line before the next element. */
	char *line_break(char *to)
	{
		if (pos >= ELEMENTS_PER_LINE) {
			*to++ = ',';
			*to++ = '\n';
			if (++line >= LINES_PER_BLOCK) {
				*to++ = '\n';
				line = 0;
			}
			pos = 0;
		}
		return to;
	}

	/* One element at to, with the same layout as mkdata; returns the end
	 * of its text. */
	char *element(char *to, int value)
	{
		to = line_break(to);
		if (pos++ == 0) {
			memcpy(to, "    ", 4);
			to += 4;
		} else {
			*to++ = ',';
		}
		return value_text(to, value);
	}

	/* Elements values[0, count) at to: the rest of each line at a time. */
	char *elements(char *to, const int *values, int count)
	{
		const int *end = values + count;
		while (values < end) {
			to = element(to, *values++);
			int n = static_cast<int>(std::min<ptrdiff_t>(end - values,
				ELEMENTS_PER_LINE - pos));
			for (int i = 0; i < n; ++i) {
				*to = ',';
				to = value_text(to + 1, *values++);
			}
			pos += n;
		}
		return to;
	}
};

row_writer start_row()
{
	if (!element_cache)
		element_cache = static_cast<element_text *>(
			calloc(2 * ELEMENT_CACHE_LIMIT, sizeof(element_text)));
	return {datapos, dataline, element_cache};
}

void end_row(const row_writer &row)
{
	datapos = row.pos;
	dataline = row.line;
}

} // namespace

void mkdata_row(const int *values, int count)
{
	if (!gentables || count <= 0)
		return;
	row_writer row = start_row();
	char *start = table_text_reserve(static_cast<size_t>(count) * ROW_ELEMENT_ROOM);
	table_text_commit(static_cast<size_t>(row.elements(start, values, count) - start));
	end_row(row);
}

void mkdata(int value)
{
	if (!gentables)
		return;
	row_writer row = start_row();
	char *start = table_text_reserve(ROW_ELEMENT_ROOM);
	table_text_commit(static_cast<size_t>(row.element(start, value) - start));
	end_row(row);
}

void dataend()
{
	if (gentables) {
		if (datapos > 0)
			dataflush();
		outn("    } ;\n");
	}
	dataline = 0;
	datapos = 0;
}

/* The last line of pairs may still be open: the text after the array
 * continues that line. */
void transition_struct_end()
{
	table_text_end();
}

void transition_struct_out(int element_v, int element_n)
{
	if (!gentables)
		return;
	put_padded_int(" {  ", 2, element_v, 4);
	put_padded_int(",   ", 1, element_n, 4);
	put_text(" },");
	datapos += TRANSITION_PAIR_WIDTH;
	if (datapos > TRANSITION_LINE_WIDTH) {
		put_char('\n');
		if (++dataline % LINES_PER_BLOCK == 0)
			put_char('\n');
		datapos = 0;
	}
}

void line_directive_out(FILE *output_file, int do_infile)
{
	if (!gen_line_dirs)
		return;
	const char *name = "M4_YY_OUTFILE_NAME";
	if (do_infile)
		name = infilename ? infilename : "<stdin>";

	char filename[MAXLINE];
	copy_escaped_filename(filename, name);

	/* The input file's name is the user's text: m4 must copy it as it
	 * stands.  M4_YY_OUTFILE_NAME is for m4 to replace. */
	std::string directive = "#line " + std::to_string(do_infile ? linenum : 0) + " \"" +
				(do_infile ? m4_literal(filename) : filename) + "\"\n";
	if (output_file == stdout)
		table_text_end();
	if (output_file) {
		fputs(directive.c_str(), output_file);
	} else {
		int start = action_index;
		add_action(directive.c_str());
		note_action_directive(start, action_index);
	}
}

void add_action(const char *new_text)
{
	int len = static_cast<int>(strlen(new_text));
	while (len + action_index >= action_size - ACTION_SLACK) {
		action_size = grown_action_size(action_size);
		action_array = static_cast<char *>(
			reallocate_array(action_array, action_size, sizeof(char)));
	}
	memcpy(&action_array[action_index], new_text, len + 1);
	action_index += len;
}

void action_define(const char *defname, int value)
{
	if (strlen(defname) > MAX_DEFINE_NAME) {
		format_pinpoint_message(_("name \"%s\" ridiculously long"), defname);
		return;
	}
	char buf[MAXLINE];
	snprintf(buf, sizeof buf, "#define %s %d\n", defname, value);
	add_action(buf);

	char *name_copy = copy_string(defname);
	buf_append(&defs_buf, &name_copy, 1);
}

void mark_defs1()
{
	defs1_offset = 0;
	action_array[action_index++] = '\0';
	action_offset = prolog_offset = action_index;
	action_array[action_index] = '\0';
}

void mark_prolog()
{
	action_array[action_index++] = '\0';
	action_offset = action_index;
	action_array[action_index] = '\0';
}
