// main.cpp: the process entry.  Sets the user's locale for messages and
// character classification, binds the "vorn" message catalogue, and hands
// over to vorn_main, whose result is the exit code.
#include <clocale>

#include "vorndef.h"

#if __has_include(<libintl.h>)
#include <libintl.h>
#define VORN_HAVE_GETTEXT 1
#endif

int main(int argc, char **argv)
{
	setlocale(LC_MESSAGES, "");
	setlocale(LC_CTYPE, "");
#ifdef VORN_HAVE_GETTEXT
	textdomain("vorn");
	bindtextdomain("vorn", VORN_LOCALEDIR);
#endif
	return vorn_main(argc, argv);
}
