// dfa_minimize_test.cpp: under utf8 the DFA is minimized and its
// compressed rows default to their nearest earlier rows; it must scan as
// the DFA without utf8 does.
//
// Each case is built twice, without utf8 and with it.  Every string up to
// length 6 over {a, b, c} runs through both DFAs at once, from each start
// state: at every step both must accept the same way (the same rule, or
// with REJECT the same accepting numbers, head markers included) and jam
// together.  The minimized DFA must also agree with the NFA model, keep
// its start and end-of-buffer states, and be smaller where the case has
// equivalent states.  Its compressed tables, read back through the default
// chains as the scanner reads them, must give the rows of its full table,
// in no more probes than the placement promises.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dfa_world.h"
#include "vorndef.h"

using namespace dfa_world;

namespace {

/* x/c as the grammar builds it: the end of the head x marked. */
int head_then_c(int head)
{
	add_accept(head, num_rules | YY_TRAILING_HEAD_MASK);
	return link_machines(head, chr('c'));
}

/* Cases whose DFA has states that only minimization merges. */
std::vector<rule_set_case> merging_cases()
{
	return {
		{"ab|cb", {[] { int ab = str("ab"); return mkor(ab, str("cb")); }}},
		{"ac*|bc*", {[] {
			int a = chr('a');
			int left = link_machines(a, mkclos(chr('c')));
			int b = chr('b');
			return mkor(left, link_machines(b, mkclos(chr('c'))));
		}}},
		{"a/c|b/c, both heads marked", {[] {
			int left = head_then_c(chr('a'));
			return mkor(left, head_then_c(chr('b')));
		}}},
		{"a(bc)+ and c(bc)+ beside b(bc)+ of another rule", {
			[] {
				int a = chr('a');
				int left = link_machines(a, mkposcl(str("bc")));
				int c = chr('c');
				return mkor(left, link_machines(c, mkposcl(str("bc"))));
			},
			[] { int b = chr('b'); return link_machines(b, mkposcl(str("bc"))); },
		}},
	};
}

/* Cases whose similar states must stay apart under REJECT (which every
 * rule with variable trailing context brings; without it a head marker
 * never wins the state's one accepting number). */
std::vector<rule_set_case> distinct_cases()
{
	return {
		{"a/c beside bc", {[] {
			int left = head_then_c(chr('a'));
			return mkor(left, str("bc"));
		}}},
		{"ab and cb of two rules", {
			[] { return str("ab"); },
			[] { return str("cb"); },
		}},
	};
}

/* A DFA read back from a full-table run: rows by state and class, and how
 * each state accepts. */
struct full_dfa {
	std::vector<std::vector<int>> rows;
	std::vector<std::vector<int>> accepting;
	int start_states;
};

full_dfa run_and_keep(bool under_utf8)
{
	utf8 = under_utf8;
	full_dfa dfa;
	dfa.rows = run_full_table_ntod();
	utf8 = 0;
	dfa.accepting.assign(1, {});
	for (int ds = 1; ds <= lastdfa; ++ds)
		dfa.accepting.push_back(dfa_accepting_numbers(ds));
	dfa.start_states = 2 * lastsc;
	return dfa;
}

/* Walks both from each start state over every string up to length 6. */
void compare_dfas(const full_dfa &plain, const full_dfa &minimized)
{
	std::function<void(const std::string &, int, int)> walk =
		[&](const std::string &input, int p, int m) {
			SCOPED_TRACE("input \"" + input + "\"");
			ASSERT_EQ(minimized.accepting[static_cast<size_t>(m)],
				plain.accepting[static_cast<size_t>(p)]);
			if (input.size() == 6)
				return;
			for (char c : {'a', 'b', 'c'}) {
				int ec = std::abs(ecgroup[static_cast<int>(c)]);
				int p_next = plain.rows[static_cast<size_t>(p)][static_cast<size_t>(ec)];
				int m_next = minimized.rows[static_cast<size_t>(m)][static_cast<size_t>(ec)];
				ASSERT_EQ(m_next < 0, p_next < 0) << "jams on " << c;
				if (p_next > 0)
					walk(input + c, p_next, m_next);
			}
		};
	for (int start = 1; start <= plain.start_states; ++start) {
		SCOPED_TRACE(testing::Message() << "from start state " << start);
		walk("", start, start);
	}
}

/* The target of class c from state s in the compressed tables as ntod
 * leaves them (before the emitters resolve the markers), 0 for the jam,
 * and the rows probed to find it. */
int compressed_target(int s, int c, int *probes)
{
	for (*probes = 1;; ++*probes) {
		if (base[s] != JAM_MARKER && chk[base[s] + c] == s)
			return nxt[base[s] + c];
		if (def[s] == JAM_MARKER || def[s] == jamstate)
			return 0;
		s = def[s];
	}
}

} // namespace

