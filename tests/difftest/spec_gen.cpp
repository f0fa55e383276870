// spec_gen.cpp: random specifications and inputs.
#include "spec_gen.h"

#include <algorithm>

#include "model.h"
#include "nfa.h"
#include "rng.h"
#include "utf8_pattern.h"

namespace difftest {

namespace {

/* Bytes a specification may be about; letters first and most often. */
const std::vector<unsigned char> kPool = {
	'a', 'b', 'c', 'x', '\n', '\0', 0xff, 0x80, ' ', '-', '"', '\\', '[', ']',
	'^', '$', '.', '/', '{', '(', '*', '9', 'Z', 0xe9, '\t',
};

const std::vector<std::string> kNamed = {"digit", "alpha", "upper", "space", "punct",
	"^digit", "^alpha", "^space"};

/* What this specification's actions may use, drawn once per spec. */
struct Features {
	// A flag only allows a feature: rules and actions still draw for each use, so a set flag may
	// leave no trace. moves covers Less, Unput and Input together.
	bool reject, more, moves, begin, eof_rules, continued, trailing, eol, bol, scopes;
};

// Builds one specification in spec as it goes, and later steps read what earlier ones stored
// there, so a Gen serves for one generate() only. Each draw advances the shared rng: adding,
// dropping or reordering one changes what a given seed produces.
struct Gen {
	Rng &rng;
	Spec spec;
	Features f;
	explicit Gen(Rng &r) : rng(r) { }

	// Needs choose_alphabet to have run, since pick has nothing to choose from in an empty vector.
	unsigned char some_byte()
	{
		return rng.percent(90) ? rng.pick(spec.alphabet) : static_cast<unsigned char>(rng.below(256));
	}

	Bracket bracket()
	{
		Bracket b;
		b.negated = rng.percent(25);
		int items = rng.between(1, 3);
		for (int i = 0; i < items; ++i) {
			if (rng.percent(10)) {
				b.named.push_back(rng.pick(kNamed));
				continue;
			}
			unsigned char lo = some_byte(), hi = lo;
			// An item is a single byte (lo equal to hi) unless a range is drawn: 30% between two
			// bytes put in order, then 10% of the rest, about 7%, one of the wide ranges.
			if (rng.percent(30)) {
				hi = some_byte();
				if (hi < lo)
					std::swap(lo, hi);
			} else if (rng.percent(10)) {
				static const std::vector<std::pair<int, int>> wide = {
					{0, 31}, {128, 255}, {'a', 'z'}, {0, 255}, {'0', '9'}};
				auto [l, h] = rng.pick(wide);
				lo = static_cast<unsigned char>(l);
				hi = static_cast<unsigned char>(h);
			}
			b.ranges.push_back({lo, hi});
		}
		return b;
	}

	Node leaf()
	{
		Node n;
		if (spec.utf8 && (spec.defs.empty() || rng.percent(92)))
			return utf8_leaf(rng, spec.cp_alphabet);
		// With utf8 set and no definitions the return above is always taken, so 99 can only reach
		// the last branch and below() there has at least one definition to choose from.
		int k = spec.utf8 ? 99 : rng.below(100); /* under utf8: a reference */
		if (k < 50) {
			n.kind = NodeKind::Byte;
			n.byte = some_byte();
			n.spelling = rng.below(4);
		} else if (k < 75) {
			n.kind = NodeKind::Class;
			// Drawn again while the class is empty, as a negated {0, 255} or a set minus itself
			// would be: such a pattern could match nothing.
			do {
				n.cls = ClassTerm{bracket(), {}};
				if (rng.percent(12))
					n.cls.more.push_back({rng.percent(50) ? '-' : '+', bracket()});
			} while (class_members(n.cls, 256).none());
		} else if (k < 82) {
			n.kind = rng.percent(80) ? NodeKind::Dot : NodeKind::DotAll;
		} else if (k < 92 || spec.defs.empty()) {
			n.kind = NodeKind::Quoted;
			int len = rng.between(1, 3);
			for (int i = 0; i < len; ++i)
				n.text += static_cast<char>(some_byte());
		} else {
			n.kind = NodeKind::Ref;
			// While generate() is still making definitions, only the finished ones are in
			// spec.defs. D2 can refer to D1 but not to itself, so references cannot form a cycle.
			n.ref = rng.below(static_cast<int>(spec.defs.size()));
		}
		return n;
	}

