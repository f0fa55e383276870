// misc.cpp: the diagnostics of the generator.
//
// Every message goes to standard error in one of three frames: driver
// errors behind the program name (they end the run through vornend, so
// clean-up runs), internal errors behind "fatal internal error" (they
// leave at once, without clean-up), and messages about the specification
// behind the input file name and a line number.  Warnings are dropped
// entirely under -w.  Formatting routines work in a MAXLINE-byte buffer,
// so a longer message is cut at MAXLINE - 1 characters.
//
// vorn_gettext is the one place where message texts meet the message
// catalogue; callers pass texts that have already been looked up.
//
// Further lines may follow a message about the specification: notes in
// the same "file:line: " frame that lead to the mistake, and the line of
// the specification itself with a caret under the place (misc_excerpt.cpp).
// How all of them look, in which format and colour, and where they go is
// decided in one place, misc_format.cpp.
#include <cerrno>

#include "vorndef.h"

#if __has_include(<libintl.h>)
#include <libintl.h>
#define VORN_HAVE_GETTEXT 1
#endif

int syntax_error_count;
int last_syntax_error_line;

const char *vorn_gettext(const char *msgid)
{
#ifdef VORN_HAVE_GETTEXT
	return gettext(msgid);
#else
	return msgid;
#endif
}

void report_run_error(const char *who, const char *msg)
{
	diagnostic_message(DIAG_ERROR, who, nullptr, 0, msg);
}

void report_run_note(const char *who, const char *msg)
{
	diagnostic_message(DIAG_NOTE, who, nullptr, 0, msg);
}

void vornerror(const char *msg)
{
	report_run_error(nullptr, msg);
	vornend(1);
}

void lerrif(const char *fmt, int arg)
{
	char errmsg[MAXLINE];
	snprintf(errmsg, sizeof errmsg, fmt, arg);
	vornerror(errmsg);
}

void lerrsf(const char *fmt, const char *arg)
{
	char errmsg[MAXLINE];
	snprintf(errmsg, sizeof errmsg, fmt, arg);
	vornerror(errmsg);
}

void vornerror_with_hint(const char *msg, const char *hint)
{
	report_run_error(nullptr, msg);
	report_run_note(nullptr, hint);
	vornend(1);
}

/* A file that could not be opened or created: the message is followed by
 * the system's reason, read from errno before anything can change it. */
void lerrsf_syserr(const char *fmt, const char *arg)
{
	const char *reason = strerror(errno);
	char errmsg[MAXLINE];
	int len = snprintf(errmsg, sizeof errmsg, fmt, arg);
	if (len >= 0 && static_cast<size_t>(len) < sizeof errmsg)
		snprintf(errmsg + len, sizeof errmsg - static_cast<size_t>(len), ": %s", reason);
	vornerror(errmsg);
}

void report_run_internal(const char *msg)
{
	diagnostic_message(DIAG_INTERNAL, nullptr, nullptr, 0, msg);
}

void vornfatal(const char *msg)
{
	report_run_internal(msg);
	vorn_jump(2);
}

void lerrsf_fatal(const char *fmt, const char *arg)
{
	char errmsg[MAXLINE];
	snprintf(errmsg, sizeof errmsg, fmt, arg);
	vornfatal(errmsg);
}

/* The reader names standard input "<stdin>"; the fallback only covers
 * messages issued before any input file was opened. */
static const char *current_file()
{
	return infilename ? infilename : "<stdin>";
}

void file_line_pinpoint(const char *file, int line, const char *msg)
{
	diagnostic_message(DIAG_REMARK, nullptr, file, line, msg);
}

void line_pinpoint(const char *msg, int line)
{
	file_line_pinpoint(current_file(), line, msg);
}

void file_line_error(const char *file, int line, const char *msg)
{
	diagnostic_message(DIAG_ERROR, nullptr, file, line, msg);
}

void file_line_note(const char *file, int line, const char *msg)
{
	diagnostic_message(DIAG_NOTE, nullptr, file, line, msg);
}

void line_note(const char *msg, int line)
{
	file_line_note(current_file(), line, msg);
}

void pinpoint_note(const char *msg)
{
	line_note(msg, linenum);
}

void format_pinpoint_note(const char *fmt, const char *arg)
{
	char errmsg[MAXLINE];
	snprintf(errmsg, sizeof errmsg, fmt, arg);
	pinpoint_note(errmsg);
}

void pinpoint_message(const char *msg)
{
	line_pinpoint(msg, linenum);
}

void format_pinpoint_message(const char *fmt, const char *arg)
{
	char errmsg[MAXLINE];
	snprintf(errmsg, sizeof errmsg, fmt, arg);
	pinpoint_message(errmsg);
}

void synerr(const char *msg)
{
	syntaxerror = 1;
	++syntax_error_count;
	last_syntax_error_line = linenum;
	diagnostic_message(DIAG_ERROR, nullptr, current_file(), linenum, msg);
}

void format_synerr(const char *fmt, const char *arg)
{
	char errmsg[MAXLINE];
	snprintf(errmsg, sizeof errmsg, fmt, arg);
	synerr(errmsg);
}

/* The plain format writes "warning, " before the text (misc_format.cpp). */
void line_warning(const char *msg, int line)
{
	if (nowarn)
		return;
	diagnostic_message(DIAG_WARNING, nullptr, current_file(), line, msg);
}

void report_run_warning(const char *msg)
{
	if (nowarn)
		return;
	diagnostic_message(DIAG_WARNING, nullptr, nullptr, 0, msg);
}

void warn(const char *msg)
{
	line_warning(msg, linenum);
}

void format_warn(const char *fmt, const char *arg)
{
	char warn_msg[MAXLINE];
	snprintf(warn_msg, sizeof warn_msg, fmt, arg);
	warn(warn_msg);
}

/* The grammar reports its own errors through synerr and format_synerr. */
void yyerror(const char *)
{
}
