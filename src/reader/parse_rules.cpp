// parse_rules.cpp: what the grammar does per rule and per start condition.
//
// Owns the rule arrays (rule_type, rule_linenum, rule_useful, rule_has_nl,
// indexed 1..num_rules; their first allocation is made at start-up and
// new_rule grows them), the per-rule bookkeeping that the input scanner
// and the NFA constructors read, the start-condition stack scon_stk of the
// rule being read (entries 1..scon_stk_ptr, no duplicates), and the flags
// the actions set for later phases (reject, yymore_used, bol_needed,
// variable_trailing_context_rules).
//
// A rule is joined to its start conditions when its pattern is complete:
// scset for ordinary rules, scbol for rules anchored with '^'.  Without a
// prefix a rule belongs to every inclusive start condition.
#include "source_location.h"
#include "vorndef.h"

int num_rules, num_eof_rules, default_rule, default_rule_line;
int current_max_rules;
int *rule_type, *rule_linenum, *rule_useful, *rule_has_nl;
int reject, yymore_used, variable_trailing_context_rules, bol_needed;

int varlength, variable_trail_rule, trlcontxt, rulelen;
int headcnt, trailcnt, previous_continued_action;
int in_rule, continued_action, xcluflg;
int *scon_stk, scon_stk_ptr, scnum;
int pat, eps;

void end_definitions()
{
	check_options();
	scon_stk = static_cast<int *>(allocate_array(lastsc + 1, sizeof(int)));
	scon_stk_ptr = 0;
}

void begin_rule()
{
	varlength = 0;
	variable_trail_rule = 0;
	trlcontxt = 0;
	rulelen = 0;
	headcnt = 0;
	trailcnt = 0;
	current_state_type = STATE_KIND_NORMAL;
	previous_continued_action = continued_action;
	in_rule = 1;
	new_rule();
	remember_rule_start(num_rules);
}

static int on_scon_stk(int sc)
{
	for (int i = 1; i <= scon_stk_ptr; ++i)
		if (scon_stk[i] == sc)
			return 1;
	return 0;
}

/* Hangs the rule's machine onto each of its start conditions' lists. */
static void attach_rule(int *start_states, int mach)
{
	if (scon_stk_ptr > 0) {
		for (int i = 1; i <= scon_stk_ptr; ++i)
			start_states[scon_stk[i]] =
				mkbranch(start_states[scon_stk[i]], mach);
		return;
	}
	for (int sc = 1; sc <= lastsc; ++sc)
		if (!scxclu[sc])
			start_states[sc] = mkbranch(start_states[sc], mach);
}

void finish_rule_line(int kind)
{
	if (kind == RULE_LINE_DONE)
		return;
	remember_rule_end(num_rules);
	finish_rule(pat, variable_trail_rule, headcnt, trailcnt,
		previous_continued_action);
	if (kind == RULE_LINE_PLAIN) {
		attach_rule(scset, pat);
		return;
	}
	attach_rule(scbol, pat);
	if (!bol_needed) {
		bol_needed = 1;
		if (performance_report > 1)
			pinpoint_message(_("'^' operator results in sub-optimal performance"));
	}
}

void eof_rule()
{
	/* A rule whose action is "|" shares this one's and sets up once,
	 * before the end-of-file cases, however many there are. */
	if (previous_continued_action)
		add_action("YY_RULE_SETUP\n/* fall through */\n");
	if (scon_stk_ptr > 0) {
		build_eof_action();
		return;
	}
	for (int sc = 1; sc <= lastsc; ++sc)
		if (!sceof[sc])
			scon_stk[++scon_stk_ptr] = sc;
	if (scon_stk_ptr == 0)
		warn(_("all start conditions already have <<EOF>> rules"));
	else
		build_eof_action();
}

void build_eof_action()
{
	for (int i = 1; i <= scon_stk_ptr; ++i) {
		int sc = scon_stk[i];
		if (sceof[sc]) {
			format_pinpoint_message(
				_("multiple <<EOF>> rules for start condition %s"),
				scname[sc]);
			continue;
		}
		sceof[sc] = 1;
		std::string eof_case = "case YY_STATE_EOF(" + m4_literal(scname[sc]) + "):\n";
		add_action(eof_case.c_str());
	}
	line_directive_out(nullptr, 1);

	/* An end-of-file rule gives back the rule number opened for it. */
	--num_rules;
	++num_eof_rules;
}

/* The declared start condition nearest to a misspelt one. */
static void suggest_start_condition(const char *name)
{
	name_suggestion s;
	suggestion_init(&s, name);
	for (int sc = 1; sc <= lastsc; ++sc)
		suggestion_offer(&s, scname[sc]);
	pinpoint_suggestion(&s, _("did you mean %s?"));
}

void push_start_condition(const char *name)
{
	scnum = sclookup(name);
	if (scnum == 0) {
		/* Most often a misspelt name: the rule would silently land in
		 * the wrong conditions, so the run fails. */
		format_synerr(_("undeclared start condition %s"), name);
		show_grammar_token();
		suggest_start_condition(name);
		return;
	}
	if (on_scon_stk(scnum)) {
		format_warn(_("<%s> specified twice"), scname[scnum]);
		if (!nowarn)
			show_grammar_token();
	} else
		scon_stk[++scon_stk_ptr] = scnum;
}

void declare_start_condition(const char *name)
{
	bool declared = sclookup(name) != 0;
	scinstal(name, xcluflg);
	if (declared && !nowarn)
		show_grammar_token();
}

void push_all_start_conditions()
{
	for (int sc = 1; sc <= lastsc; ++sc)
		if (!on_scon_stk(sc))
			scon_stk[++scon_stk_ptr] = sc;
}

/* The default rule matches any one character in every start condition. */
void add_default_rule()
{
	int cclp = cclinit();
	cclnegate(cclp);
	int def_rule = mkstate(-cclp);

	default_rule = num_rules;
	/* Rules that end at the end of the input, not at a "%%" line (which
	 * starts section 3), leave the line count past the last line. */
	default_rule_line = sectnum != 3 && linenum > 1 ? linenum - 1 : linenum;
	/* Its class holds the newline: the line count takes in the newlines
	 * it matches, as for any rule. */
	rule_has_nl[num_rules] = ccl_has_nl[cclp];
	/* It brings its own action, even to a last rule whose action is "|". */
	continued_action = 0;
	finish_rule(def_rule, 0, 0, 0, 0);

	for (int sc = 1; sc <= lastsc; ++sc)
		scset[sc] = mkbranch(scset[sc], def_rule);

	if (spprdflt)
		add_action("YY_FATAL_ERROR( \"vorn scanner jammed\" )");
	else
		add_action("ECHO");
	add_action(";\n\tYY_BREAK\n");
}
