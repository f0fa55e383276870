// unicode.h: code points in the patterns of a utf8 specification.
//
// Under %option utf8 a pattern's characters are Unicode code points and
// the scanner still reads bytes: every character, class and '.' becomes a
// small automaton over the UTF-8 bytes of its code points.  The reader
// works with sets of code points (cp_set) while it parses a rule; the NFA
// constructors turn a set into bytes only when the grammar makes it a
// pattern (nfa_utf8.cpp).  Unicode data (properties, case folding) comes
// from ICU in the generator; generated scanners never see it.
//
// Pieces, by file:
//   src/reader/utf8.cpp           UTF-8 decoding and encoding
//   src/reader/ccl_utf8.cpp       code point sets and the classes of a utf8 run
//   src/reader/unicode_props.cpp  \p{...} names, through ICU
//   src/reader/unicode_case.cpp   simple case folding, through ICU
//   src/reader/unicode_icu.cpp    ICU itself, loaded when first needed
//   src/reader/scan_utf8.cpp      the input scanner's code point tokens
//   src/reader/parse_utf8.cpp     the grammar's machines under utf8
//   src/automata/nfa_utf8.cpp     code point sets to byte automata
#ifndef VORN_UNICODE_H
#define VORN_UNICODE_H

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

constexpr int32_t UNICODE_LAST = 0x10FFFF;
constexpr int32_t SURROGATE_FIRST = 0xD800;
constexpr int32_t SURROGATE_LAST = 0xDFFF;
/* What an ill-formed sequence in a pattern stands for once reported. */
constexpr int32_t REPLACEMENT_CHARACTER = 0xFFFD;

inline bool is_scalar_value(int32_t cp)
{
	return cp >= 0 && cp <= UNICODE_LAST && (cp < SURROGATE_FIRST || cp > SURROGATE_LAST);
}

// ---------------------------------------------------------------------
// UTF-8 (utf8.cpp)
// ---------------------------------------------------------------------

/* What is wrong with the bytes at a place; UTF8_WELL_FORMED when nothing. */
enum utf8_fault {
	UTF8_WELL_FORMED,
	UTF8_STRAY_CONTINUATION,  /* 80..BF where a character should start */
	UTF8_BAD_LEAD,            /* C0, C1 or F5..FF: no character starts so */
	UTF8_OVERLONG,            /* a longer form than the code point needs */
	UTF8_SURROGATE,           /* ED A0..BF: U+D800..U+DFFF */
	UTF8_TOO_BIG,             /* F4 90..BF: past U+10FFFF */
	UTF8_TRUNCATED,           /* a lead byte without all its continuation bytes */
};

struct utf8_char {
	int32_t cp;        /* the code point; REPLACEMENT_CHARACTER when ill-formed */
	size_t length;     /* bytes taken: the character, or the ill-formed part (>= 1) */
	utf8_fault fault;
};

/* The character at s[i] (i < s.size()).  An ill-formed sequence takes its
 * longest prefix that could have begun a character, at least one byte. */
utf8_char utf8_decode(std::string_view s, size_t i);
/* The bytes of a code point (0..U+10FFFF) in out; returns how many. */
int utf8_encode(int32_t cp, unsigned char out[4]);
int utf8_length(int32_t cp);
/* "a stray continuation byte" and so on. */
const char *utf8_fault_text(utf8_fault fault);
/* U+00E9 as "U+00E9"; a buffer of 12 bytes is enough. */
void format_code_point(char *buf, size_t size, int32_t cp);

// ---------------------------------------------------------------------
// Code point sets (ccl_utf8.cpp)
// ---------------------------------------------------------------------

struct cp_range {
	int32_t lo, hi;  /* lo <= hi */
	bool operator==(const cp_range &) const = default;
	auto operator<=>(const cp_range &) const = default;
};

/* Sorted, disjoint ranges, none adjacent to the next. */
using cp_set = std::vector<cp_range>;

/* The set of any ranges, in any order. */
cp_set cp_set_of(std::vector<cp_range> ranges);
void cp_set_add(cp_set &set, int32_t lo, int32_t hi);
void cp_set_add_set(cp_set &set, const cp_set &more);
cp_set cp_set_difference(const cp_set &a, const cp_set &b);
/* Every scalar value (U+0000..U+10FFFF without the surrogates) not in set. */
cp_set cp_set_complement(const cp_set &set);
bool cp_set_contains(const cp_set &set, int32_t cp);
/* The scalar values of set: surrogates and values past U+10FFFF dropped. */
cp_set cp_set_scalar_values(const cp_set &set);

/* The code points of the classes of a utf8 run, by class number (the
 * class store's cclinit numbers them; their byte members stay empty). */
cp_set &ccl_codepoints(int cclp);
/* The sets of the \p{...} tokens of the run, numbered from 0 (the token's
 * value). */
int store_property_set(cp_set set);
const cp_set &stored_property_set(int property);

// ---------------------------------------------------------------------
// Unicode data through ICU (unicode_props.cpp, unicode_case.cpp)
// ---------------------------------------------------------------------

enum property_lookup {
	PROPERTY_FOUND,
	PROPERTY_UNKNOWN,     /* ICU knows no such property or value */
	PROPERTY_OF_STRINGS,  /* its members include sequences of code points */
};
/* The code points of a property as written inside \p{...}: a general
 * category (L, Lu, Letter), a script (Greek), a binary property
 * (XID_Start, White_Space) or NAME=VALUE (Script=Cyrillic); names match
 * as ICU matches them (case, blanks, '_' and '-' do not count). */
property_lookup unicode_property_set(std::string_view name, cp_set &out);
/* The known name nearest to an unknown one, or null. */
const char *unicode_property_suggestion(std::string_view name);
/* Adds to set every code point that has the same simple case folding as
 * one of its members. */
void cp_set_close_over_case(cp_set &set);

// ---------------------------------------------------------------------
// Grammar actions under utf8 (parse_utf8.cpp); parse_pattern.cpp hands
// over to them.  A character is a code point, a class number names a set
// of code points.
// ---------------------------------------------------------------------

int utf8_character_machine(int32_t cp);
int utf8_any_character();
int utf8_class_machine(int cclp);
int utf8_begin_class();
void utf8_add_class_character(int cclp, int32_t cp);
void utf8_add_class_range(int cclp, int32_t first, int32_t last);
void utf8_add_class_property(int cclp, int property);
int utf8_property_class(int property);
void utf8_add_class_expression(int cclp, int token, int (*passes)(int token, int c));
void utf8_negate_class(int cclp);
int utf8_class_difference(int a, int b);
int utf8_class_union(int a, int b);

// ---------------------------------------------------------------------
// Byte automata (nfa_utf8.cpp)
// ---------------------------------------------------------------------

/* A machine matching the UTF-8 form of any one code point of the set
 * (surrogates and values past U+10FFFF are never matched), or a machine
 * that matches nothing for an empty set. */
int mk_codepoint_machine(const cp_set &set);
/* The machine of one code point: its bytes in a row. */
int mk_codepoint_chain(int32_t cp);
/* A new run makes its byte classes anew. */
void forget_byte_classes();

#endif
