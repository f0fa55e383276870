// dfa_graph.cpp: --graph and %option graph, the DFA as a Graphviz (DOT)
// file.
//
// ntod hands every state's row here as it makes it (graph_store_row), with
// the targets by equivalence class, NUL's included; after the DFA is
// complete, write_graph_file writes them out.  What the file holds:
//  - a node per state reachable from the start states the scanner uses
//    (2c-1 for start condition c, and 2c as well when some rule needs the
//    beginning of a line; see note [start-state numbering] in dfa.cpp);
//    the end-of-buffer state, which no transition reaches, and the jam
//    state (a transition to state 0) are left out;
//  - accepting states as double circles, with the rules they accept:
//    "rule 3, line 7", "head of rule 4, line 9" for the end of a variable
//    trailing context's head, "default rule";
//  - a box per start condition ("<INITIAL>", "<INITIAL>^" at the beginning
//    of a line) with an arrow to its start state;
//  - an edge per pair of states, labelled with its bytes written as a lex
//    character class: runs merged into ranges, printable characters as
//    themselves, others escaped ("\n", "\x00"), and a class of more than
//    half the bytes as the complement ("[^\n]").
// Nodes come in state order and edges by source and then target, one a
// line, so that the file of a large automaton can be read and compared.
//
// The file is an output like the scanner: written under a temporary name
// and given its own only when the whole run succeeds (output_file.cpp).
#include <algorithm>
#include <map>
#include <string>

#include "vorndef.h"

