// expansion.h: name definitions as the reader expands them.
//
// A reference {name} is replaced by the definition's text, and the text
// is read as one group, except in one place the pattern trees of
// pattern.h leave implicit: a reference that ends the pattern of a rule
// with trailing context, right before the blank that starts the action,
// is put back as it stands.  There an alternation in the definition
// splits the whole trailing context: with D defined as x|y, x/a{D} reads
// as x/ax|y, which matches an x before y, not before ay.
#ifndef DIFFTEST_EXPANSION_H
#define DIFFTEST_EXPANSION_H

#include "pattern.h"

namespace difftest {

/* The trailing context of a rule as the reader reads it, with every
 * definition that ends it (its own last reference included) spliced in
 * without the group. */
Node trail_as_read(const Node &trail, const Defs &defs);

} // namespace difftest

#endif