	// The chance of stopping at a leaf grows with depth: 40% at 0, 55% at 1, 70% at 2 and certain
	// at 3, which bounds the recursion.
	Node pattern(int depth)
	{
		if (depth >= 3 || rng.percent(40 + 15 * depth))
			return leaf();
		Node n;
		int k = rng.below(100);
		if (k < 35) {
			n.kind = NodeKind::Seq;
		} else if (k < 55) {
			n.kind = NodeKind::Alt;
		} else {
			static const NodeKind unary[] = {NodeKind::Star, NodeKind::Plus, NodeKind::Opt,
				NodeKind::Repeat};
			n.kind = unary[rng.below(4)];
		}
		int kids = n.kind == NodeKind::Seq || n.kind == NodeKind::Alt ? rng.between(2, 3) : 1;
		for (int i = 0; i < kids; ++i)
			n.kids.push_back(pattern(depth + 1));
		if (n.kind == NodeKind::Repeat) {
			// Form 0 is an exact count, form 1 has no upper bound (hi is -1), and form 2 has both
			// bounds. When form 2 draws lo as 0, hi is at least 1, so {0,0} is never made.
			int form = rng.below(3);
			n.exact = form == 0;
			n.lo = form == 2 ? rng.between(0, 2) : rng.between(1, 3);
			n.hi = form == 1 ? -1 : n.lo + rng.between(n.lo == 0 ? 1 : 0, 2);
		}
		return n;
	}

	/* A pattern that cannot match the empty text. */
	Node nonempty_pattern()
	{
		// Repeats whole draws instead of repairing a pattern, so it uses a varying number of
		// random values.
		for (;;) {
			Node n = pattern(0);
			if (!Nfa(n, spec.defs, 256).matches_empty())
				return n;
		}
	}

	std::vector<int> some_conds()
	{
		std::vector<int> conds;
		int n = static_cast<int>(spec.conds.size());
		for (int c = 0; c <= n; ++c)
			if (rng.percent(45))
				conds.push_back(c);
		// A List prefix with no conditions would fail spec_is_sound, so one is forced. The list
		// comes out in ascending order without duplicates.
		if (conds.empty())
			conds.push_back(rng.between(0, n));
		return conds;
	}

	void choose_features()
	{
		f.reject = rng.percent(25);
		f.more = rng.percent(25);
		f.moves = rng.percent(50);
		f.begin = rng.percent(50);
		f.eof_rules = rng.percent(25);
		f.continued = rng.percent(30);
		f.trailing = rng.percent(35);
		f.eol = rng.percent(30);
		f.bol = rng.percent(35);
		f.scopes = rng.percent(15);
	}

	void choose_alphabet()
	{
		// The alphabet has 3 to 5 entries. A pick from kPool may repeat one already there, which
		// makes that byte more frequent in patterns and inputs.
		spec.alphabet = {'a', 'b'};
		int extra = rng.between(1, 3);
		for (int i = 0; i < extra; ++i)
			spec.alphabet.push_back(rng.pick(kPool));
		if (spec.utf8) {
			spec.cp_alphabet = utf8_alphabet(rng);
			spec.caseless = rng.percent(30);
		}
	}

	// The limits are cumulative, so the share of a feature that is off passes to the next one
	// allowed. With k = 10 the result is More if f.more is set, otherwise Reject if f.reject is
	// set, otherwise Less if f.moves is set, and Return when none is.
	Op terminal_op(int rule_index)
	{
		Op op;
		int k = rng.below(100);
		if (f.more && k < 30) {
			op.kind = OpKind::More;
		} else if (f.reject && k < 55) {
			op.kind = OpKind::Reject;
		} else if (f.moves && k < 70) {
			op.kind = OpKind::Less;
			op.arg = rng.between(0, 2);
		} else if (f.moves && k < 82) {
			op.kind = OpKind::Unput;
			int len = rng.between(1, 2);
			for (int i = 0; i < len; ++i)
				op.text += static_cast<char>(some_byte());
		} else if (f.moves && k < 92) {
			op.kind = OpKind::Input;
			op.arg = rng.between(1, 2);
		} else {
			op.kind = OpKind::Return;
			// One more than the index, so that it is never 0, which stands for yyterminate. It
			// equals the id render_spec gives the same rule.
			op.arg = rule_index + 1;
		}
		return op;
	}

