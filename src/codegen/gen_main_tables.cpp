// gen_main_tables.cpp: the tables file that the main of %option main loads.
//
// A scanner whose tables live in a file cannot scan before it has loaded
// them, so the main that %option main adds opens the file this run wrote,
// under the name the run was given (a relative name is taken from the
// directory the program runs in).  Only that main needs the name: the
// definition stands under M4_YY_MAIN, so that no other scanner carries a
// path of the build.
#include <cstdio>
#include <string>

#include "vorndef.h"

/* The bytes of name as the body of a C string literal. */
static std::string c_string_body(const char *name)
{
	std::string body;
	for (const unsigned char *s = reinterpret_cast<const unsigned char *>(name); *s; ++s) {
		if (*s == '\\' || *s == '"' || *s == '?') {
			body += '\\';
			body += static_cast<char>(*s);
		} else if (*s < ' ' || *s >= 127) {
			char octal[5];
			snprintf(octal, sizeof octal, "\\%03o", *s);
			body += octal;
		} else {
			body += static_cast<char>(*s);
		}
	}
	return body;
}

void write_main_tables_file_name()
{
	if (!tables_output.name)
		return;
	out("m4_ifdef( [[M4_YY_MAIN]], [[#define YY_TABLES_FILE \"");
	out(m4_literal(c_string_body(tables_output.name)).c_str());
	outn("\"\n]])m4_dnl");
}
