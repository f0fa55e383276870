// ccl_chars.cpp: character utilities of the reader.
//
// Case helpers for case-insensitive patterns, the values of escape
// sequences and numbers, the range check every pattern character passes,
// printable forms of characters for messages and dumps, and the
// comparisons used to sort class members and ints.  Classification is
// that of the C library under the locale set at start-up; characters are
// 0..255 and always passed to it as such.
#include <cctype>

#include "vorndef.h"

static int in_byte_range(int c)
{
	return c >= 0 && c <= 255;
}

int has_case(int c)
{
	return in_byte_range(c) && (isupper(c) || islower(c));
}

int reverse_case(int c)
{
	if (!in_byte_range(c))
		return c;
	if (isupper(c))
		return tolower(c);
	if (islower(c))
		return toupper(c);
	return c;
}

int range_covers_case(int c1, int c2)
{
	for (int c = c1; c <= c2; ++c) {
		if (!has_case(c))
			continue;
		int other = reverse_case(c);
		if (other < c1 || other > c2)
			return 0;
	}
	return 1;
}

int all_upper(const char *str)
{
	for (const unsigned char *p = reinterpret_cast<const unsigned char *>(str);
	     *p; ++p)
		if (*p >= 128 || !isupper(*p))
			return 0;
	return 1;
}

int all_lower(const char *str)
{
	for (const unsigned char *p = reinterpret_cast<const unsigned char *>(str);
	     *p; ++p)
		if (*p >= 128 || !islower(*p))
			return 0;
	return 1;
}

bool is_c_identifier(std::string_view name, bool empty_ok)
{
	if (name.empty())
		return empty_ok;
	for (size_t i = 0; i < name.size(); ++i) {
		char c = name[i];
		bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
		bool digit = c >= '0' && c <= '9';
		if (!letter && !(digit && i > 0))
			return false;
	}
	return true;
}

/* Numbers: a run of digits of the base at the start of str, read with
 * unsigned wrap-around so that long runs stay defined. */
static unsigned int read_number(const unsigned char *str, int base)
{
	unsigned int value = 0;
	for (const unsigned char *p = str; *p; ++p) {
		int digit;
		if (*p >= '0' && *p <= '9')
			digit = *p - '0';
		else if (base == 16 && isxdigit(*p))
			digit = tolower(*p) - 'a' + 10;
		else
			break;
		if (digit >= base)
			break;
		value = value * static_cast<unsigned int>(base) + static_cast<unsigned int>(digit);
	}
	return value;
}

int otoi(const unsigned char str[])
{
	return static_cast<int>(read_number(str, 8));
}

int htoi(const unsigned char str[])
{
	return static_cast<int>(read_number(str, 16));
}

int myctoi(const char *str)
{
	return static_cast<int>(
		read_number(reinterpret_cast<const unsigned char *>(str), 10));
}

unsigned char myesc(const unsigned char array[])
{
	switch (array[1]) {
	case 'b': return '\b';
	case 'f': return '\f';
	case 'n': return '\n';
	case 'r': return '\r';
	case 't': return '\t';
	case 'a': return '\a';
	case 'v': return '\v';
	case '0': case '1': case '2': case '3': case '4': case '5': case '6':
	case '7':
		return static_cast<unsigned char>(otoi(array + 1) & 0xff);
	case 'x':
		/* \x without a hexadecimal digit stands for the letter itself. */
		if (!isxdigit(array[2]))
			return 'x';
		return static_cast<unsigned char>(htoi(array + 2) & 0xff);
	default:
		return array[1];
	}
}

char *readable_form(int c)
{
	static char rform[10];

	if (c >= 33 && c <= 126) {
		rform[0] = static_cast<char>(c);
		rform[1] = '\0';
		return rform;
	}
	switch (c) {
	case ' ': snprintf(rform, sizeof rform, "' '"); break;
	case '\a': snprintf(rform, sizeof rform, "\\a"); break;
	case '\b': snprintf(rform, sizeof rform, "\\b"); break;
	case '\t': snprintf(rform, sizeof rform, "\\t"); break;
	case '\n': snprintf(rform, sizeof rform, "\\n"); break;
	case '\v': snprintf(rform, sizeof rform, "\\v"); break;
	case '\f': snprintf(rform, sizeof rform, "\\f"); break;
	case '\r': snprintf(rform, sizeof rform, "\\r"); break;
	default:
		snprintf(rform, sizeof rform, "\\%.3o", static_cast<unsigned int>(c));
		break;
	}
	return rform;
}

/* The characters a pattern can name: 128 in a 7-bit scanner. */
int written_charset_size()
{
	return seven_bit ? 128 : csize;
}

void check_char(int c)
{
	if (c >= 256)
		lerrsf(_("bad character '%s' detected in check_char()"),
			readable_form(c));
	if (c >= written_charset_size())
		lerrsf(_("scanner requires -8 flag to use the character %s"),
			readable_form(c));
}

int cclcmp(const void *a, const void *b)
{
	int x = *static_cast<const unsigned char *>(a);
	int y = *static_cast<const unsigned char *>(b);
	if (x == 0)
		return y == 0 ? 0 : 1;
	if (y == 0)
		return -1;
	return x - y;
}

int intcmp(const void *a, const void *b)
{
	return *static_cast<const int *>(a) - *static_cast<const int *>(b);
}
