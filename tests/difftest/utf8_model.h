// utf8_model.h: what the characters of a utf8 specification mean, for the
// reference model.
//
// Written from the rules of %option utf8, not from the generator: the
// input is read as UTF-8 characters where they are well formed (the
// Unicode standard's table of well-formed byte sequences), and a pattern's
// character or class matches one such character.  A class is a set of
// code points kept as one bit per code point; properties come from ICU's
// per-character queries (u_charType, uscript_getScript,
// u_hasBinaryProperty), case-insensitivity from u_foldCase.
#ifndef DIFFTEST_UTF8_MODEL_H
#define DIFFTEST_UTF8_MODEL_H

#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pattern.h"

namespace difftest {

constexpr int32_t kCodePoints = 0x110000;
using CpBits = std::bitset<kCodePoints>;

/* The character at text[p]: well formed or not, and how long. */
struct Decoded {
	int32_t cp = 0;
	size_t length = 0;
	bool ok = false;
};
Decoded decode_utf8(const std::string &text, size_t p);
std::string encode_utf8(int32_t cp);
int utf8_length(int32_t cp);
bool is_scalar(int32_t cp);

/* The properties the generator draws from ("Greek", "XID_Start", ...). */
const std::vector<std::string> &model_properties();

/* The code points of a class term, read as the specification reads it. */
std::shared_ptr<const CpBits> class_codepoints(const ClassTerm &cls, const Reading &reading);

/* Whether c matches the pattern character p. */
bool same_character(int32_t c, int32_t p, const Reading &reading);

/* The code points with the same simple case folding as cp (cp first). */
std::vector<int32_t> case_variants(int32_t cp);

/* The UTF-8 lengths of the smallest and the largest member; {1, 1} for an
 * empty set. */
std::pair<int, int> length_range(const CpBits &set);

} // namespace difftest

#endif
