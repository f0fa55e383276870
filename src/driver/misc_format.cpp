// misc_format.cpp: how messages look.
//
// Every message of the generator ends here, in diagnostic_message, with
// its kind (error, warning, note, remark, internal error), its place (a
// file and line, or none for a message about the run, which goes behind
// the program name) and its text; the line of the specification shown
// under a message comes through diagnostic_excerpt.  Three formats:
//  - plain, the default: "file:line: text", warnings "file:line: warning,
//    text", messages about the run "vorn: text", as build scripts have
//    always read them;
//  - gnu: "file:line:column: error: text", "warning:", "note:", as
//    compilers write them, so that editors and CI find them; the column
//    counts characters from 1;
//  - sarif: one SARIF 2.1.0 document (misc_sarif.cpp) at the end of the run.
// Text goes to standard error, or to the file of --diagnostics-file.
//
// Where a message has a column: the reader knows it for the places it
// shows, and the excerpt of a place follows its message.  So the gnu format
// holds a message back until the next message or excerpt comes (or until
// someone else is about to write to standard error: diagnostics_flush); an
// excerpt of the message's line gives it its column.  The plain format
// prints at once, as it always has.
//
// Owns fatal_warnings (-Werror) and the count of warnings given.
#include <cstdarg>

#include "misc_diagnostics.h"

int fatal_warnings;

namespace {

diagnostics_format_kind format = DIAGNOSTICS_PLAIN;
const char *diagnostics_file_name;
FILE *diagnostics_file;  /* open once the command line has been read */
int warnings_given;
bool in_filter_process;

FILE *text_stream()
{
	return diagnostics_file ? diagnostics_file : stderr;
}

struct message {
	diagnostic_kind kind;
	std::string who;  /* for a message without a file */
	bool has_file;
	std::string file;
	int line;
	size_t column;    /* from 1; 0: not known */
	std::string text;
};

bool held;
message held_message;

/* Formatted whole, however long (names of files have no limit). */
std::string printed(const char *fmt, ...) VORN_PRINTF(1, 2);
std::string printed(const char *fmt, ...)
{
	va_list args;
	va_start(args, fmt);
	va_list again;
	va_copy(again, args);
	int len = vsnprintf(nullptr, 0, fmt, args);
	va_end(args);
	std::string text;
	if (len > 0) {
		text.resize(static_cast<size_t>(len) + 1);
		vsnprintf(text.data(), text.size(), fmt, again);
		text.resize(static_cast<size_t>(len));
	}
	va_end(again);
	return text;
}

std::string painted(const char *color, const std::string &text, const char *reset)
{
	return *color ? color + text + reset : text;
}

/* A frame from the message catalogue, "<who>: <rest>": the name is painted
 * when the translated frame still begins with it. */
std::string paint_who(const std::string &line, const std::string &who,
	const diagnostic_colors &c)
{
	if (!*c.locus || line.compare(0, who.size() + 1, who + ":") != 0)
		return line;
	return painted(c.locus, who + ":", c.reset) + line.substr(who.size() + 1);
}

std::string plain_line(const message &m, const diagnostic_colors &c)
{
	if (m.kind == DIAG_INTERNAL)
		return paint_who(printed(_("%s: fatal internal error, %s\n"), m.who.c_str(),
			m.text.c_str()), m.who, c);
	if (!m.has_file && m.who.empty())
		return m.text + "\n";
	std::string locus = m.has_file ? printed("%s:%d:", m.file.c_str(), m.line) : m.who + ":";
	std::string body = m.text;
	std::string label;
	if (m.kind == DIAG_WARNING) {
		/* As every message, cut at MAXLINE - 1 characters. */
		body = printed("warning, %s", m.text.c_str()).substr(0, MAXLINE - 1).substr(9);
		label = painted(c.warning, "warning,", c.reset) + " ";
	}
	return painted(c.locus, locus, c.reset) + " " + label + body + "\n";
}

const char *kind_color(diagnostic_kind kind, const diagnostic_colors &c)
{
	switch (kind) {
	case DIAG_WARNING: return fatal_warnings ? c.error : c.warning;
	case DIAG_NOTE:
	case DIAG_REMARK: return c.note;
	case DIAG_ERROR:
	case DIAG_INTERNAL: break;
	}
	return c.error;
}

const char *kind_word(diagnostic_kind kind)
{
	switch (kind) {
	case DIAG_WARNING: return fatal_warnings ? _("error") : _("warning");
	case DIAG_NOTE:
	case DIAG_REMARK: return _("note");
	case DIAG_ERROR:
	case DIAG_INTERNAL: break;
	}
	return _("error");
}

std::string gnu_line(const message &m, const diagnostic_colors &c)
{
	std::string locus;
	if (!m.has_file)
		locus = (m.who.empty() ? std::string(program_name) : m.who) + ":";
	else if (m.column)
		locus = printed("%s:%d:%zu:", m.file.c_str(), m.line, m.column);
	else
		locus = printed("%s:%d:", m.file.c_str(), m.line);
	std::string text = m.text;
	if (m.kind == DIAG_INTERNAL)
		text = printed(_("fatal internal error, %s"), m.text.c_str());
	else if (m.kind == DIAG_WARNING && fatal_warnings)
		text += " [-Werror]";
	return painted(c.locus, locus, c.reset) + " " +
		painted(kind_color(m.kind, c), std::string(kind_word(m.kind)) + ":", c.reset) +
		" " + text + "\n";
}

void print_line(const std::string &line)
{
	FILE *out = text_stream();
	fputs(line.c_str(), out);
	fflush(out);
}

void print_message(const message &m)
{
	const diagnostic_colors &c = diagnostic_colors_for(text_stream());
	print_line(format == DIAGNOSTICS_GNU ? gnu_line(m, c) : plain_line(m, c));
}

} // namespace

