// checkopts.cpp: option consistency and output set-up.
//
// check_options runs once, when the grammar reaches the "%%" that ends the
// definitions section, so every %option line has been applied.  In a
// fixed order it rejects contradictory settings (only the first conflict
// is reported) and a prefix that cannot start an identifier, resolves
// csize and interactive when they are still -1, lays out the
// equivalence-class lists, refuses outputs that are inputs, opens the
// output file on standard output and the header file, starts the output
// filter chain, opens the tables file and the skeleton file, and writes the opening text of the scanner followed by
// the skeleton's first section.  From then on standard output is the pipe
// into the filter chain.
//
// Owns skelfile (the -S skeleton stream, null for the built-in skeleton),
// header_fd (the header file, open from here until the header tee has its
// own copy) and the file-static outfile_path, which holds the default
// output name.
#include <unistd.h>

#include "tables.h"
#include "vorndef.h"

FILE *skelfile = nullptr;
int header_fd = -1;

static char outfile_path[MAXLINE];
static char *formed_tables_name;  /* the default tables file name, if formed */
static const char outfile_template[] = "lex.%s.%s";
static const char tablesfile_template[] = "lex.%s.tables";

/* Marks a character with no equivalence-class link when classes are off. */
static constexpr int NIL_EC_LINK = -32767;

static void check_lex_compat()
{
	if (!lex_compat)
		return;
	if (C_plus_plus)
		vornerror(_("Can't use -+ with -l option"));
	if (fulltbl || fullspd)
		vornerror(_("Can't use -f or -F with -l option"));
	if (direct)
		vornerror(_("Can't use --direct with -l option"));
	if (reentrant || bison_bridge_lval)
		vornerror(_("Can't use --reentrant or --bison-bridge with -l option"));

	reject_really_used = 1;
	yymore_really_used = 1;
	yytext_is_array = 1;
	do_yylineno = 1;
	use_read = 0;
}

static void resolve_unset_settings()
{
	bool full_tables = fulltbl || fullspd;
	if (csize == -1)
		csize = 256;
	if (interactive == -1)
		interactive = full_tables || direct ? 0 : 1;
}

static void check_full_table_options()
{
	if (fulltbl || fullspd) {
		if (usemecs)
			vornerror(_("-Cf/-CF and -Cm don't make sense together"));
		if (interactive)
			vornerror(_("-Cf/-CF and -I are incompatible"));
		if (lex_compat)
			vornerror(_("-Cf/-CF are incompatible with lex-compatibility mode"));
		if (fulltbl && fullspd)
			vornerror(_("-Cf and -CF are mutually exclusive"));
	}
	if (C_plus_plus && fullspd)
		vornerror(_("Can't use -+ with -CF option"));
}

/* Direct code reads ahead like full tables and has no tables to compress
 * or to write to a file. */
static void check_direct_options()
{
	if (!direct)
		return;
	if (fulltbl || fullspd)
		vornerror(_("--direct and -Cf/-CF are mutually exclusive"));
	if (usemecs)
		vornerror(_("--direct and -Cm don't make sense together"));
	if (interactive)
		vornerror(_("--direct and -I are incompatible"));
	if (tablesext)
		vornerror(_("Can't use --tables-file with --direct"));
}

/* UTF-8 forms use every byte value. */
static void check_utf8_options()
{
	if (utf8 && seven_bit)
		vornerror(_("Can't use -7 with %option utf8 (or -U)"));
}

static void check_cplusplus_options()
{
	if (!C_plus_plus)
		return;
	if (yytext_is_array) {
		const char *msg = _("%array incompatible with -+ option");
		if (!array_with_cplusplus_warning(msg))
			report_run_warning(msg);
		yytext_is_array = 0;
	}
	if (reentrant)
		vornerror(_("Options -+ and --reentrant are mutually exclusive."));
	if (bison_bridge_lval)
		vornerror(_("bison bridge not supported for the C++ scanner."));
}