namespace {

std::vector<std::vector<int>> rows;  /* by state: targets by class 1..numecs */

/* The class of byte c. */
int class_of(int c)
{
	return std::abs(ecgroup[c]);
}

bool shown_as_itself(int c)
{
	return c > ' ' && c < 0x7F;
}

/* One byte inside a lex class (or alone, when `alone`). */
std::string byte_text(int c, bool alone)
{
	switch (c) {
	case '\n': return "\\n";
	case '\t': return "\\t";
	case '\r': return "\\r";
	case '\f': return "\\f";
	case '\v': return "\\v";
	case ' ': return alone ? "\" \"" : " ";
	default: break;
	}
	if (shown_as_itself(c)) {
		static const char special_alone[] = "\\\"[](){}|*+?.^$/<>";
		static const char special_in_class[] = "\\]^-";
		if (strchr(alone ? special_alone : special_in_class, c))
			return std::string("\\") + static_cast<char>(c);
		return std::string(1, static_cast<char>(c));
	}
	char hex[8];
	snprintf(hex, sizeof hex, "\\x%02x", c);
	return hex;
}

/* The bytes of `in` as a class body: runs of three or more as ranges. */
std::string class_body(const std::vector<bool> &in)
{
	std::string body;
	int n = static_cast<int>(in.size());
	for (int c = 0; c < n;) {
		if (!in[static_cast<size_t>(c)]) {
			++c;
			continue;
		}
		int end = c;
		while (end + 1 < n && in[static_cast<size_t>(end) + 1])
			++end;
		body += byte_text(c, false);
		if (end - c >= 2)
			body += "-" + byte_text(end, false);
		else if (end > c)
			body += byte_text(end, false);
		c = end + 1;
	}
	return body;
}

std::string edge_label(const std::vector<bool> &in)
{
	size_t count = static_cast<size_t>(std::count(in.begin(), in.end(), true));
	if (count == 1)
		return byte_text(static_cast<int>(std::find(in.begin(), in.end(), true) - in.begin()),
			true);
	if (2 * count > in.size() && count < in.size()) {
		std::vector<bool> out(in.size());
		for (size_t c = 0; c < in.size(); ++c)
			out[c] = !in[c];
		return "[^" + class_body(out) + "]";
	}
	return "[" + class_body(in) + "]";
}

/* A text on one line, its line breaks written as "\n" and "\r" (which in
 * a DOT string are a label's line breaks). */
std::string one_line(const std::string &text)
{
	std::string out;
	for (char c : text) {
		if (c == '\n')
			out += "\\n";
		else if (c == '\r')
			out += "\\r";
		else
			out += c;
	}
	return out;
}

/* A text as a DOT string. */
std::string dot_string(const std::string &text)
{
	std::string out = "\"";
	for (char c : text) {
		if (c == '"' || c == '\\')
			out += '\\';
		out += c;
	}
	return one_line(out + "\"");
}

std::string accepted_text(int number)
{
	char text[64];
	if (number & YY_TRAILING_HEAD_MASK) {
		int rule = number & ~YY_TRAILING_HEAD_MASK;
		snprintf(text, sizeof text, "head of rule %d, line %d", rule, rule_linenum[rule]);
	} else {
		int rule = number & ~YY_TRAILING_MASK;
		if (rule == default_rule)
			return "default rule";
		snprintf(text, sizeof text, "rule %d, line %d", rule, rule_linenum[rule]);
	}
	return text;
}

/* What state ds accepts, one line each; empty when nothing. */
std::vector<std::string> accepted_by(int ds)
{
	std::vector<std::string> lines;
	if (!reject) {
		if (dfaacc[ds].dfaacc_state)
			lines.push_back(accepted_text(dfaacc[ds].dfaacc_state));
		return lines;
	}
	if (int *set = dfaacc[ds].dfaacc_set)
		for (int i = 1; i <= accsiz[ds]; ++i)
			lines.push_back(accepted_text(set[i]));
	return lines;
}

/* The start states the scanner uses, by start condition. */
std::vector<int> start_states_of(int sc)
{
	std::vector<int> states{2 * sc - 1};
	if (bol_needed)
		states.push_back(2 * sc);
	return states;
}

/* States reachable from the start states, in number order. */
std::vector<bool> reachable_states()
{
	std::vector<bool> seen(static_cast<size_t>(lastdfa) + 1, false);
	std::vector<int> pending;
	for (int sc = 1; sc <= lastsc; ++sc)
		for (int s : start_states_of(sc))
			if (s <= lastdfa && !seen[static_cast<size_t>(s)]) {
				seen[static_cast<size_t>(s)] = true;
				pending.push_back(s);
			}
	while (!pending.empty()) {
		int s = pending.back();
		pending.pop_back();
		if (static_cast<size_t>(s) >= rows.size())
			continue;
		for (int t : rows[static_cast<size_t>(s)])
			if (t > 0 && t <= lastdfa && !seen[static_cast<size_t>(t)]) {
				seen[static_cast<size_t>(t)] = true;
				pending.push_back(t);
			}
	}
	return seen;
}

void write_nodes(FILE *out, const std::vector<bool> &reachable)
{
	for (int sc = 1; sc <= lastsc; ++sc) {
		std::vector<int> starts = start_states_of(sc);
		for (size_t k = 0; k < starts.size(); ++k) {
			std::string name = std::string("<") + scname[sc] + ">" + (k ? "^" : "");
			fprintf(out, "\t%s [shape=box];\n\t%s -> %d;\n", dot_string(name).c_str(),
				dot_string(name).c_str(), starts[k]);
		}
	}
	for (int ds = 1; ds <= lastdfa; ++ds) {
		if (!reachable[static_cast<size_t>(ds)])
			continue;
		std::vector<std::string> accepted = accepted_by(ds);
		if (accepted.empty()) {
			fprintf(out, "\t%d;\n", ds);
			continue;
		}
		std::string label = std::to_string(ds);
		for (const std::string &line : accepted)
			label += "\n" + line;
		fprintf(out, "\t%d [shape=doublecircle, label=%s];\n", ds,
			dot_string(label).c_str());
	}
}

void write_edges(FILE *out, const std::vector<bool> &reachable)
{
	for (int ds = 1; ds <= lastdfa; ++ds) {
		if (!reachable[static_cast<size_t>(ds)] || static_cast<size_t>(ds) >= rows.size())
			continue;
		const std::vector<int> &row = rows[static_cast<size_t>(ds)];
		std::map<int, std::vector<bool>> bytes_to;  /* by target, in order */
		for (int c = 0; c < csize; ++c) {
			int target = row[static_cast<size_t>(class_of(c))];
			if (target <= 0)
				continue;
			std::vector<bool> &in = bytes_to[target];
			in.resize(static_cast<size_t>(csize));
			in[static_cast<size_t>(c)] = true;
		}
		for (const auto &[target, in] : bytes_to)
			fprintf(out, "\t%d -> %d [label=%s];\n", ds, target,
				dot_string(edge_label(in)).c_str());
	}
}

void write_graph(FILE *out)
{
	std::string title = infilename ? infilename : "<stdin>";
	fprintf(out, "// The DFA of the scanner vorn made of %s.\n", one_line(title).c_str());
	fputs("// Double circles accept the rules named in them; the boxes are the\n"
	      "// start conditions; a byte without an edge ends the match.\n", out);
	fprintf(out, "digraph %s {\n\trankdir=LR;\n\tnode [shape=circle];\n",
		dot_string(title).c_str());
	std::vector<bool> reachable = reachable_states();
	write_nodes(out, reachable);
	write_edges(out, reachable);
	fputs("}\n", out);
}

} // namespace

void graph_store_row(int ds, const int state[])
{
	if (rows.size() <= static_cast<size_t>(ds))
		rows.resize(static_cast<size_t>(ds) + 1);
	rows[static_cast<size_t>(ds)].assign(state, state + numecs + 1);
}

void write_graph_file()
{
	if (!graphfilename)
		return;
	int fd = output_file_open(&graph_output, graphfilename);
	FILE *out = fd == -1 ? nullptr : fdopen(fd, "w");
	if (!out)
		lerrsf_syserr(_("could not create %s"), graphfilename);
	write_graph(out);
	bool failed = ferror(out) != 0;
	if (fclose(out) != 0 || failed)
		lerrsf(_("error writing output file %s"), graphfilename);
	rows.clear();
}
