// Tests of the end-of-run reports: the compact option list of -v, the
// count lines for compressed and full tables, and the closing line of the
// backing-up report.
#include <gtest/gtest.h>

#include <string>

#include "vorndef.h"

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

char prefix_yy[] = "yy";
char prefix_foo[] = "foo";
char out_c[] = "out.c";
// Serves as the flag stack: default_run points _sf_stk here with top index 0, so element 0 holds
// the current flags.
int stack_bottom[4];
// Indexed by class number, with entry 0 unused. The last class, 2, starts at 10 and has 5 members,
// which gives the 15 words of storage in the report.
int class_starts[4] = {0, 0, 10, 0};
int class_lengths[4] = {0, 0, 5, 0};

/* Settings as vorninit and the option checks leave them for "vorn -v". */
void default_run()
{
	// Sets the globals afresh, so a table row can change a few of them without affecting the next
	// row.
	C_plus_plus = backing_up_report = ddebug = lex_compat = posix_compat = 0;
	performance_report = spprdflt = reentrant = bison_bridge_lval = bison_bridge_lloc = 0;
	use_stdout = nowarn = trace = 0;
	printstats = 1;
	interactive = 1;
	gen_line_dirs = 1;
	csize = 256;
	seven_bit = 0;
	long_align = fulltbl = fullspd = use_read = 0;
	useecs = usemecs = 1;
	did_outfilename = 0;
	skelname = nullptr;
	prefix = prefix_yy;
	program_name = "vorn";
	_sf_stk = stack_bottom;
	_sf_top_ix = 0;
	stack_bottom[0] = 0;

	lastnfa = 10, current_mns = 2000;
	// The base-def count adds the templates to the DFA states: 6 + 1 = 7.
	lastdfa = 6, current_max_dfas = 1000, totnst = 9;
	// Reported as 2 rules, one less than num_rules.
	num_rules = 3, num_eof_rules = 0;
	num_backing_up = 0;
	bol_needed = 0;
	lastsc = 1, current_max_scs = 40;
	numeps = 4, eps2 = 1;
	lastccl = 0;
	numsnpairs = 12, numuniq = 5, numdup = 2;
	tblend = 20, current_max_xpairs = 2000, peakpairs = 25;
	numtemps = 1, current_max_template_xpairs = 2500, nummt = 3, numprots = 2, tmpuses = 1;
	numecs = 5, nummecs = 3;
	hshcol = 1, hshsave = 0, dfaeql = 0;
	num_reallocs = 0;
}

std::string statistics()
{
	CaptureStderr();
	write_statistics();
	return GetCapturedStderr();
}

// Returns the second line of the report, without its newline; the first line is the version line.
std::string option_line(const std::string &report)
{
	size_t start = report.find('\n') + 1;
	return report.substr(start, report.find('\n', start) - start);
}

// ---- the option list -----------------------------------------------------

TEST(Statistics, OptionLine)
{
	struct {
		const char *name;
		// Applied after default_run, so it states only what differs from plain -v.
		void (*set)();
		const char *expected;
	} cases[] = {
		{"defaults", [] {}, "  scanner options: -vI8 -Cem"},
		{"-f", [] { fulltbl = use_read = 1; useecs = usemecs = 0; interactive = 0; },
		 "  scanner options: -vB8 -Cfr"},
		{"-7", [] { seven_bit = 1; }, "  scanner options: -vI7 -Cem"},
		{"-o and -P", [] { did_outfilename = 1; outfilename = out_c; prefix = prefix_foo; },
		 "  scanner options: -vI8 -Cem -oout.c -Pfoo"},
		{"unresolved csize", [] { csize = -1; }, "  scanner options: -vI8 -Cem"},
		{"long names follow the letters",
		 [] { reentrant = bison_bridge_lval = bison_bridge_lloc = 1; use_stdout = 1; },
		 "  scanner options: ---reentrant--bison-bridge--bison-locationstvI8 -Cem"},
		{"every letter",
		 [] {
			 C_plus_plus = backing_up_report = ddebug = lex_compat = posix_compat = 1;
			 // The level sets how often the letter is repeated: 2 gives "pp".
			 performance_report = 2;
			 spprdflt = nowarn = trace = 1;
			 // This option is listed when the setting is off: no #line directives gives "L".
			 gen_line_dirs = 0;
			 // A nonzero flag word on top of the stack is what puts "i" in the line.
			 stack_bottom[0] = 1;
			 long_align = fullspd = use_read = 1;
		 },
		 "  scanner options: -+bdilXppsvwILT8 -CaFemr"},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		default_run();
		c.set();
		EXPECT_EQ(option_line(statistics()), c.expected);
	}
	// The last row turned this on and write_statistics leaves it on. It is cleared here with
	// printstats because both outlive the test.
	EXPECT_EQ(backing_up_report, 1);
	backing_up_report = 0;
	printstats = 0;
}

