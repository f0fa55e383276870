// dfa_checks.cpp: checks run on each DFA state as ntod() makes it.
//
// The backing-up check counts the non-accepting states above the start
// states and the end-of-buffer state (num_backing_up, owned here); with -b
// it describes each one in the "lex.backup" report: its heading, the
// lines of the rules its NFA states belong to (at most MAX_ASSOC_RULES,
// eight to a line), the characters it has transitions on and the ones it
// jams on.  The trailing-context check warns when a DFA state holds both
// the end of a variable trailing-context rule's head and states of its
// trailing part, since the scanner cannot tell where the head ended.
//
// Rows passed in are indexed by equivalence class (0 = no transition) and
// still hold NUL's transition.
#include <algorithm>
#include <cstdlib>

#include "vorndef.h"

int num_backing_up;

namespace {

constexpr int MAX_ASSOC_RULES = 100;  /* line numbers listed per state */

bool is_accepting(int ds)
{
	return reject ? dfaacc[ds].dfaacc_set != nullptr
		: dfaacc[ds].dfaacc_state != 0;
}

} // namespace

void check_for_backing_up(int ds, int state[])
{
	if (is_accepting(ds))
		return;

	++num_backing_up;
	if (!backing_up_report)
		return;
	fprintf(backing_up_file, _("State #%d is non-accepting -\n"), ds);
	dump_associated_rules(backing_up_file, ds);
	dump_transitions(backing_up_file, state);
	putc('\n', backing_up_file);
}

void check_trailing_context(int *nfa_states, int num_states, int *accset,
	int nacc)
{
	for (int i = 1; i <= num_states; ++i) {
		int ns = nfa_states[i];
		int rule = assoc_rule[ns];
		if (state_type[ns] != STATE_KIND_TRAILING ||
				rule_type[rule] != RULE_KIND_VARIABLE)
			continue;
		for (int j = 1; j <= nacc; ++j) {
			if (accset[j] & YY_TRAILING_HEAD_MASK) {
				line_warning(_("dangerous trailing context"),
					rule_linenum[rule]);
				return;
			}
		}
	}
}

void dump_associated_rules(FILE *file, int ds)
{
	int rule_set[MAX_ASSOC_RULES + 1];
	int num_associated_rules = 0;
	int *dset = dss[ds];

	for (int i = 1; i <= dfasiz[ds]; ++i) {
		int rule_num = rule_linenum[assoc_rule[dset[i]]];
		int *listed_end = rule_set + num_associated_rules + 1;
		if (std::find(rule_set + 1, listed_end, rule_num) != listed_end)
			continue;
		if (num_associated_rules < MAX_ASSOC_RULES)
			rule_set[++num_associated_rules] = rule_num;
	}
	std::sort(rule_set + 1, rule_set + num_associated_rules + 1);

	fputs(_(" associated rule line numbers:"), file);
	for (int i = 1; i <= num_associated_rules; ++i) {
		if (i % 8 == 1)
			putc('\n', file);
		fprintf(file, "\t%d", rule_set[i]);
	}
	putc('\n', file);
}

void dump_transitions(FILE *file, int state[])
{
	int out_char_set[256];

	for (int i = 0; i < csize; ++i)
		out_char_set[i] = state[std::abs(ecgroup[i])];
	fputs(_(" out-transitions: "), file);
	list_character_set(file, out_char_set);

	for (int i = 0; i < csize; ++i)
		out_char_set[i] = !out_char_set[i];
	fputs(_("\n jam-transitions: EOF "), file);
	list_character_set(file, out_char_set);
	putc('\n', file);
}
