// Tests of the option scanner over the generator's option table:
// abbreviations, clusters, attached and separate arguments, optional
// arguments, the end of the option scan, and the four error messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scanopt.h"

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

/* One scanopt result. */
struct step {
	// Positive for an option found, 0 once the options are over, negative for an error; scan()
	// relies on these signs to know when to stop.
	int code;
	std::string arg;  /* "(null)" for no argument */
};

struct scan_result {
	std::vector<step> steps;  /* up to and including the final 0 or error */
	int optindex;
	std::string err;
};

/* Scans argv (argv[0] is "vorn") until 0 or an error. */
scan_result scan(std::vector<std::string> args, int flags = 0)
{
	// Must come before the pointers are taken below: inserting at the front moves the strings, and
	// short ones keep their characters inside the object, so earlier data() pointers would go
	// stale.
	args.insert(args.begin(), "vorn");
	std::vector<char *> argv;
	for (auto &a : args)
		argv.push_back(a.data());
	// The vector ends with a null pointer as a real argv does, while the count passed to
	// scanopt_init is args.size(), which includes "vorn" but not this terminator.
	argv.push_back(nullptr);

	scan_result r;
	scanopt_t *s = scanopt_init(vornopts, static_cast<int>(args.size()), argv.data(), flags);
	EXPECT_NE(s, nullptr);
	// Capturing starts after scanopt_init, so err holds only what the scanning calls print. Each
	// capture has to be closed by GetCapturedStderr before the next scan opens another.
	CaptureStderr();
	for (;;) {
		char *arg = nullptr;
		// Each call is handed the same optindex, so what stays in the result is the position after
		// the last step.
		int code = scanopt(s, &arg, &r.optindex);
		// The argument is copied into a std::string at once. A null pointer becomes "(null)" while
		// an empty argument stays "", which lets the cases tell "--header-file" from "--outfile=".
		r.steps.push_back({code, arg ? arg : "(null)"});
		if (code <= 0)
			break;
	}
	r.err = GetCapturedStderr();
	scanopt_destroy(s);
	return r;
}

struct scan_case {
	std::vector<std::string> args;
	std::vector<step> steps;
	int optindex;
	const char *err;
};

// Runs every case through scan() with no flags. A wrong number of steps ends the whole function,
// since ASSERT_EQ returns from it, so later cases of the same call are not tried; the EXPECT
// checks let the run go on.
void check(const std::vector<scan_case> &cases)
{
	for (const auto &c : cases) {
		std::string trace;
		for (const auto &a : c.args)
			trace += a + " ";
		SCOPED_TRACE(trace);
		scan_result r = scan(c.args);
		// Has to hold before the loop, which indexes both vectors with the same i.
		ASSERT_EQ(r.steps.size(), c.steps.size());
		for (size_t i = 0; i < c.steps.size(); ++i) {
			EXPECT_EQ(r.steps[i].code, c.steps[i].code) << "step " << i;
			EXPECT_EQ(r.steps[i].arg, c.steps[i].arg) << "step " << i;
		}
		EXPECT_EQ(r.optindex, c.optindex);
		EXPECT_EQ(r.err, c.err);
	}
}

// Must stay the same text that scan() substitutes for a null argument.
const std::string none = "(null)";

// The third column is the index of the first argument not consumed, with argv[0] counted.
// "--outf=x.c" uses one argument and gives 2, "--out x.c" uses two and gives 3. "--tables-file t"
// gives 2: the optional argument is not fetched from "t", which is left as an operand.
TEST(Scanopt, LongOptions)
{
	check({
		// exact names and unambiguous prefixes
		{{"--version"}, {{OPT_VERSION, none}, {0, none}}, 2, ""},
		{{"--verb"}, {{OPT_VERBOSE, none}, {0, none}}, 2, ""},
		{{"--c++"}, {{OPT_CPLUSPLUS, none}, {0, none}}, 2, ""},
		// required arguments after "=" or in the next argument
		{{"--outf=x.c"}, {{OPT_OUTFILE, "x.c"}, {0, none}}, 2, ""},
		{{"--out", "x.c"}, {{OPT_OUTFILE, "x.c"}, {0, none}}, 3, ""},
		{{"--outfile="}, {{OPT_OUTFILE, ""}, {0, none}}, 2, ""},
		{{"--preproc=0x10"}, {{OPT_PREPROC_LEVEL, "0x10"}, {0, none}}, 2, ""},
		// optional arguments are only ever attached
		{{"--header-file"}, {{OPT_HEADER_FILE, none}, {0, none}}, 2, ""},
		{{"--header-file=h.h"}, {{OPT_HEADER_FILE, "h.h"}, {0, none}}, 2, ""},
		{{"--tables-file", "t"}, {{OPT_TABLES_FILE, none}, {0, none}}, 2, ""},
	});
}

