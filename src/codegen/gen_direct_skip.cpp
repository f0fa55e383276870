// gen_direct_skip.cpp: skipping the bytes of a state's loop sixteen at a
// time (SSE2).
//
// A state that loops on most bytes and leaves on few (a comment's body
// [^*], a string's [^"\\\n], a line's [^\n]), or loops on a few ranges
// (blanks, digits), spends its time in the loop.  For such a loop the
// block calls, after one round of the byte-by-byte loop has found no way
// out, a skip function that compares sixteen bytes at once with each of
// the set's ranges and returns the position of the first byte that leaves
// the loop, or the point where fewer than sixteen bytes remain before the
// end of the buffer; the byte-by-byte loop takes it from there, so a skip
// changes nothing but the speed.  A range costs two vector operations
// (a single byte one), and a set is tested by whichever of the loop's
// bytes and the others has fewer ranges, up to MAX_RANGES.
//
// Reads stay inside the buffer: a load of sixteen bytes at yy_cp is made
// only when yy_cp + 16 is at most the end of the buffer's two end-of-buffer
// NULs, &yy_ch_buf[yy_n_chars + 2], which every kind of buffer has (the
// scanner's own, yy_scan_buffer's, yy_scan_bytes'), and the NUL at
// yy_n_chars leaves every loop.  The functions are compiled only with SSE2
// and a GNU compiler (for __builtin_ctz), unless YY_NO_SIMD is defined;
// elsewhere the byte-by-byte loop does all the work.
//
// Owns the registry of distinct skip sets (rebuilt by every call of
// reset_direct_skips).
#include <vector>

#include "gen_direct.h"

namespace {

constexpr int BYTES = 256;
constexpr int MAX_RANGES = 4;

struct byte_range {
	int lo, hi;
};

struct skip_set {
	std::vector<byte_range> ranges;
	bool ranges_leave;  /* the ranges are the bytes that leave the loop */
};

std::vector<skip_set> skips;

std::vector<byte_range> ranges_of(const direct_byte_set &set, bool members)
{
	std::vector<byte_range> ranges;
	for (int byte = 0; byte < BYTES; ++byte) {
		if (set[byte] != members)
			continue;
		if (!ranges.empty() && ranges.back().hi == byte - 1)
			ranges.back().hi = byte;
		else
			ranges.push_back(byte_range{byte, byte});
	}
	return ranges;
}

bool same_skip(const skip_set &a, const skip_set &b)
{
	if (a.ranges_leave != b.ranges_leave || a.ranges.size() != b.ranges.size())
		return false;
	for (size_t i = 0; i < a.ranges.size(); ++i)
		if (a.ranges[i].lo != b.ranges[i].lo || a.ranges[i].hi != b.ranges[i].hi)
			return false;
	return true;
}

/* A byte as the signed char that _mm_set1_epi8 takes. */
int as_signed_char(int byte)
{
	return byte >= 128 ? byte - BYTES : byte;
}

/* The vector of 0xff where a byte of yy_v is in the range. */
void out_range_test(const byte_range &range)
{
	if (range.lo == range.hi) {
		out_dec("_mm_cmpeq_epi8( yy_v, _mm_set1_epi8( %d ) )", as_signed_char(range.lo));
		return;
	}
	/* Moved so that the range starts at -128, then one signed compare. */
	out_dec("_mm_cmplt_epi8( _mm_add_epi8( yy_v, _mm_set1_epi8( %d ) ),",
		as_signed_char((128 - range.lo) & 0xff));
	out_dec(" _mm_set1_epi8( %d ) )", range.hi - range.lo + 1 - 128);
}

void gen_skip_function(int index, const skip_set &skip)
{
	out_dec("static char *yy_direct_skip_%d( char *yy_cp, char *yy_end )\n", index);
	outn("{");
	outn("\twhile ( yy_end - yy_cp >= 16 )");
	outn("\t\t{");
	outn("\t\t__m128i yy_v = _mm_loadu_si128( YY_CAST(const __m128i *, YY_CAST(const void *, yy_cp)) );");
	outn("\t\t__m128i yy_in = _mm_setzero_si128();");
	outn("\t\tint yy_leave;");
	for (const byte_range &range : skip.ranges) {
		out("\t\tyy_in = _mm_or_si128( yy_in, ");
		out_range_test(range);
		outn(" );");
	}
	out("\t\tyy_leave = _mm_movemask_epi8( yy_in )");
	outn(skip.ranges_leave ? ";" : " ^ 0xffff;");
	outn("\t\tif ( yy_leave )");
	outn("\t\t\treturn yy_cp + __builtin_ctz( YY_CAST(unsigned int, yy_leave) );");
	outn("\t\tyy_cp += 16;");
	outn("\t\t}");
	outn("\treturn yy_cp;");
	outn("}");
}

} // namespace

void reset_direct_skips()
{
	skips.clear();
}

int direct_skip_for(const direct_byte_set &loop)
{
	std::vector<byte_range> leave = ranges_of(loop, false);
	std::vector<byte_range> stay = ranges_of(loop, true);
	bool by_leave = leave.size() <= stay.size();
	skip_set skip{by_leave ? leave : stay, by_leave};
	if (!by_leave || skip.ranges.size() > MAX_RANGES)
		return -1;
	for (size_t i = 0; i < skips.size(); ++i)
		if (same_skip(skips[i], skip))
			return static_cast<int>(i);
	skips.push_back(skip);
	return static_cast<int>(skips.size()) - 1;
}

void gen_direct_skip_functions()
{
	if (skips.empty())
		return;
	outn("#if defined(__SSE2__) && defined(__GNUC__) && ! defined(YY_NO_SIMD)");
	outn("#include <emmintrin.h>");
	outn("#define YY_DIRECT_SKIPS");
	outn("/* The first byte at yy_cp or after that leaves the loop, or where fewer");
	outn(" * than sixteen bytes are left before yy_end. */");
	for (size_t i = 0; i < skips.size(); ++i)
		gen_skip_function(static_cast<int>(i), skips[i]);
	outn("#endif");
}

void gen_direct_skip_call(int skip)
{
	outn("#ifdef YY_DIRECT_SKIPS");
	indent_put_dec("yy_cp = yy_direct_skip_%d( yy_cp,", skip);
	indent_puts("\t&YY_CURRENT_BUFFER_LVALUE->yy_ch_buf[YY_G(yy_n_chars) + 2] );");
	outn("#endif");
}
