// scan_match.cpp: the sub-patterns from which the input scanner's
// patterns are built.
//
// Every function matches at s[i] and returns the length of the longest
// match, 0 when there is none.  Letters compare in either case, as in all
// of the scanner's patterns.  Character classification is the ASCII one
// (the patterns are about the lex notation itself, not about the locale).
#include "scan.h"

namespace {

bool is_alpha(int c)
{
	return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_digit(int c)
{
	return c >= '0' && c <= '9';
}

bool is_xdigit(int c)
{
	return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int fold(int c)
{
	// Bytes outside A to Z, including those above 127, come back unchanged.
	return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c;
}

// An index past the end is a plain mismatch, so callers may look ahead without checking the length
// first. The comparison is exact, with no case folding.
bool at(std::string_view s, size_t i, int c)
{
	return i < s.size() && s[i] == c;
}

bool in_set(int c, std::string_view set)
{
	int fc = fold(c);
	for (char member : set)
		if (fold(static_cast<unsigned char>(member)) == fc)
			return true;
	return false;
}

} // namespace

bool is_blank(int c)
{
	return c == ' ' || c == '\t';
}

size_t m_blanks(std::string_view s, size_t i)
{
	size_t n = 0;
	while (i + n < s.size() && is_blank(s[i + n]))
		++n;
	return n;
}

size_t m_nl(std::string_view s, size_t i)
{
	if (at(s, i, '\n'))
		return 1;
	// A '\r' with no '\n' after it is not a line end and gives 0.
	if (at(s, i, '\r') && at(s, i + 1, '\n'))
		return 2;
	return 0;
}

size_t m_ident(std::string_view s, size_t i)
{
	if (i >= s.size() || !(is_alpha(s[i]) || s[i] == '_'))
		return 0;
	size_t n = 1;
	while (i + n < s.size()) {
		unsigned char c = s[i + n];
		if (!(is_alpha(c) || is_digit(c) || c == '_' || c == '-'))
			break;
		++n;
	}
	return n;
}

size_t m_esc(std::string_view s, size_t i)
{
	// The choice is made on each call, so a change of utf8 by %option applies from the next escape
	// on.
	return utf8 ? m_esc_utf8(s, i) : m_esc_bytes(s, i);
}

size_t m_esc_bytes(std::string_view s, size_t i)
{
	// A backslash that ends the text or stands before a newline starts no escape.
	if (!at(s, i, '\\') || i + 1 >= s.size() || s[i + 1] == '\n')
		return 0;
	unsigned char c = s[i + 1];
	size_t n = 2;
	if (c >= '0' && c <= '7') {
		// n already counts the backslash and the first digit, so at most three octal digits are
		// taken: "\1234" gives 4 and leaves the "4".
		while (n < 4 && i + n < s.size() && s[i + n] >= '0' && s[i + n] <= '7')
			++n;
	} else if (fold(c) == 'x') {
		// At most two hexadecimal digits follow the x, and none are required: "\x" alone gives 2.
		while (n < 4 && i + n < s.size() && is_xdigit(s[i + n]))
			++n;
	}
	return n;
}

size_t m_cls_expr(std::string_view s, size_t i)
{
	if (!at(s, i, '[') || !at(s, i + 1, ':'))
		return 0;
	size_t n = 2;
	if (at(s, i + n, '^'))
		++n;
	size_t letters = 0;
	while (i + n < s.size() && is_alpha(s[i + n])) {
		++n;
		++letters;
	}
	// The name may be any run of letters, so "[:foo:]" gives 7, but "[::]" gives 0.
	if (letters == 0 || !at(s, i + n, ':') || !at(s, i + n + 1, ']'))
		return 0;
	return n + 2;
}

size_t m_digits(std::string_view s, size_t i)
{
	size_t n = 0;
	while (i + n < s.size() && is_digit(s[i + n]))
		++n;
	return n;
}

size_t m_lit(std::string_view s, size_t i, std::string_view lit)
{
	// Testing i first keeps the unsigned subtraction from wrapping.
	if (i > s.size() || s.size() - i < lit.size())
		return 0;
	for (size_t k = 0; k < lit.size(); ++k)
		if (fold(static_cast<unsigned char>(s[i + k])) !=
		    fold(static_cast<unsigned char>(lit[k])))
			return 0;
	return lit.size();
}

size_t m_rest(std::string_view s, size_t i)
{
	size_t n = 0;
	while (i + n < s.size() && s[i + n] != '\n')
		++n;
	return n;
}

size_t m_rest_nl(std::string_view s, size_t i)
{
	size_t n = m_rest(s, i);
	// Text that ends without a newline gives 0, however long it is.
	return at(s, i + n, '\n') ? n + 1 : 0;
}

size_t m_char(std::string_view s, size_t i, int c)
{
	return i < s.size() && fold(static_cast<unsigned char>(s[i])) == fold(c) ? 1 : 0;
}

size_t m_not_in(std::string_view s, size_t i, std::string_view set)
{
	// The end of the text gives 0 here as in m_in, so a 0 from one does not imply a 1 from the
	// other.
	return i < s.size() && !in_set(static_cast<unsigned char>(s[i]), set) ? 1 : 0;
}

size_t m_in(std::string_view s, size_t i, std::string_view set)
{
	return i < s.size() && in_set(static_cast<unsigned char>(s[i]), set) ? 1 : 0;
}
