// gen_direct_next.cpp: the end of an action that starts the next token
// itself.
//
// note [next token after an action]: an action that ends (YY_BREAK) goes
// back to the top of yylex's loop, which takes the scan position and the
// held character from the scanner's variables and takes the first jump.
// All actions share that code, and there the compiler no longer knows what
// any one of them left behind: it loads again what YY_DO_BEFORE_ACTION has
// just stored.  Written into the end of each action instead (as the
// default YY_BREAK), the same lines let the compiler keep the scan position
// and the held character in registers through an action that changes
// neither, and give every action a first jump of its own.  The lines must
// stay those of the loop's top in the skeleton.
//
// Only with GNU C's computed gotos, and not where the user defines
// YY_BREAK (which keeps ending an action as they wrote it), nor with
// yymore, whose bookkeeping the loop's top also does, nor in the compact
// code of big specifications: thousands of actions, each with a computed
// goto of its own, multiply the compile time (clang -O1 on 1,500 keywords
// took four times gcc's).
#include "gen_direct.h"

void gen_direct_next_token_break()
{
	if (yymore_used || direct_compact())
		return;
	outn("/* See note [next token after an action] in the generator. */");
	outn("#if ! defined(YY_BREAK) && defined(__GNUC__) && ! defined(YY_NO_COMPUTED_GOTOS)");
	outn("#define YY_BREAK \\");
	outn("\t{ \\");
	outn("\tconst void *const *yy_direct_row; \\");
	outn("\tyy_cp = YY_G(yy_c_buf_p); \\");
	outn("\t*yy_cp = YY_G(yy_hold_char); \\");
	outn("\tyy_bp = yy_cp; \\");
	if (bol_needed)
		outn("\tyy_frame_buffer = YY_G(yy_loaded_buffer); \\");
	out_str("\tyy_direct_row = yy_direct_first[%s]; \\\n", direct_first_row().c_str());
	out_str("\t%s \\\n", direct_first_goto("yy_direct_row").c_str());
	outn("\t}");
	outn("#endif");
}
