// spec.h: a generated specification, as data.
//
// The generator makes one, the renderer writes it as a lex file with its
// own driver, the model runs it, and the shrinker takes it apart.
#ifndef DIFFTEST_SPEC_H
#define DIFFTEST_SPEC_H

#include <optional>
#include <string>
#include <vector>

#include "pattern.h"

namespace difftest {

/* What an action does after printing its rule and text. */
enum class OpKind {
	Begin,  /* BEGIN(arg): 0 is INITIAL, i is the i-th declared condition */
	More,   /* yymore() */
	Less,   /* yyless(arg) when yyleng > arg, while the budget lasts */
	Unput,  /* unput() of each character of text when yyleng > its
	           length, while the budget lasts */
	Input,  /* arg calls of input(), each character printed */
	Reject, /* REJECT */
	Return, /* return arg (0: yyterminate) */
};

struct Op {
	OpKind kind;
	int arg = 0;
	std::string text;
};

struct Action {
	enum class Show { Text, IdOnly, Echo, Nothing } show = Show::Text;
	std::vector<Op> ops;
	int budget = 0; /* for Less and Unput */
};

struct StartCond {
	std::string name;
	bool exclusive = false;
};

struct Rule {
	bool eof = false; /* an <<EOF>> rule: no pattern, no rule number */
	enum class Prefix { None, List, All } prefix = Prefix::None;
	std::vector<int> conds; /* 0 is INITIAL, i the i-th declared condition */
	bool scoped = false;    /* written inside <conds>{ ... } with its
	                           neighbours of the same list */
	bool bol = false;
	Node head;
	std::optional<Node> trail;
	bool eol = false;
	bool continued = false; /* the action is "|" */
	Action action;
};

struct Spec {
	Defs defs;
	std::vector<StartCond> conds;
	std::vector<Rule> rules;
	bool yylineno = false;
	bool array = false;
	bool user_action = false; /* YY_USER_ACTION prints a mark */
	bool always_interactive = false;
	/* The bytes the generator aimed the patterns at, for making inputs. */
	std::vector<unsigned char> alphabet;
	/* %option utf8 (patterns of code points, utf8_pattern.h), with the
	 * code points aimed at; under it, maybe %option case-insensitive. */
	bool utf8 = false;
	bool caseless = false;
	std::vector<int32_t> cp_alphabet;
};

inline Reading reading_of(const Spec &spec)
{
	return Reading{spec.utf8, spec.caseless};
}

/* How the driver hands the input to the scanner.  Created is a buffer of
 * yy_create_buffer on the file, as large as the whole input. */
enum class Source { File = 0, Bytes = 1, String = 2, Buffer = 3, Created = 4 };

struct RunConfig {
	Source source = Source::File;
	int buf_size = 16384;
	int read_size = 8192;
};

struct TestInput {
	std::string text;
	RunConfig config;
};

} // namespace difftest

#endif
