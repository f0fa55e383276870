// gen_empty_actions.cpp: tokens of rules whose action is empty.
//
// note [empty actions]: most scanners spend many tokens on rules whose
// action is empty (white space, comment text).  Such a token needs no
// yytext: the scanner only keeps the beginning-of-line flag as
// YY_RULE_SETUP would, and starts the next token at once, so that the scan
// position and the held character stay as the last action left them until
// the next token that has an action sets them up.  An action is empty when
// it holds nothing but white space, ";" and braces; a rule with trailing
// context (whose action text gives characters back) or a "|" action is
// never taken for one, and nor is any rule while yymore() is used (the
// next token would have to keep the text).  The user's own YY_USER_ACTION
// or YY_BREAK, defined in the definitions section, turns the shortcut off
// in the generated code.  Direct code jumps from the jam straight to the
// shortcut (gen_direct_rules.cpp); the table modes test the action number
// against a mask of up to 32 rules (YY_SKIPS_EMPTY_ACTIONS).
//
// Owns the action offsets finish_rule reports and the table modes' mask.
#include <cstring>
#include <vector>

#include "vorndef.h"

namespace {

std::vector<int> action_offsets;  /* by rule; -1: not a candidate */
std::vector<bool> rule_gives_back;  /* by rule: it has trailing context */
bool gives_back_text;             /* some rule has trailing context */

constexpr int MASK_RULES = 32;    /* the rules an unsigned long holds */
int mask_first;                   /* the rule of the mask's bit 0 */
unsigned long empty_mask;

unsigned long mask_from(int first)
{
	unsigned long mask = 0;
	for (int bit = 0; bit < MASK_RULES && first + bit <= num_rules; ++bit)
		if (table_may_skip(first + bit))
			mask |= 1UL << bit;
	return mask;
}

int bits_set(unsigned long mask)
{
	int n = 0;
	for (; mask; mask &= mask - 1)
		++n;
	return n;
}

} // namespace

/* The -d trace and the line count of a rule that matches a newline come
 * after YY_DO_BEFORE_ACTION and need yytext. */
bool table_may_skip(int rule)
{
	return !ddebug && has_empty_action(rule) && !(do_yylineno && rule_has_nl[rule]);
}

void note_rule_action(int rule, int offset, bool gives_back)
{
	if (action_offsets.size() <= static_cast<size_t>(rule)) {
		action_offsets.resize(rule + 1, -1);
		rule_gives_back.resize(rule + 1, false);
	}
	action_offsets[rule] = offset;
	rule_gives_back[rule] = gives_back;
	gives_back_text = gives_back_text || gives_back;
}

bool has_empty_action(int rule)
{
	if (yymore_used || static_cast<size_t>(rule) >= action_offsets.size() ||
	    action_offsets[rule] < 0)
		return false;
	const char *text = &action_array[action_offsets[rule]];
	/* The reader quotes copied code for m4 with "[[" and "]]". */
	text += strspn(text, " \t\n;{}[]");
	return strncmp(text, "YY_BREAK\n", 9) == 0;
}

bool rule_gives_back_text(int rule)
{
	return static_cast<size_t>(rule) < rule_gives_back.size() && rule_gives_back[rule];
}

bool match_may_be_empty()
{
	if (yymore_used || reject || variable_trailing_context_rules || gives_back_text)
		return true;
	for (int ds = 1; ds <= 2 * lastsc; ++ds)
		if (dfaacc[ds].dfaacc_state)
			return true;
	return false;
}

void gen_bol_update(const char *flag, bool in_macro)
{
	if (!bol_needed)
		return;
	const char *end = in_macro ? " \\" : "";
	bool guarded = match_may_be_empty();
	if (guarded) {
		do_indent();
		out(yymore_used ? "if ( yyleng > 0 )" : "if ( yy_cp > yy_bp )");
		outn(end);
		indent_up();
	}
	do_indent();
	out(flag);
	out(yymore_used && yytext_is_array ? " = (yytext[yyleng - 1] == '\\n');"
					   : " = (yy_cp[-1] == '\\n');");
	outn(end);
	if (guarded)
		indent_down();
}

/* The window of rules with the most empty actions, the lowest of equals:
 * from rule 0 on, the test needs no subtraction. */
void plan_table_empty_actions()
{
	empty_mask = 0;
	mask_first = 0;
	if (direct || reject || variable_trailing_context_rules)
		return;
	for (int first = 0; first <= num_rules; ++first) {
		unsigned long mask = mask_from(first);
		if (bits_set(mask) > bits_set(empty_mask)) {
			empty_mask = mask;
			mask_first = first;
		}
	}
}

void gen_table_empty_action_macros()
{
	if (!empty_mask)
		return;
	outn("#if ! defined(YY_USER_ACTION) && ! defined(YY_BREAK)");
	outn("#define YY_SKIPS_EMPTY_ACTIONS");
	outn("#endif");
}

void gen_table_next_token_label()
{
	if (!empty_mask)
		return;
	outn("#ifdef YY_SKIPS_EMPTY_ACTIONS");
	outn("yy_next_token:");
	outn("#endif");
}

void gen_table_empty_action_shortcut()
{
	if (!empty_mask)
		return;
	outn("#ifdef YY_SKIPS_EMPTY_ACTIONS");
	/* yy_act is a rule, or the end-of-buffer action after the last. */
	if (mask_first == 0 && num_rules + 1 < MASK_RULES) {
		out_hex("\t\tif ( (0x%xUL >> yy_act) & 1 )\n", static_cast<unsigned int>(empty_mask));
	} else {
		indent_put_dec("if ( YY_CAST(unsigned int, yy_act - %d) < 32u &&", mask_first);
		out_hex("\t\t     ((0x%xUL >> (yy_act - ", static_cast<unsigned int>(empty_mask));
		out_dec("%d)) & 1) )\n", mask_first);
	}
	gen_empty_action_jump();
	outn("#endif");
}

void gen_empty_action_jump()
{
	indent_up();
	indent_puts("{ /* an empty action: no yytext to set up */");
	gen_bol_update(bol_var(), false);
	indent_puts("yy_bp = yy_cp;");
	indent_puts("goto yy_next_token;");
	indent_puts("}");
	indent_down();
}
