// model.cpp: the reference scanner.
#include "model.h"

#include <algorithm>

#include "expansion.h"
#include "printable.h"

namespace difftest {

namespace {

/* Ends a run that would not finish (an action that never consumes). */
struct GiveUp { };

// Bounds one whole run, not one call of yylex(), since the step count lives in Scan. Both limits
// are tested once per round of the scanning loop, so the output may pass its 4194304 bytes by what
// one round adds.
constexpr long kStepLimit = 200000;
constexpr size_t kOutputLimit = 4 << 20;

// Counts the newlines in the half-open range from..to, which must lie within the text.
int newlines(const std::string &text, size_t from, size_t to)
{
	return static_cast<int>(std::count(text.begin() + static_cast<long>(from),
		text.begin() + static_cast<long>(to), '\n'));
}

} // namespace

// Decides how the end of the token is found once head and trailing context have matched together.
// Head length 2 gives FixedHead 2, whatever the tail; a variable head with a tail of length 1
// gives FixedTail 1; when neither length is known the kind is Variable. A rule that follows a "|"
// action is not given a fixed length.
RuleKind rule_kind(const Rule &rule, const Defs &defs, bool after_continued,
	const Reading &reading)
{
	if (rule.eol)
		return after_continued ? RuleKind{RuleKind::Variable, 0} : RuleKind{RuleKind::FixedTail, 1};
	if (!rule.trail)
		return {};
	std::optional<int> head = fixed_length(rule.head, defs, reading);
	std::optional<int> tail = fixed_length(trail_as_read(*rule.trail, defs), defs, reading);
	int headcnt = head ? *head : 0;
	bool tail_variable = !tail;
	if (after_continued) {
		tail_variable = true;
		headcnt = 0;
	}
	if (tail_variable && headcnt == 0)
		return {RuleKind::Variable, 0};
	if (headcnt > 0)
		return {RuleKind::FixedHead, headcnt};
	// The tail has a value here: had it been variable, one of the two returns above would have
	// been taken.
	if (*tail > 0)
		return {RuleKind::FixedTail, *tail};
	return {};
}

bool has_variable_trailing_context(const Spec &spec)
{
	bool after_continued = false;
	for (const Rule &r : spec.rules) {
		if (!r.eof && rule_kind(r, spec.defs, after_continued, reading_of(spec)).how ==
				RuleKind::Variable)
			return true;
		// Updated for end-of-file rules too, since a "|" there also affects the rule that follows.
		after_continued = r.continued;
	}
	return false;
}

// The specification in a form ready to run. It keeps a reference to the Spec and pointers to
// actions inside it, so the Spec must outlive the model and stay unchanged.
struct Model::Compiled {
	struct CompiledRule {
		bool bol = false;
		std::vector<char> in_cond;
		std::unique_ptr<Nfa> full, head;
		RuleKind kind;
		const Action *action = nullptr; /* null: the default rule's ECHO */
		int action_id = 0;
	};
	struct Candidate {
		size_t end;
		int rule;
	};
	struct Outcome {
		enum { Done, Reject, Return } what = Done;
		int value = 0;
	};
	// Everything that changes during a run. The methods of Compiled are const and work on a Scan
	// passed to them, so one model can run many inputs without one affecting the next.
	struct Scan {
		std::string text;
		size_t pos = 0;
		int cond = 0;
		bool at_bol = true;
		int lineno = 1;
		bool more = false;
		size_t more_start = 0;
		size_t match_start = 0; /* of the match after the text yymore kept */
		std::vector<int> budget;
		std::string out;
		long steps = 0;
	};

	const Spec &spec;
	bool text_is_array;
	std::vector<CompiledRule> rules;
	std::vector<std::pair<const Action *, int>> eof_action; /* per condition */
	std::vector<int> budgets;

