// nfa_utf8.cpp: code point sets as automata over UTF-8 bytes.
//
// A set of code points becomes the smallest deterministic automaton over
// the bytes of their UTF-8 forms (see utf8.cpp for the forms), written
// into the NFA store as one machine.  The automaton is found by naming
// each of its nodes by what is left to read there: after the lead byte
// and some continuation bytes, `depth` continuation bytes remain, and the
// code points still possible are a set of values of their low 6 x depth
// bits (`rest`).  Two places with the same depth and rest accept the same
// byte strings, so they are one node; the nodes are interned by that key,
// which shares every common suffix, and the edges of a node to one child
// are one byte class, which shares every common prefix.  So \p{L} (659
// ranges) becomes a few hundred states and '.' about two dozen, and the
// subset construction, which finds one DFA state per node, needs no
// minimisation to stay small.
//
// In the NFA store a node with one edge is a state on that edge's byte or
// byte class; a node with k edges is a chain of k-1 epsilon states
// fanning out to its k edge states; each edge state leads to its child's
// entry, and the node with nothing left to read is the machine's final
// state, an epsilon state without transitions.  The states of a machine
// are made in one run, so every transition stays inside its state range,
// as dupmachine() needs.
//
// The byte classes are shared by every machine of the run: one class per
// distinct byte set, split into the equivalence classes once, when made.
#include <array>
#include <map>

#include "unicode.h"
#include "vorndef.h"

