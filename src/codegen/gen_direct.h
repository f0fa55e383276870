// gen_direct.h: the parts of the direct-coded matcher (--direct) shared by
// its files in src/codegen; the hooks the rest of the generator calls are
// in vorndef.h.
#ifndef VORN_GEN_DIRECT_H
#define VORN_GEN_DIRECT_H

#include <array>
#include <string>
#include <vector>

#include "vorndef.h"

/* The DFA's rows as ntod hands them on, read by byte
 * (gen_direct_rows.cpp). */
int direct_target(int ds, int byte);
int direct_accepting(int ds);
bool direct_records_backing_up(int ds);
/* What direct_study_rows finds out: the one start condition whose start
 * states reach a state (0: several), and the bytes that lead into it. */
void direct_study_rows();
int direct_start_condition(int ds);
constexpr int DIRECT_BY_NEWLINE = 1, DIRECT_BY_OTHER = 2;
int direct_entered_by(int ds);

/* Byte tests: one byte compared, or a bit of yy_direct_sets. */
using direct_byte_set = std::array<bool, 256>;
enum direct_test_kind { DIRECT_TEST_BYTE, DIRECT_TEST_SET };
struct direct_byte_test {
	direct_test_kind kind;
	int byte;          /* DIRECT_TEST_BYTE */
	int offset, mask;  /* DIRECT_TEST_SET: 256 * table, the set's bit */
};
void reset_direct_sets();
direct_byte_test direct_test_for(const direct_byte_set &set);
/* The C condition "byte is in the set" (or not) on the expression byte. */
void out_direct_test(const direct_byte_test &test, const char *byte, bool negate);
void out_direct_case_label(int byte);
int direct_set_table_size();
void gen_direct_set_table();

/* The skip functions of loops (gen_direct_skip.cpp): the index of the one
 * for a loop on the set, or -1 where the loop is not worth one. */
void reset_direct_skips();
int direct_skip_for(const direct_byte_set &loop);
void gen_direct_skip_functions();
void gen_direct_skip_call(int skip);

/* The shape of each state's block (gen_direct_plan.cpp).  Targets are
 * states, or: */
constexpr int DIRECT_JAM = 0;       /* no transition: the match ends */
using direct_row = std::array<int, 256>;   /* a target for every byte */
struct direct_group {
	int target;
	std::vector<int> bytes;   /* ascending, never NUL */
	direct_byte_test test;    /* unless the block switches */
};
struct direct_state_plan {
	int state;                /* 0: the state is in yy_current_state */
	int accepting;            /* the rule of a jam, 0 to back up, -1:
	                           * yy_accept's for yy_current_state */
	bool leaf;                /* no transitions: jam without reading */
	bool has_loop;
	direct_byte_test loop;    /* the bytes leading back to the state */
	int skip;                 /* the loop's skip function, or -1 */
	int lookup;               /* the row of yy_direct_lookup, or -1 */
	bool use_switch;
	std::vector<direct_group> groups;  /* tested in order */
	int fallback;             /* the target of every other byte but NUL */
	bool jams;                /* some byte ends the match in the state */
};
direct_row direct_targets(int ds);
direct_state_plan plan_direct_block(int ds, int accepting, const direct_row &targets);
void plan_direct_states();
const direct_state_plan &direct_plan(int ds);

/* Big specifications (gen_direct_family.cpp): direct_compact says whether
 * the code is written small rather than fast; states whose rows differ in
 * at most one byte share the code of their family. */
bool direct_compact();
void plan_direct_families();
void plan_direct_family_rests();
int direct_family(int ds);              /* -1: a block of its own */
const direct_state_plan &direct_family_rest(int family);
bool direct_family_entry(int ds);       /* a block of code jumps to it */
const char *direct_family_label(int ds);
void gen_direct_family_tables();
int direct_family_table_size();
void gen_direct_family_entry(int ds);
void gen_direct_families();

/* Rows of targets for blocks with many (gen_direct_lookup.cpp): the row
 * for the targets, or -1 where the block tests or switches instead. */
void reset_direct_lookups();
int direct_lookup_for(const direct_row &targets, size_t distinct_targets);
int direct_lookup_offset(int lookup);
int direct_lookup_table_size();
void gen_direct_lookup_tables();

/* The jumps into the blocks (gen_direct_dispatch.cpp): with the token's
 * first byte from its start state, and to the block of yy_current_state.
 * The first jump's table is among yylex's declarations (vorndef.h);
 * direct_first_row is the row of the start state the token starts in,
 * direct_first_goto the jump through a row. */
void gen_direct_first_jump();
void gen_direct_state_jump();
std::string direct_first_row();
std::string direct_first_goto(const std::string &row);

/* The entries into the rules' actions that skip the action switch
 * (gen_direct_rules.cpp); gen_direct_to_rule writes the way to a rule's
 * action from a jam, through its entry where it has one. */
void plan_direct_rule_entries();
bool direct_rule_entry(int rule);
void gen_direct_rule_entries();
/* Where the next token starts after an empty action (note [empty
 * actions] in gen_direct_rules.cpp). */
void gen_direct_token_label();
void gen_direct_to_rule(int rule);
/* Whether an empty action's entry starts the next token in start state ds
 * (through YY_DIRECT_START, the first jump's row for it). */
bool direct_starts_next_token(int ds);

/* The block of code of one state (gen_direct_state.cpp), and a block
 * from its plan alone. */
void gen_direct_state(int ds);
void gen_direct_block(const direct_state_plan &plan);
/* A byte's step to a target: jam, or consume it and go to its block. */
void gen_direct_step(const direct_state_plan &plan, int target);

#endif
