// Tests of vorninit over argument vectors: defaults, -C letters, -D,
// options that only add m4 or C definitions, operands, and the runs that
// end during option processing (--help, --version, bad options).
#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "scanopt.h"
#include "vorndef.h"

using testing::internal::CaptureStderr;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStderr;
using testing::internal::GetCapturedStdout;

namespace {

/* Argument vectors stay alive: input_files points into them. */
std::list<std::vector<std::string>> kept_args;
// A list does not move its elements when it grows, so the pointers handed out in earlier runs stay
// valid. Nothing is ever removed.
std::list<std::vector<char *>> kept_argv;

/* Runs vorninit on the arguments; 0 when it returns, else the jump value.
 * Operands should be "-" (standard input) so no file is needed. */
int run_vorninit(std::vector<std::string> args, const char *argv0 = "vorn")
{
	// From here on args.size() includes the program name, and it is the argc passed below. The
	// null pointer added to argv later is not counted.
	args.insert(args.begin(), argv0);
	kept_args.push_back(args);
	std::vector<char *> argv;
	// The pointers must come from the kept copy: args is destroyed on return, while input_files
	// goes on pointing at these strings.
	for (auto &a : kept_args.back())
		argv.push_back(a.data());
	argv.push_back(nullptr);
	kept_argv.push_back(argv);

	/* Keep a run that ends in vornend away from files and reports. */
	printstats = backing_up_report = outfile_created = 0;
	skelfile = nullptr;
	/* Opening the first input file releases the previous name, which
	 * other tests may have pointed at static text. */
	infilename = nullptr;
	try {
		vorninit(static_cast<int>(args.size()), kept_argv.back().data());
	} catch (const vorn_exit_jump &jump) {
		// The jump value is one above the exit code, as the tests below pair them: 1 for --help,
		// which succeeds, and 2 for a bad option. That leaves 0 free to mean that vorninit
		// returned normally.
		return jump.value;
	}
	return 0;
}

std::string userdefs()
{
	// The buffer has no storage until the first definition is added, and a std::string must not be
	// built from a null pointer.
	return userdef_buf.elts ? std::string(static_cast<char *>(userdef_buf.elts)) : "";
}

std::vector<std::string> m4defs()
{
	// The elements are char pointers here, unlike in userdef_buf, whose storage is one run of
	// text. The strings are copied, so the result outlives the next run.
	std::vector<std::string> items;
	for (int i = 0; i < m4defs_buf.nelts; ++i)
		items.push_back(static_cast<char **>(m4defs_buf.elts)[i]);
	return items;
}

// ---- defaults ------------------------------------------------------------

TEST(Vorninit, Defaults)
{
	// Values that no fresh start would have, so the checks for 0, 1 and 1 at the end prove that
	// vorninit sets these counters itself instead of relying on zeroed globals.
	lastdfa = 7;
	lastprot = 9;
	linenum = 40;
	ASSERT_EQ(run_vorninit({}), 0);
	// The -1 values differ from both on and off, which lets later code tell an option that was not
	// given from one that was. PlainSettings shows the explicit values, such as interactive 0
	// after -B.
	EXPECT_EQ(csize, -1);
	EXPECT_EQ(interactive, -1);
	EXPECT_EQ(reject_really_used, -1);
	EXPECT_EQ(yymore_really_used, -1);
	EXPECT_EQ(useecs, 1);
	EXPECT_EQ(usemecs, 1);
	EXPECT_EQ(fulltbl, 0);
	EXPECT_EQ(direct, 0);
	EXPECT_EQ(do_yywrap, 1);
	EXPECT_EQ(gen_line_dirs, 1);
	EXPECT_EQ(gentables, 1);
	EXPECT_EQ(preproc_level, 1000);
	EXPECT_STREQ(prefix, "yy");
	EXPECT_EQ(outfilename, nullptr);
	EXPECT_STREQ(program_name, "vorn");
	EXPECT_EQ(num_input_files, 0);
	// The low bit of the top entry is the case-insensitive flag that -i sets.
	EXPECT_EQ(_sf_stk[_sf_top_ix] & 1, 0);

	// the two m4 quote lines start the definitions
	EXPECT_EQ(m4defs(), (std::vector<std::string>{"m4_changequote\n", "m4_changequote([[, ]])\n"}));
	EXPECT_EQ(userdef_buf.elts, nullptr);
	EXPECT_EQ(action_size, 2048);
	EXPECT_EQ(action_array[0], '\0');

	// counters of the later phases and the first allocations
	EXPECT_EQ(lastdfa, 0);
	EXPECT_EQ(firstprot, 0);
	EXPECT_EQ(lastprot, 1);
	EXPECT_EQ(linenum, 1);
	EXPECT_EQ(sectnum, 1);
	EXPECT_EQ(current_mns, 2000);
	EXPECT_EQ(maximum_mns, 31999);
	EXPECT_EQ(current_max_dfas, 1000);
	EXPECT_EQ(current_max_dfa_size, 750);
	EXPECT_EQ(nultrans, nullptr);
}

// ---- compression letters ------------------------------------------------

TEST(Vorninit, CompressionLetters)
{
	// The rows depend on the order of the arguments. The first -C drops the default useecs and
	// usemecs and any fulltbl, and a later -C only adds: -Ce -Cm ends with both classes on. In -f
	// -Ce the full table is dropped again, but the use_read that -f turned on stays. --direct
	// clears usemecs at the point where it is read, so -Cem before it loses the m, while -Cm after
	// it keeps it.
	struct {
		std::vector<std::string> args;
		int fulltbl, fullspd, useecs, usemecs, use_read, long_align, direct;
	} cases[] = {
		{{"-Cf"}, 1, 0, 0, 0, 0, 0, 0},
		{{"-Cfe"}, 1, 0, 1, 0, 0, 0, 0},
		{{"-C"}, 0, 0, 0, 0, 0, 0, 0},
		{{"-Ce", "-Cm"}, 0, 0, 1, 1, 0, 0, 0},
		{{"-CF"}, 0, 1, 0, 0, 0, 0, 0},
		{{"-Car"}, 0, 0, 0, 0, 1, 1, 0},
		{{"-f"}, 1, 0, 0, 0, 1, 0, 0},
		{{"-F"}, 0, 1, 0, 0, 1, 0, 0},
		{{"--full"}, 1, 0, 0, 0, 1, 0, 0},
		{{"-f", "-Ce"}, 0, 0, 1, 0, 1, 0, 0},
		{{"--noecs", "--nometa-ecs", "--ecs"}, 0, 0, 1, 0, 0, 0, 0},
		{{"--align", "--noalign", "--read"}, 0, 0, 1, 1, 1, 0, 0},
		// --direct needs no meta-classes; the classes only serve ntod
		{{"--direct"}, 0, 0, 1, 0, 0, 0, 1},
		{{"-Cem", "--direct"}, 0, 0, 1, 0, 0, 0, 1},
		{{"--direct", "-Cm"}, 0, 0, 0, 1, 0, 0, 1},
	};
	for (const auto &c : cases) {
		// The joined arguments name the row in a failure message, since the fields alone would not
		// tell which row it was.
		std::string trace;
		for (const auto &a : c.args)
			trace += a + " ";
		SCOPED_TRACE(trace);
		ASSERT_EQ(run_vorninit(c.args), 0);
		EXPECT_EQ(fulltbl, c.fulltbl);
		EXPECT_EQ(fullspd, c.fullspd);
		EXPECT_EQ(useecs, c.useecs);
		EXPECT_EQ(usemecs, c.usemecs);
		EXPECT_EQ(use_read, c.use_read);
		EXPECT_EQ(long_align, c.long_align);
		EXPECT_EQ(direct, c.direct);
	}
}

// With long alignment the limit rises from the default 31999 to 1999999999.
TEST(Vorninit, AlignRaisesTheNfaLimit)
{
	ASSERT_EQ(run_vorninit({"-Ca"}), 0);
	EXPECT_EQ(maximum_mns, 1999999999);
}

// The letters are read one at a time, so f is accepted and only z is named in the message. Unlike
// the errors in BadOptionsEndWithExitCodeOne, this one has no line pointing to --help.
TEST(Vorninit, UnknownCompressionLetterEndsTheRun)
{
	CaptureStderr();
	EXPECT_EQ(run_vorninit({"-Cfz"}), 2);
	EXPECT_EQ(GetCapturedStderr(), "vorn: unknown -C option 'z'\n");
}

// ---- settings ----------------------------------------------------------

TEST(Vorninit, PlainSettings)
{
	// One long vector, so that options that disturb each other show up. -p is given twice because
	// it counts, giving a performance_report of 2. --bison-locations turns on both the lval and
	// the lloc bridge. The leading zero makes --preproc=010 octal, hence 8. -P and -S take their
	// values from the next argument.
	ASSERT_EQ(run_vorninit({"-p", "-p", "-7", "-B", "-L", "-w", "-s", "-d", "-T", "-v", "-b", "-t",
				"-l", "-X", "-R", "-+", "--bison-locations", "--yylineno", "--array",
				"--stdinit", "--noansi-definitions", "--noansi-prototypes", "--reject",
				"--noyymore", "--yyclass=Foo", "-P", "foo", "-S", "skel.skl",
				"--preproc=010", "--tables-verify", "--outfile=out.c"}),
		  0);
	EXPECT_EQ(performance_report, 2);
	EXPECT_EQ(csize, 256); /* the tables of a 7-bit scanner take every byte */
	EXPECT_EQ(seven_bit, 1);
	EXPECT_EQ(interactive, 0);
	EXPECT_EQ(gen_line_dirs, 0);
	EXPECT_EQ(nowarn, 1);
	EXPECT_EQ(spprdflt, 1);
	EXPECT_EQ(ddebug, 1);
	EXPECT_EQ(trace, 1);
	EXPECT_EQ(printstats, 1);
	EXPECT_EQ(backing_up_report, 1);
	EXPECT_EQ(use_stdout, 1);
	EXPECT_EQ(lex_compat, 1);
	EXPECT_EQ(posix_compat, 1);
	EXPECT_EQ(reentrant, 1);
	EXPECT_EQ(C_plus_plus, 1);
	EXPECT_EQ(bison_bridge_lval, 1);
	EXPECT_EQ(bison_bridge_lloc, 1);
	EXPECT_EQ(do_yylineno, 1);
	EXPECT_EQ(yytext_is_array, 1);
	EXPECT_EQ(do_stdinit, 1);
	EXPECT_EQ(ansi_func_defs, 0);
	EXPECT_EQ(ansi_func_protos, 0);
	EXPECT_EQ(reject_really_used, 1);
	// --noyymore gives 0, which is different from the -1 of a run that does not mention yymore.
	EXPECT_EQ(yymore_really_used, 0);
	EXPECT_STREQ(yyclass, "Foo");
	EXPECT_STREQ(prefix, "foo");
	EXPECT_STREQ(skelname, "skel.skl");
	EXPECT_EQ(preproc_level, 8);
	EXPECT_EQ(tablesverify, 1);
	EXPECT_STREQ(outfilename, "out.c");
	EXPECT_EQ(did_outfilename, 1);
	// These globals outlive the test. run_vorninit clears the first two before each run but not
	// seven_bit, so it is put back here.
	printstats = backing_up_report = seven_bit = 0;
}

// Each pair sets one variable twice and the last setting must win: -I then -B leaves interactive
// at 0, and --noyywrap then --yywrap leaves do_yywrap at 1.
TEST(Vorninit, LaterOptionsOverrideEarlierOnes)
{
	ASSERT_EQ(run_vorninit({"-I", "-B", "-8", "-7", "-w", "--warn", "-s", "--default", "-R",
				"--noreentrant", "--noyywrap", "--yywrap", "-d", "--nodebug"}),
		  0);
	EXPECT_EQ(interactive, 0);
	EXPECT_EQ(seven_bit, 1);
	EXPECT_EQ(nowarn, 0);
	EXPECT_EQ(spprdflt, 0);
	EXPECT_EQ(reentrant, 0);
	EXPECT_EQ(do_yywrap, 1);
	EXPECT_EQ(ddebug, 0);
	seven_bit = 0;
}

// Without a value, --tables-file still turns on tablesext and only the name stays null, so code
// that uses the name has to allow for null. The value must be attached with an equals sign.
TEST(Vorninit, OptionalFileArguments)
{
	ASSERT_EQ(run_vorninit({"--header-file", "--tables-file"}), 0);
	EXPECT_EQ(headerfilename, nullptr);
	EXPECT_EQ(tablesext, 1);
	EXPECT_EQ(tablesfilename, nullptr);

	ASSERT_EQ(run_vorninit({"--header-file=x.h", "--tables-file=x.tables"}), 0);
	EXPECT_STREQ(headerfilename, "x.h");
	EXPECT_STREQ(tablesfilename, "x.tables");
}

TEST(Vorninit, CaseInsensitiveSetsTheScanFlag)
{
	ASSERT_EQ(run_vorninit({"-i"}), 0);
	EXPECT_EQ(_sf_stk[_sf_top_ix] & 1, 1);
	// The second run has no -i and must find the bit clear again, so the flag stack is set up
	// afresh by each vorninit call.
	ASSERT_EQ(run_vorninit({}), 0);
	EXPECT_EQ(_sf_stk[_sf_top_ix] & 1, 0);
}

// ---- C and m4 definitions -----------------------------------------------

TEST(Vorninit, MainAndDefines)
{
	// --main also turns off do_yywrap, and a later --nomain does not turn it back on, which is why
	// the second row still expects 0. A name without a value is defined as 1, an empty value stays
	// empty, and only the first equals sign splits: B=x=y defines B as x=y. Each row expects just
	// its own definitions, so the buffer must start empty in every run.
	struct {
		std::vector<std::string> args;
		const char *userdefs;
		int do_yywrap;
	} cases[] = {
		/* --main is %option main: an m4 name, no C definition */
		{{"--main"}, "", 0},
		{{"--main", "--nomain"}, "", 0},
		{{"--nomain"}, "", 1},
		/* -D names and values are quoted for m4 */
		{{"-DX=2"}, "#define [[X]] [[2]]\n", 1},
		{{"-DDEBUG"}, "#define [[DEBUG]] 1\n", 1},
		{{"-D", "A=", "-DB=x=y"}, "#define [[A]] [[]]\n#define [[B]] [[x=y]]\n", 1},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.userdefs);
		ASSERT_EQ(run_vorninit(c.args), 0);
		EXPECT_EQ(userdefs(), c.userdefs);
		EXPECT_EQ(do_yywrap, c.do_yywrap);
	}
}

