// scanflags.cpp: the stack of pattern modes.
//
// Owns _sf_stk (flag words, entries 0.._sf_top_ix, capacity _sf_max).  The
// bottom entry holds the modes of the whole specification (set from the
// command line and %option); a group opened in a pattern pushes a copy of
// the top entry and changes the copy, and closing the group pops it.  The
// modes in force are those of the top entry.  The bottom entry is never
// popped, so an unmatched ')' leaves the specification's modes intact.
#include "vorndef.h"

int *_sf_stk;
int _sf_top_ix, _sf_max;

constexpr int SF_STACK_INCREMENT = 32;

void sf_init()
{
	_sf_max = SF_STACK_INCREMENT;
	_sf_stk = static_cast<int *>(vorn_alloc(_sf_max * sizeof(int)));
	if (!_sf_stk) {
		char msg[MAXLINE];
		snprintf(msg, sizeof msg, _("Unable to allocate %ld of stack"),
			static_cast<long>(sizeof(int)));
		vornfatal(msg);
	}
	_sf_top_ix = 0;
	_sf_stk[_sf_top_ix] = 0;
}

void sf_push()
{
	if (_sf_top_ix + 1 >= _sf_max) {
		_sf_max += SF_STACK_INCREMENT;
		_sf_stk = static_cast<int *>(
			reallocate_array(_sf_stk, _sf_max, sizeof(int)));
	}
	_sf_stk[_sf_top_ix + 1] = _sf_stk[_sf_top_ix];
	++_sf_top_ix;
}

void sf_pop()
{
	if (_sf_top_ix > 0)
		--_sf_top_ix;
}

static void set_top_flag(int flag, int on)
{
	if (on)
		_sf_stk[_sf_top_ix] |= flag;
	else
		_sf_stk[_sf_top_ix] &= ~flag;
}

void sf_set_case_ins(int on)
{
	set_top_flag(_SF_CASE_INS, on);
}

void sf_set_dot_all(int on)
{
	set_top_flag(_SF_DOT_ALL, on);
}

void sf_set_skip_ws(int on)
{
	set_top_flag(_SF_SKIP_WS, on);
}
