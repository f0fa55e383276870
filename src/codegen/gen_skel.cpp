// gen_skel.cpp: the skeleton processor.
//
// skelout copies the skeleton, one section per call, to standard output and
// returns at the next stop point (a line beginning "%%").  Lines come from
// the -S file skelfile when it is open, else from the built-in array skel,
// whose read position skel_ind (owned here) only grows.  Lines beginning
// with "%" are control lines: conditions that switch copying on and off,
// header brackets, table-map insertion, "%#" comments.
//
// Copy-flag rules (see note [skeleton conditions]):
//   - the reentrancy and bison-bridge tests push the flag and narrow it;
//   - the language tests push the flag and replace it, so they can switch
//     copying back on inside a region that another test switched off;
//   - "%if-tables-serialization" narrows without pushing, so its "%endif"
//     pops the entry of the enclosing region;
//   - each call starts afresh: the stack holds one true entry and copying
//     is on, whatever the previous section left behind.
// The condition stack sko_stack (sko_len entries, capacity sko_sz) is
// created at the first push with one entry and doubles when full.
#include <cstdio>
#include <cstring>

#include "vorndef.h"

int skel_ind = 0;

namespace {

struct sko_state {
	bool dc;  /* saved copy flag */
};

sko_state *sko_stack = nullptr;
int sko_len = 0, sko_sz = 0;

#ifdef __FILE_NAME__
constexpr const char *SKEL_SOURCE_NAME = __FILE_NAME__;
#else
constexpr const char *SKEL_SOURCE_NAME = __FILE__;
#endif

[[noreturn]] void sko_internal_error(int line, const char *msg)
{
	fprintf(stderr, _("%s: fatal internal error at %s:%d %s\n"),
		program_name, SKEL_SOURCE_NAME, line, msg);
	vorn_jump(2);
}

void sko_push(bool dc)
{
	if (!sko_stack) {
		sko_sz = 1;
		sko_stack = static_cast<sko_state *>(vorn_alloc(sizeof(sko_state)));
		if (!sko_stack)
			vornfatal(_("allocation of sko_stack failed"));
		sko_len = 0;
	}
	if (sko_len >= sko_sz) {
		sko_sz *= 2;
		sko_stack = static_cast<sko_state *>(
			reallocate_array(sko_stack, sko_sz, sizeof(sko_state)));
	}
	sko_stack[sko_len++].dc = dc;
}

void sko_peek(bool *dc)
{
	if (sko_len <= 0)
		sko_internal_error(__LINE__, _("peek attempt when sko stack is empty"));
	if (dc)
		*dc = sko_stack[sko_len - 1].dc;
}

void sko_pop(bool *dc)
{
	sko_peek(dc);
	--sko_len;
}

bool ends_with_backslash(const char *line)
{
	size_t len = strlen(line);
	return len > 0 && line[len - 1] == '\\';
}

/* The one line that "%push" and "%pop" always write: the state comment
 * under -d, and a backslash when the control line continues a macro. */
void write_state_line(const char *line, bool do_copy)
{
	if (ddebug)
		out_str("/*(state = (%s) */", do_copy ? "true" : "false");
	out(ends_with_backslash(line) ? "\\\n" : "\n");
}

void write_tables_yydmap()
{
	if (tablesext && yydmap_buf.elts && yydmap_buf.nelts > 0)
		outn(static_cast<const char *>(yydmap_buf.elts));
}

void write_define_yytables()
{
	out_str("#define YYTABLES_NAME \"%s\"\n", tablesname ? tablesname : "yytables");
	write_main_tables_file_name();
}

/* note [skeleton conditions]: each command sees the whole control line and
 * the copy flag of the running section.  The table is tried in order and
 * matches by prefix; the text after the command is a comment. */
struct skel_command {
	const char *name;
	void (*run)(const char *line, bool &do_copy);
};

const skel_command skel_commands[] = {
	{"%push", [](const char *line, bool &do_copy) {
		sko_push(do_copy);
		write_state_line(line, do_copy);
	}},
	{"%pop", [](const char *line, bool &do_copy) {
		sko_pop(&do_copy);
		write_state_line(line, do_copy);
	}},
	{"%if-reentrant", [](const char *, bool &do_copy) {
		sko_push(do_copy);
		do_copy = do_copy && reentrant;
	}},
	{"%if-not-reentrant", [](const char *, bool &do_copy) {
		sko_push(do_copy);
		do_copy = do_copy && !reentrant;
	}},
	{"%if-bison-bridge", [](const char *, bool &do_copy) {
		sko_push(do_copy);
		do_copy = do_copy && bison_bridge_lval;
	}},
	{"%if-not-bison-bridge", [](const char *, bool &do_copy) {
		sko_push(do_copy);
		do_copy = do_copy && !bison_bridge_lval;
	}},
	{"%endif", [](const char *, bool &do_copy) {
		sko_pop(&do_copy);
	}},
	{"%if-tables-serialization", [](const char *, bool &do_copy) {
		do_copy = do_copy && tablesext;
	}},
	{"%tables-yydmap", [](const char *, bool &) {
		write_tables_yydmap();
	}},
	{"%define-yytables", [](const char *, bool &) {
		write_define_yytables();
	}},
	{"%if-c++-only", [](const char *, bool &do_copy) {
		sko_push(do_copy);
		do_copy = C_plus_plus;
	}},
	{"%if-c-only", [](const char *, bool &do_copy) {
		sko_push(do_copy);
		do_copy = !C_plus_plus;
	}},
	{"%if-c-or-c++", [](const char *, bool &do_copy) {
		sko_push(do_copy);
		do_copy = true;
	}},
	{"%not-for-header", [](const char *, bool &) {
		begin_not_for_header();
	}},
	{"%ok-for-header", [](const char *, bool &) {
		end_not_for_header();
	}},
};

const skel_command *find_skel_command(const char *line)
{
	for (const skel_command &cmd : skel_commands)
		if (strncmp(line, cmd.name, strlen(cmd.name)) == 0)
			return &cmd;
	return nullptr;
}

/* The next skeleton line, or null at the end.  buf holds MAXLINE bytes. */
const char *next_skel_line(char *buf)
{
	if (skelfile) {
		if (!fgets(buf, MAXLINE, skelfile))
			return nullptr;
		return chomp(buf);
	}
	const char *line = skel[skel_ind];
	if (line)
		++skel_ind;
	return line;
}

/* Handles one control line; false at a stop point. */
bool run_control_line(const char *line, bool &do_copy)
{
	if (ddebug && line[1] != '#')
		out_str(ends_with_backslash(line) ? "/* %s */\\\n" : "/* %s */\n", line);
	if (line[1] == '%')
		return false;
	if (const skel_command *cmd = find_skel_command(line))
		cmd->run(line, do_copy);
	else if (line[1] != '#')
		vornfatal(_("bad line in skeleton file"));
	return true;
}

} // namespace

char *chomp(char *str)
{
	if (!str || !*str)
		return str;
	size_t len = strlen(str);
	while (len > 0 && (str[len - 1] == '\r' || str[len - 1] == '\n'))
		str[--len] = '\0';
	return str;
}

void skelout()
{
	char buf[MAXLINE];
	bool do_copy = true;

	sko_len = 0;
	sko_push(do_copy);

	while (const char *line = next_skel_line(buf)) {
		if (line[0] != '%') {
			if (do_copy)
				outn(line);
		} else if (!run_control_line(line, do_copy)) {
			return;
		}
	}
}
