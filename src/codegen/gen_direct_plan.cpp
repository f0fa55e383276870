// gen_direct_plan.cpp: how each state's block of direct code reads a byte.
//
// plan_direct_states decides, for every DFA state, the shape of its block
// (gen_direct_state.cpp writes it), before stop point 4.0 so that the byte
// sets the blocks test are known when yy_direct_sets is written:
//
//   - a leaf (no transition on any byte) jams at once, without reading;
//   - the bytes that lead back to the state itself form its loop, skipped
//     at the top of the block (never NUL, which may end the buffer), with
//     a skip function (gen_direct_skip.cpp) where the set allows;
//   - the other bytes are grouped by target.  The largest group is the
//     fallback, taken without a test; NUL always has its own way out (to
//     yy_direct_nul); up to MAX_TESTED_GROUPS further groups are tested
//     one after the other, larger groups first, and beyond that a switch
//     on the byte lets the compiler build a jump table, or, in big
//     specifications, the block looks the target up in a row of a table
//     (gen_direct_lookup.cpp).
//
// In big specifications, states whose rows differ in at most one byte are
// not blocks of their own but share their family's code
// (gen_direct_family.cpp); a family's rest is planned here as a block whose
// state is in yy_current_state.
//
// Owns the plans (one per DFA state, rebuilt by every call).
#include <algorithm>
#include <map>
#include <vector>

#include "gen_direct.h"

namespace {

constexpr int BYTES = 256;
constexpr int MAX_TESTED_GROUPS = 3;

std::vector<direct_state_plan> plans;

direct_byte_set members(const std::vector<int> &bytes)
{
	direct_byte_set set{};
	for (int byte : bytes)
		set[byte] = true;
	return set;
}

bool larger_first(const direct_group &a, const direct_group &b)
{
	if (a.bytes.size() != b.bytes.size())
		return a.bytes.size() > b.bytes.size();
	return a.bytes.front() < b.bytes.front();
}

void plan_loop(int ds, const direct_row &targets, direct_state_plan *plan)
{
	std::vector<int> loop_bytes;
	for (int byte = 1; byte < BYTES; ++byte)
		if (ds != 0 && targets[byte] == ds)
			loop_bytes.push_back(byte);
	plan->has_loop = !loop_bytes.empty();
	plan->skip = -1;
	if (plan->has_loop) {
		plan->loop = direct_test_for(members(loop_bytes));
		plan->skip = direct_skip_for(members(loop_bytes));
	}
}

bool single_bytes_first(const direct_group &a, const direct_group &b)
{
	bool a_single = a.bytes.size() == 1, b_single = b.bytes.size() == 1;
	if (a_single != b_single)
		return a_single;
	return larger_first(a, b);
}

/* The tested groups: single bytes first (a keyword's next letter is one
 * compare), then larger groups first.  A byte that an earlier test took
 * cannot reach a later one, so a later set may take it in too: the letters
 * of a keyword's states then share the identifier set instead of each
 * having one without its own letter. */
void plan_tests(direct_state_plan *plan)
{
	std::stable_sort(plan->groups.begin(), plan->groups.end(), single_bytes_first);
	direct_byte_set tested{};
	for (direct_group &group : plan->groups) {
		direct_byte_set set = tested;
		for (int byte : group.bytes)
			set[byte] = tested[byte] = true;
		group.test = group.bytes.size() == 1 ? direct_test_for(members(group.bytes))
						     : direct_test_for(set);
	}
}

void plan_groups(int ds, const direct_row &targets, direct_state_plan *plan)
{
	std::map<int, std::vector<int>> by_target;
	for (int byte = 1; byte < BYTES; ++byte)
		if (!(plan->has_loop && targets[byte] == ds))
			by_target[targets[byte]].push_back(byte);
	for (auto &[target, bytes] : by_target)
		plan->groups.push_back(direct_group{target, bytes, {}});
	std::sort(plan->groups.begin(), plan->groups.end(), larger_first);

	plan->fallback = DIRECT_JAM;
	if (!plan->groups.empty()) {
		plan->fallback = plan->groups.front().target;
		plan->groups.erase(plan->groups.begin());
	}
	plan->jams = plan->fallback == DIRECT_JAM;
	for (const direct_group &group : plan->groups)
		plan->jams |= group.target == DIRECT_JAM;
	plan->lookup = direct_lookup_for(targets, plan->groups.size() + 1);
	plan->use_switch = plan->lookup < 0 && plan->groups.size() > MAX_TESTED_GROUPS;
	if (plan->lookup < 0 && !plan->use_switch)
		plan_tests(plan);
}

} // namespace

direct_row direct_targets(int ds)
{
	direct_row targets{};
	for (int byte = 0; byte < BYTES; ++byte)
		targets[byte] = direct_target(ds, byte);
	return targets;
}

direct_state_plan plan_direct_block(int ds, int accepting, const direct_row &targets)
{
	direct_state_plan plan{};
	plan.state = ds;
	plan.accepting = accepting;
	plan.leaf = true;
	for (int byte = 0; byte < BYTES; ++byte)
		plan.leaf &= targets[byte] == DIRECT_JAM;
	plan.jams = plan.leaf;
	if (plan.leaf)
		return plan;
	plan_loop(ds, targets, &plan);
	plan_groups(ds, targets, &plan);
	return plan;
}

void plan_direct_states()
{
	reset_direct_sets();
	reset_direct_skips();
	reset_direct_lookups();
	plan_direct_families();
	plans.assign(lastdfa + 1, direct_state_plan{});
	for (int ds = 1; ds <= lastdfa; ++ds)
		if (ds != end_of_buffer_state && direct_family(ds) < 0)
			plans[ds] = plan_direct_block(ds, direct_accepting(ds), direct_targets(ds));
	plan_direct_family_rests();
	/* A link's plan, for what asks about its jams, is its family's rest. */
	for (int ds = 1; ds <= lastdfa; ++ds)
		if (direct_family(ds) >= 0)
			plans[ds] = direct_family_rest(direct_family(ds));
}

const direct_state_plan &direct_plan(int ds)
{
	return plans[ds];
}
