// Tests of the table emitters on small hand-made automata: declaration
// heads, the REJECT accepting lists, the rewriting of the compressed
// arrays, the end-of-line table layout and the equivalence-class trace.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tables.h"
#include "vorndef.h"

using testing::internal::CaptureStderr;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStderr;
using testing::internal::GetCapturedStdout;

namespace {

bool contains(const std::string &text, const std::string &part)
{
	return text.find(part) != std::string::npos;
}

/* What was written, without the m4 quotes around the lines of data (the
 * tests using it have no other quotes). */
std::string captured_text()
{
	std::string text = GetCapturedStdout();
	for (const char *quote : {"[[", "]]"})
		for (size_t at; (at = text.find(quote)) != std::string::npos;)
			text.erase(at, 2);
	return text;
}

void plain_settings()
{
	gentables = 1;
	tablesext = trace = long_align = 0;
	useecs = usemecs = 0;
	datapos = dataline = 0;
	buf_destroy(&yydmap_buf);
	buf_init(&yydmap_buf, sizeof(char));
}

// ---- declaration heads ----

TEST(TableHeads, WithAndWithoutGentables)
{
	struct Case {
		int gen;
		const char *(*decl)();
		const char *expected;
	} cases[] = {
		{1, get_int16_decl, "static yyconst vorn_int16_t yy_x[7] =\n    {   0,\n"},
		{1, get_int32_decl, "static yyconst vorn_int32_t yy_x[7] =\n    {   0,\n"},
		{1, get_state_decl, "static yyconst yy_state_type yy_x[7] =\n    {   0,\n"},
		{0, get_int16_decl, "static yyconst vorn_int16_t * yy_x = YY_NULLPTR;\n"},
		{0, get_int32_decl, "static yyconst vorn_int32_t * yy_x = YY_NULLPTR;\n"},
		{0, get_state_decl, "static yyconst yy_state_type * yy_x = YY_NULLPTR;\n"},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.expected);
		gentables = c.gen;
		CaptureStdout();
		out_str_dec(c.decl(), "yy_x", 7);
		EXPECT_EQ(GetCapturedStdout(), c.expected);
	}
	gentables = 1;
}

// ---- compressed tables ----

/* The global arrays a test points elsewhere, put back when it ends so
 * that later tests in the binary find the program's own arrays. */
struct SavedArrays {
	int *base_p = base, *def_p = def, *accsiz_p = accsiz, *nxt_p = nxt;
	int *chk_p = chk, *rule_type_p = rule_type, *rule_has_nl_p = rule_has_nl;
	dfaacc_union *dfaacc_p = dfaacc;
	int lastdfa_s = lastdfa, current_max_dfas_s = current_max_dfas;
	int tblend_s = tblend, num_rules_s = num_rules;

	~SavedArrays()
	{
		base = base_p;
		def = def_p;
		accsiz = accsiz_p;
		nxt = nxt_p;
		chk = chk_p;
		rule_type = rule_type_p;
		rule_has_nl = rule_has_nl_p;
		dfaacc = dfaacc_p;
		lastdfa = lastdfa_s;
		current_max_dfas = current_max_dfas_s;
		tblend = tblend_s;
		num_rules = num_rules_s;
	}
};

/* Two DFA states: state 1 accepts rules 2 and 5 (5 with variable trailing
 * context), state 2 is the end-of-buffer state; one template-free jam
 * state 3, and a comb vector of three slots, one of them free. */
struct SmallDfa {
	SavedArrays saved;
	std::vector<int> base_v, def_v, accsiz_v, nxt_v, chk_v, rule_type_v;
	std::vector<dfaacc_union> dfaacc_v;
	int accepting[3] = {0, 2, 5};

	SmallDfa()
	    : base_v{0, 0, JAM_MARKER, 1, 0}, def_v{0, JAM_MARKER, 3, 0, 0},
	      accsiz_v{0, 2, 0, 0, 0}, nxt_v{0, 2, 5, 0}, chk_v{0, 1, 0, 3},
	      rule_type_v{0, 0, 0, 0, 0, RULE_KIND_VARIABLE, 0, 0}, dfaacc_v(5)
	{
		lastdfa = 2;
		end_of_buffer_state = 2;
		current_max_dfas = 5;
		numtemps = 1;
		jamstate = 3;
		jambase = 1;
		tblend = 3;
		num_rules = 6;
		numas = 3;
		base = base_v.data();
		def = def_v.data();
		accsiz = accsiz_v.data();
		nxt = nxt_v.data();
		chk = chk_v.data();
		rule_type = rule_type_v.data();
		dfaacc = dfaacc_v.data();
		dfaacc[1].dfaacc_set = accepting;
		num_backing_up = 0;
		tmpuses = 0;
	}
};