	Action action(int rule_index)
	{
		Action a;
		int k = rng.below(100);
		a.show = k < 80 ? Action::Show::Text : k < 88 ? Action::Show::Echo
			: k < 93 ? Action::Show::IdOnly : Action::Show::Nothing;
		// BEGIN goes before the terminal operation because nothing written after a REJECT or a
		// return would run.
		if (f.begin && rng.percent(35))
			a.ops.push_back({OpKind::Begin, rng.between(0, static_cast<int>(spec.conds.size())), ""});
		if (rng.percent(45))
			a.ops.push_back(terminal_op(rule_index));
		// Drawn even when no operation uses it; definitions() writes a slot for each rule's
		// budget.
		a.budget = rng.between(1, 4);
		return a;
	}

	Action eof_action()
	{
		Action a;
		a.show = Action::Show::IdOnly;
		if (f.begin && rng.percent(30))
			a.ops.push_back({OpKind::Begin, rng.between(0, static_cast<int>(spec.conds.size())), ""});
		// spec_is_sound accepts an end-of-file rule only if its last operation is this Return of
		// 0.
		a.ops.push_back({OpKind::Return, 0, ""});
		return a;
	}

	Rule rule(int index)
	{
		Rule r;
		int k = rng.below(100);
		if (!spec.conds.empty() && k < 35) {
			r.prefix = Rule::Prefix::List;
			r.conds = some_conds();
			r.scoped = f.scopes && rng.percent(50);
		} else if (!spec.conds.empty() && k < 45) {
			r.prefix = Rule::Prefix::All;
		}
		r.bol = f.bol && rng.percent(30);
		r.head = nonempty_pattern();
		// At most one of eol and trail is set, as spec_is_sound refuses a rule with both.
		if (f.eol && rng.percent(25))
			r.eol = true;
		else if (f.trailing && rng.percent(35))
			r.trail = pattern(1);
		r.continued = f.continued && rng.percent(30);
		// A continued rule gets an action too, though the renderer writes "|" in its place. Code
		// that looks at actions must therefore skip continued rules, as spec_uses_reject does.
		r.action = action(index);
		return r;
	}

	// has_eof has an entry for INITIAL and one for each declared condition, and is updated here so
	// that generate() can tell when all are covered.
	Rule eof_rule(std::vector<char> &has_eof)
	{
		Rule r;
		r.eof = true;
		int n = static_cast<int>(spec.conds.size());
		if (n > 0 && rng.percent(60)) {
			r.prefix = Rule::Prefix::List;
			r.conds = some_conds();
		}
		/* Without a prefix it is for every condition that has none yet. */
		for (int c = 0; c <= n; ++c)
			if (r.prefix == Rule::Prefix::None || std::find(r.conds.begin(), r.conds.end(), c) != r.conds.end())
				has_eof[c] = 1;
		r.action = eof_action();
		return r;
	}

