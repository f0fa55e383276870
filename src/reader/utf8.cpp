// utf8.cpp: reading and writing the UTF-8 form of code points.
//
// The forms, by code point:
//   U+0000..U+007F      0xxxxxxx
//   U+0080..U+07FF      110xxxxx 10xxxxxx                    (lead C2..DF)
//   U+0800..U+FFFF      1110xxxx 10xxxxxx 10xxxxxx           (lead E0..EF)
//   U+10000..U+10FFFF   11110xxx 10xxxxxx 10xxxxxx 10xxxxxx  (lead F0..F4)
// Everything else is ill-formed: C0 and C1 only begin overlong forms, E0
// needs a second byte of A0..BF and F0 one of 90..BF (else overlong), ED
// one of 80..9F (else a surrogate) and F4 one of 80..8F (else past
// U+10FFFF); F5..FF begin nothing.  A reader that meets an ill-formed
// sequence takes the longest prefix that could have begun a character
// (at least one byte) and goes on after it, the way the Unicode standard
// recommends; the generated scanners' reference model in the tester
// counts the same way.
#include <cstdio>

#include "unicode.h"
#include "vorndef.h"

namespace {

bool is_continuation(unsigned char b)
{
	return (b & 0xC0) == 0x80;
}

/* The bytes the second byte of a sequence may take, by lead byte. */
struct second_byte_range {
	unsigned char lo, hi;
	utf8_fault below, above;  /* what a byte outside the range means */
};

second_byte_range second_byte_for(unsigned char lead)
{
	switch (lead) {
	case 0xE0: return {0xA0, 0xBF, UTF8_OVERLONG, UTF8_TRUNCATED};
	case 0xED: return {0x80, 0x9F, UTF8_TRUNCATED, UTF8_SURROGATE};
	case 0xF0: return {0x90, 0xBF, UTF8_OVERLONG, UTF8_TRUNCATED};
	case 0xF4: return {0x80, 0x8F, UTF8_TRUNCATED, UTF8_TOO_BIG};
	default: return {0x80, 0xBF, UTF8_TRUNCATED, UTF8_TRUNCATED};
	}
}

utf8_char ill_formed(size_t length, utf8_fault fault)
{
	return {REPLACEMENT_CHARACTER, length, fault};
}

} // namespace

utf8_char utf8_decode(std::string_view s, size_t i)
{
	auto byte = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
	unsigned char lead = byte(0);
	if (lead < 0x80)
		return {lead, 1, UTF8_WELL_FORMED};
	if (is_continuation(lead))
		return ill_formed(1, UTF8_STRAY_CONTINUATION);
	if (lead < 0xC2)
		return ill_formed(1, UTF8_OVERLONG);
	if (lead > 0xF4)
		return ill_formed(1, UTF8_BAD_LEAD);

	size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
	int32_t cp = lead & (0x7F >> length);
	second_byte_range second = second_byte_for(lead);
	for (size_t k = 1; k < length; ++k) {
		if (i + k >= s.size())
			return ill_formed(k, UTF8_TRUNCATED);
		unsigned char b = byte(k);
		if (k == 1 && (b < second.lo || b > second.hi)) {
			/* Only a continuation byte outside the range says more than
			 * that the sequence stops here. */
			if (!is_continuation(b))
				return ill_formed(1, UTF8_TRUNCATED);
			return ill_formed(1, b < second.lo ? second.below : second.above);
		}
		if (!is_continuation(b))
			return ill_formed(k, UTF8_TRUNCATED);
		cp = (cp << 6) | (b & 0x3F);
	}
	return {cp, length, UTF8_WELL_FORMED};
}

int utf8_length(int32_t cp)
{
	return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
}

int utf8_encode(int32_t cp, unsigned char out[4])
{
	int length = utf8_length(cp);
	if (length == 1) {
		out[0] = static_cast<unsigned char>(cp);
		return 1;
	}
	static constexpr unsigned char lead_marks[] = {0, 0, 0xC0, 0xE0, 0xF0};
	for (int k = length - 1; k > 0; --k) {
		out[k] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
		cp >>= 6;
	}
	out[0] = static_cast<unsigned char>(lead_marks[length] | cp);
	return length;
}

const char *utf8_fault_text(utf8_fault fault)
{
	switch (fault) {
	case UTF8_STRAY_CONTINUATION: return _("a continuation byte with no lead byte");
	case UTF8_BAD_LEAD: return _("a byte that begins no UTF-8 character");
	case UTF8_OVERLONG: return _("an overlong form");
	case UTF8_SURROGATE: return _("the form of a surrogate");
	case UTF8_TOO_BIG: return _("a value past U+10FFFF");
	case UTF8_TRUNCATED: return _("a character cut short");
	case UTF8_WELL_FORMED: break;
	}
	return "";
}

void format_code_point(char *buf, size_t size, int32_t cp)
{
	snprintf(buf, size, "U+%04X", static_cast<unsigned int>(cp));
}