namespace {

constexpr int NO_NODE = -1;
constexpr int ACCEPT_NODE = 0;

/* Bytes as a 256-bit set. */
using byte_set = std::array<uint64_t, 4>;

void add_byte(byte_set &bytes, int b)
{
	bytes[static_cast<size_t>(b >> 6)] |= uint64_t{1} << (b & 63);
}

bool has_byte(const byte_set &bytes, int b)
{
	return (bytes[static_cast<size_t>(b >> 6)] >> (b & 63)) & 1;
}

struct edge {
	byte_set bytes{};
	int child;
};

struct node_key {
	int depth;
	cp_set rest;
	auto operator<=>(const node_key &) const = default;
};

struct byte_automaton {
	std::map<node_key, int> interned;
	std::vector<std::vector<edge>> edges;  /* by node; node 0 accepts */
};

/* The values in [from, to] of set, less origin. */
cp_set slice(const cp_set &set, int32_t from, int32_t to, int32_t origin)
{
	cp_set out;
	for (cp_range r : set) {
		if (r.hi < from)
			continue;
		if (r.lo > to)
			break;
		out.push_back({std::max(r.lo, from) - origin, std::min(r.hi, to) - origin});
	}
	return out;
}

/* Edges from a child per byte: the bytes that lead to one child make one
 * edge, in the order of their first byte. */
std::vector<edge> group_edges(const std::array<int, 256> &child_of)
{
	std::vector<edge> out;
	std::map<int, size_t> edge_of_child;
	for (int b = 0; b < 256; ++b) {
		int child = child_of[static_cast<size_t>(b)];
		if (child == NO_NODE)
			continue;
		auto [at, fresh] = edge_of_child.try_emplace(child, out.size());
		if (fresh)
			out.push_back(edge{{}, child});
		add_byte(out[at->second].bytes, b);
	}
	return out;
}

int intern(byte_automaton &a, int depth, cp_set rest);

/* The node after one more continuation byte, for each of its 64 values. */
std::vector<edge> continuation_edges(byte_automaton &a, int depth, const cp_set &rest)
{
	std::array<int, 256> child_of;
	child_of.fill(NO_NODE);
	int32_t width = int32_t{1} << (6 * (depth - 1));
	for (int32_t bits = 0; bits < 64; ++bits) {
		int32_t origin = bits * width;
		cp_set next = slice(rest, origin, origin + width - 1, origin);
		if (!next.empty())
			child_of[static_cast<size_t>(0x80 | bits)] = intern(a, depth - 1, std::move(next));
	}
	return group_edges(child_of);
}

int intern(byte_automaton &a, int depth, cp_set rest)
{
	if (depth == 0)
		return ACCEPT_NODE;
	node_key key{depth, std::move(rest)};
	if (auto found = a.interned.find(key); found != a.interned.end())
		return found->second;
	std::vector<edge> out = continuation_edges(a, depth, key.rest);
	int node = static_cast<int>(a.edges.size());
	a.edges.push_back(std::move(out));
	a.interned.emplace(std::move(key), node);
	return node;
}

/* The first byte of each form: the code points it can begin, and how many
 * continuation bytes follow.  C0, C1 and F5..FF begin nothing. */
struct lead_form {
	int first_lead, last_lead;
	int depth;
	int32_t lowest;    /* the smallest code point of the form (no overlong) */
	int32_t highest;
};
constexpr lead_form lead_forms[] = {
	{0x00, 0x7F, 0, 0x0000, 0x007F},
	{0xC2, 0xDF, 1, 0x0080, 0x07FF},
	{0xE0, 0xEF, 2, 0x0800, 0xFFFF},
	{0xF0, 0xF4, 3, 0x10000, UNICODE_LAST},
};

std::vector<edge> lead_edges(byte_automaton &a, const cp_set &set)
{
	std::array<int, 256> child_of;
	child_of.fill(NO_NODE);
	for (const lead_form &form : lead_forms) {
		static constexpr int lead_marks[] = {0x00, 0xC0, 0xE0, 0xF0};
		for (int lead = form.first_lead; lead <= form.last_lead; ++lead) {
			int32_t origin = (lead - lead_marks[form.depth]) << (6 * form.depth);
			int32_t width = int32_t{1} << (6 * form.depth);
			cp_set rest = slice(set, std::max(origin, form.lowest),
				std::min(origin + width - 1, form.highest), origin);
			if (!rest.empty())
				child_of[static_cast<size_t>(lead)] = intern(a, form.depth, std::move(rest));
		}
	}
	return group_edges(child_of);
}

// ---------------------------------------------------------------------
// Writing the automaton into the NFA store
// ---------------------------------------------------------------------

std::map<byte_set, int> byte_classes;

/* The class of a byte set, made the first time: members ascending with
 * NUL last, as the equivalence classes take them. */
int byte_class(const byte_set &bytes)
{
	if (auto found = byte_classes.find(bytes); found != byte_classes.end())
		return found->second;
	int cclp = cclinit();
	for (int b = 1; b < 256; ++b)
		if (has_byte(bytes, b))
			ccladd(cclp, b);
	if (has_byte(bytes, 0))
		ccladd(cclp, 0);
	if (useecs)
		mkeccl(ccltbl + cclmap[cclp], ccllen[cclp], nextecm, ecgroup, csize, csize);
	byte_classes.emplace(bytes, cclp);
	return cclp;
}

int edge_state(const edge &e)
{
	int only = -1, count = 0;
	for (int b = 0; b < 256 && count < 2; ++b)
		if (has_byte(e.bytes, b)) {
			only = b;
			++count;
		}
	return count == 1 ? mkstate(only) : mkstate(-byte_class(e.bytes));
}

struct writer {
	const byte_automaton &a;
	std::vector<int> entry;  /* by node: its first state, 0 before it is written */
};

int write_node(writer &w, int node)
{
	if (w.entry[static_cast<size_t>(node)] != 0)
		return w.entry[static_cast<size_t>(node)];
	std::vector<int> states;
	for (const edge &e : w.a.edges[static_cast<size_t>(node)]) {
		int target = write_node(w, e.child);
		int state = edge_state(e);
		mkxtion(state, target);
		states.push_back(state);
	}
	/* The fan-out: each epsilon state takes one edge and passes on. */
	int first = states.back();
	for (size_t k = states.size() - 1; k-- > 0;) {
		int eps = mkstate(EPSILON_SYMBOL);
		mkxtion(eps, states[k]);
		mkxtion(eps, first);
		first = eps;
	}
	w.entry[static_cast<size_t>(node)] = first;
	return first;
}

} // namespace

void forget_byte_classes()
{
	byte_classes.clear();
}

int mk_codepoint_machine(const cp_set &set)
{
	byte_automaton a;
	a.edges.emplace_back();  /* ACCEPT_NODE */
	std::vector<edge> root = lead_edges(a, cp_set_scalar_values(set));
	if (root.empty())
		return mkstate(-byte_class(byte_set{}));
	a.edges.push_back(std::move(root));

	int lowest = lastnfa + 1;
	writer w{a, std::vector<int>(a.edges.size(), 0)};
	int final_state = mkstate(EPSILON_SYMBOL);
	w.entry[ACCEPT_NODE] = final_state;
	int start = write_node(w, static_cast<int>(a.edges.size()) - 1);
	firstst[start] = lowest;
	lastst[start] = lastnfa;
	finalst[start] = final_state;
	return start;
}

int mk_codepoint_chain(int32_t cp)
{
	unsigned char bytes[4];
	int length = utf8_encode(cp, bytes);
	int mach = 0;
	for (int k = 0; k < length; ++k)
		mach = link_machines(mach, mkstate(bytes[k]));
	return mach;
}
