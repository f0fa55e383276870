// misc_excerpt.cpp: the line of the specification shown under a message,
// with a caret under the place it is about:
//
//     12 | {DIGTI}+	return NUM;
//        | ^~~~~~~
//
// The caret line copies the tabs of the text before the place, so that the
// caret stands under it whatever the tab width; UTF-8 continuation bytes
// take no column.  Control characters are shown as blanks, and a line
// longer than a message buffer is cut there.  The place's column and width,
// counted in characters, go with the excerpt to the formatter, which gives
// them to the message the excerpt is shown under.
#include <algorithm>
#include <string>

#include "vorndef.h"

namespace {

bool is_continuation_byte(unsigned char c)
{
	return (c & 0xC0) == 0x80;
}

char shown_byte(unsigned char c)
{
	return (c < 0x20 && c != '\t') || c == 0x7F ? ' ' : static_cast<char>(c);
}

/* The mark under byte i: the text's own tab, a blank, the caret, a tilde,
 * or nothing once the place is passed. */
char mark_under(unsigned char c, size_t i, size_t column, size_t width)
{
	if (i < column)
		return c == '\t' ? '\t' : ' ';
	if (i == column)
		return '^';
	return i < column + width ? '~' : '\0';
}

} // namespace

void print_source_excerpt(int line, const char *text, size_t len, size_t column,
	size_t width)
{
	if (len > 0 && text[len - 1] == '\r')
		--len;
	if (len > MAXLINE - 1)
		len = MAXLINE - 1;
	if (column > len)
		return;

	std::string shown, marks;
	size_t chars_before = 0, chars_marked = 0;
	for (size_t i = 0; i < len; ++i) {
		unsigned char c = static_cast<unsigned char>(text[i]);
		shown += shown_byte(c);
		if (is_continuation_byte(c) && i != column)
			continue;
		if (i < column)
			++chars_before;
		else if (i < column + width)
			++chars_marked;
		if (char mark = mark_under(c, i, column, width))
			marks += mark;
	}
	if (column == len)
		marks += '^';
	diagnostic_excerpt(line, shown, marks, chars_before, std::max<size_t>(chars_marked, 1));
}
