// gen_tables_fast.cpp: the table emitters of the fast (-CF) representation.
//
// A fast scanner's state is a pointer to its base entry in yy_transition,
// an array of (verify, next) pairs: entry -1 holds the state's accepting
// number, entry 0 the jump to the end-of-buffer pseudo-state, and entry c
// the transition on class c, valid when its verify equals c; next is the
// distance from the current state's base to the target state's base.
// yy_start_state_list points at the bases of the start states.
//
// Before writing, the packed nxt/chk arrays are prepared in place: the
// end-of-buffer pseudo-state gets base tblend + 2 (slot tblend + 1 holds
// the end-of-buffer action behind a check that no class matches, slot
// tblend + 2 a check of 1 and next 0), and around every state's base b
// slot b is marked EOB_SLOT and slot b - 1 ACTION_SLOT with the accepting
// number.  The preparation is idempotent, so genctbl and mkctbl both run it.
#include "tables.h"
#include "vorndef.h"

namespace {

constexpr int EOB_SLOT = -1;
constexpr int ACTION_SLOT = -2;

/* Elements of yy_transition: the slots up to tblend, then a whole row for
 * the end-of-buffer pseudo-state at tblend + 2.  A NUL in the input leads
 * the matching loop into that state, which then looks up the class of the
 * following character, up to numecs places beyond its base; the zero pairs
 * there verify no class, so the loop stops. */
int transition_table_size()
{
	return tblend + 2 + numecs + 1;
}

void prepare_transition_slots()
{
	while (tblend + 2 >= current_max_xpairs)
		expand_nxt_chk();
	while (lastdfa + 1 >= current_max_dfas)
		increase_max_dfas();

	base[lastdfa + 1] = tblend + 2;
	nxt[tblend + 1] = num_rules + 1;
	chk[tblend + 1] = numecs + 1;
	nxt[tblend + 2] = 0;
	chk[tblend + 2] = 1;

	for (int i = 0; i <= lastdfa; ++i) {
		int b = base[i];
		chk[b] = EOB_SLOT;
		chk[b - 1] = ACTION_SLOT;
		nxt[b - 1] = dfaacc[i].dfaacc_state;
	}
}

struct transition_pair {
	int verify, next;
};

transition_pair slot_pair(int i)
{
	if (chk[i] == EOB_SLOT)
		return {0, base[lastdfa + 1] - i};
	if (chk[i] == ACTION_SLOT)
		return {0, nxt[i]};
	if (chk[i] == 0 || chk[i] > numecs)
		return {0, 0};
	int c = chk[i];
	return {c, base[nxt[i]] - (i - c)};
}

/* Pairs for slots 0..tblend, then the two pseudo-state slots verbatim. */
template <typename Emit>
void for_each_transition_pair(Emit emit)
{
	for (int i = 0; i <= tblend; ++i)
		emit(slot_pair(i));
	emit({chk[tblend + 1], nxt[tblend + 1]});
	emit({chk[tblend + 2], nxt[tblend + 2]});
}

void gen_start_state_list()
{
	int count = lastsc * 2 + 1;
	if (gentables) {
		out_dec("static yyconst struct yy_trans_info *yy_start_state_list[%d] =\n",
			count);
		outn("    {");
		for (int i = 0; i < count; ++i)
			out_dec("    &yy_transition[%d],\n", base[i]);
	} else {
		outn("static yyconst struct yy_trans_info **yy_start_state_list =YY_NULLPTR;");
	}
	dataend();
}

} // namespace

const char *transition_member_type()
{
	return tblend + numecs + 1 >= 32767 || long_align ? "vorn_int32_t"
							   : "vorn_int16_t";
}

void genctbl()
{
	if (gentables)
		out_dec("static yyconst struct yy_trans_info yy_transition[%d] =\n    {\n",
			transition_table_size());
	else
		outn("static yyconst struct yy_trans_info *yy_transition = YY_NULLPTR;");

	prepare_transition_slots();
	for_each_transition_pair([](transition_pair p) {
		transition_struct_out(p.verify, p.next);
	});
	transition_struct_end();
	if (gentables)
		outn("    };\n");

	gen_start_state_list();
	if (useecs)
		genecs();
}

struct yytbl_data *mkctbl()
{
	buf_prints(&yydmap_buf,
		"\t{YYTD_ID_TRANSITION, YY_TABLE_ADDRESS(yy_transition), sizeof(%s)},\n",
		transition_member_type());
	prepare_transition_slots();

	int size = transition_table_size();
	yytbl_data *tbl = new_table_record(YYTD_ID_TRANSITION, size * 2);
	tbl->td_flags = YYTD_DATA32 | YYTD_STRUCT;
	tbl->td_hilen = 0;
	tbl->td_lolen = static_cast<uint32_t>(size);

	int index = 0;
	for_each_transition_pair([&](transition_pair p) {
		yytbl_data_seti(tbl, index++, p.verify);
		yytbl_data_seti(tbl, index++, p.next);
	});
	return tbl;
}

struct yytbl_data *mkssltbl()
{
	int count = lastsc * 2 + 1;
	yytbl_data *tbl = new_table_record(YYTD_ID_START_STATE_LIST, count);
	tbl->td_flags = YYTD_DATA32 | YYTD_PTRANS;
	for (int i = 0; i < count; ++i)
		yytbl_data_seti(tbl, i, base[i]);
	buf_prints(&yydmap_buf,
		"\t{YYTD_ID_START_STATE_LIST, YY_TABLE_ADDRESS(yy_start_state_list), sizeof(%s)},\n",
		"struct yy_trans_info*");
	return tbl;
}
