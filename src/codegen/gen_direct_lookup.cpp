// gen_direct_lookup.cpp: blocks that look their target up in a row.
//
// In a big specification (direct_compact), a state whose bytes lead to
// many different states would be a switch with a case label for nearly
// every byte: much code, and slow to compile.  Such a block reads its
// target from its row of yy_direct_lookup instead, indexed by the byte's
// class in yy_direct_class (the equivalence classes of the tables, 1 to
// numecs, with NUL alone in class 0), and jumps to the target's block
// through the state jump at yy_match.  Entry 0 of a row, and the entries
// of a jam, are 0: the block then tells a NUL from a jam.  Equal rows are
// written once.
//
// Owns the registry of distinct rows (rebuilt by every call of
// reset_direct_lookups).
#include <cstdlib>
#include <vector>

#include "gen_direct.h"

namespace {

constexpr int BYTES = 256;
constexpr size_t LOOKUP_MIN_TARGETS = 6;

std::vector<std::vector<int>> rows;  /* by class, 0..numecs */

int byte_class(int byte)
{
	return byte == 0 ? 0 : abs(ecgroup[byte]);
}

int row_width()
{
	return numecs + 1;
}

} // namespace

void reset_direct_lookups()
{
	rows.clear();
}

int direct_lookup_for(const direct_row &targets, size_t distinct_targets)
{
	if (!direct_compact() || distinct_targets < LOOKUP_MIN_TARGETS)
		return -1;
	std::vector<int> row(row_width(), DIRECT_JAM);
	for (int byte = 1; byte < BYTES; ++byte)
		row[byte_class(byte)] = targets[byte];
	for (size_t i = 0; i < rows.size(); ++i)
		if (rows[i] == row)
			return static_cast<int>(i);
	rows.push_back(row);
	return static_cast<int>(rows.size()) - 1;
}

int direct_lookup_offset(int lookup)
{
	return lookup * row_width();
}

/* The entries of yy_direct_class and yy_direct_lookup. */
int direct_lookup_table_size()
{
	return rows.empty() ? 0 : BYTES + static_cast<int>(rows.size()) * row_width();
}

void gen_direct_lookup_tables()
{
	if (rows.empty())
		return;
	out_str_dec("static yyconst vorn_uint8_t %s[%d] =\n    {   0,\n", "yy_direct_class", BYTES);
	for (int byte = 1; byte < BYTES; ++byte)
		mkdata(byte_class(byte));
	dataend();
	/* The declaration writes the first entry, row 0's NUL. */
	out_str_dec(get_state_decl(), "yy_direct_lookup", static_cast<int>(rows.size()) * row_width());
	for (size_t i = 0; i < rows.size(); ++i)
		for (size_t c = i == 0 ? 1 : 0; c < rows[i].size(); ++c)
			mkdata(rows[i][c]);
	dataend();
}