// Each option runs alone and must add exactly one definition after the two quote lines that start
// every run, so it is found at index 2. For --stack the whole entry is m4_define(
// [[M4_YY_STACK_USED]], [[]])m4_dnl and a newline.
TEST(Vorninit, OptionsThatDefineM4Names)
{
	struct {
		const char *option;
		const char *name;
	} cases[] = {
		{"--always-interactive", "M4_YY_ALWAYS_INTERACTIVE"},
		{"--never-interactive", "M4_YY_NEVER_INTERACTIVE"},
		{"--main", "M4_YY_MAIN"},
		{"--stack", "M4_YY_STACK_USED"},
		{"--nounistd", "M4_YY_NO_UNISTD_H"},
		{"--nounput", "M4_YY_NO_UNPUT"},
		{"--noyy_push_state", "M4_YY_NO_PUSH_STATE"},
		{"--noyy_pop_state", "M4_YY_NO_POP_STATE"},
		{"--noyy_top_state", "M4_YY_NO_TOP_STATE"},
		{"--noyy_scan_buffer", "M4_YY_NO_SCAN_BUFFER"},
		{"--noyy_scan_bytes", "M4_YY_NO_SCAN_BYTES"},
		{"--noyy_scan_string", "M4_YY_NO_SCAN_STRING"},
		{"--noyyget_extra", "M4_YY_NO_GET_EXTRA"},
		{"--noyyset_extra", "M4_YY_NO_SET_EXTRA"},
		{"--noyyget_leng", "M4_YY_NO_GET_LENG"},
		{"--noyyget_text", "M4_YY_NO_GET_TEXT"},
		{"--noyyget_lineno", "M4_YY_NO_GET_LINENO"},
		{"--noyyset_lineno", "M4_YY_NO_SET_LINENO"},
		{"--noyyget_in", "M4_YY_NO_GET_IN"},
		{"--noyyset_in", "M4_YY_NO_SET_IN"},
		{"--noyyget_out", "M4_YY_NO_GET_OUT"},
		{"--noyyset_out", "M4_YY_NO_SET_OUT"},
		{"--noyyget_lval", "M4_YY_NO_GET_LVAL"},
		{"--noyyset_lval", "M4_YY_NO_SET_LVAL"},
		{"--noyyget_lloc", "M4_YY_NO_GET_LLOC"},
		{"--noyyset_lloc", "M4_YY_NO_SET_LLOC"},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.option);
		ASSERT_EQ(run_vorninit({c.option}), 0);
		std::vector<std::string> defs = m4defs();
		// Has to be an ASSERT: with fewer than three entries the index below would read past the
		// end.
		ASSERT_EQ(defs.size(), 3u);
		EXPECT_EQ(defs[2], std::string("m4_define( [[") + c.name + "]], [[]])m4_dnl\n");
	}
}

