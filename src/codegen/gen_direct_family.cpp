// gen_direct_family.cpp: families of states as data, for big specifications.
//
// A specification with thousands of keywords has a DFA of thousands of
// states, and most of them look alike: after "whi", an "l" leads to the
// state after "whil", any other letter or digit to the identifier state,
// anything else ends the match; after "while", any letter or digit leads
// to the identifier state.  Each such state would be a block of code of
// its own, which makes the scanner large and slow to compile.  In a big
// specification (direct_compact: more than COMPACT_STATES states) such
// states share their code:
//
//   - a state's own byte is the one byte that leads to a state no other
//     byte of it leads to, if there is exactly one (and the state has no
//     loop); its rest is its row with the own byte given the target of a
//     byte next to it (so that the letters of keyword chains share the
//     identifier state's rest), or its whole row if it has no own byte;
//   - states of the same rest that record backing up alike form a
//     family.  A jam in the family's code takes the rule from yy_accept,
//     unless all its states accept the same rule;
//   - the family's states with an own byte (links) are laid out in
//     chains: yy_direct_chain_byte holds the own byte of each link, a
//     chain ending in 0, and yy_direct_chain_state the link at each place
//     (at the 0: the state after the chain); yy_direct_chain_pos gives a
//     link's place.
//
// The code of a family (gen_direct_families) starts with a link in
// yy_current_state, compares bytes with the chain as long as they match,
// and then either goes on at the block of the state after the chain
// (through the state jump at yy_match) or runs the family's rest block
// (its second label, where the states without an own byte start) for the
// state where the input left the chain.  A state that other code jumps to
// gets a label that sets its state (gen_direct_family_entry); the state
// jump table leads to the family's code directly.  Families of fewer than
// MIN_FAMILY states, loops, leaves and start states stay blocks.
//
// Owns the families, the chains and the marks of the states that code
// jumps to (rebuilt by every call of plan_direct_families).
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "gen_direct.h"