	Spec generate(bool utf8)
	{
		spec.utf8 = utf8;
		choose_features();
		choose_alphabet();
		int ndefs = rng.percent(40) ? rng.between(1, 2) : 0;
		for (int i = 0; i < ndefs; ++i) {
			NameDef d{"D" + std::to_string(i + 1), Node()};
			d.pattern = pattern(1);
			spec.defs.push_back(d);
		}
		int nconds = rng.percent(45) ? rng.between(1, 2) : 0;
		for (int i = 0; i < nconds; ++i)
			spec.conds.push_back({std::string("S") + static_cast<char>('A' + i), rng.percent(50)});

		int nrules = rng.between(1, 7);
		std::vector<char> has_eof(spec.conds.size() + 1, 0);
		for (int i = 0; i < nrules; ++i) {
			// Once every condition has an end-of-file rule, a further one without a prefix would
			// apply to none, so no more are made.
			bool all_eof = std::all_of(has_eof.begin(), has_eof.end(), [](char c) { return c; });
			if (f.eof_rules && !all_eof && rng.percent(20))
				spec.rules.push_back(eof_rule(has_eof));
			// Each turn adds an ordinary rule, after an end-of-file rule if one was drawn, so
			// there is always a pattern to match. The index is the rule's place in spec.rules,
			// end-of-file rules included, not the loop counter.
			spec.rules.push_back(rule(static_cast<int>(spec.rules.size())));
		}
		spec.yylineno = rng.percent(25);
		spec.array = rng.percent(25);
		spec.user_action = rng.percent(15);
		spec.always_interactive = rng.percent(5);
		return spec;
	}
};

/* Text made of what the rules match and some noise. */
std::string input_text(const Spec &spec, Rng &rng, const SampleContext &ctx, size_t target)
{
	std::vector<const Rule *> rules;
	for (const Rule &r : spec.rules)
		if (!r.eof)
			rules.push_back(&r);
	std::string text;
	// The size is tested between pieces only, so the last piece may carry the text past target. A
	// target of 0 gives empty text.
	while (text.size() < target && text.size() < ctx.limit) {
		int k = rng.below(100);
		if (k < 60 && !rules.empty()) {
			const Rule &r = *rng.pick(rules);
			text += sample_pattern(r.head, spec.defs, rng, ctx);
			// Leaving out the trailing part in 30% of the cases gives text where the head matches
			// but its context may not.
			if (r.trail && rng.percent(70))
				text += sample_pattern(*r.trail, spec.defs, rng, ctx);
			if (r.eol && rng.percent(70))
				text += '\n';
		} else if (k < 90 && spec.utf8) {
			text += utf8_noise(rng, ctx.cp_alphabet);
		} else if (k < 90) {
			text += static_cast<char>(rng.pick(ctx.alphabet));
		} else {
			// Any byte at all, under utf8 too, so inputs can hold malformed UTF-8 and NULs.
			text += static_cast<char>(rng.below(256));
		}
	}
	return text;
}

/* Standard input, or one of the buffers made from memory or for the whole
 * file; yy_scan_string cannot take a NUL. */
Source some_source(Rng &rng, bool has_nul, bool whole_buffers_only)
{
	// Starting at 45 skips the range that yields File.
	int k = whole_buffers_only ? rng.between(45, 99) : rng.below(100);
	if (k < 45)
		return Source::File;
	if (k < 62)
		return Source::Bytes;
	// With a NUL in the text, the draws from 62 to 75 fall through to Buffer.
	if (k < 76 && !has_nul)
		return Source::String;
	if (k < 88)
		return Source::Buffer;
	return Source::Created;
}

} // namespace

Spec generate_spec(Rng &rng, bool utf8)
{
	// Each attempt starts with a new Gen but goes on with the same rng, so a refused specification
	// is not simply drawn again.
	for (;;) {
		Gen g(rng);
		Spec spec = g.generate(utf8);
		if (spec_is_sound(spec))
			return spec;
	}
}

std::vector<TestInput> generate_inputs(const Spec &spec, Rng &rng, int count)
{
	/* The bytes the patterns talk about, to aim the samples at. */
	SampleContext ctx;
	ctx.alphabet = spec.alphabet.empty() ? std::vector<unsigned char>{'a', 'b'} : spec.alphabet;
	ctx.reading = reading_of(spec);
	ctx.cp_alphabet = spec.cp_alphabet;
	bool reject = spec_uses_reject(spec);
	if (reject)
		ctx.limit = 2000; /* tokens a file buffer of YY_BUF_SIZE holds */

	std::vector<TestInput> inputs;
	for (int i = 0; i < count; ++i) {
		TestInput in;
		/* REJECT tries every shorter match of a token, each printed: its
		 * long tokens are shorter. */
		bool long_input = rng.percent(15);
		ctx.long_tokens = !long_input ? 0 : reject ? rng.between(20, 300) : rng.between(100, 3000);
		// The first input is always empty text, which exercises end of file before any token.
		size_t target = static_cast<size_t>(i == 0 ? 0 : !long_input ? rng.between(1, 40)
			: reject ? rng.between(100, 800) : rng.between(200, 4000));
		in.text = input_text(spec, rng, ctx, target);
		bool has_nul = in.text.find('\0') != std::string::npos;
		/* The buffer of a REJECT scanner cannot grow while it reads a
		 * file: its long tokens come in buffers that hold the whole input,
		 * and only those take a YY_BUF_SIZE smaller than a token (which
		 * sizes the saved states at first). */
		in.config.source = some_source(rng, has_nul, reject && long_input);
		// A REJECT scanner that reads from File keeps the default size of 16384; for the rest, 40%
		// get a small buffer, mostly of 1 to 8 bytes.
		if ((!reject || in.config.source != Source::File) && rng.percent(40))
			in.config.buf_size = rng.percent(70) ? rng.between(1, 8) : rng.between(9, 64);
		// Reads of a few bytes make refills fall in the middle of tokens.
		if (rng.percent(30))
			in.config.read_size = rng.between(1, 7);
		inputs.push_back(in);
	}
	return inputs;
}

bool spec_uses_reject(const Spec &spec)
{
	for (const Rule &r : spec.rules) {
		if (r.continued)
			continue; /* a "|" rule's own action is not written */
		for (const Op &op : r.action.ops)
			if (op.kind == OpKind::Reject)
				return true;
	}
	return has_variable_trailing_context(spec);
}

bool spec_uses_8bit(const Spec &spec)
{
	for (const Rule &r : spec.rules) {
		if (r.eof)
			continue;
		// The definitions are passed along so that a byte reached through a reference counts as
		// well.
		if (uses_8bit(r.head, spec.defs) || (r.trail && uses_8bit(*r.trail, spec.defs)))
			return true;
	}
	/* A definition no rule uses is never read as a pattern. */
	return false;
}

bool spec_is_sound(const Spec &spec)
{
	bool more = false, puts_back = false;
	int nconds = static_cast<int>(spec.conds.size());
	for (const Rule &r : spec.rules) {
		// Operations of continued rules are checked and counted here too, although their actions
		// are not written, so such a rule alone can make a specification unsound.
		for (const Op &op : r.action.ops) {
			more |= op.kind == OpKind::More;
			puts_back |= op.kind == OpKind::Unput;
			if (op.kind == OpKind::Begin && (op.arg < 0 || op.arg > nconds))
				return false;
		}
		for (int c : r.conds)
			if (c < 0 || c > nconds)
				return false;
		if (r.prefix == Rule::Prefix::List && r.conds.empty())
			return false;
		if (r.eof) {
			// An end-of-file rule must finish with yyterminate and may not print matched text. Of
			// the other operations only Begin may precede that, or an earlier Return.
			if (r.continued || r.action.ops.empty() || r.action.ops.back().kind != OpKind::Return ||
				r.action.ops.back().arg != 0 || r.action.show == Action::Show::Text ||
				r.action.show == Action::Show::Echo)
				return false;
			for (const Op &op : r.action.ops)
				if (op.kind != OpKind::Begin && op.kind != OpKind::Return)
					return false;
			continue;
		}
		if (r.eol && r.trail)
			return false;
		if (Nfa(r.head, spec.defs, 256).matches_empty())
			return false;
	}
	/* A %array yytext holds yymore's text apart from the buffer: unput
	 * has no room there known to the action. */
	if (spec.array && more && puts_back)
		return false;
	for (size_t i = 0; i < spec.defs.size(); ++i)
		if (pattern_size(spec.defs[i].pattern) == 0)
			return false;
	// End-of-file rules alone are not enough: at least one rule must have a pattern.
	return std::any_of(spec.rules.begin(), spec.rules.end(), [](const Rule &r) { return !r.eof; });
}

} // namespace difftest