// ---- program name and operands ------------------------------------------

TEST(Vorninit, ProgramName)
{
	ASSERT_EQ(run_vorninit({}, "/usr/local/bin/vorn"), 0);
	EXPECT_STREQ(program_name, "vorn");
	EXPECT_EQ(C_plus_plus, 0);

	ASSERT_EQ(run_vorninit({}, "bin/vorn++"), 0);
	EXPECT_STREQ(program_name, "vorn++");
	EXPECT_EQ(C_plus_plus, 1);
}

TEST(Vorninit, OptionsEndAtTheFirstOperand)
{
	// The lone - is an operand, so -v after it is taken as a file name and printstats stays 0.
	// Only the first operand is opened during vorninit, which is why a name that does not exist
	// can stand second.
	ASSERT_EQ(run_vorninit({"-w", "-", "-v"}), 0);
	EXPECT_EQ(nowarn, 1);
	EXPECT_EQ(printstats, 0);
	ASSERT_EQ(num_input_files, 2);
	EXPECT_STREQ(input_files[0], "-");
	EXPECT_STREQ(input_files[1], "-v");

	// The -- only ends the options and is not itself counted as an input file.
	ASSERT_EQ(run_vorninit({"--", "-"}), 0);
	ASSERT_EQ(num_input_files, 1);
	EXPECT_STREQ(input_files[0], "-");
}

