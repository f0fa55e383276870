// pattern.h: the patterns of generated specifications.
//
// A pattern is a small tree of regular-expression operators over bytes,
// or over code points in a utf8 specification (utf8_pattern.h).  The same
// tree is written out as lex text (render_pattern), turned into the
// reference model's automaton (nfa.h) and used to make up input text that
// it matches (sample_pattern).
#ifndef DIFFTEST_PATTERN_H
#define DIFFTEST_PATTERN_H

#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace difftest {

class Rng;

using ByteSet = std::bitset<256>;

/* One bracket expression: ranges (a single character is a range of one)
 * and POSIX class expressions such as "digit" or "^alpha".  Under utf8
 * the ranges are of code points and properties may be members ("L", or
 * "^L" for \P{L}); a bare bracket is one property written without
 * brackets. */
struct Bracket {
	bool negated = false;
	std::vector<std::pair<unsigned char, unsigned char>> ranges;
	std::vector<std::string> named;
	bool unicode = false;
	std::vector<std::pair<int32_t, int32_t>> cp_ranges;
	std::vector<std::string> properties;
	bool bare = false;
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
	CodePoint, /* one code point (utf8) */
	CpQuoted,  /* "text" of code points (utf8) */
};

struct Node {
	NodeKind kind = NodeKind::Byte;
	unsigned char byte = 'a';
	int spelling = 0; /* how a Byte or CodePoint is written */
	std::string text; /* Quoted */
	std::vector<int32_t> cps; /* CodePoint (one), CpQuoted */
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

/* How the patterns of a specification read: characters are bytes, or
 * code points under %option utf8, where the case-insensitive option uses
 * Unicode's simple case folding. */
struct Reading {
	bool utf8 = false;
	bool caseless = false;
};

/* Members of a class term in a scanner with csize characters. */
ByteSet class_members(const ClassTerm &cls, int csize);

/* The lex text of a pattern. */
std::string render_pattern(const Node &n, const Defs &defs);

/* The lex text of a name definition.  The reader puts back a definition
 * whose text ends with the character $ without its group, an escaped \$
 * too, so a last $ is spelled \x24 here: the model reads every definition
 * it draws as one group. */
std::string render_definition(const Node &n, const Defs &defs);

/* The length in bytes every match has, as the generator measures it to
 * decide how trailing context is found; empty when the length is variable. */
std::optional<int> fixed_length(const Node &n, const Defs &defs, const Reading &reading = {});

/* What sample_pattern draws from: the character set, the characters the
 * specification is about, and how long a closure may grow (0: short). */
struct SampleContext {
	int csize = 256;
	std::vector<unsigned char> alphabet;
	int long_tokens = 0;
	size_t limit = 20000; /* closures stop growing beyond this length */
	Reading reading;
	std::vector<int32_t> cp_alphabet; /* utf8: the code points to aim at */
};

/* Some text the pattern matches (possibly empty if it allows that). */
std::string sample_pattern(const Node &n, const Defs &defs, Rng &rng, const SampleContext &ctx);

/* Whether any byte at or above 128 is written in the pattern itself. */
bool uses_8bit(const Node &n, const Defs &defs);

/* Node count, for the shrinker's progress. */
int pattern_size(const Node &n);

} // namespace difftest

#endif