TEST(Gentabs, RejectAcceptingListsCarryTheTrailingMask)
{
	plain_settings();
	SmallDfa dfa;
	reject = 1;
	variable_trailing_context_rules = 1;
	CaptureStdout();
	gentabs();
	std::string text = captured_text();
	reject = variable_trailing_context_rules = 0;

	EXPECT_TRUE(contains(text, "static yyconst vorn_int16_t yy_acclist[4] =\n    {   0,\n"
				   "        2, 8197,    7\n    } ;\n\n")) << text;
	/* one list start per state, the jam state's end, and the cap */
	EXPECT_TRUE(contains(text, "static yyconst vorn_int16_t yy_accept[5] =\n    {   0,\n"
				   "        1,    3,    4,    4\n    } ;\n\n")) << text;
	EXPECT_EQ(num_backing_up, 1);
}

TEST(Gentabs, ResolvesJamMarkersAndFreeSlots)
{
	plain_settings();
	SmallDfa dfa;
	reject = 0;
	dfa.dfaacc_v[1].dfaacc_state = 2;
	CaptureStdout();
	gentabs();
	std::string text = captured_text();

	EXPECT_TRUE(contains(text, "yy_accept[4] =\n    {   0,\n        2,    7,    0\n")) << text;
	EXPECT_TRUE(contains(text, "yy_base[4] =\n    {   0,\n        0,    1,    1\n")) << text;
	EXPECT_TRUE(contains(text, "yy_def[4] =\n    {   0,\n        3,    3,    0\n")) << text;
	/* a free slot and an empty entry both lead to the jam state */
	EXPECT_TRUE(contains(text, "yy_nxt[4] =\n    {   0,\n        2,    3,    3\n")) << text;
	EXPECT_TRUE(contains(text, "yy_chk[4] =\n    {   0,\n        1,    0,    3\n")) << text;
	EXPECT_EQ(nummt, 1);
	EXPECT_TRUE(contains(static_cast<const char *>(yydmap_buf.elts),
		"\t{YYTD_ID_BASE, YY_TABLE_ADDRESS(yy_base), sizeof(vorn_int16_t)},\n"));
}

TEST(Gentabs, WideTablesWhenTheyOutgrowSixteenBits)
{
	plain_settings();
	SmallDfa dfa;
	reject = 0;
	gentables = 0;  /* only the heads, without the 40000 elements */
	std::vector<int> big_nxt(40001), big_chk(40001);
	nxt = big_nxt.data();
	chk = big_chk.data();
	tblend = 40000;
	CaptureStdout();
	gentabs();
	std::string text = captured_text();
	EXPECT_TRUE(contains(text, "vorn_int32_t * yy_base = YY_NULLPTR;")) << text;
	EXPECT_TRUE(contains(text, "vorn_int16_t * yy_def = YY_NULLPTR;")) << text;
	EXPECT_TRUE(contains(text, "vorn_int16_t * yy_nxt = YY_NULLPTR;")) << text;
	EXPECT_TRUE(contains(text, "vorn_int16_t * yy_chk = YY_NULLPTR;")) << text;
	gentables = 1;
}

// ---- fast tables ----

/* A one-class scanner: start states 1 and 2 (bases 3 and 6) go on class 1
 * to state 3 (base 9), which accepts rule 1; state 0 has base 1. */
struct SmallFastTable {
	SavedArrays saved;
	std::vector<int> base_v, nxt_v, chk_v;
	std::vector<dfaacc_union> dfaacc_v;
	int numecs_s = numecs, lastsc_s = lastsc, max_xpairs_s = current_max_xpairs;

	SmallFastTable()
	    : base_v{1, 3, 6, 9, 0, 0}, nxt_v(20, 0), chk_v(20, 0), dfaacc_v(6)
	{
		for (int i = 0; i <= 9; ++i)
			chk_v[i] = 1;
		nxt_v[4] = nxt_v[7] = 3;
		dfaacc_v[3].dfaacc_state = 1;
		base = base_v.data();
		nxt = nxt_v.data();
		chk = chk_v.data();
		dfaacc = dfaacc_v.data();
		current_max_xpairs = 20;
		current_max_dfas = 6;
		lastdfa = 3;
		lastsc = 1;
		numecs = 1;
		tblend = 10;
		num_rules = 2;
	}
	~SmallFastTable()
	{
		numecs = numecs_s;
		lastsc = lastsc_s;
		current_max_xpairs = max_xpairs_s;
	}
};

