// spec_render.cpp: writing a specification as a lex file.
#include "spec_render.h"

namespace difftest {

namespace {

/* The helpers the actions call, each written only when used, so that the
 * scanner compiles without warnings. */
const char kTextHelper[] = R"(
static void dt_text(const char *t, int n)
{
	static const char hex[] = "0123456789abcdef";
	int i;
	for (i = 0; i < n; ++i) {
		unsigned char c = (unsigned char) t[i];
		if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
			putchar(c);
		else
			printf("\\%c%c", hex[c >> 4], hex[c & 15]);
	}
}
#define ECHO dt_text(yytext, (int) yyleng)
)";

const char kShowHelper[] = R"(
static void dt_show(int id, int line, const char *t, int n)
{
	printf("<%d", id);
	if (line >= 0)
		printf("@%d", line);
	if (t) {
		putchar(':');
		dt_text(t, n);
		if (t[n] != '\0')
			putchar('!');
	}
	putchar('>');
}
)";

// c is compared with EOF while still an int, so a byte 0xff that arrives as 255 is printed as
// {\ff} and not taken for the end. DT_INPUT hides that the function is called yyinput in C++ and
// that a reentrant scanner passes yyscanner.
const char kCharHelper[] = R"(
static void dt_char(int c)
{
	char ch = (char) c;
	if (c == EOF) {
		fputs("{EOF}", stdout);
		return;
	}
	putchar('{');
	dt_text(&ch, 1);
	putchar('}');
}
#if defined(YY_TYPEDEF_YY_SCANNER_T) && defined(__cplusplus)
#define DT_INPUT() yyinput(yyscanner)
#elif defined(YY_TYPEDEF_YY_SCANNER_T)
#define DT_INPUT() input(yyscanner)
#elif defined(__cplusplus)
#define DT_INPUT() yyinput()
#else
#define DT_INPUT() input()
#endif
)";

/* The driver.  Sources: 0 standard input (or the file), 1 yy_scan_bytes,
 * 2 yy_scan_string, 3 yy_scan_buffer, 4 a buffer of yy_create_buffer as
 * large as the input (the only other one a C++ scanner has).  The others
 * read the file named by the fourth argument, so that a scanner which
 * wrongly turns to yyin finds other text on standard input. */
const char kDriver[] = R"(
#ifdef VORN_LEXER_BASE_H
#include <fstream>

/* A buffer of yy_create_buffer for the whole of s. */
static void dt_create(yyVornLexer &lexer, std::istream *s)
{
	s->seekg(0, std::ios::end);
	int size = (int) s->tellg();
	s->seekg(0, std::ios::beg);
	lexer.yy_switch_to_buffer(lexer.yy_create_buffer(s, size + 2));
}
#else
static char *dt_load(FILE *f, int *len)
{
	size_t cap = 4096, n = 0, got;
	char *mem = (char *) malloc(cap + 2);
	while ((got = fread(mem + n, 1, cap - n, f)) > 0) {
		n += got;
		if (n == cap)
			mem = (char *) realloc(mem, (cap *= 2) + 2);
	}
	mem[n] = mem[n + 1] = '\0';
	*len = (int) n;
	return mem;
}
#endif

#ifdef DT_TABLES_FILE
#include <string.h>

/* The tables from scan.tables, which vorn wrote beside the scanner. */
static int dt_load_tables(const char *argv0)
{
	char path[4096];
	const char *slash = strrchr(argv0, '/');
	int dir = slash ? (int) (slash - argv0 + 1) : 0;
	FILE *f;
	int r;
	snprintf(path, sizeof path, "%.*sscan.tables", dir, argv0);
	if (!(f = fopen(path, "rb")))
		return -1;
	r = yytables_fload(f);
	fclose(f);
	return r;
}
#endif

