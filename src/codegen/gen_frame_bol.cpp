// gen_frame_bol.cpp: the beginning-of-line flag that each rule's matches
// leave behind.
//
// note [flag after a rule]: YY_RULE_SETUP sets the current buffer's
// beginning-of-line flag from the last byte of the text just matched.  For
// most rules the automaton already knows that byte: a match of rule R ends
// in a state that accepts R, so its last byte is that of a transition into
// such a state.  Where every transition into every state that accepts R is
// on a newline, the flag after R is 1; where none is, 0.  A rule whose
// match may be empty (a start state accepts it) or that gives back
// trailing context is left to the text, and so is every rule of a REJECT
// scanner, whose actions may follow shorter matches of other rules.
//
// The answers make the table yy_rule_bol (2: "look at the text"), which
// YY_RULE_SETUP indexes with yy_act.  Inside a rule's case the compiler
// knows yy_act, so it stores a constant and the test folds away: no load of
// the byte before yy_cp and no compare on the way into the action.
//
// Owns the bytes that lead into each state, noted by ntod as it hands on
// every row (note_row_entries), and read once the automaton is complete.
#include <cstdlib>
#include <string>
#include <vector>

#include "vorndef.h"

namespace {

constexpr int BY_NEWLINE = 1, BY_OTHER = 2;
constexpr int FROM_THE_TEXT = 2;

std::vector<int> entered_by;   /* by state: BY_NEWLINE | BY_OTHER */

void note_entry(int target, int byte)
{
	if (target <= 0)
		return;
	if (entered_by.size() <= static_cast<size_t>(target))
		entered_by.resize(target + 1, 0);
	entered_by[target] |= byte == '\n' ? BY_NEWLINE : BY_OTHER;
}

int entries_of(int ds)
{
	return static_cast<size_t>(ds) < entered_by.size() ? entered_by[ds] : 0;
}

/* The flag after a match of the rule: 0 or 1, or FROM_THE_TEXT. */
int flag_after(int rule)
{
	if (reject || rule_gives_back_text(rule))
		return FROM_THE_TEXT;
	int bytes = 0;
	for (int ds = 1; ds <= lastdfa; ++ds) {
		if (ds == end_of_buffer_state || dfaacc[ds].dfaacc_state != rule)
			continue;
		if (ds <= 2 * lastsc)
			return FROM_THE_TEXT;	/* a start state: the match may be empty */
		bytes |= entries_of(ds);
	}
	if (bytes == BY_NEWLINE)
		return 1;
	if (bytes == BY_OTHER)
		return 0;
	return FROM_THE_TEXT;
}

/* Written in full whatever the tables: derived from them, it is no table
 * of a tables file. */
void gen_flag_table(const std::vector<int> &flags)
{
	constexpr size_t PER_LINE = 20;
	out_str_dec("static yyconst vorn_uint8_t %s[%d] =\n    {\n", "yy_rule_bol",
		static_cast<int>(flags.size()));
	for (size_t rule = 0; rule < flags.size(); ++rule) {
		if (rule % PER_LINE == 0)
			out("\t");
		out_dec(rule + 1 < flags.size() ? "%d," : "%d", flags[rule]);
		out(rule % PER_LINE == PER_LINE - 1 || rule + 1 == flags.size() ? "\n" : " ");
	}
	outn("    };");
}

} // namespace

void note_row_entries(const int state[])
{
	for (int byte = 0; byte < csize; ++byte)
		note_entry(state[std::abs(ecgroup[byte])], byte);
}

void gen_rule_setup_bol()
{
	if (!bol_needed)
		return;
	std::vector<int> flags(num_rules + 1, FROM_THE_TEXT);
	bool any_known = false;
	for (int rule = 1; rule <= num_rules; ++rule) {
		flags[rule] = flag_after(rule);
		any_known |= flags[rule] != FROM_THE_TEXT;
	}
	if (!any_known) {
		outn("#define YY_RULE_SETUP \\");
		indent_up();
		gen_bol_update(rule_setup_bol_var(), true);
		return;
	}

	outn("/* The beginning-of-line flag after each rule: 0 or 1 as the bytes that");
	outn(" * end its matches decide, 2 where the text must tell. */");
	gen_flag_table(flags);
	outc('\n');
	outn("#define YY_RULE_SETUP \\");
	indent_up();
	std::string known = std::string(rule_setup_bol_var()) + " = yy_rule_bol[yy_act]; \\";
	indent_puts("if ( yy_rule_bol[yy_act] < 2 ) \\");
	indent_up();
	indent_puts(known.c_str());
	indent_down();
	indent_puts("else \\");
	indent_up();
	gen_bol_update(rule_setup_bol_var(), true);
	indent_down();
}
