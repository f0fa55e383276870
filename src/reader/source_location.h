// source_location.h: places in the specification, so that a message can
// show the offending line with a caret under the place (private to the
// reader, src/reader).
//
// A place is a file name and line as messages print them and, where the
// column is known, an offset into the text of the file as it was read.
// Text read from an expanded {name} is placed in the name's definition;
// such a place also remembers the {name} in the rule line that led there.
#ifndef VORN_SOURCE_LOCATION_H
#define VORN_SOURCE_LOCATION_H

#include <cstddef>
#include <string_view>

struct source_place {
	const char *file = nullptr;  /* null: no place at all */
	int line = 0;
	int text = 0;                /* which file's text holds offset; 0: no column */
	size_t offset = 0;
	size_t length = 0;
};

struct source_location {
	source_place at;
	const char *definition = nullptr;  /* the {name} whose text holds `at` */
	source_place use;                  /* where that {name} was written */
};

/* Where the scanner's current token was read. */
source_location scan_token_location();
/* Where the next character of the input will be read. */
source_location scan_next_location();

/* The line of the place with a caret under it, when the column is known.
 * Text from a definition shows the {name} that was expanded. */
void show_source_line(const source_location &where);
/* A further line "file:line: msg" for the place (", in the definition of
 * {name}" added for text from a definition; msg may then be null), then
 * its line and caret. */
void note_at(const source_location &where, const char *msg);
/* The same after a warning: nothing under -w. */
void warning_note_at(const source_location &where, const char *msg);

/* A syntax error about the scanner's current token, with its line. */
void synerr_at_token(const char *msg);
void format_synerr_at_token(const char *fmt, const char *arg);
/* A syntax error about the first NUL byte of text, if it holds one; the
 * caret stands under it when text is part of the current token. */
void synerr_at_nul(std::string_view text, const char *msg);

#endif