int main(int argc, char **argv)
{
	int source = argc > 1 ? atoi(argv[1]) : DT_SOURCE;
	FILE *in = argc > 4 ? fopen(argv[4], "rb") : stdin;
	int r, len = 0;
	char *mem = 0;
	if (argc > 2)
		dt_buf_size = atoi(argv[2]);
	if (argc > 3)
		dt_read_size = atoi(argv[3]);
	if (!in)
		return 3;
#ifdef DT_TABLES_FILE
	if (dt_load_tables(argv[0]) != 0)
		return 3;
#endif
#if defined(VORN_LEXER_BASE_H)
	{
		yyVornLexer lexer(&std::cin, &std::cout);
		std::ifstream file;
		if (argc > 4)
			file.open(argv[4], std::ios::binary);
		if (source == 4)
			dt_create(lexer, argc > 4 ? &file : &std::cin);
		while ((r = lexer.yylex()) != 0)
			printf("|%d|", r);
		printf("[%d]\n", lexer.yylex());
	}
	(void) mem;
	(void) len;
#elif defined(YY_TYPEDEF_YY_SCANNER_T)
	{
		yyscan_t sc;
		YY_BUFFER_STATE b = 0;
		if (yylex_init(&sc))
			return 3;
		if (source) {
			mem = dt_load(in, &len);
			if (source == 4) {
				rewind(in);
				yy_switch_to_buffer(b = yy_create_buffer(in, len + 2, sc), sc);
			} else {
				b = source == 1 ? yy_scan_bytes(mem, len, sc)
				  : source == 2 ? yy_scan_string(mem, sc)
				  : yy_scan_buffer(mem, (yy_size_t) len + 2, sc);
			}
		}
		while ((r = yylex(sc)) != 0)
			printf("|%d|", r);
		printf("[%d]\n", yylex(sc));
		if (b)
			yy_delete_buffer(b, sc);
		yylex_destroy(sc);
	}
#else
	{
		YY_BUFFER_STATE b = 0;
		if (source) {
			mem = dt_load(in, &len);
			if (source == 4) {
				rewind(in);
				yy_switch_to_buffer(b = yy_create_buffer(in, len + 2));
			} else {
				b = source == 1 ? yy_scan_bytes(mem, len)
				  : source == 2 ? yy_scan_string(mem)
				  : yy_scan_buffer(mem, (yy_size_t) len + 2);
			}
		}
		while ((r = yylex()) != 0)
			printf("|%d|", r);
		printf("[%d]\n", yylex());
		if (b)
			yy_delete_buffer(b);
		yylex_destroy();
#ifdef DT_TABLES_FILE
		yytables_destroy();
#endif
	}
#endif
	free(mem);
	if (in != stdin)
		fclose(in);
	return 0;
}
)";

/* Whether some action, or one of its operations, passes the test. */
template <typename Test>
bool uses(const Spec &spec, Test test)
{
	for (const Rule &r : spec.rules) {
		if (r.continued)
			continue; /* its action is not written */
		// The test is called once for the action with a null operation, then once for each
		// operation, so a test that looks at the operation must check the pointer first.
		if (test(r.action, nullptr))
			return true;
		for (const Op &op : r.action.ops)
			if (test(r.action, &op))
				return true;
	}
	return false;
}

// c must lie between 0 and the number of declared conditions, which spec_is_sound checks; 1 is the
// first entry of spec.conds.
std::string cond_name(const Spec &spec, int c)
{
	return c == 0 ? "INITIAL" : spec.conds[c - 1].name;
}

// Conditions 0 and 2 of SA and SB give <INITIAL,SB>. render_spec also compares these strings to
// find neighbours that share a scope, so equal lists must give equal text.
std::string prefix_text(const Spec &spec, const Rule &r)
{
	switch (r.prefix) {
	case Rule::Prefix::All: return "<*>";
	case Rule::Prefix::List: {
		std::string s = "<";
		for (size_t i = 0; i < r.conds.size(); ++i)
			s += (i ? "," : "") + cond_name(spec, r.conds[i]);
		return s + ">";
	}
	default: return "";
	}
}

