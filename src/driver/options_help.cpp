// options_help.cpp: the help text, the version and basename2.
//
// The help text is fixed text, not formatted from the option table, but
// every row of the table has its line in it (a unit test checks); its
// four %s are the backing-up file name, the program name, the output file
// name and the program name again.
#include "vorndef.h"

// Prints the help screen and supplies the names shown in it. usage() reads the global settings as
// they stand when it is called, forms a default output name if none was given, and passes the
// names to printf with help_text as the format. basename2 serves vorninit, which uses it to get
// program_name from argv[0] before any option can ask for help, so the text shows the name the
// program was run under.
const char *vorn_version = VORN_VERSION;

/* Where usage() forms the default output file name. */
static char outfile_path[MAXLINE];

// This string is a printf format, not plain text: a literal percent sign in a new line must be
// doubled, and a new placeholder needs its argument at the matching position in usage(). Values
// quoted in it, such as the 250000 states, are typed in by hand and do not follow a changed
// constant. Adjacent literals join without a separator, so each line needs its own newline.
static const char help_text[] =
	"Generates programs that perform pattern-matching on text.\n"
	"\n"
	"Table Compression:\n"
	"  -Ca, --align      trade off larger tables for better memory alignment\n"
	"      --noalign     use the smallest table elements (default)\n"
	"  -Ce, --ecs        construct equivalence classes\n"
	"      --noecs       do not construct equivalence classes\n"
	"  -Cf               do not compress tables; use -f representation\n"
	"  -CF               do not compress tables; use -F representation\n"
	"  -Cm, --meta-ecs   construct meta-equivalence classes\n"
	"      --nometa-ecs  do not construct meta-equivalence classes\n"
	"  -Cr, --read       use read() instead of stdio for scanner input\n"
	"  -f, --full        generate fast, large scanner. Same as -Cfr\n"
	"  -F, --fast        use alternate table representation. Same as -CFr\n"
	"      --direct      write the automaton as C code instead of tables\n"
	"  -Cem              default compression (same as --ecs --meta-ecs)\n"
	"\n"
	"Debugging:\n"
	"  -d, --debug             enable debug mode in scanner\n"
	"      --nodebug           disable debug mode in scanner (default)\n"
	"  -b, --backup            write backing-up information to %s\n"
	"  -p, --perf-report       write performance report to stderr\n"
	"  -s, --nodefault         suppress default rule to ECHO unmatched text\n"
	"      --default           ECHO unmatched text (default)\n"
	"  -T, --trace             %s should run in trace mode\n"
	"  -w, --nowarn            do not generate warnings\n"
	"      --warn              generate warnings (default)\n"
	"  -Werror, --fatal-warnings  fail the run when there is a warning\n"
	"      --diagnostics-format=FORMAT  messages as plain (the default), gnu or sarif\n"
	"      --diagnostics-file=FILE  write messages to FILE instead of stderr\n"
	"      --color[=WHEN]      colour messages: auto (the default), always or never\n"
	"  -v, --verbose           write summary of scanner statistics to stderr\n"
	"      --preproc=NUM       run only the first NUM stages of the output chain\n"
	"\n"
	"Files:\n"
	"  -o, --outfile=FILE      specify output filename\n"
	"  -S, --skel=FILE         specify skeleton file\n"
	"  -t, --stdout            write scanner on stdout instead of %s\n"
	"      --yyclass=NAME      name of C++ class\n"
	"      --header-file=FILE   create a C header file in addition to the scanner\n"
	"      --tables-file[=FILE] write tables to FILE\n"
	"      --tables-verify     check loaded tables against built-in ones\n"
	"      --graph=FILE        write the DFA to FILE as a Graphviz (DOT) graph\n"
	"\n"
	"Scanner behavior:\n"
	"  -7, --7bit              generate 7-bit scanner\n"
	"  -8, --8bit              generate 8-bit scanner\n"
	"  -B, --batch             generate batch scanner (opposite of -I)\n"
	"  -i, --case-insensitive  ignore case in patterns\n"
	"  -l, --lex-compat        maximal compatibility with original lex\n"
	"  -X, --posix-compat      maximal compatibility with POSIX lex\n"
	"  -I, --interactive       generate interactive scanner (opposite of -B)\n"
	"      --always-interactive treat the input as a terminal, without asking\n"
	"      --never-interactive treat the input as a file, without asking\n"
	"  -U, --utf8              patterns are Unicode text in UTF-8\n"
	"      --yylineno          track line count in yylineno\n"
	"      --noyylineno        do not track line count (default)\n"
	"      --yywrap            call yywrap() at end of input (default)\n"
	"      --noyywrap          do not call yywrap(); act as if it returned 1\n"
	"      --main              generate main() (implies --noyywrap)\n"
	"      --nomain            do not generate main() (default)\n"
	"\n"
	"Generated code:\n"
	"  -+,  --c++               generate C++ scanner class\n"
	"  -Dmacro[=defn]           #define macro defn  (default defn is '1')\n"
	"  -L,  --noline            suppress #line directives in scanner\n"
	"  -P,  --prefix=STRING     use STRING as prefix instead of \"yy\"\n"
	"  -R,  --reentrant         generate a reentrant C scanner\n"
	"       --noreentrant       generate a non-reentrant scanner (default)\n"
	"       --bison-bridge      scanner for bison pure parser.\n"
	"       --bison-locations   include yylloc support.\n"
	"       --stdinit           initialize yyin/yyout to stdin/stdout\n"
	"       --nostdinit         initialize yyin/yyout at the first call (default)\n"
	"       --array             yytext is a char array\n"
	"       --pointer           yytext is a char pointer (default)\n"
	"       --reject            support REJECT even if no action names it\n"
	"       --noreject          leave out REJECT support\n"
	"       --yymore            support yymore() even if no action names it\n"
	"       --noyymore          leave out yymore() support\n"
	"       --stack             generate the start-condition stack\n"
	"       --noansi-definitions old-style function definitions\n"
	"       --noansi-prototypes  empty parameter list in prototypes\n"
	"       --nounistd          do not include <unistd.h>\n"
	"       --noFUNCTION        do not generate a particular FUNCTION\n"
	"                           (FUNCTION: unput, yy_push_state, yy_pop_state,\n"
	"                           yy_top_state, yy_scan_buffer, yy_scan_bytes,\n"
	"                           yy_scan_string, yyget_extra, yyset_extra,\n"
	"                           yyget_leng, yyget_text, yyget_lineno, yyset_lineno,\n"
	"                           yyget_in, yyset_in, yyget_out, yyset_out,\n"
	"                           yyget_lval, yyset_lval, yyget_lloc, yyset_lloc)\n"
	"\n"
	"Miscellaneous:\n"
	"      --max-dfa-states=N  stop when the DFA passes N states (default 250000)\n"
	"  -c                      do-nothing POSIX option\n"
	"  -n                      do-nothing POSIX option\n"
	"  -?\n"
	"  -h, --help              produce this help message\n"
	"  -V, --version           report %s version\n";