namespace {

constexpr int BYTES = 256;
constexpr int COMPACT_STATES = 2000;
constexpr size_t MIN_FAMILY = 8;

struct family {
	direct_row rest;
	int accepting;                 /* -1: from yy_accept */
	bool records;
	std::vector<int> members;      /* in state order */
	direct_state_plan plan;        /* of the rest */
	bool has_links, has_others;    /* members with and without own byte */
};

std::vector<family> families;
std::vector<int> family_of;        /* by state, -1: no link */
std::vector<int> own_byte;         /* by state, -1: none */
std::vector<int> place;            /* by state: index into the chains */
std::vector<int> chain_bytes;      /* 0 ends a chain */
std::vector<int> chain_states;
std::vector<bool> entries;         /* by state: code jumps to it */

/* The one byte of ds that leads to a state no other byte leads to, or -1
 * (none, several, or a loop). */
int find_own_byte(int ds, const direct_row &targets)
{
	std::map<int, int> bytes_to;
	for (int byte = 1; byte < BYTES; ++byte) {
		if (targets[byte] == ds)
			return -1;
		++bytes_to[targets[byte]];
	}
	int own = -1;
	for (int byte = 1; byte < BYTES; ++byte) {
		int target = targets[byte];
		if (target == DIRECT_JAM || bytes_to[target] != 1)
			continue;
		if (own >= 0)
			return -1;
		own = byte;
	}
	return own;
}

/* What the rest gives the own byte: its neighbours' target where they
 * agree, else the one that is a state rather than a jam. */
int filler(const direct_row &targets, int byte)
{
	int below = byte > 1 ? targets[byte - 1] : targets[byte + 1];
	int above = byte < BYTES - 1 ? targets[byte + 1] : below;
	return below == DIRECT_JAM ? above : below;
}

bool is_start_state(int ds)
{
	return ds <= 2 * lastsc;
}

bool may_join(int ds, const direct_row &targets)
{
	if (ds == end_of_buffer_state || is_start_state(ds))
		return false;
	bool leaf = true;
	for (int byte = 1; byte < BYTES; ++byte) {
		if (targets[byte] == ds)
			return false;
		leaf &= targets[byte] == DIRECT_JAM;
	}
	return !leaf;
}

int common_accepting(const std::vector<int> &members)
{
	for (int ds : members)
		if (direct_accepting(ds) != direct_accepting(members.front()))
			return -1;
	return direct_accepting(members.front());
}

void find_families()
{
	std::map<std::vector<int>, std::vector<int>> by_key;
	std::map<std::vector<int>, direct_row> rest_of;
	for (int ds = 1; ds <= lastdfa; ++ds) {
		direct_row targets = direct_targets(ds);
		if (!may_join(ds, targets))
			continue;
		int own = find_own_byte(ds, targets);
		own_byte[ds] = own;
		if (own >= 0)
			targets[own] = filler(targets, own);
		std::vector<int> key(targets.begin(), targets.end());
		key.push_back(direct_records_backing_up(ds));
		by_key[key].push_back(ds);
		rest_of[key] = targets;
	}
	for (auto &[key, members] : by_key) {
		if (members.size() < MIN_FAMILY)
			continue;
		int f = static_cast<int>(families.size());
		families.push_back(family{rest_of[key], common_accepting(members),
			direct_records_backing_up(members.front()), members, {}, false, false});
		for (int ds : members) {
			family_of[ds] = f;
			(own_byte[ds] >= 0 ? families.back().has_links : families.back().has_others) = true;
		}
	}
}

int next_link(int ds)
{
	return direct_target(ds, own_byte[ds]);
}

bool is_link(int ds)
{
	return family_of[ds] >= 0 && own_byte[ds] >= 0;
}

/* From ds on, while the links are of the family and not laid out yet. */
void lay_out_chain(int f, int ds)
{
	while (family_of[ds] == f && is_link(ds) && place[ds] < 0) {
		place[ds] = static_cast<int>(chain_bytes.size());
		chain_bytes.push_back(own_byte[ds]);
		chain_states.push_back(ds);
		ds = next_link(ds);
	}
	chain_bytes.push_back(0);
	chain_states.push_back(ds);
}

/* Chains start at the links no link of the family leads to; what is left
 * (a link two links lead to, a cycle) starts chains of its own. */
void lay_out_chains()
{
	for (size_t i = 0; i < families.size(); ++i) {
		int f = static_cast<int>(i);
		std::vector<bool> led_to(lastdfa + 1, false);
		for (int ds : families[i].members)
			if (is_link(ds) && family_of[next_link(ds)] == f)
				led_to[next_link(ds)] = true;
		for (int ds : families[i].members)
			if (is_link(ds) && !led_to[ds])
				lay_out_chain(f, ds);
		for (int ds : families[i].members)
			if (is_link(ds) && place[ds] < 0)
				lay_out_chain(f, ds);
	}
}

void mark_entry(int target)
{
	if (target > 0 && family_of[target] >= 0)
		entries[target] = true;
}

void mark_entries_of(const direct_state_plan &plan)
{
	if (plan.leaf || plan.lookup >= 0)
		return;
	for (const direct_group &group : plan.groups)
		mark_entry(group.target);
	mark_entry(plan.fallback);
}

void mark_entries()
{
	for (int ds = 1; ds <= lastdfa; ++ds) {
		if (ds == end_of_buffer_state)
			continue;
		if (is_start_state(ds))
			for (int byte = 1; byte < BYTES; ++byte)
				mark_entry(direct_target(ds, byte));
		if (family_of[ds] < 0)
			mark_entries_of(direct_plan(ds));
	}
	for (const family &f : families)
		mark_entries_of(f.plan);
}

/* The declaration writes the first entry as 0: place 0 is an empty
 * chain, and state 0 has no place. */
void gen_table(const char *decl, const char *name, const std::vector<int> &values)
{
	out_str_dec(decl, name, static_cast<int>(values.size()));
	for (size_t i = 1; i < values.size(); ++i)
		mkdata(values[i]);
	dataend();
}

} // namespace

bool direct_compact()
{
	return lastdfa > COMPACT_STATES;
}