// With strip_ext only the last dot counts, and only after the last slash: a/b.c.d gives b.c, while
// dir.d/x keeps x whole. A path that ends in a slash gives an empty string, not a null pointer.
TEST(Basename2, Cases)
{
	struct {
		const char *path;
		int strip_ext;
		const char *expected;
	} cases[] = {
		{"vorn", 0, "vorn"},
		{"/usr/bin/vorn", 0, "vorn"},
		{"dir/x.l", 0, "x.l"},
		{"dir/x.l", 1, "x"},
		{"dir.d/x", 1, "x"},
		{"a/b.c.d", 1, "b.c"},
		{"dir/", 0, ""},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.path);
		// A writable copy, because basename2 takes a non-const pointer. It has to live until the
		// result has been compared, as the result may point into it.
		std::string path = c.path;
		EXPECT_STREQ(basename2(path.data(), c.strip_ext), c.expected);
	}
}

// ---- runs that end during option processing --------------------------------

TEST(Vorninit, HelpEndsWithExitCodeZero)
{
	CaptureStdout();
	EXPECT_EQ(run_vorninit({"--help"}), 1);
	std::string help = GetCapturedStdout();
	// rfind with position 0 can match only at the very start, so this checks that the help begins
	// with these two lines.
	EXPECT_EQ(help.rfind("Usage: vorn [OPTIONS] [FILE]...\n"
			     "Generates programs that perform pattern-matching on text.\n",
			     0),
		  0u);
	EXPECT_NE(help.find("write backing-up information to lex.backup\n"), std::string::npos);
	EXPECT_NE(help.find("write scanner on stdout instead of lex.yy.c\n"), std::string::npos);
	EXPECT_NE(help.find("  -V, --version           report vorn version\n"), std::string::npos);

	CaptureStdout();
	// Options are handled in order and -h ends the run at once, so -+ and -P must come before it
	// to affect the file name in the text.
	EXPECT_EQ(run_vorninit({"-+", "-Pfoo", "-h"}), 1);
	help = GetCapturedStdout();
	EXPECT_NE(help.find("instead of lex.foo.cc\n"), std::string::npos);
}

