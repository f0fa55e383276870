// utf8_pattern.cpp: utf8 leaves drawn, written, measured and sampled (see
// utf8_pattern.h).
#include "utf8_pattern.h"

#include <cstdio>

#include "rng.h"
#include "utf8_model.h"

namespace difftest {

namespace {

/* Characters worth aiming at: every UTF-8 length and its edges, letters
 * with one, two and three case variants, and some of every property. */
const std::vector<int32_t> kPool = {
	'c', 'x', 'k', 's', '\n', ' ', '\0', 0x7F, '_', '5',
	0x80, 0xE9, 0xDF, 0x17F, 0x3A3, 0x3C2, 0x3C3, 0x3B1, 0x416, 0x436, 0x663, 0x7FF,
	0x800, 0x20AC, 0x212A, 0x1E9E, 0x3000, 0x4E2D, 0xD7FF, 0xE000, 0xFFFD, 0xFFFF,
	0x10000, 0x1F600, 0x10FFFF,
};

/* Ranges that cross the edges of the UTF-8 forms and of scripts. */
const std::vector<std::pair<int32_t, int32_t>> kWide = {
	{0, 0x7F}, {0x80, 0x7FF}, {0x800, 0xFFFF}, {0x10000, 0x10FFFF}, {'a', 'z'},
	{0x3B1, 0x3C9}, {0x400, 0x4FF}, {0, 0x10FFFF}, {0x7F0, 0x810}, {0xD700, 0xE100},
	{0xFFF0, 0x10010},
};

// A leading '^' is the negation that add_named reads, and each name has a branch in ascii_named.
const std::vector<std::string> kNamed = {"digit", "alpha", "upper", "space", "punct",
	"^digit", "^alpha", "^space"};

// About 85 draws in 100 come from the alphabet. The rest split evenly between the pool and the
// whole code space, where surrogates are drawn again.
int32_t some_code_point(Rng &rng, const std::vector<int32_t> &alphabet)
{
	if (rng.percent(85))
		return rng.pick(alphabet);
	if (rng.percent(50))
		return rng.pick(kPool);
	for (;;) {
		int32_t c = rng.below(kCodePoints);
		if (is_scalar(c))
			return c;
	}
}

// The format must take exactly one unsigned value. The longest results, such as \U0010FFFF, have
// ten characters, well within the buffer.
std::string hex(const char *format, int32_t cp)
{
	char buf[24];
	snprintf(buf, sizeof buf, format, static_cast<unsigned>(cp));
	return buf;
}

bool is_ascii_alnum(int32_t c)
{
	return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool is_ascii_punct(int32_t c)
{
	return c > 32 && c < 127 && !is_ascii_alnum(c);
}

/* Outside brackets: letters and digits as they are, other ASCII escaped,
 * everything else in the spelling asked for (0: the character itself). */
std::string render_code_point(int32_t cp, int spelling)
{
	// Letters and digits must never get a backslash, which could turn them into an escape such as
	// \n.
	if (is_ascii_alnum(cp))
		return std::string(1, static_cast<char>(cp));
	if (cp == '\n')
		return "\\n";
	// An odd spelling lets punctuation fall through to the numeric forms below.
	if (is_ascii_punct(cp) && spelling % 2 == 0)
		return std::string("\\") + static_cast<char>(cp);
	switch (spelling % 7) {
	case 0: return cp >= 0x80 ? encode_utf8(cp) : hex("\\x%02x", cp);
	case 1: return cp <= 0xFFFF ? hex("\\u%04X", cp) : hex("\\U%08X", cp);
	case 2: return hex("\\U%08x", cp);
	case 3: return hex("\\u{%X}", cp);
	case 4: return hex("\\x{%x}", cp);
	case 5: return cp <= 0xFF ? hex("\\x%02X", cp) : hex("\\u{%x}", cp);
	default: return cp <= 0777 ? hex("\\%03o", cp) : hex("\\x{%X}", cp);
	}
}

std::string render_class_code_point(int32_t cp)
{
	if (is_ascii_alnum(cp))
		return std::string(1, static_cast<char>(cp));
	// The backslash keeps ']', '^' and '-' from acting as bracket syntax.
	if (is_ascii_punct(cp))
		return std::string("\\") + static_cast<char>(cp);
	if (cp >= 0x80 && cp % 2)
		return encode_utf8(cp);
	return hex("\\u{%X}", cp);
}

std::string render_property(const std::string &p)
{
	return p[0] == '^' ? "\\P{" + p.substr(1) + "}" : "\\p{" + p + "}";
}

Bracket some_bracket(Rng &rng, const std::vector<int32_t> &alphabet)
{
	Bracket b;
	b.unicode = true;
	// A bare bracket is one property written without brackets. render_utf8_bracket looks only at
	// its first property, so nothing else may be added to it.
	if (rng.percent(8)) {
		b.bare = true;
		std::string p = rng.pick(model_properties());
		b.properties.push_back(rng.percent(25) ? "^" + p : p);
		return b;
	}
	b.negated = rng.percent(25);
	for (int i = rng.between(1, 3); i > 0; --i) {
		int k = rng.below(100);
		if (k < 15) {
			std::string p = rng.pick(model_properties());
			b.properties.push_back(rng.percent(20) ? "^" + p : p);
		} else if (k < 22) {
			b.named.push_back(rng.pick(kNamed));
		} else if (k < 32) {
			b.cp_ranges.push_back(rng.pick(kWide));
		} else {
			// A single character is a range with equal ends. The swap matters because bracket_bits
			// adds nothing for a range whose low end is above its high end.
			int32_t lo = some_code_point(rng, alphabet), hi = lo;
			if (rng.percent(30)) {
				hi = some_code_point(rng, alphabet);
				if (hi < lo)
					std::swap(lo, hi);
			}
			b.cp_ranges.push_back({lo, hi});
		}
	}
	return b;
}

/* A member of the set: one of the alphabet's most of the time. */
int32_t pick_code_point(const CpBits &set, Rng &rng, const std::vector<int32_t> &alphabet)
{
	std::vector<int32_t> preferred;
	for (int32_t c : alphabet)
		if (set.test(static_cast<size_t>(c)))
			preferred.push_back(c);
	if (!preferred.empty() && rng.percent(80))
		return rng.pick(preferred);
	// The search starts after a random point and wraps round to the first member. For a set
	// holding only 0x41 and a start of 0x5000, the wrap finds it. An empty set yields 'a'.
	size_t from = static_cast<size_t>(rng.below(kCodePoints));
	size_t found = set._Find_next(from);
	if (found >= set.size())
		found = set._Find_first();
	return found >= set.size() ? 'a' : static_cast<int32_t>(found);
}

/* The character, or now and then a case variant of it. */
int32_t as_matched(int32_t cp, Rng &rng, const Reading &reading)
{
	if (!reading.caseless || rng.percent(50))
		return cp;
	// The variants include cp itself, so this draw may leave the character unchanged.
	return rng.pick(case_variants(cp));
}

// No entry may contain a zero byte, since utf8_noise builds strings from these pointers and would
// stop there.
const char *const kIllFormed[] = {
	"\x80", "\xbf", "\xc0\xaf", "\xc1\x81", "\xe0\x80\xaf", "\xe0\x9f\xbf",
	"\xed\xa0\x80", "\xed\xbf\xbf", "\xf0\x8f\xbf\xbf", "\xf4\x90\x80\x80",
	"\xf5\x80", "\xfe", "\xff", "\xc3", "\xe2\x82", "\xf0\x9f\x98",
};

} // namespace

std::vector<int32_t> utf8_alphabet(Rng &rng)
{
	std::vector<int32_t> alphabet = {'a', 'b'};
	for (int i = rng.between(1, 4); i > 0; --i)
		alphabet.push_back(rng.pick(kPool));
	return alphabet;
}

Node utf8_leaf(Rng &rng, const std::vector<int32_t> &alphabet)
{
	Node n;
	int k = rng.below(100);
	if (k < 50) {
		n.kind = NodeKind::CodePoint;
		n.cps = {some_code_point(rng, alphabet)};
		// Seven values, one for each case of the switch in render_code_point.
		n.spelling = rng.below(7);
	} else if (k < 78) {
		n.kind = NodeKind::Class;
		Reading plain{true, false};
		// Negation or a difference can leave nothing, as when [a] is taken from [a]. Such a class
		// is drawn again, and the fresh ClassTerm drops the old operands.
		do {
			n.cls = ClassTerm{some_bracket(rng, alphabet), {}};
			if (rng.percent(12))
				n.cls.more.push_back({rng.percent(50) ? '-' : '+', some_bracket(rng, alphabet)});
		} while (class_codepoints(n.cls, plain)->none());
	} else if (k < 86) {
		n.kind = rng.percent(80) ? NodeKind::Dot : NodeKind::DotAll;
	} else {
		n.kind = NodeKind::CpQuoted;
		for (int i = rng.between(1, 3); i > 0; --i)
			n.cps.push_back(some_code_point(rng, alphabet));
	}
	return n;
}

std::string render_utf8_bracket(const Bracket &b)
{
	if (b.bare)
		return render_property(b.properties.front());
	std::string s = b.negated ? "[^" : "[";
	for (auto [lo, hi] : b.cp_ranges) {
		s += render_class_code_point(lo);
		if (hi != lo)
			s += "-" + render_class_code_point(hi);
	}
	for (const std::string &p : b.properties)
		s += render_property(p);
	for (const std::string &e : b.named)
		s += "[:" + e + ":]";
	return s + "]";
}

// Meant for CodePoint and CpQuoted nodes: anything that is not a CodePoint is written as a quoted
// string of cps.
std::string render_utf8_leaf(const Node &n)
{
	if (n.kind == NodeKind::CodePoint)
		return render_code_point(n.cps.front(), n.spelling);
	std::string s = "\"";
	for (int32_t c : n.cps) {
		if (c == '"' || c == '\\')
			s += std::string("\\") + static_cast<char>(c);
		else if (c >= 32 && c != 127)
			s += encode_utf8(c);
		else
			s += hex("\\%03o", c);
	}
	return s + "\"";
}

std::optional<int> utf8_fixed_length(const Node &n, const Reading &reading)
{
	// Case variants can differ in length: under the caseless reading 'k' also matches 0x212A,
	// which takes three bytes instead of one, so there is no fixed length.
	auto char_length = [&](int32_t cp) -> std::optional<int> {
		int shortest = 4, longest = 1;
		for (int32_t v : reading.caseless ? case_variants(cp) : std::vector<int32_t>{cp}) {
			shortest = std::min(shortest, utf8_length(v));
			longest = std::max(longest, utf8_length(v));
		}
		if (shortest != longest)
			return std::nullopt;
		return shortest;
	};
	switch (n.kind) {
	case NodeKind::Byte: return char_length(n.byte);
	case NodeKind::CodePoint: return char_length(n.cps.front());
	case NodeKind::CpQuoted:
	case NodeKind::Quoted: {
		int sum = 0;
		std::vector<int32_t> cps = n.cps;
		// Each byte of the text counts as a code point of its own, so 0xE9 measures two bytes.
		if (n.kind == NodeKind::Quoted)
			for (unsigned char c : n.text)
				cps.push_back(c);
		for (int32_t c : cps) {
			std::optional<int> len = char_length(c);
			if (!len)
				return std::nullopt;
			sum += *len;
		}
		return sum;
	}
	case NodeKind::Class: {
		auto [shortest, longest] = length_range(*class_codepoints(n.cls, reading));
		if (shortest != longest)
			return std::nullopt;
		return shortest;
	}
	default: return std::nullopt; /* '.' */
	}
}

std::string sample_utf8_leaf(const Node &n, Rng &rng, const SampleContext &ctx)
{
	switch (n.kind) {
	case NodeKind::Byte: return encode_utf8(as_matched(n.byte, rng, ctx.reading));
	case NodeKind::CodePoint: return encode_utf8(as_matched(n.cps.front(), rng, ctx.reading));
	case NodeKind::Quoted:
	case NodeKind::CpQuoted: {
		std::string s;
		if (n.kind == NodeKind::Quoted)
			for (unsigned char c : n.text)
				s += encode_utf8(as_matched(c, rng, ctx.reading));
		for (int32_t c : n.cps)
			s += encode_utf8(as_matched(c, rng, ctx.reading));
		return s;
	}
	case NodeKind::Class:
		// No as_matched here, because class_codepoints has already added the case variants.
		return encode_utf8(pick_code_point(*class_codepoints(n.cls, ctx.reading), rng, ctx.cp_alphabet));
	default: {
		CpBits any;
		any.set();
		if (n.kind == NodeKind::Dot)
			any.reset('\n');
		// Without surrogates in the set, encode_utf8 yields only well-formed text.
		for (int32_t c = 0xD800; c <= 0xDFFF; ++c)
			any.reset(static_cast<size_t>(c));
		return encode_utf8(pick_code_point(any, rng, ctx.cp_alphabet));
	}
	}
}

std::string utf8_noise(Rng &rng, const std::vector<int32_t> &alphabet)
{
	// Of 100 draws about 60 come straight from the alphabet, 15 from some_code_point and 25 are
	// ill-formed.
	int k = rng.below(100);
	if (k < 60)
		return encode_utf8(rng.pick(alphabet));
	if (k < 75)
		return encode_utf8(some_code_point(rng, alphabet));
	return rng.pick(std::vector<std::string>(std::begin(kIllFormed), std::end(kIllFormed)));
}

} // namespace difftest