/* With classes on, every character starts in one class, linked both ways;
 * without them, each character is its own class. */
static void init_ecs_lists()
{
	if (useecs) {
		ecgroup[1] = 0;
		for (int c = 2; c <= csize; ++c) {
			ecgroup[c] = c - 1;
			nextecm[c - 1] = c;
		}
		nextecm[csize] = 0;
	} else {
		for (int c = 1; c <= csize; ++c) {
			ecgroup[c] = c;
			nextecm[c] = NIL_EC_LINK;
		}
	}
}

/* An m4 definition whose value is the user's text, given back unchanged. */
static void define_user_text(const char *name, const char *text)
{
	buf_m4_define(&m4defs_buf, name, m4_definition_literal(text).c_str());
}

static void define_function_style_macros()
{
	if (!ansi_func_defs)
		buf_m4_define(&m4defs_buf, "M4_YY_NO_ANSI_FUNC_DEFS", nullptr);
	if (!ansi_func_protos)
		buf_m4_define(&m4defs_buf, "M4_YY_NO_ANSI_FUNC_PROTOS", nullptr);
	if (extra_type)
		define_user_text("M4_EXTRA_TYPE_DEFS", extra_type);
	/* The class the C++ main constructs. */
	if (yyclass)
		define_user_text("M4_YY_CLASS", yyclass);
}

/* Only a name every scanner identifier can start with: the prefix is
 * glued to "lex", "text", "_create_buffer" and the rest.  The empty
 * prefix is one. */
static void check_prefix()
{
	if (!is_c_identifier(prefix, true))
		lerrsf(_("prefix \"%s\" is not a C identifier"), prefix);
}

/* The class names YY_DECL's "int NAME::yylex()" and the C++ main's
 * object: identifiers joined by "::", possibly after a leading "::". */
static bool is_class_name(std::string_view name)
{
	if (name.substr(0, 2) == "::")
		name.remove_prefix(2);
	for (;;) {
		size_t sep = name.find("::");
		if (!is_c_identifier(name.substr(0, sep)))
			return false;
		if (sep == std::string_view::npos)
			return true;
		name.remove_prefix(sep + 2);
	}
}

static void check_yyclass()
{
	if (C_plus_plus && yyclass && !is_class_name(yyclass))
		lerrsf(_("yyclass \"%s\" is not a C++ class name"), yyclass);
}

static char *default_tables_file_name()
{
	size_t len = strlen(prefix) + strlen(tablesfile_template) + 2;
	char *name = static_cast<char *>(allocate_array(static_cast<int>(len), 1));
	zero_out(name, len);
	snprintf(name, len, tablesfile_template, prefix);
	return name;
}

/* Only the outputs this run writes; without a filter chain there is no
 * header. */
static void refuse_outputs_that_share_a_file()
{
	struct output_role outputs[6];
	int n = 0;
	outputs[n++] = {_("output file"), use_stdout ? nullptr : outfilename};
	if (headerfilename && preproc_level > 0)
		outputs[n++] = {_("header file"), headerfilename};
	if (tablesext)
		outputs[n++] = {_("tables file"), tablesfilename};
	if (backing_up_report)
		outputs[n++] = {_("backing-up file"), backing_up_file_name};
	if (graphfilename)
		outputs[n++] = {_("graph file"), graphfilename};
	if (diagnostics_file_path())
		outputs[n++] = {_("diagnostics file"), diagnostics_file_path()};
	refuse_shared_outputs(outputs, n);
}

/* Forms the default names, then makes sure that no output is one of the
 * inputs, or another output, before anything is written. */
