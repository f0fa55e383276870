// scan_utf8.cpp: the input scanner's characters in a utf8 specification,
// and the warning for UTF-8 text in the classes of one that is not.
//
// Under utf8 a character token holds a code point: a literal character is
// its whole UTF-8 sequence, and the escapes name code points:
//   \uHHHH  \UHHHHHHHH  \u{H...}  \x{H...}   the code point written in hex
//   \xHH  \ooo                                  as ever, but a code point
//   \p{NAME}  \P{NAME}                          a property (TOK_PROPERTY), or
//                                               its complement
// An ill-formed sequence in the pattern text, a code point past U+10FFFF
// or a surrogate is a syntax error shown at its place; the token still
// stands for a character (U+FFFD), so that the grammar reads on.
//
// Without utf8 a pattern's characters are bytes, and a character such as
// é written inside [...] puts each of its bytes into the class on its own,
// which is almost never what was meant: the first of them in a bracket
// expression draws a warning.
#include "scan.h"
#include "unicode.h"

namespace {

bool is_hex(int c)
{
	return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

size_t hex_run(std::string_view s, size_t i, size_t most)
{
	size_t n = 0;
	while (n < most && i + n < s.size() && is_hex(static_cast<unsigned char>(s[i + n])))
		++n;
	return n;
}

bool at(std::string_view s, size_t i, char c)
{
	return i < s.size() && s[i] == c;
}

/* "{" hex digits, then the "}" if there is one. */
size_t braced_hex(std::string_view s, size_t i)
{
	size_t n = 1 + hex_run(s, i + 1, std::string_view::npos);
	return at(s, i + n, '}') ? n + 1 : n;
}

/* "{" a property name (no blank: a blank ends the pattern), then the "}"
 * if there is one. */
size_t braced_name(std::string_view s, size_t i)
{
	size_t n = 1;
	while (i + n < s.size() && s[i + n] != '}' && s[i + n] != '\n' && !is_blank(s[i + n]))
		++n;
	return at(s, i + n, '}') ? n + 1 : n;
}

int32_t hex_value(std::string_view digits)
{
	int32_t value = 0;
	for (char c : digits) {
		int d = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
		value = value * 16 + d;
		if (value > UNICODE_LAST)
			return UNICODE_LAST + 1;  /* large enough to be refused */
	}
	return value;
}

/* A code point named by an escape: past U+10FFFF and surrogates refused. */
int32_t checked_code_point(int32_t cp, std::string_view digits)
{
	char msg[MAXLINE];
	std::string written(digits.substr(0, 16));
	if (cp > UNICODE_LAST) {
		snprintf(msg, sizeof msg, _("U+%s is past U+10FFFF, the last code point"),
			written.c_str());
		synerr_at_token(msg);
		return REPLACEMENT_CHARACTER;
	}
	if (cp >= SURROGATE_FIRST && cp <= SURROGATE_LAST) {
		char name[16];
		format_code_point(name, sizeof name, cp);
		snprintf(msg, sizeof msg,
			_("%s is a surrogate, which no UTF-8 text holds (write the character itself)"),
			name);
		synerr_at_token(msg);
		return REPLACEMENT_CHARACTER;
	}
	return cp;
}

/* \uHHHH, \UHHHHHHHH, \u{H...} or \x{H...}: the text after the letter. */
int32_t hex_escape_value(std::string_view rest, char letter)
{
	if (!rest.empty() && rest.front() == '{') {
		bool closed = rest.size() > 1 && rest.back() == '}';
		std::string_view digits = rest.substr(1, rest.size() - (closed ? 2 : 1));
		if (digits.empty() || !closed) {
			char msg[MAXLINE];
			snprintf(msg, sizeof msg,
				_("\\%c{ needs hexadecimal digits and a closing }: \\%c{E9}"),
				letter, letter);
			synerr_at_token(msg);
			return REPLACEMENT_CHARACTER;
		}
		return checked_code_point(hex_value(digits), digits);
	}
	size_t wanted = letter == 'U' ? 8 : 4;
	if (rest.size() != wanted) {
		synerr_at_token(letter == 'U'
			? _("\\U needs eight hexadecimal digits: \\U0001F600")
			: _("\\u needs four hexadecimal digits: \\u00E9, or \\u{E9}"));
		return REPLACEMENT_CHARACTER;
	}
	return checked_code_point(hex_value(rest), rest);
}

bool starts_property(std::string_view s)
{
	return s.size() > 2 && s[0] == '\\' && (s[1] == 'p' || s[1] == 'P') && s[2] == '{';
}

/* A range is of characters: "-" after a property would begin one. */
void check_no_range_after_property()
{
	std::string_view rest = scan_input();
	if (scan_start() != QUOTED && rest.size() > 1 && rest[0] == '-' && rest[1] != ']' &&
	    rest[1] != '\n')
		synerr_at_token(_("a property cannot begin a range of a class: write '-' first or last "
				  "to mean the character"));
}

/* \p{NAME} and \P{NAME}. */
int property_token()
{
	check_no_range_after_property();
	std::string_view text(yytext, static_cast<size_t>(yyleng));
	bool complement = text[1] == 'P';
	cp_set members;
	if (scan_start() == QUOTED) {
		synerr_at_token(_("a property cannot stand inside a quoted string"));
	} else if (text.size() < 4 || text[2] != '{' || text.back() != '}') {
		synerr_at_token(complement
			? _("\\P needs a property name in braces: \\P{L}")
			: _("\\p needs a property name in braces: \\p{L}"));
	} else {
		std::string name(text.substr(3, text.size() - 4));
		std::string written(text);
		property_lookup found = unicode_property_set(name, members);
		if (found == PROPERTY_UNKNOWN) {
			format_synerr_at_token(_("unknown Unicode property %s"), written.c_str());
			if (const char *near = unicode_property_suggestion(name))
				format_pinpoint_message(complement ? _("did you mean \\P{%s}?")
					: _("did you mean \\p{%s}?"), near);
		} else if (found == PROPERTY_OF_STRINGS) {
			format_synerr_at_token(
				_("%s holds sequences of several code points, which no class can hold"),
				written.c_str());
			members.clear();
		} else if (complement) {
			members = cp_set_complement(members);
		}
	}
	if (scan_start() == QUOTED) {
		yylval = REPLACEMENT_CHARACTER;
		return TOK_CHAR;
	}
	if (scan_start() == CLASS_FIRST)
		scan_begin(CLASS_BODY);
	yylval = store_property_set(std::move(members));
	return TOK_PROPERTY;
}

/* The code point a literal character or an escape's character stands
 * for; ill-formed text is reported. */
int32_t decoded_at(std::string_view text, size_t i)
{
	utf8_char c = utf8_decode(text, i);
	if (c.fault != UTF8_WELL_FORMED)
		format_synerr_at_token(_("ill-formed UTF-8 in a pattern: %s"),
			utf8_fault_text(c.fault));
	return c.cp;
}

int32_t escape_value(std::string_view text)
{
	char after = text[1];
	if (after == 'u' || after == 'U' || (after == 'x' && text.size() > 2 && text[2] == '{'))
		return hex_escape_value(text.substr(2), after);
	if (static_cast<unsigned char>(after) >= 0x80)
		return decoded_at(text, 1);
	if (after >= '0' && after <= '7')
		return otoi(reinterpret_cast<const unsigned char *>(text.data()) + 1);
	if (after == 'x')
		return text.size() > 2 ? htoi(reinterpret_cast<const unsigned char *>(text.data()) + 2)
			: 'x';
	return myesc(reinterpret_cast<const unsigned char *>(text.data()));
}

source_location last_warned_class;

bool same_place(const source_location &a, const source_location &b)
{
	return a.at.file == b.at.file && a.at.line == b.at.line && a.at.text == b.at.text &&
		a.at.offset == b.at.offset && a.definition == b.definition;
}

} // namespace

size_t m_esc_utf8(std::string_view s, size_t i)
{
	if (!at(s, i, '\\') || i + 1 >= s.size() || s[i + 1] == '\n')
		return 0;
	unsigned char c = s[i + 1];
	if (c >= 0x80)
		return 1 + utf8_decode(s, i + 1).length;
	switch (c) {
	case 'u':
		return 2 + (at(s, i + 2, '{') ? braced_hex(s, i + 2) : hex_run(s, i + 2, 4));
	case 'U':
		return 2 + hex_run(s, i + 2, 8);
	case 'x':
		return 2 + (at(s, i + 2, '{') ? braced_hex(s, i + 2) : hex_run(s, i + 2, 2));
	case 'p':
	case 'P':
		return 2 + (at(s, i + 2, '{') ? braced_name(s, i + 2) : 0);
	case 'X':
		return 2;  /* the letter, as without utf8 */
	default:
		return m_esc_bytes(s, i);
	}
}

int scan_utf8_escape_token()
{
	std::string_view text(yytext, static_cast<size_t>(yyleng));
	if (text[1] == 'p' || text[1] == 'P')
		return property_token();
	yylval = escape_value(text);
	if (scan_start() == CLASS_FIRST)
		scan_begin(CLASS_BODY);
	return TOK_CHAR;
}

void check_range_end()
{
	if (utf8 && starts_property(scan_input()))
		synerr_at_token(_("a property cannot end a range of a class: write '-' first or last "
				  "to mean the character"));
}

size_t m_char_not_in(std::string_view s, size_t i, std::string_view set)
{
	if (!m_not_in(s, i, set))
		return 0;
	return utf8 ? utf8_decode(s, i).length : 1;
}

int scan_char_token()
{
	if (utf8) {
		yylval = decoded_at(std::string_view(yytext, static_cast<size_t>(yyleng)), 0);
		return TOK_CHAR;
	}
	yylval = static_cast<unsigned char>(yytext[0]);
	return TOK_CHAR;
}

void warn_multibyte_in_class()
{
	std::string_view rest = scan_input();
	std::string text(yytext, static_cast<size_t>(yyleng));
	text.append(rest.substr(0, 3));
	utf8_char c = utf8_decode(text, 0);
	if (c.fault != UTF8_WELL_FORMED || c.length < 2)
		return;
	source_location bracket = scan_construct_start(CLASS_FIRST);
	if (same_place(bracket, last_warned_class))
		return;
	last_warned_class = bracket;

	char name[16], msg[MAXLINE];
	format_code_point(name, sizeof name, c.cp);
	snprintf(msg, sizeof msg,
		_("'%.*s' (%s) inside [...] is %d bytes of UTF-8, and each of them is a member "
		  "of the class on its own; %%option utf8 makes it one character"),
		static_cast<int>(c.length), text.c_str(), name, static_cast<int>(c.length));
	warn(msg);
	if (!nowarn)
		show_source_line(scan_token_location_from(0, c.length));
}
