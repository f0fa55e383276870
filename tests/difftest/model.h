// model.h: the reference model of a generated scanner.
//
// Written from the lex semantics, not from the generator: at each point
// the longest match among the rules active in the current start condition
// (the beginning-of-line rules too when the last match ended a line), the
// earliest rule on a tie, the default rule for anything else; trailing
// context found the way the matching code finds it (a fixed head or tail
// length, else the last point where the head matches); REJECT walks to the
// next shorter or later match; yymore, yyless, unput, input, BEGIN,
// <<EOF>>, yylineno and YY_USER_ACTION as the actions use them.  The model
// also plays the driver that the renderer writes, so its output is what
// the scanner program must print, byte for byte.
#ifndef DIFFTEST_MODEL_H
#define DIFFTEST_MODEL_H

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "nfa.h"
#include "spec.h"

namespace difftest {

/* How a rule's text is cut out of its match (trailing context). */
struct RuleKind {
	enum { Plain, FixedHead, FixedTail, Variable } how = Plain;
	int count = 0;
};

/* The kind the generator gives a rule: the head's length is taken when it
 * is fixed, else the tail's; neither, or a rule that follows a "|"
 * action, makes the rule variable.  "$" is a tail of one newline. */
RuleKind rule_kind(const Rule &rule, const Defs &defs, bool after_continued,
	const Reading &reading = {});

/* Whether any rule has trailing context that is found at run time. */
bool has_variable_trailing_context(const Spec &spec);

class Model {
public:
	/* class_scanner: the C++ class, whose yytext is a pointer whatever
	 * %array says. */
	Model(const Spec &spec, int csize, bool class_scanner = false);
	~Model();

	/* The driver's whole output for one input; empty when the run would
	 * not end within the model's limits. */
	std::optional<std::string> run(const std::string &input) const;

private:
	struct Compiled;
	std::unique_ptr<Compiled> c_;
};

} // namespace difftest

#endif
