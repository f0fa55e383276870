// expansion.cpp: splicing the definitions that end a trailing context.
//
// The splice follows the text render_pattern writes: an alternation
// inside an alternation and a sequence inside a sequence are written
// without parentheses, an alternation inside a sequence and every operand
// of *, +, ? and a repeat count with them.  So the written text of a
// pattern is a list of alternatives, each a list of factors, and a
// reference is the last thing written only as the last factor of the
// last alternative.
#include "expansion.h"

namespace difftest {

namespace {

/* The alternatives (Alt) or factors (Seq) of n as written. */
void parts(const Node &n, NodeKind kind, std::vector<Node> &out)
{
	if (n.kind != kind) {
		out.push_back(n);
		return;
	}
	for (const Node &k : n.kids)
		parts(k, kind, out);
}

Node joined(NodeKind kind, std::vector<Node> items)
{
	if (items.size() == 1)
		return items.front();
	Node n;
	n.kind = kind;
	n.kids = std::move(items);
	return n;
}

} // namespace

Node trail_as_read(const Node &trail, const Defs &defs)
{
	std::vector<Node> alts;
	parts(trail, NodeKind::Alt, alts);
	while (!alts.empty()) {
		std::vector<Node> last;
		parts(alts.back(), NodeKind::Seq, last);
		if (last.empty() || last.back().kind != NodeKind::Ref)
			break;
		/* The definition's text follows the factors before it: its first
		 * alternative joins them, the others stand on their own. */
		std::vector<Node> spliced;
		parts(defs[last.back().ref].pattern, NodeKind::Alt, spliced);
		last.pop_back();
		parts(spliced.front(), NodeKind::Seq, last);
		alts.back() = joined(NodeKind::Seq, std::move(last));
		alts.insert(alts.end(), spliced.begin() + 1, spliced.end());
	}
	return alts.empty() ? trail : joined(NodeKind::Alt, std::move(alts));
}

} // namespace difftest
