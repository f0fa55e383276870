// scan_literal.cpp: copied code made literal for the m4 stage.
//
// Everything vorn writes passes through m4, which would expand every name
// it knows in the user's code (its own built-ins such as m4_dnl, the M4_
// switches, the renaming macros of the skeleton) and rearrange the
// argument lists after them.  Copied code therefore goes out quoted: each
// run of it is wrapped in the quotes "[[" and "]]", which m4 strips while
// copying the run as it stands.  A "[[" or "]]" of the code itself cannot
// stand inside quotes: the run is closed before it, the pair is written as
// escaped_qstart or escaped_qend, and a new run opens after it.
//
// Inside a skeleton region that m4 reads as a quoted argument (the text
// kept out of the header), the quotes nest and come off at the expansion
// of the region, so the code reaches the output unchanged at any depth.
#include <string>

#include "scan.h"

namespace {

bool is_quote_pair(char a, char b)
{
	return a == b && (a == '[' || a == ']');
}

/* Appends text to out with its quote pairs closed off and escaped; out
 * stands inside a quoted run.  m4 cannot carry a NUL byte (it drops it,
 * and in a quoted string the rest of the string with it): copied code that
 * holds one has been reported (refuse_nul_in_code), and the byte is left
 * out of a run that is never written. */
void append_quoted_body(std::string &out, std::string_view code)
{
	std::string text;
	for (char c : code)
		if (c != '\0')
			text += c;
	for (size_t i = 0; i < text.size(); ++i) {
		if (i + 1 < text.size() && is_quote_pair(text[i], text[i + 1])) {
			out += "]]";
			out += text[i] == '[' ? escaped_qstart : escaped_qend;
			out += "[[";
			++i;
		} else {
			out += text[i];
		}
	}
}

/* Whether code may continue the run that ends with `last`: joined, the
 * two characters must not form a quote pair. */
bool may_join(char last, std::string_view code)
{
	size_t first = code.find_first_not_of('\0');
	return first == std::string_view::npos || !is_quote_pair(last, code[first]);
}

/* Fills `out` with what makes code a literal run at the end of `text`, and
 * returns how many characters to take off the end of `text` first: the
 * closing quotes of its last run, at last_close, when code may join it. */
size_t literal_append(std::string_view text, int last_close, std::string_view code,
		      std::string &out)
{
	bool join = last_close > 0 && static_cast<size_t>(last_close) + 2 == text.size() &&
		    text.compare(last_close, 2, "]]") == 0 && may_join(text[last_close - 1], code);
	out = join ? "" : "[[";
	append_quoted_body(out, code);
	out += "]]";
	return join ? 2 : 0;
}

/* Where the closing quotes of the last literal run stand in the action
 * text and in top_buf, or -1. */
int action_run_close = -1;
int top_run_close = -1;

} // namespace

std::string m4_literal(std::string_view code)
{
	std::string out = "[[";
	append_quoted_body(out, code);
	out += "]]";
	return out;
}

/* m4 replaces "$" and a digit, "#", "@" or "*" in a definition's value when
 * it expands the definition, quotes or not; closing the quotes between the
 * two characters hides the pair, and the rescan of the expansion joins
 * them again. */
std::string m4_definition_literal(std::string_view text)
{
	std::string quoted = m4_literal(text);
	std::string out;
	for (size_t i = 0; i < quoted.size(); ++i) {
		out += quoted[i];
		if (quoted[i] == '$' && i + 1 < quoted.size() &&
		    std::string_view("0123456789#@*").find(quoted[i + 1]) != std::string_view::npos)
			out += "]][[";
	}
	return out;
}

void refuse_nul_in_code(std::string_view code)
{
	synerr_at_nul(code, _("NUL character in code: the scanner's text cannot carry it"));
}

void add_literal_action(std::string_view code)
{
	refuse_nul_in_code(code);
	std::string out;
	action_index -= static_cast<int>(literal_append(
		std::string_view(action_array, static_cast<size_t>(action_index)),
		action_run_close, code, out));
	action_array[action_index] = '\0';
	add_action(out.c_str());
	action_run_close = action_index - 2;
}

void append_top_literal(std::string_view code)
{
	refuse_nul_in_code(code);
	std::string out;
	std::string_view text;
	if (top_buf.elts)
		text = std::string_view(static_cast<char *>(top_buf.elts), static_cast<size_t>(top_buf.nelts));
	top_buf.nelts -= static_cast<int>(literal_append(text, top_run_close, code, out));
	buf_strnappend(&top_buf, out.data(), static_cast<int>(out.size()));
	top_run_close = top_buf.nelts - 2;
}
