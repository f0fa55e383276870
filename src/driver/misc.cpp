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

void vornerror(const char *msg)
{
	fprintf(stderr, "%s: %s\n", program_name, msg);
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
	fprintf(stderr, "%s: %s\n", program_name, msg);
	vornerror(hint);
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

void vornfatal(const char *msg)
{
	fprintf(stderr, _("%s: fatal internal error, %s\n"), program_name, msg);
	vorn_jump(2);
}

void lerrsf_fatal(const char *fmt, const char *arg)
{
	char errmsg[MAXLINE];
	snprintf(errmsg, sizeof errmsg, fmt, arg);
	vornfatal(errmsg);
}

void file_line_pinpoint(const char *file, int line, const char *msg)
{
	fprintf(stderr, "%s:%d: %s\n", file, line, msg);
}

void line_pinpoint(const char *msg, int line)
{
	/* The reader names standard input "<stdin>"; the fallback only
	 * covers messages issued before any input file was opened. */
	file_line_pinpoint(infilename ? infilename : "<stdin>", line, msg);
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
	pinpoint_message(msg);
}

void format_synerr(const char *fmt, const char *arg)
{
	char errmsg[MAXLINE];
	snprintf(errmsg, sizeof errmsg, fmt, arg);
	synerr(errmsg);
}

void line_warning(const char *msg, int line)
{
	if (nowarn)
		return;
	char warn_msg[MAXLINE];
	/* A longer text is cut at MAXLINE - 1 characters, as every message is. */
	if (snprintf(warn_msg, sizeof warn_msg, "warning, %s", msg) < 0)
		return;
	line_pinpoint(warn_msg, line);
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
