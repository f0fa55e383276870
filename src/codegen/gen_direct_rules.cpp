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
// Owns the list of rules that have an entry (rebuilt by every call of
// plan_direct_rule_entries).
#include <vector>

#include "gen_direct.h"

namespace {

std::vector<bool> entries;  /* by rule, 1..num_rules */

bool may_skip_the_switch(int rule)
{
	return !ddebug && !(do_yylineno && rule_has_nl[rule]);
}

void add_entry(int rule)
{
	if (rule >= 1 && rule <= num_rules && may_skip_the_switch(rule))
		entries[rule] = true;
}

} // namespace

void plan_direct_rule_entries()
{
	entries.assign(num_rules + 1, false);
	for (int ds = 1; ds <= lastdfa; ++ds) {
		if (ds == end_of_buffer_state)
			continue;
		const direct_state_plan &plan = direct_plan(ds);
		if (plan.jams)
			add_entry(direct_accepting(ds));
		if (plan.outside)
			add_entry(default_rule);
	}
}

bool direct_rule_entry(int rule)
{
	return rule >= 1 && rule <= num_rules && entries[rule];
}

void gen_direct_rule_macros()
{
	for (int rule = 1; rule <= num_rules; ++rule) {
		if (direct_rule_entry(rule))
			out_dec2("#define YY_DIRECT_RULE_%d yy_direct_rule_%d:\n", rule, rule);
		else
			out_dec("#define YY_DIRECT_RULE_%d\n", rule);
	}
}

void gen_direct_rule_entries()
{
	for (int rule = 1; rule <= num_rules; ++rule) {
		if (!direct_rule_entry(rule))
			continue;
		out_dec("yy_direct_act_%d:\n", rule);
		indent_put_dec("yy_act = %d;", rule);
		indent_puts("YY_DO_BEFORE_ACTION;");
		indent_put_dec("goto yy_direct_rule_%d;", rule);
	}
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
