// shrink.cpp: candidate simplifications and the greedy loop.
#include "shrink.h"

#include <cstdlib>
#include <functional>

#include "model.h"
#include "spec_gen.h"

namespace difftest {

namespace {

using Edit = std::function<bool(Case &)>;

// Parents come before their children. The pointers hold only until a node on the way is replaced
// or a list of kids changes.
void collect_nodes(Node &n, std::vector<Node *> &out)
{
	out.push_back(&n);
	for (Node &k : n.kids)
		collect_nodes(k, out);
}

/* Every pattern of the specification: heads, tails, definitions. */
std::vector<Node *> pattern_roots(Spec &spec)
{
	std::vector<Node *> roots;
	for (Rule &r : spec.rules) {
		if (r.eof)
			continue;
		roots.push_back(&r.head);
		if (r.trail)
			roots.push_back(&*r.trail);
	}
	// Definitions come last, so the nodes of the rules have the lower numbers in nth_node.
	for (NameDef &d : spec.defs)
		roots.push_back(&d.pattern);
	return roots;
}

/* The n-th node over all patterns, or null. */
Node *nth_node(Spec &spec, size_t n)
{
	// Collected anew on each call, because an edit works on a fresh copy of the case and pointers
	// into another copy would change the wrong tree.
	std::vector<Node *> all;
	for (Node *root : pattern_roots(spec))
		collect_nodes(*root, all);
	return n < all.size() ? all[n] : nullptr;
}

size_t node_count(Spec &spec)
{
	size_t count = 0;
	for (Node *root : pattern_roots(spec))
		count += static_cast<size_t>(pattern_size(*root));
	return count;
}

bool references(const Node &n, int def)
{
	if (n.kind == NodeKind::Ref && n.ref == def)
		return true;
	for (const Node &k : n.kids)
		if (references(k, def))
			return true;
	return false;
}

// Closes the gap a removed definition leaves: with 1 removed, reference 2 becomes 1 and 0 stays.
// References to the removed one must be gone by then, as they would now name its successor.
void renumber_refs(Node &n, int removed)
{
	if (n.kind == NodeKind::Ref && n.ref > removed)
		--n.ref;
	for (Node &k : n.kids)
		renumber_refs(k, removed);
}

void inline_refs(Node &n, const Defs &defs, int def)
{
	if (n.kind == NodeKind::Ref && n.ref == def) {
		// Copied first, so that the assignment does not read from a tree it may be changing. The
		// inserted body is not searched again; its own references to other definitions stay.
		Node body = defs[def].pattern;
		n = body;
		return;
	}
	for (Node &k : n.kids)
		inline_refs(k, defs, def);
}

bool remove_def(Case &c, int d)
{
	Spec &s = c.spec;
	// Inlining needs the definition still in place, and renumbering needs it gone. The roots are
	// collected again after the erase, which moves the later definitions.
	for (Node *root : pattern_roots(s))
		inline_refs(*root, s.defs, d);
	s.defs.erase(s.defs.begin() + d);
	for (Node *root : pattern_roots(s))
		renumber_refs(*root, d);
	return true;
}

/* Drops condition c (1-based) from lists and BEGINs, renumbering. */
bool remove_cond(Case &c, int cond)
{
	Spec &s = c.spec;
	// INITIAL is 0 and has no entry, so condition 1 is at index 0.
	s.conds.erase(s.conds.begin() + (cond - 1));
	for (Rule &r : s.rules) {
		// Removing condition 1 turns the list 0, 1, 2 into 0, 1: the old 2 moves down.
		std::vector<int> kept;
		for (int x : r.conds)
			if (x != cond)
				kept.push_back(x > cond ? x - 1 : x);
		r.conds = kept;
		// spec_is_sound refuses an empty list, so the rule loses its prefix instead.
		if (r.prefix == Rule::Prefix::List && r.conds.empty())
			r.prefix = Rule::Prefix::None;
		std::vector<Op> ops;
		for (Op op : r.action.ops) {
			if (op.kind == OpKind::Begin && op.arg == cond)
				continue;
			if (op.kind == OpKind::Begin && op.arg > cond)
				--op.arg;
			ops.push_back(op);
		}
		r.action.ops = ops;
	}
	return true;
}

// Tries to cut the whole text first, then ever smaller pieces. For 5 bytes the pieces are 5, 2 and
// 1 long; those of 2 start at 0 and 2, and the last byte is reached only by the pieces of 1. An
// empty text gives no cuts, since the loop ends when chunk is 0.
void input_edits(const Case &c, std::vector<Edit> &edits)
{
	size_t len = c.input.text.size();
	for (size_t chunk = len; chunk >= 1; chunk /= 2)
		for (size_t at = 0; at + chunk <= len; at += chunk)
			edits.push_back([at, chunk](Case &x) {
				if (at + chunk > x.input.text.size())
					return false;
				x.input.text.erase(at, chunk);
				return true;
			});
	edits.push_back([](Case &x) {
		if (x.input.config.source == Source::File)
			return false;
		x.input.config.source = Source::File;
		return true;
	});
	// Both sizes go back to the RunConfig defaults together.
	edits.push_back([](Case &x) {
		RunConfig plain;
		if (x.input.config.buf_size == plain.buf_size && x.input.config.read_size == plain.read_size)
			return false;
		x.input.config.buf_size = plain.buf_size;
		x.input.config.read_size = plain.read_size;
		return true;
	});
}

void rule_edits(const Case &c, std::vector<Edit> &edits)
{
	for (size_t i = 0; i < c.spec.rules.size(); ++i) {
		// This may take the last ordinary rule; spec_is_sound then turns the trial down.
		edits.push_back([i](Case &x) {
			x.spec.rules.erase(x.spec.rules.begin() + static_cast<long>(i));
			return true;
		});
		// Each change reports whether there was anything to change. On false the trial copy is
		// thrown away, so no attempt is spent on an unchanged case.
		auto flag = [&edits, i](auto change) {
			edits.push_back([i, change](Case &x) { return change(x.spec.rules[i]); });
		};
		flag([](Rule &r) { bool was = r.continued; r.continued = false; return was; });
		flag([](Rule &r) { bool was = r.trail.has_value(); r.trail.reset(); return was; });
		flag([](Rule &r) { bool was = r.eol; r.eol = false; return was; });
		flag([](Rule &r) { bool was = r.bol; r.bol = false; return was; });
		flag([](Rule &r) { bool was = r.scoped; r.scoped = false; return was; });
		// The list and the scope mean nothing without the prefix, so all three go at once.
		flag([](Rule &r) {
			bool was = r.prefix != Rule::Prefix::None;
			r.prefix = Rule::Prefix::None;
			r.conds.clear();
			r.scoped = false;
			return was;
		});
		// An <<EOF>> rule may not show text, by the rules of spec_is_sound.
		flag([](Rule &r) {
			bool was = r.action.show != Action::Show::Text && !r.eof;
			r.action.show = Action::Show::Text;
			return was;
		});
		for (size_t k = 0; k < c.spec.rules[i].action.ops.size(); ++k)
			flag([k](Rule &r) {
				// An <<EOF>> rule must keep its final Return, or the trial would be unsound.
				if (k >= r.action.ops.size() || (r.eof && r.action.ops[k].kind == OpKind::Return))
					return false;
				r.action.ops.erase(r.action.ops.begin() + static_cast<long>(k));
				return true;
			});
	}
}

void pattern_edits(Case &c, std::vector<Edit> &edits)
{
	size_t count = node_count(c.spec);
	for (size_t n = 0; n < count; ++n) {
		// Puts a child in place of its parent. Three positions are tried because the generator
		// gives a node at most three kids; missing ones return false.
		for (size_t k = 0; k < 3; ++k)
			edits.push_back([n, k](Case &x) {
				Node *node = nth_node(x.spec, n);
				if (!node || k >= node->kids.size())
					return false;
				// The kid lives inside the node being overwritten, so it is copied out first.
				Node kid = node->kids[k];
				*node = kid;
				return true;
			});
		// Drops one kid, but only from three or more, so a sequence or alternation keeps at least
		// two.
		for (size_t k = 0; k < 3; ++k)
			edits.push_back([n, k](Case &x) {
				Node *node = nth_node(x.spec, n);
				if (!node || node->kids.size() < 3 || k >= node->kids.size())
					return false;
				node->kids.erase(node->kids.begin() + static_cast<long>(k));
				return true;
			});
		// Swaps a whole subtree for one byte. A Byte node keeps its value and loses only its
		// unusual spelling; one with spelling 0 is left alone, as there is nothing to gain.
		edits.push_back([n](Case &x) {
			Node *node = nth_node(x.spec, n);
			if (!node || (node->kind == NodeKind::Byte && node->spelling == 0))
				return false;
			Node leaf;
			leaf.byte = node->kind == NodeKind::Byte ? node->byte : 'a';
			*node = leaf;
			return true;
		});
	}
}

void spec_edits(Case &c, std::vector<Edit> &edits)
{
	for (int d = static_cast<int>(c.spec.defs.size()) - 1; d >= 0; --d)
		edits.push_back([d](Case &x) {
			return d < static_cast<int>(x.spec.defs.size()) && remove_def(x, d);
		});
	for (int cond = static_cast<int>(c.spec.conds.size()); cond >= 1; --cond)
		edits.push_back([cond](Case &x) {
			return cond <= static_cast<int>(x.spec.conds.size()) && remove_cond(x, cond);
		});
	// Pointers to members let one edit body serve all four switches.
	for (bool Spec::*opt : {&Spec::yylineno, &Spec::array, &Spec::user_action,
		     &Spec::always_interactive})
		edits.push_back([opt](Case &x) {
			bool was = x.spec.*opt;
			x.spec.*opt = false;
			return was;
		});
	for (size_t i = 0; i < c.spec.conds.size(); ++i)
		edits.push_back([i](Case &x) {
			if (i >= x.spec.conds.size() || !x.spec.conds[i].exclusive)
				return false;
			x.spec.conds[i].exclusive = false;
			return true;
		});
}

bool still_fails(const Toolchain &tc, const Case &c, const std::string &what, const std::string &dir)
{
	// The cheap checks run first, and the model sees only sound specifications. A trial the model
	// cannot run is dropped before any scanner is built.
	if (!spec_is_sound(c.spec) || !Model(c.spec, c.cell.mode->csize).run(c.input.text))
		return false;
	// The directory is wiped for each trial, so it must hold nothing worth keeping.
	if (std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str()) != 0)
		return false;
	CheckResult r = check_spec(tc, c.spec, {c.input}, {c.cell}, dir, true);
	// Only the first failure is compared, so a trial that fails differently does not steer the
	// search to another problem.
	return !r.failures.empty() && r.failures.front().what == what;
}

} // namespace

// Returns the smallest case reached, or `failing' itself when no edit helps. Attempts already
// counted in `stats' use up the limit too.
Case shrink_case(const Toolchain &tc, const Case &failing, const std::string &what,
	const std::string &dir, int limit, ShrinkStats &stats)
{
	Case best = failing;
	bool progress = true;
	while (progress && stats.attempts < limit) {
		progress = false;
		// The edits hold indexes into `best', so the list is rebuilt after each accepted edit, and
		// the search starts again with the input cuts.
		std::vector<Edit> edits;
		input_edits(best, edits);
		rule_edits(best, edits);
		spec_edits(best, edits);
		pattern_edits(best, edits);
		for (const Edit &edit : edits) {
			if (stats.attempts >= limit)
				break;
			Case trial = best;
			if (!edit(trial))
				continue;
			++stats.attempts;
			if (still_fails(tc, trial, what, dir)) {
				best = trial;
				++stats.accepted;
				progress = true;
				break;
			}
		}
	}
	return best;
}

} // namespace difftest