TEST(DfaMinimizeTest, ScansAsTheUnminimizedDfa)
{
	std::vector<rule_set_case> cases = rule_set_cases();
	for (const auto &c : merging_cases())
		cases.push_back(c);
	for (const auto &c : distinct_cases())
		cases.push_back(c);
	for (bool with_ecs : {true, false}) {
		for (bool with_reject : {false, true}) {
			for (const auto &c : cases) {
				SCOPED_TRACE(testing::Message() << c.name << (with_ecs ? " -Ce" : "")
					<< (with_reject ? " REJECT" : ""));
				build_rule_set(c, with_ecs);
				reject = with_reject;
				full_dfa plain = run_and_keep(false);
				build_rule_set(c, with_ecs);
				reject = with_reject;
				full_dfa minimized = run_and_keep(true);
				compare_with_model(minimized.rows);
				compare_dfas(plain, minimized);
				EXPECT_LE(minimized.rows.size(), plain.rows.size());
				EXPECT_EQ(end_of_buffer_state, 3);
				EXPECT_EQ(dfasiz[3], 0);
			}
		}
	}
}

TEST(DfaMinimizeTest, MergesEquivalentStatesOnly)
{
	for (bool with_reject : {false, true}) {
		for (bool merges : {true, false}) {
			if (!merges && !with_reject)
				continue;
			for (const auto &c : merges ? merging_cases() : distinct_cases()) {
				SCOPED_TRACE(testing::Message() << c.name << (with_reject ? " REJECT" : ""));
				build_rule_set(c, true);
				reject = with_reject;
				size_t plain = run_and_keep(false).rows.size();
				build_rule_set(c, true);
				reject = with_reject;
				size_t minimized = run_and_keep(true).rows.size();
				if (merges)
					EXPECT_LT(minimized, plain);
				else
					EXPECT_EQ(minimized, plain);
			}
		}
	}
}

TEST(DfaMinimizeTest, CompressedRowsReadBackAsTheFullTable)
{
	std::vector<rule_set_case> cases = rule_set_cases();
	for (const auto &c : merging_cases())
		cases.push_back(c);
	for (bool with_ecs : {true, false}) {
		for (const auto &c : cases) {
			SCOPED_TRACE(testing::Message() << c.name << (with_ecs ? " -Ce" : ""));
			build_rule_set(c, with_ecs);
			full_dfa full = run_and_keep(true);
			build_rule_set(c, with_ecs);
			fulltbl = 0;
			utf8 = 1;
			ntod();
			utf8 = 0;
			ASSERT_EQ(static_cast<size_t>(lastdfa) + 1, full.rows.size());
			int columns = static_cast<int>(full.rows[0].size());
			for (int ds = 1; ds <= lastdfa; ++ds) {
				if (ds == end_of_buffer_state)
					continue;
				for (int ec = 1; ec < columns; ++ec) {
					SCOPED_TRACE(testing::Message() << "state " << ds << " class " << ec);
					int probes;
					int want = full.rows[static_cast<size_t>(ds)][static_cast<size_t>(ec)];
					EXPECT_EQ(compressed_target(ds, ec, &probes), want < 0 ? 0 : want);
					EXPECT_LE(probes, NEAREST_ROW_MAX_CHAIN);
				}
			}
		}
	}
}

TEST(DfaMinimizeTest, TraceNamesTheMergedStates)
{
	build_rule_set(merging_cases()[0], true);
	int plain = static_cast<int>(run_and_keep(false).rows.size()) - 1;
	build_rule_set(merging_cases()[0], true);
	trace = 1;
	testing::internal::CaptureStderr();
	int minimized = static_cast<int>(run_and_keep(true).rows.size()) - 1;
	std::string err = testing::internal::GetCapturedStderr();
	trace = 0;
	/* ab|cb: the states after a and after c are one. */
	ASSERT_EQ(minimized, plain - 1);
	EXPECT_NE(err.find("\nminimized DFA: " + std::to_string(minimized) + " states of " +
		std::to_string(plain) + "\n"), std::string::npos) << err;
	EXPECT_NE(err.find(" stands for "), std::string::npos) << err;
	EXPECT_EQ(unminimized_dfa_states, plain);
}
