// gen_direct_rules.cpp: the way from a jam straight into a rule's action.
//
// Where a block of direct code jams, it knows the rule that matched.
// Rather than set yy_act and let the action switch find the case, it
// jumps to the rule's entry: yy_direct_act_N sets yy_act, sets up yytext
// (YY_DO_BEFORE_ACTION) and jumps to the label yy_direct_rule_N, which the
// action text carries after the rule's case label (finish_rule writes
// YY_DIRECT_RULE_N there; gen_direct_rule_macros makes it the label, or
// nothing for a rule without an entry, so that no label goes unused).
//
// The entry leaves out only what stands between YY_DO_BEFORE_ACTION and
// the switch: the line count, for a rule that can match a newline, and the
// -d trace.  A rule that needs either, and every jam under -d, keeps the
// way through the switch.
//
// Empty actions (note [empty actions] in gen_empty_actions.cpp) have an
// entry of their own that starts the next token at once
// (YY_DIRECT_SKIPS_EMPTY_ACTIONS).  Where every state that jams to such a
// rule belongs to one start condition, the next token starts in that start
// condition's start state, whose block the entry jumps to, with the
// beginning-of-line flag known from the bytes that lead into those states
// when they agree; other empty actions take the first jump again.
//
// Owns the list of rules that have an entry and where their matches end
// (rebuilt by every call of plan_direct_rule_entries).
#include <string>
#include <vector>

#include "gen_direct.h"

namespace {

std::vector<bool> entries;        /* by rule, 1..num_rules */
std::vector<int> condition;       /* by rule: where its jams are, 0 several */
std::vector<int> last_byte;       /* by rule: DIRECT_BY_NEWLINE | _OTHER */

bool may_skip_the_switch(int rule)
{
	return !ddebug && !(do_yylineno && rule_has_nl[rule]);
}

void add_entry(int rule)
{
	if (rule >= 1 && rule <= num_rules && may_skip_the_switch(rule))
		entries[rule] = true;
}

bool empty_entry(int rule)
{
	return direct_rule_entry(rule) && has_empty_action(rule);
}

void gen_full_entry(int rule)
{
	indent_put_dec("yy_act = %d;", rule);
	indent_puts("YY_DO_BEFORE_ACTION;");
	indent_put_dec("goto yy_direct_rule_%d;", rule);
}

/* Only a start state that accepts (a rule that matches the empty string)
 * can jam with nothing matched; every other state has read a byte. */
bool may_match_empty()
{
	for (int ds = 1; ds <= 2 * lastsc; ++ds)
		if (direct_accepting(ds))
			return true;
	return false;
}

/* An empty action whose next token starts in a known start state. */
bool starts_next_at_once(int rule)
{
	return empty_entry(rule) && condition[rule] > 0 && !may_match_empty();
}

bool any_generic_empty_entry()
{
	for (int rule = 1; rule <= num_rules; ++rule)
		if (empty_entry(rule) && !starts_next_at_once(rule))
			return true;
	return false;
}

bool any_empty_entry()
{
	for (int rule = 1; rule <= num_rules; ++rule)
		if (empty_entry(rule))
			return true;
	return false;
}

/* The flag as YY_RULE_SETUP would set it, and the first jump from the
 * start state of the rule's start condition. */
void gen_next_token_at_once(int rule)
{
	int start = 2 * condition[rule] - 1;
	indent_puts("yy_bp = yy_cp;");
	if (!bol_needed) {
		indent_put_dec("goto YY_DIRECT_START(%d);", start);
		return;
	}
	std::string flag = bol_var();
	if (last_byte[rule] != (DIRECT_BY_NEWLINE | DIRECT_BY_OTHER)) {
		bool newline = last_byte[rule] == DIRECT_BY_NEWLINE;
		indent_puts((flag + (newline ? " = 1;" : " = 0;")).c_str());
		indent_put_dec("goto YY_DIRECT_START(%d);", newline ? start + 1 : start);
		return;
	}
	indent_puts("if ( yy_cp[-1] == '\\n' )");
	indent_up();
	indent_puts("{");
	indent_puts((flag + " = 1;").c_str());
	indent_put_dec("goto YY_DIRECT_START(%d);", start + 1);
	indent_puts("}");
	indent_down();
	indent_puts((flag + " = 0;").c_str());
	indent_put_dec("goto YY_DIRECT_START(%d);", start);
}

/* The shared end of the empty actions' entries: the beginning-of-line
 * flag as YY_RULE_SETUP keeps it. */
void gen_next_token()
{
	outn("yy_direct_empty_action:");
	std::string set_bol = std::string(bol_needed ? bol_var() : "") + " = (yy_cp[-1] == '\\n');";
	if (bol_needed && may_match_empty()) {
		indent_puts("if ( yy_cp > yy_bp )");
		indent_up();
		indent_puts(set_bol.c_str());
		indent_down();
	} else if (bol_needed) {
		indent_puts(set_bol.c_str());
	}
	indent_puts("yy_bp = yy_cp;");
	indent_puts("goto yy_direct_token;");
}

} // namespace

