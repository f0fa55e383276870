// misc_sarif.cpp: --diagnostics-format=sarif, the messages of a run as one
// SARIF 2.1.0 log: one run of the tool "vorn", one result per error,
// warning or remark, in the order given.  A note belongs to the result
// before it and becomes one of its related locations (a note before any
// result is a result of its own, of level "note").  The excerpt shown
// under a message gives its location the column, the width of the place
// and the line as a snippet.  Columns count Unicode code points from 1
// (the run's columnKind), as the reader counts characters.
//
// The document is written at the end of the run, after every filter
// process is reaped.  A filter process is a copy of the generator, and
// what it reports (a failed write of an output file, say) would be lost
// with it: each filter hands its results, one JSON object a line, through
// a pipe that the generator opens before its first fork and reads at the
// end.
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "misc_diagnostics.h"

namespace {

struct sarif_location {
	bool has_file = false;
	std::string file;
	int line = 0;
	size_t column = 0;  /* from 1; 0: not known */
	size_t width = 0;
	std::string snippet;
	std::string message;  /* of a related location */
};

struct sarif_result {
	diagnostic_kind kind;
	bool as_error;        /* a warning under -Werror */
	std::string text;
	sarif_location where;
	std::vector<sarif_location> related;
};

std::vector<sarif_result> results;
std::vector<std::string> filter_results;  /* JSON texts from filter processes */
int filter_pipe[2] = {-1, -1};
bool note_last;  /* the last message was a note of results.back() */

/* One code point of valid UTF-8 at s[i], or 0. */
size_t utf8_length(std::string_view s, size_t i)
{
	unsigned char c = static_cast<unsigned char>(s[i]);
	size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3
		: (c & 0xF8) == 0xF0 ? 4 : 0;
	if (n == 0 || i + n > s.size() || (n == 2 && c < 0xC2))
		return 0;
	for (size_t k = 1; k < n; ++k)
		if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
			return 0;
	return n;
}

/* A JSON string; bytes that are not UTF-8 become U+FFFD. */
std::string json_string(std::string_view s)
{
	std::string out = "\"";
	for (size_t i = 0; i < s.size();) {
		unsigned char c = static_cast<unsigned char>(s[i]);
		if (c == '"' || c == '\\') {
			out += '\\';
			out += static_cast<char>(c);
		} else if (c == '\n') {
			out += "\\n";
		} else if (c == '\t') {
			out += "\\t";
		} else if (c < 0x20 || c == 0x7F) {
			char esc[8];
			snprintf(esc, sizeof esc, "\\u%04x", c);
			out += esc;
		} else if (size_t n = utf8_length(s, i)) {
			out.append(s.substr(i, n));
			i += n;
			continue;
		} else {
			out += "\xEF\xBF\xBD";
		}
		++i;
	}
	return out + "\"";
}

/* A relative reference to the file: its name with the bytes that cannot
 * stand in a URI escaped ("<stdin>" is "%3Cstdin%3E"). */
std::string uri_of(const std::string &file)
{
	static const char kept[] = "-._~/!$&'()*+,;=:@";
	std::string out;
	for (unsigned char c : file) {
		if (isalnum(c) && c < 0x80) {
			out += static_cast<char>(c);
		} else if (c && strchr(kept, c)) {
			out += static_cast<char>(c);
		} else {
			char esc[4];
			snprintf(esc, sizeof esc, "%%%02X", c);
			out += esc;
		}
	}
	return out;
}

std::string json_text_object(const std::string &text)
{
	return "{\"text\": " + json_string(text) + "}";
}

std::string json_physical_location(const sarif_location &l)
{
	std::string out = "\"physicalLocation\": {\"artifactLocation\": {\"uri\": " +
		json_string(uri_of(l.file)) + "}";
	if (l.line > 0) {
		out += ", \"region\": {\"startLine\": " + std::to_string(l.line);
		if (l.column) {
			out += ", \"startColumn\": " + std::to_string(l.column);
			out += ", \"endColumn\": " + std::to_string(l.column + std::max<size_t>(l.width, 1));
		}
		if (!l.snippet.empty())
			out += ", \"snippet\": " + json_text_object(l.snippet);
		out += "}";
	}
	return out + "}";
}

std::string json_location(const sarif_location &l, int id)
{
	std::string out = "{";
	if (id > 0)
		out += "\"id\": " + std::to_string(id);
	if (l.has_file)
		out += std::string(id > 0 ? ", " : "") + json_physical_location(l);
	if (!l.message.empty())
		out += std::string(id > 0 || l.has_file ? ", " : "") + "\"message\": " +
			json_text_object(l.message);
	return out + "}";
}

const char *rule_id(const sarif_result &r)
{
	switch (r.kind) {
	case DIAG_WARNING: return "warning";
	case DIAG_NOTE:
	case DIAG_REMARK: return "note";
	case DIAG_INTERNAL: return "internal-error";
	case DIAG_ERROR: break;
	}
	return "error";
}

const char *level(const sarif_result &r)
{
	switch (r.kind) {
	case DIAG_WARNING: return r.as_error ? "error" : "warning";
	case DIAG_NOTE:
	case DIAG_REMARK: return "note";
	case DIAG_ERROR:
	case DIAG_INTERNAL: break;
	}
	return "error";
}

/* One line, so that a filter process can hand it over as one. */
std::string json_result(const sarif_result &r)
{
	std::string out = "{\"ruleId\": " + json_string(rule_id(r)) + ", \"level\": " +
		json_string(level(r)) + ", \"message\": " + json_text_object(r.text);
	if (r.where.has_file)
		out += ", \"locations\": [" + json_location(r.where, 0) + "]";
	if (!r.related.empty()) {
		out += ", \"relatedLocations\": [";
		for (size_t i = 0; i < r.related.size(); ++i)
			out += (i ? ", " : "") + json_location(r.related[i], static_cast<int>(i) + 1);
		out += "]";
	}
	return out + "}";
}

sarif_location location(const char *file, int line)
{
	sarif_location l;
	l.has_file = file != nullptr;
	l.file = file ? file : "";
	l.line = file ? line : 0;
	return l;
}

/* The results the filter processes handed over; every one has ended. */
void collect_filter_results()
{
	if (filter_pipe[0] < 0)
		return;
	close(filter_pipe[1]);
	std::string text;
	char chunk[4096];
	ssize_t n;
	while ((n = read(filter_pipe[0], chunk, sizeof chunk)) > 0)
		text.append(chunk, static_cast<size_t>(n));
	close(filter_pipe[0]);
	filter_pipe[0] = filter_pipe[1] = -1;
	for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
	     start = end + 1)
		filter_results.push_back(text.substr(start, end - start));
}

