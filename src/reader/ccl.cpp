// ccl.cpp: the character-class store.
//
// Owns the classes 1..lastccl: per class cclmap (start index in ccltbl),
// ccllen (stored members), cclng (negated: matches what is not stored) and
// ccl_has_nl (matches a newline, negation included), capacity
// current_maxccls; and the shared member array ccltbl, capacity
// current_max_ccl_tbl_size.  Classes are append-only and packed: each
// class starts right after the previous one, and only the newest class
// receives members, each at most once, in the order added.
#include "vorndef.h"

int lastccl, current_maxccls, current_max_ccl_tbl_size, cclreuse;
int *cclmap, *ccllen, *cclng, *ccl_has_nl;
unsigned char *ccltbl;

constexpr int MAX_CCLS_INCREMENT = 100;
constexpr int MAX_CCL_TBL_SIZE_INCREMENT = 250;

static void grow_class_arrays()
{
	current_maxccls += MAX_CCLS_INCREMENT;
	++num_reallocs;
	cclmap = static_cast<int *>(reallocate_array(cclmap, current_maxccls, sizeof(int)));
	ccllen = static_cast<int *>(reallocate_array(ccllen, current_maxccls, sizeof(int)));
	cclng = static_cast<int *>(reallocate_array(cclng, current_maxccls, sizeof(int)));
	ccl_has_nl = static_cast<int *>(
		reallocate_array(ccl_has_nl, current_maxccls, sizeof(int)));
}

int cclinit()
{
	if (++lastccl >= current_maxccls)
		grow_class_arrays();

	cclmap[lastccl] = lastccl == 1 ? 0 : cclmap[lastccl - 1] + ccllen[lastccl - 1];
	ccllen[lastccl] = 0;
	cclng[lastccl] = 0;
	ccl_has_nl[lastccl] = 0;
	return lastccl;
}

static int is_stored(int cclp, int ch)
{
	const unsigned char *members = ccltbl + cclmap[cclp];
	for (int i = 0; i < ccllen[cclp]; ++i)
		if (members[i] == ch)
			return 1;
	return 0;
}

static void store_member(int cclp, int ch)
{
	if (is_stored(cclp, ch))
		return;

	if (ch == '\n')
		ccl_has_nl[cclp] = 1;

	int newpos = cclmap[cclp] + ccllen[cclp];
	if (newpos >= current_max_ccl_tbl_size) {
		current_max_ccl_tbl_size += MAX_CCL_TBL_SIZE_INCREMENT;
		++num_reallocs;
		ccltbl = static_cast<unsigned char *>(
			reallocate_array(ccltbl, current_max_ccl_tbl_size, 1));
	}
	ccltbl[newpos] = static_cast<unsigned char>(ch);
	++ccllen[cclp];
}

void ccladd(int cclp, int ch)
{
	check_char(ch);
	store_member(cclp, ch);
}

void cclnegate(int cclp)
{
	cclng[cclp] = 1;
	ccl_has_nl[cclp] = !ccl_has_nl[cclp];
}

/* A negated class of a pattern.  The bytes a 7-bit scanner's patterns
 * cannot name are stored in it, so that it leaves them out: they belong to
 * the default rule alone. */
void negate_written_class(int cclp)
{
	for (int ch = written_charset_size(); ch < csize; ++ch)
		store_member(cclp, ch);
	cclnegate(cclp);
}

int ccl_contains(int cclp, int ch)
{
	return is_stored(cclp, ch) ? !cclng[cclp] : cclng[cclp];
}

int ccl_set_diff(int a, int b)
{
	int d = cclinit();
	for (int ch = 0; ch < csize; ++ch)
		if (ccl_contains(a, ch) && !ccl_contains(b, ch))
			ccladd(d, ch);
	return d;
}

/* With plain operands the members of a, then those of b, in stored order.
 * A negated operand stands for the characters it does not store, so then
 * the union is formed by membership, like the difference. */
int ccl_set_union(int a, int b)
{
	int u = cclinit();
	if (cclng[a] || cclng[b]) {
		for (int ch = 0; ch < csize; ++ch)
			if (ccl_contains(a, ch) || ccl_contains(b, ch))
				ccladd(u, ch);
		return u;
	}
	for (int i = 0; i < ccllen[a]; ++i)
		ccladd(u, ccltbl[cclmap[a] + i]);
	for (int i = 0; i < ccllen[b]; ++i)
		ccladd(u, ccltbl[cclmap[b] + i]);
	return u;
}

void list_character_set(FILE *file, int cset[])
{
	putc('[', file);
	for (int i = 0; i < csize; ++i) {
		if (!cset[i])
			continue;
		int start = i;
		fprintf(file, " %s", readable_form(i));
		while (i + 1 < csize && cset[i + 1])
			++i;
		if (i > start)
			fprintf(file, "-%s", readable_form(i));
		putc(' ', file);
	}
	putc(']', file);
}
