// vorndef.h: the shared declarations of the generator.
//
// All generator state is global and lives for the whole run.  Each
// subsystem declares its globals and entry points under its own banner
// below and defines them in the one file that owns them; other subsystems
// only read them.  Automaton arrays are 1-based: element 0 is unused or
// special, and state number 0 means "none".
#ifndef VORNDEF_H
#define VORNDEF_H

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "config.h"

#if defined(__GNUC__)
#define VORN_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define VORN_PRINTF(fmt, args)
#endif

/* Message catalogue lookup: every translatable text goes through _(). */
const char *vorn_gettext(const char *msgid);
#define _(text) vorn_gettext(text)

/* Size of every name, definition, bracket-expression and message buffer. */
constexpr int MAXLINE = 2048;

// ======================================================================
// Driver: run and exit protocol, diagnostics
// ======================================================================

/* Thrown to leave the run; `value` is the exit status plus one (1 or 2).
 * Caught only in vorn_main. */
struct vorn_exit_jump {
	int value;
};

int vorn_main(int argc, char **argv);
[[noreturn]] void vornend(int exit_status);
/* Leaves the run without clean-up: jump value 1 (exit 0) or 2 (exit 1). */
[[noreturn]] void vorn_jump(int value);

extern int outfile_created;     /* set once the output file is open on stdout */

[[noreturn]] void vornerror(const char *msg);
[[noreturn]] void lerrif(const char *fmt, int arg);
[[noreturn]] void lerrsf(const char *fmt, const char *arg);
[[noreturn]] void vornfatal(const char *msg);
[[noreturn]] void lerrsf_fatal(const char *fmt, const char *arg);
void line_pinpoint(const char *msg, int line);
void pinpoint_message(const char *msg);
void format_pinpoint_message(const char *fmt, const char *arg);
void synerr(const char *msg);
void format_synerr(const char *fmt, const char *arg);
void line_warning(const char *msg, int line);
void warn(const char *msg);
void format_warn(const char *fmt, const char *arg);
void yyerror(const char *msg);

// ======================================================================
// Driver: growable buffers, allocation, strings
// ======================================================================

struct Buf {
	void *elts;       /* storage; null while nothing has been appended */
	int nelts;        /* elements in use (a text buffer's NUL not counted) */
	size_t elt_size;  /* 1 for text buffers, sizeof(char *) for lists */
	int nmax;         /* capacity in elements */
};

Buf *buf_init(Buf *buf, size_t elem_size);
Buf *buf_destroy(Buf *buf);
Buf *buf_append(Buf *buf, const void *ptr, int n_elem);
Buf *buf_concat(Buf *dest, const Buf *src);
Buf *buf_strappend(Buf *buf, const char *str);
Buf *buf_strnappend(Buf *buf, const char *str, int n);
Buf *buf_strdefine(Buf *buf, const char *str, const char *def);
Buf *buf_prints(Buf *buf, const char *fmt, const char *s);
Buf *buf_m4_define(Buf *buf, const char *def, const char *val);
Buf *buf_m4_undefine(Buf *buf, const char *def);
Buf *buf_linedir(Buf *buf, const char *filename, int lineno);
Buf *buf_print_strings(Buf *buf, FILE *out);

extern Buf userdef_buf;  /* #define lines from -D, --main, --nomain */
extern Buf defs_buf;     /* list: names defined through action_define */
extern Buf yydmap_buf;   /* text of the serialized-tables data map */
extern Buf top_buf;      /* %top text with its #line directives */
extern Buf m4defs_buf;   /* list: m4 definition lines */

void *vorn_alloc(size_t size);
void *vorn_realloc(void *block, size_t size);
void vorn_free(void *block);
void *allocate_array(int size, size_t element_size);
void *reallocate_array(void *array, int size, size_t element_size);
void zero_out(char *region_ptr, size_t size_in_bytes);
char *copy_string(const char *str);
unsigned char *copy_unsigned_string(const unsigned char *str);
void *yy_vorn_xmalloc(int size);

// ======================================================================
// Driver: settings record and command line
// ======================================================================

extern int C_plus_plus, reentrant, bison_bridge_lval, bison_bridge_lloc;
extern int interactive;          /* -1 unset, 0 batch, 1 interactive */
extern int csize;                /* -1 unset, else 128 or 256 */
extern int useecs, usemecs, fulltbl, fullspd, long_align, use_read;
extern int gen_line_dirs, lex_compat, posix_compat, do_yylineno;
extern int yytext_is_array, do_yywrap;
extern int reject_really_used;   /* -1 unset, 0 or 1 */
extern int yymore_really_used;   /* -1 unset, 0 or 1 */
extern int spprdflt, do_stdinit, ansi_func_defs, ansi_func_protos;
extern int ddebug, trace, printstats, performance_report;
extern int backing_up_report, nowarn, use_stdout, did_outfilename;
extern int tablesext, tablesverify, gentables, preproc_level;
extern int syntaxerror;
extern char *outfilename, *headerfilename, *skelname, *prefix, *yyclass;
extern char *extra_type, *tablesfilename, *tablesname;
extern const char *program_name;
extern char **input_files;
extern int num_input_files;
extern const char *vorn_version;

void vorninit(int argc, char **argv);
void usage();
char *basename2(char *path, int strip_ext);

// ======================================================================
// Driver: option checks, input phase, end-of-run report
// ======================================================================

// ======================================================================
// Reader: input scanner and token stream
// ======================================================================

// ======================================================================
// Reader: grammar, rule arrays, symbol tables
// ======================================================================

// ======================================================================
// Reader: character classes, scan flags, character utilities
// ======================================================================

// ======================================================================
// Automata: NFA store, equivalence classes
// ======================================================================

// ======================================================================
// Automata: subset construction and DFA checks
// ======================================================================

// ======================================================================
// Compression: comb vector, prototypes and templates
// ======================================================================

// ======================================================================
// Code generation: output primitives and action text
// ======================================================================

// ======================================================================
// Code generation: skeleton processor and built-in skeleton
// ======================================================================

extern const char *skel[];

// ======================================================================
// Code generation: table and matcher emitters, scanner assembly
// ======================================================================

// ======================================================================
// Output filters
// ======================================================================

#endif
