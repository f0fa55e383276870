// pattern.h: the patterns of generated specifications.
//
// A pattern is a small tree of regular-expression operators over bytes.
// The same tree is written out as lex text (render_pattern), turned into
// the reference model's automaton (nfa.h) and used to make up input text
// that it matches (sample_pattern).
#ifndef DIFFTEST_PATTERN_H
#define DIFFTEST_PATTERN_H

#include <bitset>
#include <optional>
#include <string>
#include <vector>

namespace difftest {

class Rng;

using ByteSet = std::bitset<256>;

/* One bracket expression: ranges (a single character is a range of one)
 * and POSIX class expressions such as "digit" or "^alpha". */
struct Bracket {
	bool negated = false;
	std::vector<std::pair<unsigned char, unsigned char>> ranges;
	std::vector<std::string> named;
};

/* Brackets joined by {-} (difference) and {+} (union), left to right. */
struct ClassTerm {
	Bracket first;
	std::vector<std::pair<char, Bracket>> more; /* '-' or '+' */
};

enum class NodeKind {
	Byte,   /* one character */
	Class,  /* a class term */
	Dot,    /* any character but newline */
	DotAll, /* (?s:.), any character */
	Quoted, /* "text" */
	Seq,
	Alt,
	Star,
	Plus,
	Opt,
	Repeat, /* {lo}, {lo,} or {lo,hi} */
	Ref,    /* {name}: a name definition */
};

struct Node {
	NodeKind kind = NodeKind::Byte;
	unsigned char byte = 'a';
	int spelling = 0; /* how a Byte is written: plain, escape, octal, hex */
	std::string text; /* Quoted */
	ClassTerm cls;
	std::vector<Node> kids;
	int lo = 1, hi = 1; /* Repeat: hi < 0 means no upper bound */
	bool exact = false; /* Repeat written as {lo} */
	int ref = -1;       /* Ref: index into the definitions */
};

struct NameDef {
	std::string name;
	Node pattern;
};

using Defs = std::vector<NameDef>;

/* Members of a class term in a scanner with csize characters. */
ByteSet class_members(const ClassTerm &cls, int csize);

/* The lex text of a pattern. */
std::string render_pattern(const Node &n, const Defs &defs);

/* The length every match has, as the generator measures it to decide how
 * trailing context is found; empty when the length is variable. */
std::optional<int> fixed_length(const Node &n, const Defs &defs);

/* What sample_pattern draws from: the character set, the characters the
 * specification is about, and how long a closure may grow (0: short). */
struct SampleContext {
	int csize = 256;
	std::vector<unsigned char> alphabet;
	int long_tokens = 0;
	size_t limit = 20000; /* closures stop growing beyond this length */
};

/* Some text the pattern matches (possibly empty if it allows that). */
std::string sample_pattern(const Node &n, const Defs &defs, Rng &rng, const SampleContext &ctx);

/* Whether any byte at or above 128 is written in the pattern itself. */
bool uses_8bit(const Node &n, const Defs &defs);

/* Node count, for the shrinker's progress. */
int pattern_size(const Node &n);

} // namespace difftest

#endif
