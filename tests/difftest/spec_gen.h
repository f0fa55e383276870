// spec_gen.h: random specifications and inputs.
#ifndef DIFFTEST_SPEC_GEN_H
#define DIFFTEST_SPEC_GEN_H

#include <vector>

#include "spec.h"

namespace difftest {

class Rng;

/* A specification over a small alphabet: overlapping rules, name
 * definitions, start conditions, anchors, trailing context, "|" actions,
 * end-of-file rules and actions that use the scanner's interface; with
 * utf8, patterns of code points under %option utf8. */
Spec generate_spec(Rng &rng, bool utf8 = false);

/* Inputs built from what the rules match, with noise, NULs, 8-bit bytes
 * and long tokens, each with a way to feed it (stdin or a memory buffer,
 * buffer and read sizes). */
std::vector<TestInput> generate_inputs(const Spec &spec, Rng &rng, int count);

/* Whether a specification may be handed to vorn: every pattern can match
 * something, no rule's text can be empty, and the actions keep to the
 * combinations the model defines. */
bool spec_is_sound(const Spec &spec);

/* REJECT, or trailing context found at run time: such scanners cannot
 * grow their buffer. */
bool spec_uses_reject(const Spec &spec);

/* Rules whose patterns name a byte above 127 (refused by a 7-bit
 * scanner). */
bool spec_uses_8bit(const Spec &spec);

} // namespace difftest

#endif