const char rules_json[] =
	"          \"rules\": [\n"
	"            {\"id\": \"error\", \"shortDescription\": {\"text\": \"A mistake in the specification or the command line\"}},\n"
	"            {\"id\": \"warning\", \"shortDescription\": {\"text\": \"Something in the specification that is likely not meant\"}},\n"
	"            {\"id\": \"note\", \"shortDescription\": {\"text\": \"A remark about the specification\"}},\n"
	"            {\"id\": \"internal-error\", \"shortDescription\": {\"text\": \"A fault of the generator itself\"}}\n"
	"          ]\n";

} // namespace

void sarif_add(diagnostic_kind kind, bool as_error, const char *file, int line,
	const char *msg)
{
	if (kind == DIAG_NOTE && !results.empty()) {
		sarif_location l = location(file, line);
		l.message = msg;
		results.back().related.push_back(l);
		note_last = true;
		return;
	}
	results.push_back({kind, as_error, msg, location(file, line), {}});
	note_last = false;
}

void sarif_excerpt(int line, const std::string &shown, size_t column, size_t width)
{
	if (results.empty())
		return;
	sarif_result &r = results.back();
	sarif_location &l = note_last ? r.related.back() : r.where;
	if (!l.has_file || l.line != line)
		return;
	l.column = column + 1;
	l.width = width;
	l.snippet = shown;
}

bool sarif_write(FILE *out, bool run_succeeded)
{
	collect_filter_results();
	std::vector<std::string> all;
	for (const sarif_result &r : results)
		all.push_back(json_result(r));
	all.insert(all.end(), filter_results.begin(), filter_results.end());

	fprintf(out, "{\n  \"$schema\": \"https://json.schemastore.org/sarif-2.1.0.json\",\n"
		     "  \"version\": \"2.1.0\",\n  \"runs\": [\n    {\n"
		     "      \"tool\": {\n        \"driver\": {\n"
		     "          \"name\": \"vorn\",\n          \"version\": %s,\n%s"
		     "        }\n      },\n",
		json_string(vorn_version).c_str(), rules_json);
	fprintf(out, "      \"invocations\": [{\"executionSuccessful\": %s}],\n"
		     "      \"columnKind\": \"unicodeCodePoints\",\n      \"results\": [",
		run_succeeded ? "true" : "false");
	for (size_t i = 0; i < all.size(); ++i)
		fprintf(out, "%s\n        %s", i ? "," : "", all[i].c_str());
	fputs(all.empty() ? "]\n    }\n  ]\n}\n" : "\n      ]\n    }\n  ]\n}\n", out);
	return fflush(out) == 0 && !ferror(out);
}

void sarif_reset()
{
	results.clear();
	filter_results.clear();
	note_last = false;
}

void sarif_before_fork()
{
	if (filter_pipe[1] >= 0)
		return;
	if (pipe(filter_pipe) != 0) {
		filter_pipe[0] = filter_pipe[1] = -1;
		return;  /* the filters' own messages will be missing */
	}
	for (int fd : filter_pipe)
		fcntl(fd, F_SETFD, FD_CLOEXEC);
	fcntl(filter_pipe[0], F_SETFL, O_NONBLOCK);
}

void sarif_enter_child()
{
	sarif_reset();
	if (filter_pipe[0] >= 0) {
		close(filter_pipe[0]);
		filter_pipe[0] = -2;  /* not ours to read; the write end is */
	}
}

void sarif_send_to_parent()
{
	if (filter_pipe[1] < 0)
		return;
	for (const sarif_result &r : results) {
		std::string line = json_result(r) + "\n";
		/* A line up to the pipe's atomic size cannot mix with another's. */
		ssize_t written = write(filter_pipe[1], line.data(), line.size());
		(void) written;
	}
}
