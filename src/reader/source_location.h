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

/* A place from the start of `first` to the end of `last`, when both are in
 * the same line of the same text. */
source_location span(const source_location &first, const source_location &last);
/* Whether the place is at the start of a line of the current file and its
 * text there begins with `start`. */
bool place_begins_line_with(const source_location &where, std::string_view start);
/* The line of the place with a caret under it, when the column is known.
 * Text from a definition shows the {name} that was expanded. */
void show_source_line(const source_location &where);
/* A further line "file:line: msg" for the place (", in the definition of
 * {name}" added for text from a definition; msg may then be null), then
 * its line and caret. */
void note_at(const source_location &where, const char *msg);
/* The same after a warning: nothing under -w. */
void warning_note_at(const source_location &where, const char *msg);

/* The places of the grammar's lookahead token and of the token before it
 * (parse_errors.cpp). */
source_location grammar_lookahead_place();
source_location grammar_previous_token_place();
/* The place of a rule's pattern: begun with the pattern's first token
 * (the lookahead when a rule begins), ended with its last (the token
 * before the newline that ends the rule). */
void remember_rule_start(int rule);
void remember_rule_end(int rule);

/* A syntax error about the scanner's current token, with its line. */
void synerr_at_token(const char *msg);
void format_synerr_at_token(const char *fmt, const char *arg);
/* A syntax error about the first NUL byte of text, if it holds one; the
 * caret stands under it when text is part of the current token. */
void synerr_at_nul(std::string_view text, const char *msg);

#endif
