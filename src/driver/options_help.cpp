// options_help.cpp: the help text, the version and basename2.
//
// The help text is fixed text, not formatted from the option table; its
// four %s are the backing-up file name, the program name, the output file
// name and the program name again.
#include "vorndef.h"

// Supplies the text behind --help and --version, and reduces paths to their last component.
// usage() prints the settings as they stand when it is called, and forms the default output name
// itself if no -o has been read. basename2 works inside the caller's string and allocates nothing;
// vorninit keeps its result as program_name, which the messages here then print.
const char *vorn_version = VORN_VERSION;

/* Where usage() forms the default output file name. */
static char outfile_path[MAXLINE];

// This is a printf format, so a literal percent sign must be doubled, and the %s must keep their
// number and order, in a translation too. The "Same as" notes have to agree with apply_option: -f
// sets fulltbl and use_read with both class flags off, just as -Cfr does.
static const char help_text[] =
	"Generates programs that perform pattern-matching on text.\n"
	"\n"
	"Table Compression:\n"
	"  -Ca, --align      trade off larger tables for better memory alignment\n"
	"  -Ce, --ecs        construct equivalence classes\n"
	"  -Cf               do not compress tables; use -f representation\n"
	"  -CF               do not compress tables; use -F representation\n"
	"  -Cm, --meta-ecs   construct meta-equivalence classes\n"
	"  -Cr, --read       use read() instead of stdio for scanner input\n"
	"  -f, --full        generate fast, large scanner. Same as -Cfr\n"
	"  -F, --fast        use alternate table representation. Same as -CFr\n"
	"      --direct      write the automaton as C code instead of tables\n"
	"  -Cem              default compression (same as --ecs --meta-ecs)\n"
	"\n"
	"Debugging:\n"
	"  -d, --debug             enable debug mode in scanner\n"
	"  -b, --backup            write backing-up information to %s\n"
	"  -p, --perf-report       write performance report to stderr\n"
	"  -s, --nodefault         suppress default rule to ECHO unmatched text\n"
	"  -T, --trace             %s should run in trace mode\n"
	"  -w, --nowarn            do not generate warnings\n"
	"  -v, --verbose           write summary of scanner statistics to stdout\n"
	"\n"
	"Files:\n"
	"  -o, --outfile=FILE      specify output filename\n"
	"  -S, --skel=FILE         specify skeleton file\n"
	"  -t, --stdout            write scanner on stdout instead of %s\n"
	"      --yyclass=NAME      name of C++ class\n"
	"      --header-file=FILE   create a C header file in addition to the scanner\n"
	"      --tables-file[=FILE] write tables to FILE\n"
	"\n"
	"Scanner behavior:\n"
	"  -7, --7bit              generate 7-bit scanner\n"
	"  -8, --8bit              generate 8-bit scanner\n"
	"  -B, --batch             generate batch scanner (opposite of -I)\n"
	"  -i, --case-insensitive  ignore case in patterns\n"
	"  -l, --lex-compat        maximal compatibility with original lex\n"
	"  -X, --posix-compat      maximal compatibility with POSIX lex\n"
	"  -I, --interactive       generate interactive scanner (opposite of -B)\n"
	"      --yylineno          track line count in yylineno\n"
	"\n"
	"Generated code:\n"
	"  -+,  --c++               generate C++ scanner class\n"
	"  -Dmacro[=defn]           #define macro defn  (default defn is '1')\n"
	"  -L,  --noline            suppress #line directives in scanner\n"
	"  -P,  --prefix=STRING     use STRING as prefix instead of \"yy\"\n"
	"  -R,  --reentrant         generate a reentrant C scanner\n"
	"       --bison-bridge      scanner for bison pure parser.\n"
	"       --bison-locations   include yylloc support.\n"
	"       --stdinit           initialize yyin/yyout to stdin/stdout\n"
	"       --noansi-definitions old-style function definitions\n"
	"       --noansi-prototypes  empty parameter list in prototypes\n"
	"       --nounistd          do not include <unistd.h>\n"
	"       --noFUNCTION        do not generate a particular FUNCTION\n"
	"\n"
	"Miscellaneous:\n"
	"  -c                      do-nothing POSIX option\n"
	"  -n                      do-nothing POSIX option\n"
	"  -?\n"
	"  -h, --help              produce this help message\n"
	"  -V, --version           report %s version\n";

void usage()
{
	// A name from -o is left alone. Otherwise the prefix and language read so far decide: the
	// defaults give lex.yy.c, while -P foo -+ before -h gives lex.foo.cc. A prefix too long for
	// the buffer is cut.
	if (!did_outfilename) {
		snprintf(outfile_path, sizeof outfile_path, "lex.%s.%s", prefix,
			 C_plus_plus ? "cc" : "c");
		// The buffer is static, so the pointer stays valid after the return. did_outfilename stays
		// 0, as the user gave no name.
		outfilename = outfile_path;
	}
	printf(_("Usage: %s [OPTIONS] [FILE]...\n"), program_name);
	printf(_(help_text), "lex.backup", program_name, outfilename, program_name);
}

// Returns a pointer into path, so the result lives as long as the argument does. /usr/bin/vorn
// gives vorn, and a path ending in '/' gives an empty string.
char *basename2(char *path, int strip_ext)
{
	char *base = path;
	char *ext = nullptr;
	for (char *p = path; *p; ++p) {
		if (*p == '/')
			base = p + 1;
		else if (*p == '.')
			ext = p;
	}
	// The last dot counts only if it lies beyond the start of the base name: a.d/vorn and .lex
	// stay whole, while a.tar.gz becomes a.tar. The cut is made in the caller's own string, which
	// must be writable when strip_ext is set.
	if (strip_ext && ext && ext > base)
		*ext = '\0';
	return base;
}
