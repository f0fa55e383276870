// parse_options.cpp: the %option keywords that take a quoted value.
//
// Each sets a name of the settings record (outfile, extra-type, prefix,
// yyclass, header-file, tables-file, graph) to a copy of its value.  What the
// command line gave points into the argument vector and the defaults are
// static text, so only a value an earlier %option line gave is ours to
// free when a later line replaces it.
#include <vector>

#include "vorndef.h"

namespace {

struct given_value {
	char **field;
	char *copy;
};

/* Never destroyed: a value still held only here must not look like a leak
 * to the leak checkers, which run after the static destructors. */
std::vector<given_value> &given_values = *new std::vector<given_value>;

}  // namespace

void set_option_value(char **field, const char *value)
{
	char *copy = copy_string(value);
	for (given_value &given : given_values)
		if (given.field == field) {
			if (*field == given.copy)
				vorn_free(given.copy);
			given.copy = *field = copy;
			return;
		}
	given_values.push_back({field, copy});
	*field = copy;
}
