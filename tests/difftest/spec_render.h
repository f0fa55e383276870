// spec_render.h: a specification as a lex file.
#ifndef DIFFTEST_SPEC_RENDER_H
#define DIFFTEST_SPEC_RENDER_H

#include <string>

#include "spec.h"

namespace difftest {

/* The lex text with the helpers its actions call and a driver (main) that
 * works for C, reentrant C and C++ scanners.  The driver takes the input
 * source, buffer size, read size and input file from its arguments; with
 * no arguments it uses `defaults' and reads standard input, so the same
 * text serves as an end-to-end fixture. */
std::string render_spec(const Spec &spec, const RunConfig &defaults);

} // namespace difftest

#endif