std::string op_code(const Spec &spec, const Op &op, int id)
{
	// Less and Unput put text back, and the scanner could match it again without end. Each use
	// lowers the rule's counter, and at 0 the operation is passed over. Less with arg 1 in rule 3
	// becomes: if (yyleng > 1 && dt_budget[3] > 0) { --dt_budget[3]; yyless(1); }
	std::string budget = "dt_budget[" + std::to_string(id) + "]";
	switch (op.kind) {
	case OpKind::Begin: return "BEGIN(" + cond_name(spec, op.arg) + "); ";
	case OpKind::More: return "yymore(); ";
	case OpKind::Less:
		return "if (yyleng > " + std::to_string(op.arg) + " && " + budget + " > 0) { --" + budget +
			"; yyless(" + std::to_string(op.arg) + "); } ";
	case OpKind::Unput: {
		std::string s = "if (yyleng > " + std::to_string(op.text.size()) + " && " + budget +
			" > 0) { --" + budget + "; ";
		// Characters go back one at a time in front of the input, so the last one is read first:
		// "ab" is scanned as "ba". Written as numbers from 0 to 255, they need no escapes and are
		// never negative.
		for (unsigned char c : op.text)
			s += "unput(" + std::to_string(c) + "); ";
		return s + "} ";
	}
	case OpKind::Input: {
		std::string s;
		// Each call has its own block, so that dt_c can be declared more than once in an action.
		for (int i = 0; i < op.arg; ++i)
			s += "{ int dt_c = DT_INPUT(); dt_char(dt_c); } ";
		return s;
	}
	case OpKind::Reject: return "REJECT; ";
	case OpKind::Return: return op.arg ? "return " + std::to_string(op.arg) + "; " : "yyterminate(); ";
	}
	return "";
}

std::string action_code(const Spec &spec, const Action &a, int id)
{
	// dt_show leaves the line out when it gets -1; yylineno is kept up to date only under its
	// option.
	std::string line = spec.yylineno ? "yylineno" : "-1";
	std::string s = "{ ";
	// The text is printed before the operations run, because yyless, unput and input can change
	// yytext and yyleng.
	switch (a.show) {
	case Action::Show::Text:
		s += "dt_show(" + std::to_string(id) + ", " + line + ", yytext, (int) yyleng); ";
		break;
	case Action::Show::IdOnly: s += "dt_show(" + std::to_string(id) + ", " + line + ", 0, 0); "; break;
	case Action::Show::Echo: s += "ECHO; "; break;
	case Action::Show::Nothing: break;
	}
	for (const Op &op : a.ops)
		s += op_code(spec, op, id);
	return s + "}";
}

std::string rule_line(const Spec &spec, const Rule &r, int id, bool in_scope)
{
	// Inside a scope the prefix already stands on the opening line, so the rule is only indented.
	std::string s = in_scope ? "\t" : prefix_text(spec, r);
	if (r.eof) {
		s += "<<EOF>>";
	} else {
		if (r.bol)
			s += "^";
		s += render_pattern(r.head, spec.defs);
		if (r.trail)
			s += "/" + render_pattern(*r.trail, spec.defs);
		if (r.eol)
			s += "$";
	}
	// A continued rule keeps its id although it writes no action; what it matches is shown under
	// the id of the rule whose action it shares.
	return s + "\t" + (r.continued ? std::string("|") : action_code(spec, r.action, id)) + "\n";
}

