// scan_location.cpp: the places of tokens, and the lines that show them
// under a message.
//
// A position of the input is a remaining length (see scan.cpp).  Up to
// scan_clean_remaining() it is text of the current file as read, so the
// column is known; inside the text of an expanded {name} it is placed in
// the definition, where the name's value was read; anywhere else (other
// put-back text) only the line is known.  File names are kept for the
// whole run, since infilename changes with #line and with each file.
#include <algorithm>
#include <deque>
#include <string>

#include "scan.h"

namespace {

std::deque<std::string> file_names;

/* A name that stays valid for the whole run. */
const char *lasting_file_name()
{
	const char *name = infilename ? infilename : "<stdin>";
	if (file_names.empty() || file_names.back() != name)
		file_names.emplace_back(name);
	return file_names.back().c_str();
}

source_place place_in_file(size_t remaining, size_t length, int line)
{
	source_place p;
	p.file = lasting_file_name();
	p.line = line;
	std::string_view text = scan_file_text();
	if (remaining <= scan_clean_remaining() && remaining <= text.size()) {
		p.text = scan_file_number();
		p.offset = text.size() - remaining;
		p.length = length;
	}
	return p;
}

/* The outermost {name} behind a place in a definition. */
source_place use_behind(const source_location &loc)
{
	return loc.definition ? loc.use : loc.at;
}

source_location location_at(size_t remaining, size_t length, int line)
{
	const expansion_text *e = scan_expansion_holding(remaining);
	if (!e) {
		source_location loc;
		loc.at = place_in_file(remaining, length, line);
		return loc;
	}
	size_t k = e->text_start - remaining;
	if (remaining > e->text_start || k >= e->text_length || !e->definition.at.file)
		return e->use;  /* the parentheses around the text, or a blank after it */
	source_location loc;
	loc.at = e->definition.at;
	loc.at.offset += k;
	loc.at.length = std::min(length, e->text_length - k);
	loc.definition = e->name;
	loc.use = use_behind(e->use);
	return loc;
}

void show_place(const source_place &p)
{
	if (!p.file || p.text == 0 || p.text != scan_file_number())
		return;
	std::string_view text = scan_file_text();
	if (p.offset > text.size())
		return;
	size_t begin = p.offset;
	while (begin > 0 && text[begin - 1] != '\n')
		--begin;
	size_t end = text.find('\n', p.offset);
	if (end == std::string_view::npos)
		end = text.size();
	print_source_excerpt(p.line, text.data() + begin, end - begin, p.offset - begin,
		std::max<size_t>(p.length, 1));
}

} // namespace

source_location scan_token_location()
{
	return location_at(scan_token_remaining(), static_cast<size_t>(yyleng),
		scan_token_line());
}

source_location scan_token_location_from(size_t k, size_t length)
{
	return location_at(scan_token_remaining() - k, length, scan_token_line());
}

source_location scan_next_location()
{
	return location_at(scan_remaining(), 1, linenum);
}

/* A place from the start of `first` to the end of `last`, when both are in
 * the same line of the same text. */
source_location span(const source_location &first, const source_location &last)
{
	source_location s = first;
	const source_place &a = first.at, &b = last.at;
	if (a.text && a.text == b.text && a.line == b.line && b.offset >= a.offset)
		s.at.length = b.offset + b.length - a.offset;
	return s;
}

bool place_begins_line_with(const source_location &where, std::string_view start)
{
	const source_place &p = use_behind(where);
	if (!p.file || p.text == 0 || p.text != scan_file_number())
		return false;
	std::string_view text = scan_file_text();
	return p.offset <= text.size() && (p.offset == 0 || text[p.offset - 1] == '\n') &&
		text.substr(p.offset, start.size()) == start;
}

void show_source_line(const source_location &where)
{
	show_place(use_behind(where));
}

void note_at(const source_location &where, const char *msg)
{
	if (!where.at.file)
		return;
	char text[MAXLINE];
	if (where.definition && msg)
		snprintf(text, sizeof text, _("%s, in the definition of {%s}"), msg,
			where.definition);
	else if (where.definition)
		snprintf(text, sizeof text, _("in the definition of {%s}"), where.definition);
	else
		snprintf(text, sizeof text, "%s", msg);
	file_line_note(where.at.file, where.at.line, text);
	show_place(where.at);
}

void warning_note_at(const source_location &where, const char *msg)
{
	if (!nowarn)
		note_at(where, msg);
}

void synerr_at_token(const char *msg)
{
	synerr(msg);
	source_location here = scan_token_location();
	show_source_line(here);
	if (here.definition)
		note_at(here, nullptr);
}

void format_synerr_at_token(const char *fmt, const char *arg)
{
	char msg[MAXLINE];
	snprintf(msg, sizeof msg, fmt, arg);
	synerr_at_token(msg);
}

void synerr_at_nul(std::string_view text, const char *msg)
{
	size_t nul = text.find('\0');
	if (nul == std::string_view::npos)
		return;
	synerr(msg);
	bool in_token = text.data() >= yytext && text.data() + text.size() <= yytext + yyleng;
	show_source_line(in_token ? scan_token_location_from(
					    static_cast<size_t>(text.data() - yytext) + nul, 1)
				  : scan_token_location());
}
