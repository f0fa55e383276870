// The real skeleton processor over the built-in skeleton, for every
// combination of language, reentrancy, bison bridge and tables file: all
// twenty sections are copied without a fatal error, and each switch shows
// in the text (so the combination really was processed as asked).
#include <gtest/gtest.h>

#include <string>

#include "vorndef.h"

using testing::internal::CaptureStderr;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStderr;
using testing::internal::GetCapturedStdout;

namespace {

struct skel_run {
	int jump = 0;     /* the exit value when the run ended, else 0 */
	std::string out, err;
};

/* The nineteen stop points make twenty calls, as the generator makes them. */
skel_run process_builtin_skeleton()
{
	skel_run run;
	skelfile = nullptr;
	skel_ind = 0;
	CaptureStdout();
	CaptureStderr();
	try {
		for (int call = 0; call < 20; ++call)
			skelout();
	} catch (const vorn_exit_jump &jump) {
		run.jump = jump.value;
	}
	run.err = GetCapturedStderr();
	run.out = GetCapturedStdout();
	return run;
}

int bit(int bits, int n)
{
	return (bits >> n) & 1;
}

/* Combination bits: 0 C++, 1 reentrant, 2 bison bridge, 3 tables file. */
TEST(SkelVariants, EveryCombinationCopiesTheWholeSkeleton)
{
	program_name = "vorn";
	ddebug = 0;
	tablesname = nullptr;
	std::string out[16];
	for (int bits = 0; bits < 16; ++bits) {
		C_plus_plus = bit(bits, 0);
		reentrant = bit(bits, 1);
		bison_bridge_lval = bit(bits, 2);
		tablesext = bit(bits, 3);
		SCOPED_TRACE("c++=" + std::to_string(C_plus_plus) + " reentrant=" +
			     std::to_string(reentrant) + " bison=" + std::to_string(bison_bridge_lval) +
			     " tables=" + std::to_string(tablesext));
		skel_run run = process_builtin_skeleton();
		EXPECT_EQ(run.jump, 0) << run.err;
		EXPECT_EQ(run.err.find("peek attempt when sko stack is empty"), std::string::npos);
		EXPECT_EQ(skel[skel_ind], nullptr) << "stopped before the end";
		bool has_class = run.out.find("yyVornLexer::yylex") != std::string::npos;
		EXPECT_EQ(has_class, C_plus_plus != 0);
		out[bits] = run.out;
	}
	C_plus_plus = reentrant = bison_bridge_lval = tablesext = 0;
	skel_ind = 0;

	/* In a C scanner each switch selects text of its own; the bison-bridge
	 * regions lie inside reentrant ones.  (Texts compared whole: the
	 * outputs are too long to print.) */
	for (int bits = 0; bits < 16; bits += 2) {
		SCOPED_TRACE("combination " + std::to_string(bits));
		bool re = bit(bits, 1);
		EXPECT_FALSE(out[bits] == out[bits ^ 8]) << "tables switch has no effect";
		EXPECT_FALSE(out[bits] == out[bits ^ 2]) << "reentrancy switch has no effect";
		EXPECT_EQ(out[bits] == out[bits ^ 4], !re) << "bison-bridge switch";
		EXPECT_FALSE(out[bits] == out[bits | 1]) << "language switch has no effect";
	}
}

} // namespace
