// gen_tables.cpp: the table emitters for compressed and full tables, the
// equivalence-class map and the end-of-line table.
//
// Each table is written into the scanner source as an initialised array
// (head line supplying element 0, then mkdata per element, then dataend)
// and mirrored in a yytbl_data record for the tables file, with the same
// values at the same indices (element 0 always 0).  Each table also adds
// its line to the table map yydmap_buf, which the skeleton inserts into a
// serialized-tables scanner.  With gentables off the arrays are declared
// as null pointers and their bodies are not written; the records are still
// built from the same values.
//
// gentabs rewrites base, def and nxt in place: the JAM_MARKER markers left
// by the compressor become jambase and jamstate, template references -t in
// def become state numbers lastdfa + t + 1, and free or empty nxt slots
// point to the jam state.  Templates are indexed by meta-class (see
// tblcmp_protos.cpp), so the matcher switches to yy_meta when its default
// chain enters a state at or above lastdfa + 2.
#include <cstdlib>

#include "tables.h"
#include "vorndef.h"

namespace {

constexpr int WIDE_TABLE_LIMIT = 32767;  /* entries from here need 32 bits */

const char *int_type_name(bool wide)
{
	return wide ? "vorn_int32_t" : "vorn_int16_t";
}

const char *int_decl(bool wide)
{
	return wide ? get_int32_decl() : get_int16_decl();
}

/* Opens a one-dimensional table in the source and adds its map line. */
void begin_table(const char *decl, const char *name, int count,
	const char *map_line, const char *map_type)
{
	out_str_dec(decl, name, count);
	buf_prints(&yydmap_buf, map_line, map_type);
}

/* One element both in the source array and in its record. */
void table_value(yytbl_data *tbl, int index, int value)
{
	mkdata(value);
	yytbl_data_seti(tbl, index, value);
}

void trace_accepting_number(int state, int anum)
{
	if (trace && anum)
		fprintf(stderr, _("state # %d accepts: [%d]\n"), state, anum);
}

/* With REJECT: the accepting lists, concatenated in yy_acclist; acc[s] is
 * the index of state s's first entry, acc[lastdfa + 1] the end of the last
 * list.  Rules with variable trailing context carry YY_TRAILING_MASK. */
void gen_acclist(int *acc)
{
	static int eob_accepting_list[2];
	eob_accepting_list[1] = num_rules + 1;
	accsiz[end_of_buffer_state] = 1;
	dfaacc[end_of_buffer_state].dfaacc_set = eob_accepting_list;

	int count = (numas > 1 ? numas : 1) + 1;
	begin_table(int_decl(long_align), "yy_acclist", count,
		"\t{YYTD_ID_ACCLIST, YY_TABLE_ADDRESS(yy_acclist), sizeof(%s)},\n",
		int_type_name(long_align));
	yytbl_data *tbl = new_table_record(YYTD_ID_ACCLIST, count);

	int j = 1;
	for (int i = 1; i <= lastdfa; ++i) {
		acc[i] = j;
		int nacc = accsiz[i];
		const int *accset = dfaacc[i].dfaacc_set;
		if (trace && nacc > 0)
			fprintf(stderr, _("state # %d accepts: "), i);
		for (int k = 1; k <= nacc; ++k) {
			int accnum = accset[k];
			if (trace)
				fprintf(stderr, k < nacc ? "[%d], " : "[%d]\n", accnum);
			if (variable_trailing_context_rules &&
			    !(accnum & YY_TRAILING_HEAD_MASK) && accnum > 0 &&
			    accnum <= num_rules && rule_type[accnum] == RULE_KIND_VARIABLE)
				accnum |= YY_TRAILING_MASK;
			if (j >= count)
				vornfatal(_("accepting list overflows yy_acclist"));
			table_value(tbl, j++, accnum);
		}
	}
	acc[lastdfa + 1] = j;
	dataend();
	finish_table_record(tbl, _("Could not write yyacclist_tbl"));
}

/* Without REJECT: each state's accepting rule number. */
void gen_accepting_numbers(int *acc)
{
	dfaacc[end_of_buffer_state].dfaacc_state = num_rules + 1;
	for (int i = 1; i <= lastdfa; ++i) {
		acc[i] = dfaacc[i].dfaacc_state;
		trace_accepting_number(i, acc[i]);
	}
	acc[lastdfa + 1] = 0;
}

void gen_accept_table(const int *acc)
{
	int count = lastdfa + 2 + (reject ? 1 : 0);
	begin_table(int_decl(long_align), "yy_accept", count,
		"\t{YYTD_ID_ACCEPT, YY_TABLE_ADDRESS(yy_accept), sizeof(%s)},\n",
		int_type_name(long_align));
	yytbl_data *tbl = new_table_record(YYTD_ID_ACCEPT, count);
	for (int i = 1; i <= lastdfa + 1; ++i)
		table_value(tbl, i, acc[i]);
	if (reject)
		table_value(tbl, lastdfa + 2, acc[lastdfa + 1]);
	dataend();
	finish_table_record(tbl, _("Could not write yyacc_tbl"));
}

void gen_meta_table()
{
	if (trace)
		fputs(_("\n\nMeta-Equivalence Classes:\n"), stderr);
	begin_table(get_int32_decl(), "yy_meta", numecs + 1,
		"\t{YYTD_ID_META, YY_TABLE_ADDRESS(yy_meta), sizeof(%s)},\n", "vorn_int32_t");
	yytbl_data *tbl = new_table_record(YYTD_ID_META, numecs + 1);
	for (int i = 1; i <= numecs; ++i) {
		int meta = abs(tecbck[i]);
		if (trace)
			fprintf(stderr, "%d = %d\n", i, meta);
		table_value(tbl, i, meta);
	}
	dataend();
	finish_table_record(tbl, _("Could not write yymeta_tbl"));
}

/* yy_base, resolving the jam markers and template references of def. */
void gen_base_table(int total_states)
{
	begin_table(int_decl(tblend >= WIDE_TABLE_LIMIT || long_align), "yy_base",
		total_states + 1, "\t{YYTD_ID_BASE, YY_TABLE_ADDRESS(yy_base), sizeof(%s)},\n",
		int_type_name(tblend >= WIDE_TABLE_LIMIT || long_align));
	yytbl_data *tbl = new_table_record(YYTD_ID_BASE, total_states + 1);
	for (int i = 1; i <= lastdfa; ++i) {
		if (base[i] == JAM_MARKER)
			base[i] = jambase;
		if (def[i] == JAM_MARKER) {
			def[i] = jamstate;
		} else if (def[i] < 0) {
			++tmpuses;
			def[i] = lastdfa - def[i] + 1;
		}
		table_value(tbl, i, base[i]);
	}
	table_value(tbl, lastdfa + 1, base[lastdfa + 1]);
	for (int i = lastdfa + 2; i <= total_states; ++i) {
		table_value(tbl, i, base[i]);
		def[i] = jamstate;
	}
	dataend();
	finish_table_record(tbl, _("Could not write yybase_tbl"));
}

void gen_def_table(int total_states, bool wide)
{
	begin_table(int_decl(wide), "yy_def", total_states + 1,
		"\t{YYTD_ID_DEF, YY_TABLE_ADDRESS(yy_def), sizeof(%s)},\n", int_type_name(wide));
	yytbl_data *tbl = new_table_record(YYTD_ID_DEF, total_states + 1);
	for (int i = 1; i <= total_states; ++i)
		table_value(tbl, i, def[i]);
	dataend();
	finish_table_record(tbl, _("Could not write yydef_tbl"));
}

void gen_nxt_table(bool wide)
{
	begin_table(int_decl(wide), "yy_nxt", tblend + 1,
		"\t{YYTD_ID_NXT, YY_TABLE_ADDRESS(yy_nxt), sizeof(%s)},\n", int_type_name(wide));
	yytbl_data *tbl = new_table_record(YYTD_ID_NXT, tblend + 1);
	for (int i = 1; i <= tblend; ++i) {
		if (chk[i] == 0 || nxt[i] == 0)
			nxt[i] = jamstate;
		table_value(tbl, i, nxt[i]);
	}
	dataend();
	finish_table_record(tbl, _("Could not write yynxt_tbl"));
}

void gen_chk_table(bool wide)
{
	begin_table(int_decl(wide), "yy_chk", tblend + 1,
		"\t{YYTD_ID_CHK, YY_TABLE_ADDRESS(yy_chk), sizeof(%s)},\n", int_type_name(wide));
	yytbl_data *tbl = new_table_record(YYTD_ID_CHK, tblend + 1);
	for (int i = 1; i <= tblend; ++i) {
		if (chk[i] == 0)
			++nummt;
		table_value(tbl, i, chk[i]);
	}
	dataend();
	finish_table_record(tbl, _("Could not write yychk_tbl"));
}

/* Makes the class numbers of ecgroup[1..csize-1] absolute. */
void absolute_ecgroup()
{
	for (int i = 1; i < csize; ++i)
		ecgroup[i] = abs(ecgroup[i]);
}

/* Eight columns, read down then across. */
void trace_equivalence_classes()
{
	fputs(_("\n\nEquivalence Classes:\n\n"), stderr);
	int numrows = csize / 8;
	for (int row = 0; row < numrows; ++row) {
		for (int c = row; c < csize; c += numrows)
			fprintf(stderr, "%4s = %-2d ", readable_form(c), abs(ecgroup[c]));
		putc('\n', stderr);
	}
}

} // namespace