static void name_output_files()
{
	if (!use_stdout && !did_outfilename) {
		snprintf(outfile_path, sizeof outfile_path, outfile_template, prefix,
			 C_plus_plus ? "cc" : "c");
		outfilename = outfile_path;
	}
	if (tablesext && !tablesfilename)
		tablesfilename = formed_tables_name = default_tables_file_name();

	if (!use_stdout)
		refuse_input_as_output(outfilename);
	refuse_input_as_output(headerfilename);
	if (tablesext)
		refuse_input_as_output(tablesfilename);
	if (backing_up_report)
		refuse_input_as_output(backing_up_file_name);
	refuse_input_as_output(graphfilename);
	refuse_outputs_that_share_a_file();
}

static int open_or_fail(struct output_file *of, const char *name)
{
	int fd = output_file_open(of, name);
	if (fd == -1)
		lerrsf_syserr(_("could not create %s"), name);
	return fd;
}

static void open_output_file()
{
	if (use_stdout)
		return;
	int fd = open_or_fail(&scanner_output, outfilename);
	fflush(stdout);
	if (dup2(fd, 1) == -1)
		lerrsf_syserr(_("could not create %s"), outfilename);
	close(fd);
	outfile_created = 1;
}

/* The header tee writes it; without a filter chain no header is written. */
static void open_header_file()
{
	if (headerfilename && preproc_level > 0)
		header_fd = open_or_fail(&header_output, headerfilename);
}

/* header tee -> m4 -P -> line-directive fixer -> the output file */
static void start_filter_chain()
{
	output_chain = filter_create_int(nullptr, filter_tee_header, headerfilename);

	const char *m4 = getenv("M4");
	if (!m4)
		m4 = VORN_M4_PATH;
	filter_create_ext(output_chain, m4, "-P", nullptr);
	filter_create_int(output_chain, filter_fix_linedirs, nullptr);

	if (preproc_level > 0) {
		filter_truncate(output_chain, preproc_level);
		filter_apply_chain(output_chain);
	}
	/* The header tee has its own copy now. */
	if (header_fd != -1) {
		close(header_fd);
		header_fd = -1;
	}
	yyout = stdout;
}

static char *tables_set_name()
{
	size_t len = strlen(prefix) + strlen("tables") + 1;
	char *name = static_cast<char *>(allocate_array(static_cast<int>(len), 1));
	snprintf(name, len, "%stables", prefix);
	return name;
}

/* The tables file gets its header now; the table records follow as the
 * tables are built. */
static void set_up_tables_file()
{
	buf_m4_define(&m4defs_buf, "M4_YY_TABLES_VERIFY", tablesverify ? "1" : "0");

	if (tablesext)
		gentables = 0;
	if (tablesverify)
		gentables = 1;
	if (!tablesext)
		return;

	buf_m4_define(&m4defs_buf, "M4_YY_TABLES_EXTERNAL", nullptr);

	FILE *tablesout = fdopen(open_or_fail(&tables_output, tablesfilename), "w");
	if (!tablesout)
		lerrsf_syserr(_("could not create %s"), tablesfilename);
	vorn_free(formed_tables_name);
	formed_tables_name = nullptr;
	tablesfilename = nullptr;

	yytbl_writer_init(&tableswr, tablesout, tables_output.name);

	tablesname = tables_set_name();
	struct yytbl_hdr hdr;
	yytbl_hdr_init(&hdr, VORN_VERSION, tablesname);
	if (yytbl_hdr_fwrite(&tableswr, &hdr) <= 0)
		vornerror(_("could not write tables header"));
	vorn_free(hdr.th_version);
	vorn_free(hdr.th_name);
}

static void open_skeleton_file()
{
	if (!skelname)
		return;
	skelfile = fopen(skelname, "r");
	if (!skelfile)
		lerrsf_syserr(_("can't open skeleton file %s"), skelname);
}

static void define_scanner_kind_macros()
{
	if (reentrant) {
		buf_m4_define(&m4defs_buf, "M4_YY_REENTRANT", nullptr);
		if (yytext_is_array)
			buf_m4_define(&m4defs_buf, "M4_YY_TEXT_IS_ARRAY", nullptr);
	}
	if (bison_bridge_lval)
		buf_m4_define(&m4defs_buf, "M4_YY_BISON_LVAL", nullptr);
	/* The angle brackets are part of the name the skeleton tests. */
	if (bison_bridge_lloc)
		buf_m4_define(&m4defs_buf, "<M4_YY_BISON_LLOC>", nullptr);
	define_user_text("M4_YY_PREFIX", prefix);
}

