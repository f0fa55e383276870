// parse_rule_places.cpp: where each rule's pattern was written, so that a
// later message (an earlier rule taking every match of a later one) can
// show it.
//
// A rule begins when the grammar sees the first token of its pattern (the
// lookahead of that moment) and ends at the newline after its action (the
// token before that newline is the pattern's last).  A pattern read from a
// {name} is placed at the {name} in the rule's line.  End-of-file rules
// give their number back to the next rule, which overwrites their place.
#include "source_location.h"
#include "vorndef.h"

namespace {

std::vector<source_location> rule_places;  /* by rule number */

/* The place in the rule's own line. */
source_location in_rule_line(const source_location &where)
{
	if (!where.definition)
		return where;
	source_location in_line;
	in_line.at = where.use;
	return in_line;
}

} // namespace

void remember_rule_start(int rule)
{
	if (rule < 0)
		return;
	if (rule_places.size() <= static_cast<size_t>(rule))
		rule_places.resize(static_cast<size_t>(rule) + 1);
	rule_places[static_cast<size_t>(rule)] = in_rule_line(grammar_lookahead_place());
}

void remember_rule_end(int rule)
{
	if (rule < 0 || rule_places.size() <= static_cast<size_t>(rule))
		return;
	source_location &place = rule_places[static_cast<size_t>(rule)];
	place = span(place, in_rule_line(grammar_previous_token_place()));
}

void note_rule_place(int rule, const char *msg)
{
	if (rule > 0 && static_cast<size_t>(rule) < rule_places.size() &&
	    rule_places[static_cast<size_t>(rule)].at.file)
		note_at(rule_places[static_cast<size_t>(rule)], msg);
	else
		line_note(msg, rule_linenum[rule]);
}