	Compiled(const Spec &s, int csize, bool class_scanner);
	std::vector<Candidate> candidates(const Scan &s) const;
	size_t text_end(const Candidate &c, const Scan &s) const;
	Outcome act(Scan &s, const Action &a, int id, const std::string &yytext, size_t ms) const;
	void show(Scan &s, const Action &a, int id, const std::string &yytext) const;
	bool apply(Scan &s, const Op &op, int id, const std::string &yytext, size_t ms, Outcome &o) const;
	int yylex(Scan &s) const;
	int end_of_file(Scan &s) const;
};

Model::Compiled::Compiled(const Spec &s, int csize, bool class_scanner)
	: spec(s), text_is_array(s.array && !class_scanner)
{
	// Condition 0 is the initial one and has no entry in conds, so condition c is described by
	// conds[c - 1].
	int nconds = static_cast<int>(spec.conds.size()) + 1;
	eof_action.assign(nconds, {nullptr, 0});
	budgets.assign(spec.rules.size() + 1, 0);

	bool after_continued = false;
	for (size_t i = 0; i < spec.rules.size(); ++i) {
		const Rule &r = spec.rules[i];
		int id = static_cast<int>(i) + 1;
		budgets[id] = r.action.budget;

		std::vector<char> in_cond(nconds, 0);
		for (int c = 0; c < nconds; ++c) {
			// A rule without a prefix is active in the initial condition and in the inclusive
			// ones, but not in exclusive ones.
			bool inclusive = c == 0 || !spec.conds[c - 1].exclusive;
			if (r.prefix == Rule::Prefix::All)
				in_cond[c] = 1;
			else if (r.prefix == Rule::Prefix::None)
				in_cond[c] = inclusive;
			else
				in_cond[c] = std::find(r.conds.begin(), r.conds.end(), c) != r.conds.end();
		}

		/* A "|" action is the next written action, else the default's. */
		const Action *action = nullptr;
		// If rules 1 and 2 are continued and rule 3 has a written action, all three get id 3, and
		// so also draw on the same budget.
		int action_id = 0;
		for (size_t j = i; j < spec.rules.size(); ++j)
			if (!spec.rules[j].continued) {
				action = &spec.rules[j].action;
				action_id = static_cast<int>(j) + 1;
				break;
			}

		// End-of-file rules never compete for text, so they get no automaton. The first one for a
		// condition wins, and one without a prefix fills every condition still free, exclusive
		// ones included.
		if (r.eof) {
			for (int c = 0; c < nconds; ++c)
				if ((r.prefix == Rule::Prefix::None || in_cond[c]) && !eof_action[c].first)
					eof_action[c] = {action, action_id};
			after_continued = r.continued;
			continue;
		}

		CompiledRule cr;
		cr.bol = r.bol;
		cr.in_cond = in_cond;
		Node newline, trail;
		newline.byte = '\n';
		if (r.trail)
			trail = trail_as_read(*r.trail, spec.defs);
		const Node *tail = r.eol ? &newline : r.trail ? &trail : nullptr;
		Reading reading = reading_of(spec);
		// The full automaton, head plus tail, decides whether and how far the rule matches; the
		// head alone is needed later to find where the token ends in the Variable case.
		cr.full = std::make_unique<Nfa>(r.head, spec.defs, csize, tail, reading);
		cr.head = std::make_unique<Nfa>(r.head, spec.defs, csize, nullptr, reading);
		cr.kind = rule_kind(r, spec.defs, after_continued, reading);
		cr.action = action;
		cr.action_id = action_id;
		rules.push_back(std::move(cr));
		after_continued = r.continued;
	}
}

// Lists every way to match at the current position, best first, and not just the winner, because
// REJECT moves on to the next entry. The position must be before the end of the text, as the
// default rule takes one character.
std::vector<Model::Compiled::Candidate> Model::Compiled::candidates(const Scan &s) const
{
	std::vector<Candidate> found;
	for (size_t r = 0; r < rules.size(); ++r) {
		const CompiledRule &cr = rules[r];
		if (!cr.in_cond[s.cond] || (cr.bol && !s.at_bol))
			continue;
		// Empty matches are dropped; a match must consume something, counting its trailing
		// context.
		for (size_t end : cr.full->match_ends(s.text, s.pos))
			if (end > s.pos)
				found.push_back({end, static_cast<int>(r)});
	}
	/* The default rule matches any one character, in every condition. */
	found.push_back({s.pos + 1, static_cast<int>(rules.size())});
	// The longest match comes first, then the earlier rule: ends 5 by rule 2, 5 by rule 0 and 3 by
	// rule 1 are tried as rules 0, 2, 1. The default rule has the highest index, so it loses every
	// tie.
	std::stable_sort(found.begin(), found.end(), [](const Candidate &a, const Candidate &b) {
		return a.end != b.end ? a.end > b.end : a.rule < b.rule;
	});
	return found;
}

// A candidate's end includes the trailing context, which is taken off here. From position 10 with
// end 16, FixedHead 2 gives 12 and FixedTail 1 gives 15.
size_t Model::Compiled::text_end(const Candidate &c, const Scan &s) const
{
	if (c.rule == static_cast<int>(rules.size()))
		return c.end;
	const CompiledRule &cr = rules[c.rule];
	switch (cr.kind.how) {
	case RuleKind::FixedHead: return s.pos + static_cast<size_t>(cr.kind.count);
	case RuleKind::FixedTail: return c.end - static_cast<size_t>(cr.kind.count);
	case RuleKind::Variable: {
		/* The matching code walks back from the end of the match to the
		 * last point where the head matched. */
		size_t best = s.pos;
		// The last end not beyond the match is kept, so this relies on match_ends() listing them
		// in ascending order.
		for (size_t p : cr.head->match_ends(s.text, s.pos))
			if (p <= c.end)
				best = p;
		return best;
	}
	default: return c.end;
	}
}

void Model::Compiled::show(Scan &s, const Action &a, int id, const std::string &yytext) const
{
	auto mark = [&]() {
		s.out += "<" + std::to_string(id);
		if (spec.yylineno)
			s.out += "@" + std::to_string(s.lineno);
	};
	switch (a.show) {
	case Action::Show::Text:
		mark();
		s.out += ":" + printable(yytext) + ">";
		break;
	case Action::Show::IdOnly:
		mark();
		s.out += ">";
		break;
	case Action::Show::Echo: s.out += printable(yytext); break;
	case Action::Show::Nothing: break;
	}
}

/* One operation; false when the action ends here. */
bool Model::Compiled::apply(Scan &s, const Op &op, int id, const std::string &yytext, size_t ms,
	Outcome &o) const
{
	size_t yyleng = yytext.size();
	switch (op.kind) {
	case OpKind::Begin: s.cond = op.arg; return true;
	case OpKind::More:
		s.more = true;
		// ms is where the whole yytext starts, earlier kept text included, so yymore in several
		// matches in a row keeps adding up.
		s.more_start = ms;
		return true;
	case OpKind::Less:
		// Text is given back only while the budget lasts; after that the operation does nothing.
		// This keeps a rule from matching the same text over and over.
		if (yyleng > static_cast<size_t>(op.arg) && s.budget[id] > 0) {
			--s.budget[id];
			/* A %array yytext begins with the text kept by yymore, which is
			 * not in the buffer: n counts from the match after it, and
			 * gives nothing back beyond that match. */
			size_t from = text_is_array ? s.match_start : ms;
			// Say "ab" was kept, "cdef" matched after it, and n is 1. Normally from is 0 and the
			// position becomes 1; with %array from is 2 and it becomes 3.
			size_t keep = std::min(static_cast<size_t>(op.arg), s.pos - from);
			s.lineno -= newlines(yytext, from - ms + keep, yyleng);
			s.pos = from + keep;
		}
		return true;
	case OpKind::Unput:
		if (yyleng > op.text.size() && s.budget[id] > 0) {
			--s.budget[id];
			for (char c : op.text) {
				// Overwrites the run's own copy of the input, going backwards, so "ab" is read
				// again as "ba". The length test above keeps this within the current yytext.
				s.text[--s.pos] = c;
				if (c == '\n')
					--s.lineno;
			}
		}
		return true;
	case OpKind::Input:
		for (int i = 0; i < op.arg; ++i) {
			// At the end of the text each remaining read still writes its own mark, so the output
			// has one entry per requested character.
			if (s.pos >= s.text.size()) {
				s.out += "{EOF}";
				continue;
			}
			char c = s.text[s.pos++];
			s.out += "{" + printable(std::string(1, c)) + "}";
			s.at_bol = c == '\n';
			if (c == '\n')
				++s.lineno;
		}
		return true;
	case OpKind::Reject: o.what = Outcome::Reject; return false;
	case OpKind::Return:
		o.what = Outcome::Return;
		o.value = op.arg;
		return false;
	}
	return true;
}

Model::Compiled::Outcome Model::Compiled::act(Scan &s, const Action &a, int id,
	const std::string &yytext, size_t ms) const
{
	Outcome o;
	show(s, a, id, yytext);
	for (const Op &op : a.ops)
		if (!apply(s, op, id, yytext, ms, o))
			break;
	return o;
}

int Model::Compiled::end_of_file(Scan &s) const
{
	auto [action, id] = eof_action[s.cond];
	if (!action)
		return 0;
	// The action sees an empty yytext. A result of -1 makes yylex() go round again, perhaps in
	// another condition if the action changed it; the step limit ends a run that never returns.
	Outcome o = act(s, *action, id, std::string(), s.pos);
	/* An end-of-file action that does not return is run again. */
	return o.what == Outcome::Return ? o.value : -1;
}

int Model::Compiled::yylex(Scan &s) const
{
	for (;;) {
		if (++s.steps > kStepLimit || s.out.size() > kOutputLimit)
			throw GiveUp();
		// Text kept by yymore lies directly before the new match, so yytext simply starts earlier.
		// The flag is cleared at once, since it holds for one match only.
		size_t ms = s.more ? s.more_start : s.pos;
		s.more = false;
		if (s.pos >= s.text.size()) {
			int value = end_of_file(s);
			if (value >= 0)
				return value;
			continue;
		}
		std::vector<Candidate> cands = candidates(s);
		size_t start = s.pos;
		for (const Candidate &c : cands) {
			size_t end = text_end(c, s);
			int nl = newlines(s.text, start, end);
			std::string yytext = s.text.substr(ms, end - ms);
			// Line number and position must be updated before the action runs, because its output
			// and its less, unput and input operations work from them.
			s.lineno += nl;
			s.pos = end;
			s.match_start = start;
			// An empty token leaves the beginning-of-line state as it was.
			if (!yytext.empty())
				s.at_bol = yytext.back() == '\n';
			if (spec.user_action)
				s.out += "~";
			// The default ECHO is reached in two ways: by the default rule, which has no entry in
			// rules, and by a chain of "|" actions that ends without a written one.
			const CompiledRule *cr = c.rule < static_cast<int>(rules.size()) ? &rules[c.rule] : nullptr;
			Outcome o;
			if (cr && cr->action)
				o = act(s, *cr->action, cr->action_id, yytext, ms);
			else
				s.out += printable(yytext); /* the default rule's ECHO */
			// REJECT restores the line number and the position, but output already written and
			// budget spent remain. The default rule is always among the candidates and cannot
			// reject, so the list never runs out.
			if (o.what == Outcome::Reject) {
				s.lineno -= nl;
				s.pos = start;
				continue;
			}
			if (o.what == Outcome::Return)
				return o.value;
			break;
		}
	}
}

Model::Model(const Spec &spec, int csize, bool class_scanner)
	: c_(std::make_unique<Compiled>(spec, csize, class_scanner)) { }

Model::~Model() = default;

std::optional<std::string> Model::run(const std::string &input) const
{
	Compiled::Scan s;
	s.text = input;
	s.budget = c_->budgets;
	try {
		int value;
		while ((value = c_->yylex(s)) != 0)
			s.out += "|" + std::to_string(value) + "|";
		// After the first 0 the scanner is called once more, to pin down what it does past the
		// end. A run that returned 3 and then ended twice gives "|3|[0]".
		s.out += "[" + std::to_string(c_->yylex(s)) + "]\n";
	} catch (const GiveUp &) {
		// No output at all is returned, not the part written so far, so callers can tell a run
		// that was cut off from a finished one.
		return std::nullopt;
	}
	return s.out;
}

} // namespace difftest