void plan_direct_rule_entries()
{
	entries.assign(num_rules + 1, false);
	condition.assign(num_rules + 1, -1);
	last_byte.assign(num_rules + 1, 0);
	direct_study_rows();
	for (int ds = 1; ds <= lastdfa; ++ds) {
		if (ds == end_of_buffer_state)
			continue;
		const direct_state_plan &plan = direct_plan(ds);
		if (!plan.jams || plan.accepting < 1)
			continue;
		add_entry(plan.accepting);
		int &where = condition[plan.accepting];
		int sc = direct_start_condition(ds);
		where = where < 0 || where == sc ? sc : 0;
		last_byte[plan.accepting] |= direct_entered_by(ds);
	}
}

bool direct_rule_entry(int rule)
{
	return rule >= 1 && rule <= num_rules && entries[rule];
}

void gen_direct_rule_macros()
{
	if (any_empty_entry()) {
		outn("#if ! defined(YY_USER_ACTION) && ! defined(YY_BREAK)");
		outn("#define YY_DIRECT_SKIPS_EMPTY_ACTIONS");
		outn("#endif");
	}
	for (int rule = 1; rule <= num_rules; ++rule) {
		if (!direct_rule_entry(rule)) {
			out_dec("#define YY_DIRECT_RULE_%d\n", rule);
		} else if (empty_entry(rule)) {
			outn("#ifdef YY_DIRECT_SKIPS_EMPTY_ACTIONS");
			out_dec("#define YY_DIRECT_RULE_%d\n", rule);
			outn("#else");
			out_dec2("#define YY_DIRECT_RULE_%d yy_direct_rule_%d:\n", rule, rule);
			outn("#endif");
		} else {
			out_dec2("#define YY_DIRECT_RULE_%d yy_direct_rule_%d:\n", rule, rule);
		}
	}
}

void gen_direct_rule_entries()
{
	for (int rule = 1; rule <= num_rules; ++rule) {
		if (!direct_rule_entry(rule))
			continue;
		out_dec("yy_direct_act_%d:\n", rule);
		if (empty_entry(rule)) {
			outn("#ifdef YY_DIRECT_SKIPS_EMPTY_ACTIONS");
			if (starts_next_at_once(rule))
				gen_next_token_at_once(rule);
			else
				indent_puts("goto yy_direct_empty_action;");
			outn("#else");
			gen_full_entry(rule);
			outn("#endif");
		} else {
			gen_full_entry(rule);
		}
	}
	if (any_generic_empty_entry()) {
		outn("#ifdef YY_DIRECT_SKIPS_EMPTY_ACTIONS");
		gen_next_token();
		outn("#endif");
	}
}

bool direct_starts_next_token(int ds)
{
	for (int rule = 1; rule <= num_rules; ++rule) {
		if (!starts_next_at_once(rule))
			continue;
		int start = 2 * condition[rule] - 1;
		bool newline = bol_needed && (last_byte[rule] & DIRECT_BY_NEWLINE);
		bool other = !bol_needed || (last_byte[rule] & DIRECT_BY_OTHER) || !newline;
		if ((ds == start && other) || (ds == start + 1 && newline))
			return true;
	}
	return false;
}

void gen_direct_token_label()
{
	if (!any_generic_empty_entry())
		return;
	outn("#ifdef YY_DIRECT_SKIPS_EMPTY_ACTIONS");
	outn("yy_direct_token:");
	outn("#endif");
}

void gen_direct_to_rule(int rule)
{
	if (direct_rule_entry(rule)) {
		indent_put_dec("goto yy_direct_act_%d;", rule);
	} else {
		indent_put_dec("yy_act = %d;", rule);
		indent_puts("goto yy_direct_action;");
	}
}