std::string definitions(const Spec &spec, const RunConfig &defaults)
{
	/* Before the scanner's own definitions, which it must not precede
	 * with system headers. */
	std::string s = "%top{\n";
	s += "#ifdef DT_TYPED_SCANNER /* the scanner's type as some projects declare it */\n"
		"struct yyguts_t;\n#define YY_TYPEDEF_YY_SCANNER_T\ntypedef struct yyguts_t *yyscan_t;\n#endif\n";
	// The sizes are variables and not constants because main overwrites them from its arguments:
	// one compiled scanner can run with many sizes, and these values hold only when no argument is
	// given.
	s += "static int dt_buf_size = " + std::to_string(defaults.buf_size) + ";\n";
	s += "static int dt_read_size = " + std::to_string(defaults.read_size) + ";\n";
	s += "#define YY_BUF_SIZE dt_buf_size\n#define YY_READ_BUF_SIZE ((yy_size_t) dt_read_size)\n";
	s += "#define DT_SOURCE " + std::to_string(static_cast<int>(defaults.source)) + "\n";
	if (spec.array)
		s += "#define YYLMAX 65536 /* room for the longest tokens of the inputs */\n";
	s += "}\n";
	s += "%option noyywrap\n";
	if (spec.utf8)
		s += spec.caseless ? "%option utf8 case-insensitive\n" : "%option utf8\n";
	if (spec.yylineno)
		s += "%option yylineno\n";
	if (spec.array)
		s += "%array\n";
	if (spec.always_interactive)
		s += "%option always-interactive\n";
	for (const StartCond &c : spec.conds)
		s += (c.exclusive ? "%x " : "%s ") + c.name + "\n";
	for (const NameDef &d : spec.defs)
		s += d.name + "\t" + render_definition(d.pattern, spec.defs) + "\n";
	// There is no newline after the last include: kTextHelper begins with one, so it has to come
	// next.
	s += "%{\n#include <stdio.h>\n#include <stdlib.h>";
	s += kTextHelper;
	if (uses(spec, [](const Action &a, const Op *) {
		    return a.show == Action::Show::Text || a.show == Action::Show::IdOnly; }))
		s += kShowHelper;
	if (uses(spec, [](const Action &, const Op *op) { return op && op->kind == OpKind::Input; }))
		s += kCharHelper;
	if (uses(spec, [](const Action &, const Op *op) {
		    return op && (op->kind == OpKind::Less || op->kind == OpKind::Unput); })) {
		// Ids start at 1, so slot 0 is a filler. Each rule has a slot, also one whose action never
		// uses it, which keeps id and index equal: budgets 2 and 4 give { 0, 2, 4 }.
		s += "static int dt_budget[] = { 0";
		for (const Rule &r : spec.rules)
			s += ", " + std::to_string(r.action.budget);
		s += " };\n";
	}
	if (spec.user_action)
		s += "#define YY_USER_ACTION putchar('~');\n";
	return s + "%}\n";
}

} // namespace

std::string render_spec(const Spec &spec, const RunConfig &defaults)
{
	std::string s = definitions(spec, defaults) + "%%\n";
	for (size_t i = 0; i < spec.rules.size(); ++i) {
		const Rule &r = spec.rules[i];
		// A scope covers a run of neighbouring scoped rules with the same prefix. For scoped rules
		// in <SA>, <SA> and <SB>, the first opens, the second closes, and the third does both. The
		// test for closes mirrors this one, so change them together or the braces no longer pair
		// up.
		bool opens = r.scoped && (i == 0 || !spec.rules[i - 1].scoped ||
			prefix_text(spec, spec.rules[i - 1]) != prefix_text(spec, r));
		if (opens)
			s += prefix_text(spec, r) + "{\n";
		// The id is the place in spec.rules plus one, end-of-file rules included; dt_show prints
		// it and dt_budget is indexed by it.
		s += rule_line(spec, r, static_cast<int>(i) + 1, r.scoped);
		bool closes = r.scoped && (i + 1 == spec.rules.size() || !spec.rules[i + 1].scoped ||
			prefix_text(spec, spec.rules[i + 1]) != prefix_text(spec, r));
		if (closes)
			s += "}\n";
	}
	return s + "%%\n" + kDriver;
}

} // namespace difftest