const char *get_int16_decl()
{
	return gentables ? "static yyconst vorn_int16_t %s[%d] =\n    {   0,\n"
			 : "static yyconst vorn_int16_t * %s = YY_NULLPTR;\n";
}

const char *get_int32_decl()
{
	return gentables ? "static yyconst vorn_int32_t %s[%d] =\n    {   0,\n"
			 : "static yyconst vorn_int32_t * %s = YY_NULLPTR;\n";
}

const char *get_state_decl()
{
	return gentables ? "static yyconst yy_state_type %s[%d] =\n    {   0,\n"
			 : "static yyconst yy_state_type * %s = YY_NULLPTR;\n";
}

struct yytbl_data *new_table_record(int id, int lolen)
{
	auto *tbl = static_cast<yytbl_data *>(allocate_array(1, sizeof(yytbl_data)));
	yytbl_data_init(tbl, static_cast<yytbl_id>(id));
	tbl->td_lolen = static_cast<uint32_t>(lolen);
	tbl->td_data = allocate_array(lolen, sizeof(int32_t));
	zero_out(static_cast<char *>(tbl->td_data), lolen * sizeof(int32_t));
	return tbl;
}

void finish_table_record(struct yytbl_data *tbl, const char *failure)
{
	if (tablesext) {
		yytbl_data_compress(tbl);
		if (yytbl_data_fwrite(&tableswr, tbl) < 0)
			vornerror(failure);
	}
	yytbl_data_destroy(tbl);
}