void plan_direct_families()
{
	families.clear();
	chain_bytes.clear();
	chain_states.clear();
	family_of.assign(lastdfa + 1, -1);
	own_byte.assign(lastdfa + 1, -1);
	place.assign(lastdfa + 1, -1);
	entries.assign(lastdfa + 1, false);
	if (!direct_compact())
		return;
	find_families();
	/* Place 0 is an empty chain that no link uses (see gen_table). */
	chain_bytes.push_back(0);
	chain_states.push_back(0);
	lay_out_chains();
}

void plan_direct_family_rests()
{
	for (family &f : families)
		f.plan = plan_direct_block(0, f.accepting, f.rest);
	mark_entries();
}

int direct_family(int ds)
{
	return ds >= 0 && static_cast<size_t>(ds) < family_of.size() ? family_of[ds] : -1;
}

const direct_state_plan &direct_family_rest(int f)
{
	return families[f].plan;
}

bool direct_family_entry(int ds)
{
	return entries[ds];
}

/* The entries of the chains' three tables. */
int direct_family_table_size()
{
	return chain_bytes.size() <= 1 ? 0 : 2 * static_cast<int>(chain_bytes.size()) + lastdfa + 1;
}

void gen_direct_family_tables()
{
	if (families.empty())
		return;
	std::vector<int> places(lastdfa + 1, 0);
	for (int ds = 1; ds <= lastdfa; ++ds)
		if (place[ds] >= 0)
			places[ds] = place[ds];
	if (chain_bytes.size() <= 1)
		return;
	int size = static_cast<int>(chain_bytes.size());
	gen_table("static yyconst vorn_uint8_t %s[%d] =\n    {   0,\n", "yy_direct_chain_byte", chain_bytes);
	gen_table(get_state_decl(), "yy_direct_chain_state", chain_states);
	gen_table(size > 32767 ? get_int32_decl() : get_int16_decl(), "yy_direct_chain_pos", places);
}

const char *direct_family_label(int ds)
{
	static char label[64];
	snprintf(label, sizeof label, is_link(ds) ? "yy_direct_family_%d" : "yy_direct_family_%d_rest",
		family_of[ds]);
	return label;
}

void gen_direct_family_entry(int ds)
{
	out_dec("yy_direct_%d:\n", ds);
	set_indent(2);
	indent_put_dec("yy_current_state = %d;", ds);
	indent_puts((std::string("goto ") + direct_family_label(ds) + ";").c_str());
}

namespace {

/* The chains of a family, entered with a link in yy_current_state. */
void gen_chain_loop(const family &f, int number)
{
	out_dec("yy_direct_family_%d:\n", number);
	set_indent(2);
	indent_puts("{");
	indent_puts("int yy_pos = yy_direct_chain_pos[yy_current_state];");
	indent_puts("while ( yy_direct_chain_byte[yy_pos] &&");
	indent_puts("\tYY_SC_TO_UI(*yy_cp) == yy_direct_chain_byte[yy_pos] )");
	indent_up();
	indent_puts("{");
	indent_puts("++yy_cp;");
	indent_puts("++yy_pos;");
	indent_puts("}");
	indent_down();
	indent_puts("yy_current_state = yy_direct_chain_state[yy_pos];");
	indent_puts("if ( ! yy_direct_chain_byte[yy_pos] )");
	indent_up();
	indent_puts("{");
	if (f.records) {
		indent_puts("YY_G(yy_last_accepting_state) = yy_direct_chain_state[yy_pos - 1];");
		indent_puts("YY_G(yy_last_accepting_cpos) = yy_cp - 1;");
	}
	indent_puts("goto yy_match;");
	indent_puts("}");
	indent_down();
	indent_puts("}");
}

} // namespace

void gen_direct_families()
{
	for (size_t i = 0; i < families.size(); ++i) {
		const family &f = families[i];
		int number = static_cast<int>(i);
		if (f.has_links)
			gen_chain_loop(f, number);
		if (f.has_others)
			out_dec("yy_direct_family_%d_rest:\n", number);
		set_indent(2);
		if (f.records) {
			indent_puts("YY_G(yy_last_accepting_state) = yy_current_state;");
			indent_puts("YY_G(yy_last_accepting_cpos) = yy_cp;");
		}
		gen_direct_block(f.plan);
	}
}
