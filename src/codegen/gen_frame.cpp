// gen_frame.cpp: the per-token state of yylex, kept in its locals.
//
// note [frame locals]
// The table modes match with the state of the token in locals of yylex:
// the scan position (yy_cp), the start of the match (yy_bp) and, with "^"
// rules, the current buffer (yy_frame_buffer), whose beginning-of-line
// flag every token reads and sets and which is otherwise three loads away
// through the buffer stack.  The back-up point is not kept while matching
// at all: the back-up case finds it again, in locals of its own
// (yy_accepting_state and yy_accepting_cpos; note [back-up by rescan] in
// gen_matcher.cpp).  The start state is read from yy_start when a token
// starts: a single load, where a copy would hold a register through the
// matching loop, which measured slower.
//
// The scanner's own variables stay the truth for everything else; the
// copies are synchronised at the few places where code outside the
// matcher takes part:
//   - a rule's action: YY_DO_BEFORE_ACTION writes the scan position and
//     the held character, and YY_RULE_SETUP the flag, before
//     YY_USER_ACTION and the action run; after the action, the top of the
//     token loop takes them again, whatever the action did (BEGIN,
//     yy_set_bol, yyless, unput, input, a buffer switch, yyrestart,
//     yy_push_state...);
//   - an empty action (note [empty actions]) runs no code: its token keeps
//     everything in the locals;
//   - the end-of-buffer case changes the buffer only where matching starts
//     again from the top of the loop (a new file, or yywrap switching).
// yy_get_previous_state and yy_try_NUL_trans are functions of their own
// and use the scanner's variables.  Direct code (--direct) uses the
// current buffer's copy too, and records its back-up point in the
// scanner's variables as it matches.
//
// Owns matcher_in_frame, which says where the code being written runs.
#include "vorndef.h"

bool matcher_in_frame = true;

namespace {

bool uses_frame_locals()
{
	return matcher_in_frame && !direct;
}

} // namespace

void gen_frame_definitions()
{
	if (bol_needed)
		out_m4_define("M4_YY_FRAME_BOL", nullptr);
}

const char *bol_var()
{
	return matcher_in_frame ? "yy_frame_buffer->yy_at_bol" : "YY_AT_BOL()";
}

const char *rule_setup_bol_var()
{
	return "yy_frame_buffer->yy_at_bol";
}

const char *accepting_state_var()
{
	return uses_frame_locals() ? "yy_accepting_state" : "YY_G(yy_last_accepting_state)";
}

const char *accepting_cpos_var()
{
	return uses_frame_locals() ? "yy_accepting_cpos" : "YY_G(yy_last_accepting_cpos)";
}
