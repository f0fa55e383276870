// utf8_model.cpp: decoding, classes of code points, properties and case
// folding for the reference model (see utf8_model.h).
#include "utf8_model.h"

#include <map>
#include <mutex>

#include <unicode/uchar.h>
#include <unicode/uscript.h>

namespace difftest {

namespace {

/* The well-formed byte sequences, as the Unicode standard tabulates them:
 * the lead bytes of a row, then the range of each following byte. */
struct Form {
	unsigned char lead_lo, lead_hi;
	int length;
	// Only the second byte has a range that depends on the lead. Later bytes run from 0x80 to 0xBF
	// in every row, so decode_utf8 checks them without the table.
	unsigned char second_lo, second_hi;
};
// Leads 0x80 to 0xC1 and 0xF5 to 0xFF stand in no row. The narrowed second bytes keep out overlong
// forms (after 0xE0 and 0xF0), surrogates (after 0xED) and values above 0x10FFFF (after 0xF4).
constexpr Form kForms[] = {
	{0x00, 0x7F, 1, 0, 0},
	{0xC2, 0xDF, 2, 0x80, 0xBF},
	{0xE0, 0xE0, 3, 0xA0, 0xBF},
	{0xE1, 0xEC, 3, 0x80, 0xBF},
	{0xED, 0xED, 3, 0x80, 0x9F},
	{0xEE, 0xEF, 3, 0x80, 0xBF},
	{0xF0, 0xF0, 4, 0x90, 0xBF},
	{0xF1, 0xF3, 4, 0x80, 0xBF},
	{0xF4, 0xF4, 4, 0x80, 0x8F},
};

const CpBits &scalar_values()
{
	static const CpBits all = [] {
		CpBits b;
		b.set();
		for (int32_t c = 0xD800; c <= 0xDFFF; ++c)
			b.reset(static_cast<size_t>(c));
		return b;
	}();
	return all;
}

// A name without a branch here matches nothing, so property_bits would give an empty set for it
// rather than an error.
bool property_test(const std::string &name, UChar32 c)
{
	UErrorCode status = U_ZERO_ERROR;
	if (name == "L") return (U_GET_GC_MASK(c) & U_GC_L_MASK) != 0;
	if (name == "Lu") return u_charType(c) == U_UPPERCASE_LETTER;
	if (name == "Nd") return u_charType(c) == U_DECIMAL_DIGIT_NUMBER;
	if (name == "Greek") return uscript_getScript(c, &status) == USCRIPT_GREEK;
	if (name == "Script=Cyrillic") return uscript_getScript(c, &status) == USCRIPT_CYRILLIC;
	if (name == "XID_Start") return u_hasBinaryProperty(c, UCHAR_XID_START);
	if (name == "XID_Continue") return u_hasBinaryProperty(c, UCHAR_XID_CONTINUE);
	if (name == "White_Space") return u_hasBinaryProperty(c, UCHAR_WHITE_SPACE);
	return false;
}

std::mutex cache_lock; /* the tester checks seeds on several threads */

const CpBits &property_bits(const std::string &name)
{
	// References handed out stay valid after the lock is released, because entries are never
	// erased or changed once filled. The lock is held while a set is built, so a second thread
	// waits instead of building it too.
	static std::map<std::string, std::unique_ptr<CpBits>> cache;
	std::lock_guard<std::mutex> g(cache_lock);
	std::unique_ptr<CpBits> &bits = cache[name];
	if (!bits) {
		bits = std::make_unique<CpBits>();
		for (int32_t c = 0; c < kCodePoints; ++c)
			if (property_test(name, c))
				bits->set(static_cast<size_t>(c));
		*bits &= scalar_values();
	}
	return *bits;
}

/* The code points that fold alike, for every folding shared by two. */
const std::vector<std::vector<int32_t>> &fold_groups()
{
	static const std::vector<std::vector<int32_t>> groups = [] {
		std::map<int32_t, std::vector<int32_t>> by_fold;
		// Going upwards leaves each group sorted, and each code point has one folding, so no two
		// groups overlap.
		for (int32_t c = 0; c < kCodePoints; ++c)
			by_fold[u_foldCase(c, U_FOLD_CASE_DEFAULT)].push_back(c);
		std::vector<std::vector<int32_t>> out;
		for (auto &entry : by_fold)
			if (entry.second.size() > 1)
				out.push_back(std::move(entry.second));
		return out;
	}();
	return groups;
}

// One pass is enough because the groups are disjoint. With 'k' in the set, 'K' and 0x212A join it,
// as all three fold to 'k'.
void close_over_case(CpBits &bits)
{
	for (const std::vector<int32_t> &group : fold_groups()) {
		bool any = false;
		for (int32_t c : group)
			any = any || bits.test(static_cast<size_t>(c));
		if (any)
			for (int32_t c : group)
				bits.set(static_cast<size_t>(c));
	}
}

/* The POSIX class expressions keep their ASCII meaning under utf8. */
bool ascii_named(const std::string &name, int c, bool caseless)
{
	if (name == "digit") return c >= '0' && c <= '9';
	if (name == "alpha") return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
	if (name == "upper") return (c >= 'A' && c <= 'Z') || (caseless && c >= 'a' && c <= 'z');
	if (name == "space") return c == ' ' || (c >= '\t' && c <= '\r');
	if (name == "punct") return c > 32 && c < 127 && !((c >= 'a' && c <= 'z') ||
		(c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'));
	return false;
}

void add_named(CpBits &bits, const std::string &expr, bool caseless)
{
	bool negated = expr[0] == '^';
	std::string name = negated ? expr.substr(1) : expr;
	// Comparing with negated flips the test: for "^digit" the characters that are not digits are
	// added.
	for (int c = 0; c < 128; ++c)
		if (ascii_named(name, c, caseless) != negated)
			bits.set(static_cast<size_t>(c));
	// This also sets the surrogates, which bracket_bits masks out at the end.
	if (negated)
		for (int32_t c = 128; c < kCodePoints; ++c)
			bits.set(static_cast<size_t>(c));
}

/* Under the case-insensitive flag the characters, ranges and properties
 * bring their case variants, before the bracket is negated. */
std::unique_ptr<CpBits> bracket_bits(const Bracket &b, const Reading &reading)
{
	// The set takes 0x110000 bits, which is 136 KiB, so it lives on the heap.
	auto bits = std::make_unique<CpBits>();
	for (auto [lo, hi] : b.cp_ranges)
		for (int32_t c = lo; c <= hi; ++c)
			bits->set(static_cast<size_t>(c));
	for (const std::string &p : b.properties) {
		if (p[0] == '^')
			*bits |= scalar_values() & ~property_bits(p.substr(1));
		else
			*bits |= property_bits(p);
	}
	// The named expressions are added after the closure because add_named deals with case itself.
	// Closing over "alpha" would bring in 0x17F and 0x212A, which are not ASCII.
	if (reading.caseless)
		close_over_case(*bits);
	for (const std::string &e : b.named)
		add_named(*bits, e, reading.caseless);
	// Both the complement and a range such as 0xD700 to 0xE100 can contain surrogates, hence the
	// mask after this step.
	if (b.negated)
		*bits = ~*bits;
	*bits &= scalar_values();
	return bits;
}

} // namespace

bool is_scalar(int32_t cp)
{
	return cp >= 0 && cp < kCodePoints && (cp < 0xD800 || cp > 0xDFFF);
}

// p must be below text.size(). On failure the result has length 0, so a caller that steps by
// length must choose its own step for ill-formed input.
Decoded decode_utf8(const std::string &text, size_t p)
{
	auto byte = [&](size_t k) { return static_cast<unsigned char>(text[p + k]); };
	unsigned char lead = byte(0);
	for (const Form &f : kForms) {
		if (lead < f.lead_lo || lead > f.lead_hi)
			continue;
		if (f.length == 1)
			return {lead, 1, true};
		// A sequence cut off by the end of the text is ill-formed. This comes before the following
		// bytes are read.
		if (p + static_cast<size_t>(f.length) > text.size())
			return {};
		if (byte(1) < f.second_lo || byte(1) > f.second_hi)
			return {};
		// The shift keeps the payload bits of the lead: 0x1F, 0x0F or 0x07 for two, three or four
		// bytes. For E2 82 AC, cp goes 0x2, 0x82, 0x20AC.
		int32_t cp = lead & (0xFF >> (f.length + 1));
		for (int k = 1; k < f.length; ++k) {
			unsigned char b = byte(static_cast<size_t>(k));
			if (k > 1 && (b < 0x80 || b > 0xBF))
				return {};
			cp = (cp << 6) | (b & 0x3F);
		}
		return {cp, static_cast<size_t>(f.length), true};
	}
	return {};
}

int utf8_length(int32_t cp)
{
	return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
}

std::string encode_utf8(int32_t cp)
{
	int length = utf8_length(cp);
	if (length == 1)
		return std::string(1, static_cast<char>(cp));
	std::string out(static_cast<size_t>(length), '\0');
	// The low six bits go out first, from the last byte back. For 0x20AC that gives AC, then 82,
	// and leaves 2 for the lead byte, 0xE0 | 2 = E2.
	for (int k = length - 1; k > 0; --k) {
		out[static_cast<size_t>(k)] = static_cast<char>(0x80 | (cp & 0x3F));
		cp >>= 6;
	}
	static const int marks[] = {0, 0, 0xC0, 0xE0, 0xF0};
	out[0] = static_cast<char>(marks[length] | cp);
	return out;
}

const std::vector<std::string> &model_properties()
{
	// Each name needs its branch in property_test.
	static const std::vector<std::string> names = {"L", "Lu", "Nd", "Greek",
		"Script=Cyrillic", "XID_Start", "XID_Continue", "White_Space"};
	return names;
}

std::shared_ptr<const CpBits> class_codepoints(const ClassTerm &cls, const Reading &reading)
{
	std::shared_ptr<CpBits> set = bracket_bits(cls.first, reading);
	// Operators apply from left to right without precedence, so A - B + C is (A - B) + C.
	for (const auto &[op, b] : cls.more) {
		std::unique_ptr<CpBits> other = bracket_bits(b, reading);
		if (op == '-')
			*set &= ~*other;
		else
			*set |= *other;
	}
	return set;
}

bool same_character(int32_t c, int32_t p, const Reading &reading)
{
	if (c == p)
		return true;
	return reading.caseless && u_foldCase(c, U_FOLD_CASE_DEFAULT) == u_foldCase(p, U_FOLD_CASE_DEFAULT);
}

// Without a group for cp the result is cp alone. For 'k' it is 'k', 'K', 0x212A.
std::vector<int32_t> case_variants(int32_t cp)
{
	std::vector<int32_t> out{cp};
	for (const std::vector<int32_t> &group : fold_groups())
		for (int32_t c : group)
			if (c == cp) {
				for (int32_t d : group)
					if (d != cp)
						out.push_back(d);
				return out;
			}
	return out;
}

std::pair<int, int> length_range(const CpBits &set)
{
	static const std::pair<int32_t, int32_t> forms[] = {
		{0, 0x7F}, {0x80, 0x7FF}, {0x800, 0xFFFF}, {0x10000, 0x10FFFF}};
	int shortest = 0, longest = 0;
	for (int k = 0; k < 4; ++k) {
		// _Find_next looks strictly after its argument, hence the minus one, and _Find_first for
		// zero. Both return the set's size when nothing is left, which is above the end of every
		// form.
		size_t first = forms[k].first == 0 ? set._Find_first()
			: set._Find_next(static_cast<size_t>(forms[k].first - 1));
		if (first <= static_cast<size_t>(forms[k].second)) {
			// The first form with a member fixes the shortest length, while the longest moves on
			// with each later one: 'a' and 0x20AC give {1, 3}.
			if (!shortest)
				shortest = k + 1;
			longest = k + 1;
		}
	}
	return shortest ? std::pair<int, int>{shortest, longest} : std::pair<int, int>{1, 1};
}

} // namespace difftest
