// parse_utf8.cpp: the grammar's machines and classes under utf8.
//
// The grammar actions of parse_pattern.cpp hand over to these when the
// specification is in utf8: a character token holds a code point, a class
// holds code points (ccl_codepoints), and a machine is made of the UTF-8
// bytes of what it matches (nfa_utf8.cpp).  Under the case-insensitive
// flag every character and every member of a class brings the code points
// that fold like it (unicode_case.cpp), before a class is negated: [^k]
// matches neither k, K nor the Kelvin sign.
//
// Fixed-length trailing context counts bytes, as the generated action
// gives back bytes: a character adds the length of its UTF-8 form to
// rulelen, and a class or '.' whose code points do not all have forms of
// one length makes the length variable.
#include "parse.hpp"
#include "unicode.h"
#include "vorndef.h"

namespace {

/* Adds the set's one UTF-8 length to rulelen, or makes the length
 * variable. */
void count_length(const cp_set &set)
{
	if (set.empty()) {
		++rulelen;
		return;
	}
	int shortest = utf8_length(set.front().lo), longest = utf8_length(set.back().hi);
	if (shortest == longest)
		rulelen += shortest;
	else
		varlength = 1;
}

void note_newline(const cp_set &set)
{
	if (cp_set_contains(set, '\n'))
		rule_has_nl[num_rules] = 1;
}

int set_machine(const cp_set &set)
{
	count_length(set);
	note_newline(set);
	return mk_codepoint_machine(set);
}

void add_members(int cclp, cp_set members)
{
	if (sf_case_ins())
		cp_set_close_over_case(members);
	cp_set_add_set(ccl_codepoints(cclp), members);
}

/* A new class holding the set. */
int class_of(cp_set set)
{
	int cclp = cclinit();
	ccl_codepoints(cclp) = std::move(set);
	return cclp;
}

} // namespace

int utf8_character_machine(int32_t cp)
{
	if (sf_case_ins()) {
		cp_set variants{{cp, cp}};
		cp_set_close_over_case(variants);
		if (variants != cp_set{{cp, cp}})
			return set_machine(variants);
	}
	rulelen += utf8_length(cp);
	if (cp == '\n')
		rule_has_nl[num_rules] = 1;
	return mk_codepoint_chain(cp);
}

int utf8_any_character()
{
	cp_set newline{{'\n', '\n'}};
	return set_machine(sf_dot_all() ? cp_set_complement({}) : cp_set_complement(newline));
}

int utf8_class_machine(int cclp)
{
	return set_machine(ccl_codepoints(cclp));
}

int utf8_begin_class()
{
	return class_of({});
}

void utf8_add_class_character(int cclp, int32_t cp)
{
	add_members(cclp, {{cp, cp}});
}

void utf8_add_class_range(int cclp, int32_t first, int32_t last)
{
	if (first > last) {
		synerr(_("negative range in character class"));
		show_class_range();
		return;
	}
	add_members(cclp, {{first, last}});
}

void utf8_add_class_property(int cclp, int property)
{
	add_members(cclp, stored_property_set(property));
}

int utf8_property_class(int property)
{
	cp_set members = stored_property_set(property);
	if (sf_case_ins())
		cp_set_close_over_case(members);
	return class_of(std::move(members));
}

/* The POSIX classes keep their ASCII meaning; a negated one holds every
 * code point outside the ASCII class. */
void utf8_add_class_expression(int cclp, int token, int (*passes)(int token, int c))
{
	std::vector<cp_range> members;
	for (int c = 0; c < 128; ++c)
		if (passes(token, c))
			members.push_back({c, c});
	if (token >= TOK_CLASS_NOT_ALNUM)
		members.push_back({0x80, UNICODE_LAST});
	cp_set_add_set(ccl_codepoints(cclp), cp_set_scalar_values(cp_set_of(std::move(members))));
}

void utf8_negate_class(int cclp)
{
	ccl_codepoints(cclp) = cp_set_complement(ccl_codepoints(cclp));
}

int utf8_class_difference(int a, int b)
{
	cp_set members = ccl_codepoints(a);
	return class_of(cp_set_difference(members, ccl_codepoints(b)));
}

int utf8_class_union(int a, int b)
{
	cp_set members = ccl_codepoints(a);
	cp_set_add_set(members, ccl_codepoints(b));
	return class_of(std::move(members));
}