// In a cluster, a letter that takes an argument swallows the rest: "-vofoo" gives verbose, then
// outfile with "foo". A required argument may also be the next one, so "-D X" ends at 3, but "-C
// fe" ends at 2 because an optional one must be attached.
TEST(Scanopt, ShortOptions)
{
	check({
		{{"-vd"}, {{OPT_VERBOSE, none}, {OPT_DEBUG, none}, {0, none}}, 2, ""},
		{{"-ofoo"}, {{OPT_OUTFILE, "foo"}, {0, none}}, 2, ""},
		{{"-o", "foo"}, {{OPT_OUTFILE, "foo"}, {0, none}}, 3, ""},
		{{"-vofoo"}, {{OPT_VERBOSE, none}, {OPT_OUTFILE, "foo"}, {0, none}}, 2, ""},
		{{"-C"}, {{OPT_COMPRESSION, none}, {0, none}}, 2, ""},
		{{"-Cfe"}, {{OPT_COMPRESSION, "fe"}, {0, none}}, 2, ""},
		{{"-C", "fe"}, {{OPT_COMPRESSION, none}, {0, none}}, 2, ""},
		{{"-DX=2"}, {{OPT_PREPROCDEFINE, "X=2"}, {0, none}}, 2, ""},
		{{"-D", "X"}, {{OPT_PREPROCDEFINE, "X"}, {0, none}}, 3, ""},
		{{"-?"}, {{OPT_HELP, none}, {0, none}}, 2, ""},
		{{"-+"}, {{OPT_CPLUSPLUS, none}, {0, none}}, 2, ""},
	});
}

// The first operand ends the scan, so in "-v x.l -d" the index stops at 2 and "-d" is not looked
// at. A lone "-" is an operand and is left in place (index 1), whereas "--" is consumed (index 2).
TEST(Scanopt, EndOfOptions)
{
	check({
		{{}, {{0, none}}, 1, ""},
		{{"x.l", "-v"}, {{0, none}}, 1, ""},
		{{"-v", "x.l", "-d"}, {{OPT_VERBOSE, none}, {0, none}}, 2, ""},
		{{"-"}, {{0, none}}, 1, ""},
		{{"--", "-v"}, {{0, none}}, 2, ""},
		{{"-t", "--"}, {{OPT_STDOUT, none}, {0, none}}, 3, ""},
	});
}

// On an error the index stays on the offending argument, even for "-vq", where "v" was already
// returned from it. Messages for long options quote the whole argument with any "=1", those for
// short ones only the letter. "--" does not serve as the missing argument of "-o".
TEST(Scanopt, Errors)
{
	check({
		{{"--ver"}, {{SCANOPT_ERR_OPT_AMBIGUOUS, none}}, 1, "vorn: option `--ver' is ambiguous\n"},
		{{"--noyyget_l"}, {{SCANOPT_ERR_OPT_AMBIGUOUS, none}}, 1,
		 "vorn: option `--noyyget_l' is ambiguous\n"},
		{{"--bogus=1"}, {{SCANOPT_ERR_OPT_UNRECOGNIZED, none}}, 1,
		 "vorn: Unrecognized option `--bogus=1'\n"},
		{{"-q"}, {{SCANOPT_ERR_OPT_UNRECOGNIZED, none}}, 1, "vorn: Unrecognized option `q'\n"},
		{{"-vq"}, {{OPT_VERBOSE, none}, {SCANOPT_ERR_OPT_UNRECOGNIZED, none}}, 1,
		 "vorn: Unrecognized option `q'\n"},
		{{"-o"}, {{SCANOPT_ERR_ARG_NOT_FOUND, none}}, 1, "vorn: option `o' requires an argument\n"},
		{{"-o", "--"}, {{SCANOPT_ERR_ARG_NOT_FOUND, none}}, 1,
		 "vorn: option `o' requires an argument\n"},
		{{"--outfile"}, {{SCANOPT_ERR_ARG_NOT_FOUND, none}}, 1,
		 "vorn: option `--outfile' requires an argument\n"},
		{{"--nowarn=1"}, {{SCANOPT_ERR_ARG_NOT_ALLOWED, none}}, 1,
		 "vorn: option `--nowarn=1' doesn't allow an argument\n"},
	});
}