void genecs()
{
	out_str_dec(get_int32_decl(), "yy_ec", csize);
	absolute_ecgroup();
	for (int i = 1; i < csize; ++i)
		mkdata(ecgroup[i]);
	dataend();
	if (trace)
		trace_equivalence_classes();
}

struct yytbl_data *mkecstbl()
{
	yytbl_data *tbl = new_table_record(YYTD_ID_EC, csize);
	absolute_ecgroup();
	for (int i = 1; i < csize; ++i)
		yytbl_data_seti(tbl, i, ecgroup[i]);
	buf_prints(&yydmap_buf, "\t{YYTD_ID_EC, YY_TABLE_ADDRESS(yy_ec), sizeof(%s)},\n",
		"vorn_int32_t");
	return tbl;
}

void gentabs()
{
	int *acc = static_cast<int *>(allocate_array(
		current_max_dfas > lastdfa + 2 ? current_max_dfas : lastdfa + 2,
		sizeof(int)));
	nummt = 0;
	++num_backing_up;

	if (reject)
		gen_acclist(acc);
	else
		gen_accepting_numbers(acc);
	gen_accept_table(acc);

	if (useecs) {
		genecs();
		if (tablesext)
			finish_table_record(mkecstbl(), _("Could not write ecstbl"));
	}
	if (usemecs)
		gen_meta_table();

	int total_states = lastdfa + numtemps;
	bool wide = total_states >= WIDE_TABLE_LIMIT || long_align;
	gen_base_table(total_states);
	gen_def_table(total_states, wide);
	gen_nxt_table(wide);
	gen_chk_table(wide);
	gen_skip_tables();
	plan_first_step(skip_table_bytes());
	gen_first_step_table();
	vorn_free(acc);
}

void genftbl()
{
	out_str_dec(int_decl(long_align), "yy_accept", lastdfa + 1);
	dfaacc[end_of_buffer_state].dfaacc_state = num_rules + 1;
	for (int i = 1; i <= lastdfa; ++i) {
		int anum = dfaacc[i].dfaacc_state;
		mkdata(anum);
		trace_accepting_number(i, anum);
	}
	dataend();
	if (useecs)
		genecs();
}

struct yytbl_data *mkftbl()
{
	yytbl_data *tbl = new_table_record(YYTD_ID_ACCEPT, lastdfa + 1);
	dfaacc[end_of_buffer_state].dfaacc_state = num_rules + 1;
	for (int i = 1; i <= lastdfa; ++i) {
		int anum = dfaacc[i].dfaacc_state;
		yytbl_data_seti(tbl, i, anum);
		trace_accepting_number(i, anum);
	}
	buf_prints(&yydmap_buf, "\t{YYTD_ID_ACCEPT, YY_TABLE_ADDRESS(yy_accept), sizeof(%s)},\n",
		int_type_name(long_align));
	return tbl;
}

void geneoltbl()
{
	outn("m4_ifdef( [[M4_YY_USE_LINENO]],[[");
	outn("/* Table of booleans, true if rule could match eol. */");
	out_str_dec(get_int32_decl(), "yy_rule_can_match_eol", num_rules + 1);
	if (gentables) {
		for (int i = 1; i <= num_rules; ++i) {
			out_dec("%d, ", rule_has_nl[i] ? 1 : 0);
			if (i % 20 == 19)
				out("\n    ");
		}
		out("    };\n");
	}
	outn("]])");
}

struct yytbl_data *mkeoltbl()
{
	auto *tbl = static_cast<yytbl_data *>(allocate_array(1, sizeof(yytbl_data)));
	yytbl_data_init(tbl, YYTD_ID_RULE_CAN_MATCH_EOL);
	tbl->td_flags = YYTD_DATA8;
	tbl->td_lolen = static_cast<uint32_t>(num_rules + 1);
	tbl->td_data = allocate_array(num_rules + 1, sizeof(int8_t));
	auto *data = static_cast<int8_t *>(tbl->td_data);
	data[0] = 0;
	for (int i = 1; i <= num_rules; ++i)
		data[i] = rule_has_nl[i] ? 1 : 0;
	buf_prints(&yydmap_buf,
		"\t{YYTD_ID_RULE_CAN_MATCH_EOL, YY_TABLE_ADDRESS(yy_rule_can_match_eol), sizeof(%s)},\n",
		"vorn_int32_t");
	return tbl;
}
