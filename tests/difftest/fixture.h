// fixture.h: a failing case as an end-to-end case file.
#ifndef DIFFTEST_FIXTURE_H
#define DIFFTEST_FIXTURE_H

#include <string>

#include "shrink.h"

namespace difftest {

/* The case in the format of tests/e2e/cases (see its README): the
 * specification with its own driver, the input as a printf format, and
 * the output the model expects, for the failing mode and variant. */
std::string fixture_text(const Case &c);

} // namespace difftest

#endif