TEST(Scanopt, QuietScannerPrintsNothing)
{
	scan_result r = scan({"--bogus"}, SCANOPT_NO_ERR_MSG);
	// Guards the access to steps[0] below.
	ASSERT_EQ(r.steps.size(), 1u);
	EXPECT_EQ(r.steps[0].code, SCANOPT_ERR_OPT_UNRECOGNIZED);
	EXPECT_EQ(r.err, "");
}

TEST(Scanopt, MalformedTablesAreRefused)
{
	char prog[] = "vorn";
	char *argv[] = {prog, nullptr};
	// Each table has one bad row followed by a proper terminator, so the bad row alone is the
	// reason for refusal. In no_form the form is null but the code is 1, which must not pass for
	// an end row.
	const optspec_t no_dash[] = {{"x", 1, nullptr}, {nullptr, 0, nullptr}};
	const optspec_t no_form[] = {{nullptr, 1, nullptr}, {nullptr, 0, nullptr}};
	const optspec_t bare_dashes[] = {{"--", 1, nullptr}, {nullptr, 0, nullptr}};
	EXPECT_EQ(scanopt_init(no_dash, 1, argv, 0), nullptr);
	EXPECT_EQ(scanopt_init(no_form, 1, argv, 0), nullptr);
	EXPECT_EQ(scanopt_init(bare_dashes, 1, argv, 0), nullptr);
	EXPECT_EQ(scanopt_init(nullptr, 1, argv, 0), nullptr);
	// Destroying a null scanner has to be harmless; the check is simply that the call returns.
	scanopt_destroy(nullptr);
}

// Ambiguity depends on codes, not on the number of matching rows. "--col" fits rows with codes 5,
// 5 and 6 and is ambiguous; "--colo" fits only the two rows with code 5 and yields 5.
TEST(Scanopt, AdjacentLongAliasesAreOneMatch)
{
	char prog[] = "prog";
	char opt[] = "--col";
	char *argv[] = {prog, opt, nullptr};
	const optspec_t table[] = {
		{"--color", 5, nullptr},
		{"--colour", 5, nullptr},
		{"--column", 6, nullptr},
		{nullptr, 0, nullptr},
	};
	scanopt_t *s = scanopt_init(table, 2, argv, SCANOPT_NO_ERR_MSG);
	// Passing null for both outputs also requires scanopt to work when the caller wants neither
	// the argument nor the index.
	EXPECT_EQ(scanopt(s, nullptr, nullptr), SCANOPT_ERR_OPT_AMBIGUOUS);
	scanopt_destroy(s);

	char opt2[] = "--colo";
	// The first scanner is gone by now, so the shared argv can be pointed at the second spelling.
	argv[1] = opt2;
	s = scanopt_init(table, 2, argv, SCANOPT_NO_ERR_MSG);
	EXPECT_EQ(scanopt(s, nullptr, nullptr), 5);
	scanopt_destroy(s);
}

// ---- the option table -------------------------------------------------

TEST(Vornopts, TableShape)
{
	int rows = 0;
	while (vornopts[rows].opt_fmt)
		++rows;
	EXPECT_EQ(rows, VORNOPTS_ROWS);
	// The row just past the counted ones is the terminator: null form, code 0 and no description.
	EXPECT_EQ(vornopts[VORNOPTS_ROWS].r_val, 0);
	EXPECT_EQ(vornopts[VORNOPTS_ROWS].desc, nullptr);
	EXPECT_STREQ(vornopts[0].opt_fmt, "-7");
	EXPECT_STREQ(vornopts[VORNOPTS_ROWS - 1].opt_fmt, "--noyyset_lloc");

	for (int i = 0; i < rows; ++i) {
		SCOPED_TRACE(vornopts[i].opt_fmt);
		if (vornopts[i].r_val == OPT_COMPRESSION)
			EXPECT_STREQ(vornopts[i].desc, "Specify degree of table compression (default is -Cem)");
		else
			EXPECT_EQ(vornopts[i].desc, nullptr);
		// rows that share a code are adjacent, with at most one long form
		for (int j = i + 2; j < rows; ++j) {
			// Rows i and i+1 are adjacent anyway, so j starts at i+2. If j shares the code of i,
			// the row before j must share it too: codes 5, 5, 6, 5 fail at the last row, because
			// the 6 interrupts the run.
			if (vornopts[j].r_val == vornopts[i].r_val) {
				EXPECT_EQ(vornopts[j - 1].r_val, vornopts[i].r_val) << vornopts[j].opt_fmt;
			}
		}
	}
}

}  // namespace
