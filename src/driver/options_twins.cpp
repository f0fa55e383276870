// options_twins.cpp: settings made alike by a command-line option and by
// its %option twin.
//
// Where the two would otherwise set different things (an m4 name on one
// side, a field or a C definition on the other), both call the setter
// here, so that "--main" and "%option main" write the same scanner.  The
// command line is read before the specification, so its C definitions
// land at the start of the definitions section, where a first %option
// line would put them.
#include "vorndef.h"

void m4_name(const char *name, int defined)
{
	if (defined)
		buf_m4_define(&m4defs_buf, name, nullptr);
	else
		buf_m4_undefine(&m4defs_buf, name);
}

void set_main(int sense)
{
	m4_name("M4_YY_MAIN", sense);
	if (sense)
		do_yywrap = 0;
}

void set_always_interactive(int sense)
{
	m4_name("M4_YY_ALWAYS_INTERACTIVE", sense);
	interactive = sense;
}

void set_never_interactive(int sense)
{
	m4_name("M4_YY_NEVER_INTERACTIVE", sense);
	interactive = !sense;
}

/* Verification needs a tables file to compare with. */
void set_tables_verify(int sense)
{
	tablesverify = sense;
	if (sense && tablesext == 0)
		tablesext = 1;
}

/* The skeleton leaves the header out of the scanner and of its header
 * file; YY_NO_UNISTD_H tells the user's code in the specification. */
void set_unistd(int sense)
{
	m4_name("M4_YY_NO_UNISTD_H", !sense);
	if (!sense)
		action_define("YY_NO_UNISTD_H", 1);
}