TEST(Statistics, UnresolvedCsizeBecomes256)
{
	default_run();
	csize = -1;
	statistics();
	// write_statistics does more than print: it replaces the unset -1 in the global itself.
	EXPECT_EQ(csize, 256);
	printstats = 0;
}

// ---- the counts ---------------------------------------------------------

TEST(Statistics, CompressedTableCounts)
{
	default_run();
	// The total of 315 is 2 * 7 base and def entries, 2 * 20 nxt and chk entries, 256 for the
	// equivalence classes and 5 for the meta-equivalence classes.
	EXPECT_EQ(statistics(),
		  "vorn version 2.5.37 usage statistics:\n"
		  "  scanner options: -vI8 -Cem\n"
		  "  10/2000 NFA states\n"
		  "  6/1000 DFA states (9 words)\n"
		  "  2 rules\n"
		  "  No backing up\n"
		  "  1/40 start conditions\n"
		  "  4 epsilon states, 1 double epsilon states\n"
		  "  no character classes\n"
		  "  12 state/nextstate pairs created\n"
		  "  5/2 unique/duplicate transitions\n"
		  "  7/1000 base-def entries created\n"
		  "  20/2000 (peak 25) nxt-chk entries created\n"
		  "  3/2500 (peak 5) template nxt-chk entries created\n"
		  "  3 empty table entries\n"
		  "  2 protos created\n"
		  "  1 templates created, 1 uses\n"
		  "  5/256 equivalence classes created\n"
		  "  3/256 meta-equivalence classes created\n"
		  "  1 (0 saved) hash collisions, 0 DFAs equal\n"
		  "  0 sets of reallocations needed\n"
		  "  315 total table entries needed\n");
	printstats = 0;
}

TEST(Statistics, FullTableCountsAndClasses)
{
	default_run();
	fulltbl = 1;
	usemecs = 0;
	num_backing_up = 2;
	bol_needed = 1;
	lastccl = 2;
	current_maxccls = 100;
	// The test's small arrays are borrowed only for one report, so the real pointers are kept to
	// be put back.
	int *saved_cclmap = cclmap, *saved_ccllen = ccllen;
	cclmap = class_starts;
	ccllen = class_lengths;
	current_max_ccl_tbl_size = 500;
	cclreuse = 1;
	// Kept as a string so that the class arrays can be restored before the checks.
	std::string report = statistics();
	// The class store owns these arrays for the rest of the binary.
	cclmap = saved_cclmap;
	ccllen = saved_ccllen;
	EXPECT_NE(report.find("  2 backing-up (non-accepting) states\n"
			      "  Beginning-of-line patterns used\n"),
		  std::string::npos);
	EXPECT_NE(report.find("  2/100 character classes needed 15/500 words of storage, 1 reused\n"),
		  std::string::npos);
	// lastdfa * numecs, then csize for the equivalence classes
	EXPECT_NE(report.find("  30 table entries\n  5/256 equivalence classes created\n"
			      "  1 (0 saved)"),
		  std::string::npos);
	EXPECT_EQ(report.find("nxt-chk"), std::string::npos);
	// 6 states times 5 equivalence classes is 30, plus 256 for the class map.
	EXPECT_NE(report.find("  286 total table entries needed\n"), std::string::npos);
	// Class 2 exists only in the borrowed arrays, so the count must not outlast them.
	lastccl = 0;
	printstats = 0;
}

// With compressed tables a nonzero count is replaced by a fixed sentence; the full-table test
// above gets the number instead.
TEST(Statistics, CompressedTablesAlwaysBackUp)
{
	default_run();
	num_backing_up = 1;
	EXPECT_NE(statistics().find("  Compressed tables always back-up\n"), std::string::npos);
	printstats = 0;
}

// ---- the backing-up report -------------------------------------------------

TEST(BackingUpSummary, ClosingLine)
{
	// A count of 0 gives the first line; otherwise fulltbl decides between the number and the
	// fixed sentence.
	struct {
		int num_backing_up, fulltbl;
		const char *expected;
	} cases[] = {
		{0, 0, "No backing up.\n"},
		{3, 1, "3 backing up (non-accepting) states.\n"},
		{3, 0, "Compressed tables always back up.\n"},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.expected);
		default_run();
		num_backing_up = c.num_backing_up;
		fulltbl = c.fulltbl;
		char *text = nullptr;
		size_t size = 0;
		// text and size are only filled in when the stream is flushed or closed, so neither may be
		// read before the summary is written.
		backing_up_file = open_memstream(&text, &size);
		write_backing_up_summary();
		// The summary closes the stream and clears the pointer, which is why text is complete
		// below and no fclose is needed here.
		EXPECT_EQ(backing_up_file, nullptr);
		EXPECT_STREQ(text, c.expected);
		// The buffer of open_memstream belongs to the caller and may be freed only after the
		// stream is closed.
		free(text);
	}
	printstats = 0;
}

}  // namespace