/* The names an option row stands for in the help text: "-C[aefFmr]" is
 * -Ca ... -Cr, and an argument ("=FILE", " FILE", "[=FILE]") is dropped. */
std::vector<std::string> help_names_of(const char *opt)
{
	std::string form = opt;
	size_t bracket = form.find('[');
	// A bracket followed by an equals sign marks an optional argument, not a set of letters, and
	// is left to the return below.
	if (form.rfind("--", 0) != 0 && bracket != std::string::npos && form[bracket + 1] != '=') {
		std::vector<std::string> names;
		for (size_t i = bracket + 1; form[i] != ']'; ++i)
			names.push_back(form.substr(0, bracket) + form[i]);
		return names;
	}
	// Cuts at the first character that starts an argument. If there is none, find_first_of gives
	// npos and substr keeps the whole form.
	return {form.substr(0, form.find_first_of("=[ "))};
}

// Finds word only where it is not part of a longer option name. Hyphen and plus count as name
// characters, so --warn is not found in --warning, nor -warn in --warn. A rejected match moves the
// search on by one character instead of ending it, since a proper match may follow.
bool has_word(const std::string &text, const std::string &word, size_t from = 0)
{
	// The cast is needed because isalnum is undefined for negative values, which a plain char can
	// hold.
	auto part_of_name = [](char c) { return isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '+'; };
	for (size_t at = text.find(word, from); at != std::string::npos; at = text.find(word, at + 1)) {
		bool starts = at == 0 || !part_of_name(text[at - 1]);
		bool ends = at + word.size() == text.size() || !part_of_name(text[at + word.size()]);
		if (starts && ends)
			return true;
	}
	return false;
}

