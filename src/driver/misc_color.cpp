// misc_color.cpp: colour in messages, as compilers give it: the place
// (file:line, or the program name) bold, "error" red, "warning" magenta,
// "note" cyan, the caret line of an excerpt green.
//
// --color=always colours every text message, --color=never none; the
// default, auto, colours only a stream that is a terminal, and never when
// the environment asks for none (NO_COLOR set and not empty, or TERM=dumb).
// The choice is made once per stream, at its first message.
#include <unistd.h>

#include "misc_diagnostics.h"

namespace {

enum color_when { COLOR_AUTO, COLOR_ALWAYS, COLOR_NEVER };

color_when when = COLOR_AUTO;

constexpr diagnostic_colors no_colors = {"", "", "", "", "", ""};
constexpr diagnostic_colors sgr_colors = {
	"\033[1m", "\033[1;31m", "\033[1;35m", "\033[1;36m", "\033[32m", "\033[0m",
};

bool environment_refuses_color()
{
	const char *no_color = getenv("NO_COLOR");
	const char *term = getenv("TERM");
	return (no_color && *no_color) || (term && strcmp(term, "dumb") == 0);
}

bool wants_color(FILE *stream)
{
	switch (when) {
	case COLOR_ALWAYS: return true;
	case COLOR_NEVER: return false;
	case COLOR_AUTO: break;
	}
	return isatty(fileno(stream)) && !environment_refuses_color();
}

FILE *decided_for;
bool decided_color;

} // namespace

void set_color_mode(const char *value)
{
	/* --color alone means always. */
	if (!value || strcmp(value, "always") == 0)
		when = COLOR_ALWAYS;
	else if (strcmp(value, "never") == 0)
		when = COLOR_NEVER;
	else if (strcmp(value, "auto") == 0)
		when = COLOR_AUTO;
	else
		lerrsf(_("unknown --color value %s (use auto, always or never)"), value);
	decided_for = nullptr;
}

void reset_color_mode()
{
	when = COLOR_AUTO;
	decided_for = nullptr;
}

const diagnostic_colors &diagnostic_colors_for(FILE *stream)
{
	if (stream != decided_for) {
		decided_for = stream;
		decided_color = wants_color(stream);
	}
	return decided_color ? sgr_colors : no_colors;
}
