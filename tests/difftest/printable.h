// printable.h: how the generated actions print text.
#ifndef DIFFTEST_PRINTABLE_H
#define DIFFTEST_PRINTABLE_H

#include <string>

namespace difftest {

/* Letters and digits as they are, every other byte as a backslash and two
 * hexadecimal digits; the scanner's dt_text prints the same. */
inline std::string printable(const std::string &text)
{
	static const char hex[] = "0123456789abcdef";
	std::string s;
	for (unsigned char c : text) {
		if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
			s += static_cast<char>(c);
		} else {
			s += '\\';
			s += hex[c >> 4];
			s += hex[c & 15];
		}
	}
	return s;
}

} // namespace difftest

#endif
