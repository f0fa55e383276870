// misc_diagnostics.h: what the three files behind the message routines
// share (private to the driver): the colours of a stream
// (misc_color.cpp) and the SARIF log (misc_sarif.cpp), both used by the
// formatter in misc_format.cpp.
#ifndef VORN_MISC_DIAGNOSTICS_H
#define VORN_MISC_DIAGNOSTICS_H

#include "vorndef.h"

/* Escape sequences that open each part of a message, and the one that
 * closes it; all empty when the stream gets no colour. */
struct diagnostic_colors {
	const char *locus;    /* file:line, or the program name */
	const char *error;
	const char *warning;
	const char *note;
	const char *caret;
	const char *reset;
};
const diagnostic_colors &diagnostic_colors_for(FILE *stream);
void reset_color_mode();

/* The SARIF log: results are collected over the run and written as one
 * document at its end. */
void sarif_add(diagnostic_kind kind, bool as_error, const char *file, int line,
	const char *msg);
void sarif_excerpt(int line, const std::string &shown, size_t column, size_t width);
/* False when the document could not be written whole. */
bool sarif_write(FILE *out, bool run_succeeded);
void sarif_reset();
void sarif_before_fork();
void sarif_enter_child();
/* In a filter process: hands its results to the generator's log. */
void sarif_send_to_parent();

#endif