/* The scanner's own: the headers of two scanners built with and without
 * -Ca may meet in one file.  (m4_dnl takes the newline after the quote,
 * so the definition keeps a line of its own.) */
static void define_int_alignment()
{
	buf_strappend(&userdef_buf, "m4_ifdef( [[M4_YY_IN_HEADER]],,[[m4_dnl\n");
	buf_strdefine(&userdef_buf, "YY_INT_ALIGNED", long_align ? "long int" : "short int");
	buf_strappend(&userdef_buf, "]])m4_dnl\n");
}

static int decimal_digits(int n)
{
	int digits = 1;
	while (n >= 10) {
		n /= 10;
		++digits;
	}
	return digits;
}

/* One "#define NAME NUMBER" per start condition, INITIAL being 0. */
static void define_start_conditions()
{
	static const char fmt[] = "#define %s %d\n";
	Buf tmpbuf;
	buf_init(&tmpbuf, sizeof(char));

	for (int i = 1; i <= lastsc; ++i) {
		size_t len = strlen(fmt) + strlen(scname[i]) + decimal_digits(i) + 2;
		char *line = static_cast<char *>(vorn_alloc(len));
		if (!line)
			vornfatal(_("allocation of macro definition failed"));
		snprintf(line, len, fmt, scname[i], i - 1);
		buf_strappend(&tmpbuf, line);
		vorn_free(line);
	}

	/* The names are the user's. */
	define_user_text("M4_YY_SC_DEFS", static_cast<const char *>(tmpbuf.elts));
	buf_destroy(&tmpbuf);
}

static bool buf_has_text(const Buf *buf)
{
	return buf->elts && buf->nelts > 0;
}

/* Strict ISO modes hide the POSIX functions that a C scanner calls (fileno,
 * isatty, read).  The request must precede the first system header, which
 * may come from the %top text, so it is written before that. */
static void write_posix_request()
{
	if (C_plus_plus)
		return;
	begin_not_for_header();
	outn("#if defined(__STRICT_ANSI__) && !defined(_POSIX_C_SOURCE) && !defined(_XOPEN_SOURCE) && !defined(_GNU_SOURCE)");
	outn("#define _POSIX_C_SOURCE 200809L");
	outn("#endif");
	end_not_for_header();
}

static void write_opening_text()
{
	write_posix_request();
	if (buf_has_text(&top_buf))
		outn(static_cast<const char *>(top_buf.elts));

	buf_print_strings(&m4defs_buf, stdout);
	m4defs_buf.nelts = 0;

	/* Renumbered to its true output line by the line-directive filter. */
	outn("#line 0 \"M4_YY_OUTFILE_NAME\"\n");

	if (buf_has_text(&userdef_buf))
		outn(static_cast<const char *>(userdef_buf.elts));
}

void check_options()
{
	check_lex_compat();
	resolve_unset_settings();
	check_full_table_options();
	check_direct_options();
	check_utf8_options();
	check_cplusplus_options();
	check_prefix();
	check_yyclass();
	init_ecs_lists();
	define_function_style_macros();

	/* Before the first temporary file or table text file is made. */
	discard_outputs_on_fatal_signals();
	name_output_files();
	open_output_file();
	open_header_file();
	start_filter_chain();
	set_up_tables_file();
	open_skeleton_file();

	define_scanner_kind_macros();
	if (did_outfilename)
		line_directive_out(stdout, 0);
	if (do_yylineno)
		buf_m4_define(&m4defs_buf, "M4_YY_USE_LINENO", nullptr);
	define_int_alignment();
	define_start_conditions();

	write_opening_text();
	skelout();
}