void diagnostics_flush()
{
	if (!held)
		return;
	held = false;
	print_message(held_message);
}

void diagnostic_message(diagnostic_kind kind, const char *who, const char *file, int line,
	const char *msg)
{
	if (kind == DIAG_WARNING)
		++warnings_given;
	if (format == DIAGNOSTICS_SARIF) {
		sarif_add(kind, kind == DIAG_WARNING && fatal_warnings, file, line, msg);
		return;
	}
	diagnostics_flush();
	message m{kind, who ? who : program_name, file != nullptr, file ? file : "", line, 0,
		msg};
	if (format == DIAGNOSTICS_GNU && file) {
		held_message = std::move(m);
		held = true;
	} else {
		print_message(m);
	}
}

void diagnostic_excerpt(int line, const std::string &shown, const std::string &marks,
	size_t column, size_t width)
{
	if (format == DIAGNOSTICS_SARIF) {
		sarif_excerpt(line, shown, column, width);
		return;
	}
	if (held && held_message.line == line)
		held_message.column = column + 1;
	diagnostics_flush();
	const diagnostic_colors &c = diagnostic_colors_for(text_stream());
	print_line(printed("%5d | %s\n", line, shown.c_str()) + "      | " +
		painted(c.caret, marks, c.reset) + "\n");
}

void set_diagnostics_format(const char *name)
{
	if (strcmp(name, "plain") == 0)
		format = DIAGNOSTICS_PLAIN;
	else if (strcmp(name, "gnu") == 0)
		format = DIAGNOSTICS_GNU;
	else if (strcmp(name, "sarif") == 0)
		format = DIAGNOSTICS_SARIF;
	else
		lerrsf(_("unknown diagnostics format %s (use plain, gnu or sarif)"), name);
}

/* Opened only once the command line has been read: so that the input
 * files are known, and none is destroyed for a mistyped name. */
void set_diagnostics_file(const char *name)
{
	diagnostics_file_name = name;
}

void open_diagnostics_file()
{
	if (!diagnostics_file_name || diagnostics_file)
		return;
	refuse_input_as_output(diagnostics_file_name);
	diagnostics_file = fopen(diagnostics_file_name, "w");
	if (!diagnostics_file)
		lerrsf_syserr(_("could not create %s"), diagnostics_file_name);
}

const char *diagnostics_file_path()
{
	return diagnostics_file_name;
}

void reset_diagnostics()
{
	diagnostics_flush();
	if (diagnostics_file)
		fclose(diagnostics_file);
	diagnostics_file = nullptr;
	diagnostics_file_name = nullptr;
	format = DIAGNOSTICS_PLAIN;
	fatal_warnings = 0;
	warnings_given = 0;
	reset_color_mode();
	sarif_reset();
}

bool warnings_allow_success()
{
	if (!fatal_warnings || warnings_given == 0)
		return true;
	report_run_error(nullptr, _("warnings are treated as errors (-Werror)"));
	return false;
}

void diagnostics_before_fork()
{
	diagnostics_flush();
	if (format == DIAGNOSTICS_SARIF)
		sarif_before_fork();
}

void diagnostics_enter_child()
{
	in_filter_process = true;
	sarif_enter_child();
}

bool diagnostics_finish(int exit_status)
{
	diagnostics_flush();
	bool ok = true;
	if (format == DIAGNOSTICS_SARIF) {
		if (in_filter_process)
			sarif_send_to_parent();
		else
			ok = sarif_write(text_stream(), exit_status == 0);
	}
	if (diagnostics_file && !in_filter_process) {
		ok = ferror(diagnostics_file) == 0 && ok;
		if (fclose(diagnostics_file) != 0)
			ok = false;
		diagnostics_file = nullptr;
		if (!ok)
			fprintf(stderr, "%s: %s\n", program_name,
				printed(_("error writing diagnostics file %s"),
					diagnostics_file_name).c_str());
	}
	return ok;
}
