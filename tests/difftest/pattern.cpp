// pattern.cpp: writing, measuring and sampling patterns.
#include "pattern.h"

#include <cctype>
#include <cstdio>

#include "rng.h"
#include "utf8_pattern.h"

namespace difftest {

namespace {

// A name outside these five holds no character, so its negated form holds all of them.
bool named_test(const std::string &name, int c)
{
	if (name == "digit") return c >= '0' && c <= '9';
	if (name == "alpha") return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
	if (name == "upper") return c >= 'A' && c <= 'Z';
	if (name == "space") return c == ' ' || (c >= '\t' && c <= '\r');
	if (name == "punct") return c > 32 && c < 127 && !std::isalnum(c);
	return false;
}

/* A POSIX class expression under the C locale: the plain forms hold only
 * characters below 128, the negated forms everything else. */
bool named_contains(const std::string &expr, int c)
{
	if (expr[0] == '^')
		return !named_test(expr.substr(1), c);
	return c < 128 && named_test(expr, c);
}

// The set is worked out over all 256 bytes and cut to csize last. Cutting before the flip would
// let negation bring the upper bytes back: [^a] with csize 128 must end with 127 members, not 255.
// The loop variable is an int so that a range ending at 255 terminates.
ByteSet bracket_members(const Bracket &b, int csize)
{
	ByteSet set;
	for (auto [lo, hi] : b.ranges)
		for (int c = lo; c <= hi; ++c)
			set.set(c);
	for (int c = 0; c < 256; ++c)
		for (const std::string &e : b.named)
			if (named_contains(e, c))
				set.set(c);
	if (b.negated)
		set.flip();
	for (int c = csize; c < 256; ++c)
		set.reset(c);
	return set;
}

std::string hex_escape(unsigned char c)
{
	char buf[8];
	snprintf(buf, sizeof buf, "\\x%02x", c);
	return buf;
}

// Always three digits, so a digit that follows in the text is not read as part of the escape:
// newline then 1 gives \0121.
std::string octal_escape(unsigned char c)
{
	char buf[8];
	snprintf(buf, sizeof buf, "\\%03o", c);
	return buf;
}

/* A character outside brackets and quotes.  Letters and digits may stand
 * as they are; everything else is escaped in one of three ways. */
std::string render_byte(unsigned char c, int spelling)
{
	bool alnum = std::isalnum(c) != 0;
	// Letters and digits ignore spelling. For others spelling modulo 3 picks the form: $ is \$ for
	// 0, \044 for 1 and \x24 for 2. Form 0 falls back to hex for characters that are neither
	// newline nor punctuation.
	switch (alnum ? 0 : spelling % 3 + 1) {
	case 0: return std::string(1, static_cast<char>(c));
	case 1:
		if (c == '\n') return "\\n";
		if (std::ispunct(c)) return std::string("\\") + static_cast<char>(c);
		return hex_escape(c);
	case 2: return octal_escape(c);
	default: return hex_escape(c);
	}
}

// All punctuation is escaped, so ], ^ and - lose their special meaning inside brackets.
std::string render_class_char(unsigned char c)
{
	if (std::isalnum(c))
		return std::string(1, static_cast<char>(c));
	if (std::ispunct(c))
		return std::string("\\") + static_cast<char>(c);
	return hex_escape(c);
}

std::string render_bracket(const Bracket &b)
{
	std::string s = b.negated ? "[^" : "[";
	// A range of one is written as a single character: the ranges a to c and x to x with the name
	// digit give [a-cx[:digit:]].
	for (auto [lo, hi] : b.ranges) {
		s += render_class_char(lo);
		if (hi != lo)
			s += "-" + render_class_char(hi);
	}
	for (const std::string &e : b.named)
		s += "[:" + e + ":]";
	return s + "]";
}

std::string render_quoted(const std::string &text)
{
	std::string s = "\"";
	// Reading the text as unsigned char keeps bytes above 127 positive, so they reach the octal
	// branch. A blank goes there too, as \040.
	for (unsigned char c : text) {
		if (c == '"' || c == '\\')
			s += std::string("\\") + static_cast<char>(c);
		else if (c >= 33 && c < 127)
			s += static_cast<char>(c);
		else
			s += octal_escape(c);
	}
	return s + "\"";
}

/* Operands that need parentheses to stay one factor. */
std::string render_factor(const Node &n, const Defs &defs)
{
	std::string s = render_pattern(n, defs);
	if (n.kind == NodeKind::Seq || n.kind == NodeKind::Alt)
		return "(" + s + ")";
	return s;
}

// Four times in five the choice falls on a character of the alphabet, when the set has one, so
// that samples look like what the specification is about. An empty set yields 'a', which is then
// not a member.
unsigned char pick_member(const ByteSet &set, Rng &rng, const std::vector<unsigned char> &alphabet)
{
	std::vector<unsigned char> preferred, all;
	for (int c = 0; c < 256; ++c)
		if (set.test(c))
			all.push_back(static_cast<unsigned char>(c));
	for (unsigned char c : alphabet)
		if (set.test(c))
			preferred.push_back(c);
	if (!preferred.empty() && rng.percent(80))
		return rng.pick(preferred);
	return all.empty() ? 'a' : rng.pick(all);
}

} // namespace

ByteSet class_members(const ClassTerm &cls, int csize)
{
	ByteSet set = bracket_members(cls.first, csize);
	// Terms apply strictly left to right, so order matters: [a-z]{-}[aeiou]{+}[a] goes from 26
	// members to 21 and then to 22, with a back in.
	for (const auto &[op, b] : cls.more) {
		ByteSet other = bracket_members(b, csize);
		if (op == '-')
			set &= ~other;
		else
			set |= other;
	}
	return set;
}

// An alternation comes back without parentheses; whoever embeds it must add them, as the Seq case
// and render_factor do. Without them, a followed by b|c would read as ab|c.
std::string render_pattern(const Node &n, const Defs &defs)
{
	switch (n.kind) {
	case NodeKind::CodePoint:
	case NodeKind::CpQuoted: return render_utf8_leaf(n);
	case NodeKind::Byte: return render_byte(n.byte, n.spelling);
	case NodeKind::Dot: return ".";
	case NodeKind::DotAll: return "(?s:.)";
	case NodeKind::Quoted: return render_quoted(n.text);
	case NodeKind::Class: {
		auto bracket = [](const Bracket &b) {
			return b.unicode ? render_utf8_bracket(b) : render_bracket(b);
		};
		std::string s = bracket(n.cls.first);
		for (const auto &[op, b] : n.cls.more)
			s += std::string(op == '-' ? "{-}" : "{+}") + bracket(b);
		return s;
	}
	case NodeKind::Seq: {
		std::string s;
		for (const Node &k : n.kids)
			s += k.kind == NodeKind::Alt ? "(" + render_pattern(k, defs) + ")"
						     : render_pattern(k, defs);
		return s;
	}
	case NodeKind::Alt: {
		std::string s;
		for (size_t i = 0; i < n.kids.size(); ++i)
			s += (i ? "|" : "") + render_pattern(n.kids[i], defs);
		return s;
	}
	case NodeKind::Star: return render_factor(n.kids[0], defs) + "*";
	case NodeKind::Plus: return render_factor(n.kids[0], defs) + "+";
	case NodeKind::Opt: return render_factor(n.kids[0], defs) + "?";
	case NodeKind::Repeat: {
		// The bound is {3} when exact, whatever hi holds, {2,} when hi is negative, and {2,5}
		// otherwise.
		std::string s = render_factor(n.kids[0], defs) + "{" + std::to_string(n.lo);
		if (!n.exact)
			s += "," + (n.hi < 0 ? std::string() : std::to_string(n.hi));
		return s + "}";
	}
	case NodeKind::Ref: return "{" + defs[n.ref].name + "}";
	}
	return "";
}

std::string render_definition(const Node &n, const Defs &defs)
{
	std::string s = render_pattern(n, defs);
	// Only the backslash spelling needs the change, since the octal and hex spellings of $ already
	// end in a digit.
	if (s.size() >= 2 && s.compare(s.size() - 2, 2, "\\$") == 0)
		s.replace(s.size() - 2, 2, "\\x24");
	return s;
}

// Deliberately coarse, because it has to agree with the generator's own measure: ab|cd and a{3}
// count as variable although all their matches are equally long. A sequence adds up its parts, so
// a"bc"[x-z] is 4, and one variable part makes the whole variable.
std::optional<int> fixed_length(const Node &n, const Defs &defs, const Reading &reading)
{
	// A Ref has no kids either, but its length is that of the definition behind it, so it is no
	// leaf.
	bool leaf = n.kids.empty() && n.kind != NodeKind::Ref;
	if (reading.utf8 && leaf)
		return utf8_fixed_length(n, reading);
	switch (n.kind) {
	case NodeKind::Byte:
	case NodeKind::Dot:
	case NodeKind::DotAll:
	case NodeKind::Class: return 1;
	case NodeKind::Quoted: return static_cast<int>(n.text.size());
	case NodeKind::Ref: return fixed_length(defs[n.ref].pattern, defs, reading);
	case NodeKind::Seq: {
		int sum = 0;
		for (const Node &k : n.kids) {
			std::optional<int> len = fixed_length(k, defs, reading);
			if (!len)
				return std::nullopt;
			sum += *len;
		}
		return sum;
	}
	default: return std::nullopt; /* alternation, closures and repeats */
	}
}

std::string sample_pattern(const Node &n, const Defs &defs, Rng &rng, const SampleContext &ctx)
{
	auto reps = [&](int lo, int hi) {
		// With long_tokens set, about three closures in ten are stretched: lo 1 and long_tokens
		// 200 draw from 21 to 201. A nonzero long_tokens must be at least 20 to keep these bounds
		// in order.
		if (ctx.long_tokens && rng.percent(30))
			return rng.between(lo + 20, lo + ctx.long_tokens);
		return rng.between(lo, hi);
	};
	auto repeat = [&](const Node &k, int count) {
		std::string s;
		// The limit is checked before each copy, so nested closures cannot grow without bound,
		// though the last copy may carry the text past it.
		for (int i = 0; i < count && s.size() < ctx.limit; ++i)
			s += sample_pattern(k, defs, rng, ctx);
		return s;
	};
	bool leaf = n.kids.empty() && n.kind != NodeKind::Ref;
	if (ctx.reading.utf8 && leaf)
		return sample_utf8_leaf(n, rng, ctx);
	switch (n.kind) {
	case NodeKind::CodePoint:
	case NodeKind::CpQuoted: return sample_utf8_leaf(n, rng, ctx);
	case NodeKind::Byte: return std::string(1, static_cast<char>(n.byte));
	case NodeKind::Quoted: return n.text;
	case NodeKind::Dot:
	case NodeKind::DotAll: {
		ByteSet set;
		for (int c = 0; c < ctx.csize; ++c)
			set.set(c);
		if (n.kind == NodeKind::Dot)
			set.reset('\n');
		return std::string(1, static_cast<char>(pick_member(set, rng, ctx.alphabet)));
	}
	case NodeKind::Class:
		return std::string(1, static_cast<char>(
			pick_member(class_members(n.cls, ctx.csize), rng, ctx.alphabet)));
	case NodeKind::Seq: {
		std::string s;
		for (const Node &k : n.kids)
			s += sample_pattern(k, defs, rng, ctx);
		return s;
	}
	case NodeKind::Alt: return sample_pattern(rng.pick(n.kids), defs, rng, ctx);
	case NodeKind::Star: return repeat(n.kids[0], reps(0, 3));
	case NodeKind::Plus: return repeat(n.kids[0], reps(1, 3));
	case NodeKind::Opt: return rng.percent(50) ? sample_pattern(n.kids[0], defs, rng, ctx) : "";
	case NodeKind::Repeat: {
		// Counted repeats keep to their own bounds and ignore long_tokens; {2,} draws from 2 to 5.
		int hi = n.exact ? n.lo : n.hi < 0 ? n.lo + 3 : n.hi;
		return repeat(n.kids[0], rng.between(n.lo, hi));
	}
	case NodeKind::Ref: return sample_pattern(defs[n.ref].pattern, defs, rng, ctx);
	}
	return "";
}

// Looks at what is spelled out, not at what can match: [^a] and a dot accept high bytes in an
// 8-bit scanner but do not count here. References are followed into their definitions.
bool uses_8bit(const Node &n, const Defs &defs)
{
	auto bracket_8bit = [](const Bracket &b) {
		for (auto [lo, hi] : b.ranges)
			if (lo >= 128 || hi >= 128)
				return true;
		return false;
	};
	switch (n.kind) {
	case NodeKind::CodePoint:
	case NodeKind::CpQuoted: return true;  /* utf8, which a 7-bit scanner refuses */
	case NodeKind::Byte: return n.byte >= 128;
	case NodeKind::Quoted:
		for (unsigned char c : n.text)
			if (c >= 128)
				return true;
		return false;
	case NodeKind::Class:
		if (bracket_8bit(n.cls.first))
			return true;
		for (const auto &m : n.cls.more)
			if (bracket_8bit(m.second))
				return true;
		return false;
	case NodeKind::Ref: return uses_8bit(defs[n.ref].pattern, defs);
	default:
		for (const Node &k : n.kids)
			if (uses_8bit(k, defs))
				return true;
		return false;
	}
}

// A reference counts as one node and its definition is not entered: a{1,3}b has size 4, for the
// sequence, the repeat, a and b.
int pattern_size(const Node &n)
{
	int size = 1;
	for (const Node &k : n.kids)
		size += pattern_size(k);
	return size;
}

} // namespace difftest
