// utf8_pattern.h: the leaves of patterns in a utf8 specification.
//
// Code points (one, or a quoted string of them), classes of code points
// with ranges, properties and POSIX expressions, and '.': drawn at random,
// written in every spelling the reader takes (the character itself, \u,
// \U, \u{}, \x{}, and \x or octal where the value allows), measured in
// bytes as the generator measures them, and sampled, with a case variant
// now and then under the case-insensitive option.  Input noise mixes
// well-formed characters of one to four bytes with every kind of
// ill-formed sequence.
#ifndef DIFFTEST_UTF8_PATTERN_H
#define DIFFTEST_UTF8_PATTERN_H

#include <optional>
#include <string>
#include <vector>

#include "pattern.h"

namespace difftest {

class Rng;

/* The code points a specification is about: a and b, and a few drawn
 * from characters of every length and of every kind of case folding. */
std::vector<int32_t> utf8_alphabet(Rng &rng);

/* A leaf: a code point, a class, '.', or a quoted string. */
Node utf8_leaf(Rng &rng, const std::vector<int32_t> &alphabet);

std::string render_utf8_leaf(const Node &n);
std::string render_utf8_bracket(const Bracket &b);

std::optional<int> utf8_fixed_length(const Node &n, const Reading &reading);

/* Text that the leaf matches. */
std::string sample_utf8_leaf(const Node &n, Rng &rng, const SampleContext &ctx);

/* A well-formed character of the alphabet or of any length, or an
 * ill-formed sequence. */
std::string utf8_noise(Rng &rng, const std::vector<int32_t> &alphabet);

} // namespace difftest

#endif