TEST(Genctbl, RelativeJumpsAndRoomForTheEndOfBufferRow)
{
	plain_settings();
	SmallFastTable table;
	CaptureStdout();
	genctbl();
	std::string text = captured_text();
	/* 13 pairs written; 14 declared, so that the end-of-buffer state at
	 * base 12 has a whole row */
	EXPECT_EQ(text, "static yyconst struct yy_trans_info yy_transition[14] =\n    {\n"
			" {   0,   0 }, {   0,  11 }, {   0,   0 }, {   0,   9 }, {   1,   6 },\n"
			" {   0,   0 }, {   0,   6 }, {   1,   3 }, {   0,   1 }, {   0,   3 },\n"
			" {   0,   0 }, {   2,   3 }, {   1,   0 },    };\n\n"
			"static yyconst struct yy_trans_info *yy_start_state_list[3] =\n"
			"    {\n    &yy_transition[1],\n    &yy_transition[3],\n    &yy_transition[6],\n"
			"\n    } ;\n\n");
}

TEST(Genctbl, RecordsMatchTheSourceArrays)
{
	plain_settings();
	SmallFastTable table;
	yytbl_data *trans = mkctbl();
	EXPECT_EQ(trans->td_lolen, 14u);
	EXPECT_EQ(trans->td_flags, YYTD_DATA32 | YYTD_STRUCT);
	const int expected[] = {0, 0, 0, 11, 0, 0, 0, 9, 1, 6, 0, 0, 0, 6, 1, 3, 0, 1,
		0, 3, 0, 0, 2, 3, 1, 0, 0, 0};
	for (int i = 0; i < 28; ++i) {
		SCOPED_TRACE(i);
		EXPECT_EQ(yytbl_data_geti(trans, i), expected[i]);
	}
	yytbl_data_destroy(trans);

	yytbl_data *ssl = mkssltbl();
	EXPECT_EQ(ssl->td_lolen, 3u);
	EXPECT_EQ(ssl->td_flags, YYTD_DATA32 | YYTD_PTRANS);
	EXPECT_EQ(yytbl_data_geti(ssl, 2), 6);
	yytbl_data_destroy(ssl);
	EXPECT_TRUE(contains(static_cast<const char *>(yydmap_buf.elts),
		"\t{YYTD_ID_TRANSITION, YY_TABLE_ADDRESS(yy_transition), sizeof(vorn_int16_t)},\n"
		"\t{YYTD_ID_START_STATE_LIST, YY_TABLE_ADDRESS(yy_start_state_list), sizeof(struct yy_trans_info*)},\n"));
}

// ---- end-of-line table ----

TEST(EolTable, TwentyPerLineAfterTheFirstNineteen)
{
	plain_settings();
	SavedArrays saved;
	std::vector<int> has_nl(28, 0);
	has_nl[1] = has_nl[27] = 1;
	rule_has_nl = has_nl.data();
	num_rules = 27;
	CaptureStdout();
	geneoltbl();
	std::string text = GetCapturedStdout();

	std::string first = "1, ";
	for (int i = 2; i <= 19; ++i)
		first += "0, ";
	std::string second = "    0, 0, 0, 0, 0, 0, 0, 1,     };\n";
	EXPECT_EQ(text, "m4_ifdef( [[M4_YY_USE_LINENO]],[[\n"
			"/* Table of booleans, true if rule could match eol. */\n"
			"static yyconst vorn_int32_t yy_rule_can_match_eol[28] =\n    {   0,\n" +
				first + "\n" + second + "]])\n");
}

// ---- equivalence classes ----

TEST(Genecs, AbsoluteClassesAndTrace)
{
	plain_settings();
	csize = 16;
	for (int i = 0; i < 16; ++i)
		ecgroup[i] = i % 2 ? -(i / 2 + 1) : i / 2 + 1;
	trace = 1;
	CaptureStdout();
	CaptureStderr();
	genecs();
	std::string err = GetCapturedStderr();
	std::string text = captured_text();
	trace = 0;

	EXPECT_EQ(text, "static yyconst vorn_int32_t yy_ec[16] =\n    {   0,\n"
			"        1,    2,    2,    3,    3,    4,    4,    5,    5,    6,\n"
			"        6,    7,    7,    8,    8\n    } ;\n\n");
	/* two rows of eight columns, read down then across */
	EXPECT_EQ(err, "\n\nEquivalence Classes:\n\n"
		       "\\000 = 1  \\002 = 2  \\004 = 3  \\006 = 4    \\b = 5    \\n = 6    \\f = 7  \\016 = 8  \n"
		       "\\001 = 1  \\003 = 2  \\005 = 3    \\a = 4    \\t = 5    \\v = 6    \\r = 7  \\017 = 8  \n");
	csize = 256;
}

} // namespace
