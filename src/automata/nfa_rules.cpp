// nfa_rules.cpp: opening and closing a rule.
//
// new_rule() opens the next rule number and grows the rule arrays
// (rule_type, rule_linenum, rule_useful, rule_has_nl: indexed 1..num_rules,
// capacity current_max_rules) by MAX_RULES_INCREMENT.  finish_rule() makes
// the rule's machine accept its number and writes the head of the rule's
// case into the action text: the case label, the give-back of a trailing
// context of fixed length, YY_RULE_SETUP and a line directive.  The
// rule's action text follows, copied by the input scanner.
//
// Rule numbers stay at or below RULE_LIMIT, so that the accepting-number
// marks YY_TRAILING_MASK and YY_TRAILING_HEAD_MASK never touch them.
#include <initializer_list>

#include "vorndef.h"

namespace {

void grow_rule_arrays()
{
	++num_reallocs;
	current_max_rules += MAX_RULES_INCREMENT;
	for (int **array : {&rule_type, &rule_linenum, &rule_useful, &rule_has_nl})
		*array = static_cast<int *>(
			reallocate_array(*array, current_max_rules, sizeof(int)));
}

void add_action_dec(const char *fmt, int value)
{
	char action_text[MAXLINE];
	snprintf(action_text, sizeof action_text, fmt, value);
	add_action(action_text);
}

/* Gives back the trailing characters of a fixed-length trailing context
 * before the action runs: from the head's length when it is known, else
 * from the tail's. */
void add_trailing_give_back(int headcnt, int trailcnt)
{
	static const char *const pointers = "YY_G(yy_c_buf_p) = yy_cp";
	char action_text[MAXLINE];

	/* The line count already took in the newlines of the trailing
	 * context, if it counts this rule's; they are given back with it.
	 * (The newline of a "$" is not one the rule is known to match.) */
	if (do_yylineno && rule_has_nl[num_rules]) {
		if (headcnt > 0)
			snprintf(action_text, sizeof action_text,
				"{ char *yyl; for ( yyl = yy_bp + %d; yyl < yy_cp; ++yyl ) if ( *yyl == '\\n' ) --yylineno; }\n",
				headcnt);
		else
			snprintf(action_text, sizeof action_text,
				"{ char *yyl; for ( yyl = yy_cp - %d; yyl < yy_cp; ++yyl ) if ( *yyl == '\\n' ) --yylineno; }\n",
				trailcnt);
		add_action(action_text);
	}
	add_action("*yy_cp = YY_G(yy_hold_char); /* undo effects of setting up yytext */\n");
	/* The %array copy in YY_DO_BEFORE_ACTION consumed the yymore offset.
	 * Whether yymore is used is known only after the last rule, and the
	 * macro is empty where it is not. */
	if (yytext_is_array)
		add_action("YY_RESTORE_YY_MORE_OFFSET\n");
	if (headcnt > 0)
		snprintf(action_text, sizeof action_text, "%s = %s + %d;\n",
			pointers, "yy_bp", headcnt);
	else
		snprintf(action_text, sizeof action_text, "%s -= %d;\n",
			pointers, trailcnt);
	add_action(action_text);
	add_action("YY_DO_BEFORE_ACTION; /* set up yytext again */\n");
}

} // namespace

void new_rule()
{
	if (++num_rules >= current_max_rules)
		grow_rule_arrays();
	if (num_rules > RULE_LIMIT)
		lerrif(_("too many rules (> %d)!"), RULE_LIMIT);

	rule_linenum[num_rules] = linenum;
	rule_useful[num_rules] = false;
	rule_has_nl[num_rules] = false;
}

void finish_rule(int mach, int variable_trail_rule, int headcnt, int trailcnt,
	int pcont_act)
{
	add_accept(mach, num_rules);

	/* A "|" action line has been counted already; keep the pattern's line. */
	rule_linenum[num_rules] = linenum;
	if (continued_action)
		--rule_linenum[num_rules];

	/* A rule whose action continues into this one shares its newline
	 * handling. */
	if (pcont_act && rule_has_nl[num_rules - 1])
		rule_has_nl[num_rules] = true;

	add_action_dec("case %d:\n", num_rules);
	/* Direct code may enter the action here, past the switch. */
	if (direct)
		add_action_dec("YY_DIRECT_RULE_%d\n", num_rules);
	if (rule_has_nl[num_rules])
		add_action_dec("/* rule %d can match eol */\n", num_rules);

	if (variable_trail_rule) {
		rule_type[num_rules] = RULE_KIND_VARIABLE;
		if (performance_report > 0)
			fprintf(stderr, _("Variable trailing context rule at line %d\n"),
				rule_linenum[num_rules]);
		variable_trailing_context_rules = true;
	} else {
		rule_type[num_rules] = RULE_KIND_NORMAL;
		if (headcnt > 0 || trailcnt > 0)
			add_trailing_give_back(headcnt, trailcnt);
	}

	/* A "|" rule shares the next rule's case, which sets up on its own. */
	if (!continued_action)
		add_action("YY_RULE_SETUP\n");

	line_directive_out(nullptr, 1);
	/* A "|" rule's give-back code runs on into the case of the rule whose
	 * action it shares. */
	if (continued_action && !variable_trail_rule && (headcnt > 0 || trailcnt > 0))
		add_action("/* fall through */\n");
	bool gives_back = variable_trail_rule || headcnt > 0 || trailcnt > 0;
	note_rule_action(num_rules, continued_action || gives_back ? -1 : action_index,
			 gives_back);
}