/* Every option of the table has its line in the help text; the --noFUNCTION
 * options are covered by the list of functions under that line. */
TEST(Vorninit, HelpListsEveryOption)
{
	CaptureStdout();
	EXPECT_EQ(run_vorninit({"--help"}), 1);
	std::string help = GetCapturedStdout();
	// The place where the function list starts. Bare function names are looked for only from here
	// on, so a mention earlier in the text does not count as a listing.
	size_t functions = help.find("--noFUNCTION");
	ASSERT_NE(functions, std::string::npos);
	// The table ends with a row whose opt_fmt is null.
	for (const optspec_t *row = vornopts; row->opt_fmt; ++row)
		for (const std::string &name : help_names_of(row->opt_fmt)) {
			// An option passes with a line of its own or, if it starts with --no, through the
			// function list: --noyy_push_state loses its first four characters and yy_push_state
			// is searched for.
			bool listed = has_word(help, name) ||
				      (name.rfind("--no", 0) == 0 && has_word(help, name.substr(4), functions));
			EXPECT_TRUE(listed) << name << " has no line in --help";
		}
}

// The version line uses the name without its directory, so ./bin/vorn prints as vorn.
TEST(Vorninit, VersionEndsWithExitCodeZero)
{
	CaptureStdout();
	EXPECT_EQ(run_vorninit({"--version"}, "./bin/vorn"), 1);
	EXPECT_EQ(GetCapturedStdout(), "vorn 2.5.37\n");
}

// The four ways an option can be refused: unknown, an abbreviation that fits more than one name, a
// missing argument, and an argument that is not allowed. All four add the same hint line, so the
// rows hold only the first line. For a short option the message gives the letter without its
// hyphen.
TEST(Vorninit, BadOptionsEndWithExitCodeOne)
{
	struct {
		std::vector<std::string> args;
		const char *err;
	} cases[] = {
		{{"--bogus"}, "vorn: Unrecognized option `--bogus'\n"},
		{{"--ver"}, "vorn: option `--ver' is ambiguous\n"},
		{{"-o"}, "vorn: option `o' requires an argument\n"},
		{{"--warn=yes"}, "vorn: option `--warn=yes' doesn't allow an argument\n"},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.err);
		CaptureStderr();
		EXPECT_EQ(run_vorninit(c.args), 2);
		EXPECT_EQ(GetCapturedStderr(),
			  std::string(c.err) + "Try `vorn --help' for more information.\n");
	}
}

}  // namespace