// Writes to standard output and returns; ending the run is left to the caller. Since apply_option
// calls it in the middle of the scan, only options to the left of the help option count: -P foo -h
// shows lex.foo.c, while -h -P foo still shows lex.yy.c.
void usage()
{
	// After -o, outfilename already holds the user's choice and is shown unchanged.
	if (!did_outfilename) {
		// With the default prefix this gives lex.yy.c, or lex.yy.cc when C_plus_plus is set. The
		// prefix is the user's text and may have any length; snprintf cuts the result to the size
		// of outfile_path and still terminates it.
		snprintf(outfile_path, sizeof outfile_path, "lex.%s.%s", prefix,
			 C_plus_plus ? "cc" : "c");
		// The pointer stays valid after the return because outfile_path is static. did_outfilename
		// remains 0, so another call forms the name afresh from the prefix and language of that
		// moment.
		outfilename = outfile_path;
	}
	printf(_("Usage: %s [OPTIONS] [FILE]...\n"), program_name);
	// Arguments and placeholders match by position alone, so the order here must follow the order
	// of the lines in help_text: -b, -T, -t, then -V.
	printf(_(help_text), "lex.backup", program_name, outfilename, program_name);
}

// Finds the last path component without allocating: the result points into path and lives only as
// long as path does. path must not be null, and with strip_ext it must be writable, since the
// extension is cut off in the caller's own string. vorninit passes 0, which leaves argv[0] as it
// was.
char *basename2(char *path, int strip_ext)
{
	// Stands as the answer when path holds no slash.
	char *base = path;
	char *ext = nullptr;
	// One pass leaves base just behind the last slash and ext at the last dot of the whole path,
	// wherever that dot is. A path that ends in a slash gives an empty string.
	for (char *p = path; *p; ++p) {
		if (*p == '/')
			base = p + 1;
		else if (*p == '.')
			ext = p;
	}
	// Requiring ext to lie beyond base rules out two dots that start no extension: one in a
	// directory, as in a.b/vorn, where ext lies before base, and one that begins the name, as in
	// .vorn, where the two are equal. Otherwise only the last extension goes: src/a.tar.gz returns
	// a.tar, and the caller's path now reads src/a.tar.
	if (strip_ext && ext && ext > base)
		*ext = '\0';
	return base;
}
