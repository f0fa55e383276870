// scanopt.cpp: a small table-driven command-line option scanner.
//
// Each call of scanopt returns one option: short options ("-v"), clusters
// of them ("-vd"), short options with an attached ("-ofoo") or separate
// ("-o foo") argument, long options ("--verbose") abbreviated to any
// unambiguous prefix, with their argument after "=" or in the next
// argument, and optional arguments, which are only ever attached.  The
// scan stops at the first operand, at a lone "-" and after "--".
//
// Per table row an _aux entry records whether the option takes no, a
// required or an optional argument, whether it is long, and the length of
// its name (for a long option the characters after "--" up to "=", a
// blank or "["; for a short option 1).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "scanopt.h"
#include "vorndef.h"

namespace {

enum aux_flag {
	ARG_NONE = 1,
	ARG_REQ = 2,
	ARG_OPT = 4,
	IS_LONG = 8,
};

struct _aux {
	int flags;
	int namelen;
};

}  // namespace

struct scanopt_t {
	const optspec_t *options;
	_aux *aux;
	int optc;
	int argc;
	char **argv;
	int index;
	int subscript;
	char no_err_msg;
	char has_long, has_short;
};

static bool is_terminator(const optspec_t &row)
{
	return !row.opt_fmt && row.r_val == 0 && !row.desc;
}

/* The option's name: the form without its leading "-" or "--". */
static const char *option_name(const scanopt_t *s, int i)
{
	return s->options[i].opt_fmt + ((s->aux[i].flags & IS_LONG) ? 2 : 1);
}

static bool describe_row(scanopt_t *s, int i)
{
	const char *fmt = s->options[i].opt_fmt;
	if (!fmt || fmt[0] != '-' || !fmt[1] || (fmt[1] == '-' && !fmt[2]))
		return false;

	_aux &aux = s->aux[i];
	aux.flags = ARG_NONE;
	aux.namelen = 0;
	const char *name;
	if (fmt[1] == '-') {
		aux.flags |= IS_LONG;
		s->has_long = 1;
		name = fmt + 2;
	} else {
		s->has_short = 1;
		name = fmt + 1;
	}

	bool is_long = aux.flags & IS_LONG;
	for (const char *p = name + 1; *p; ++p) {
		if (*p == '=' || *p == ' ' || !is_long) {
			if (aux.namelen == 0)
				aux.namelen = static_cast<int>(p - name);
			aux.flags = (aux.flags | ARG_REQ) & ~ARG_NONE;
		}
		if (*p == '[') {
			if (aux.namelen == 0)
				aux.namelen = static_cast<int>(p - name);
			aux.flags = (aux.flags & ~(ARG_NONE | ARG_REQ)) | ARG_OPT;
			break;
		}
	}
	if (aux.namelen == 0)
		aux.namelen = static_cast<int>(strlen(name));
	return true;
}

scanopt_t *scanopt_init(const optspec_t *options, int argc, char **argv, int flags)
{
	if (!options)
		return nullptr;

	auto *s = static_cast<scanopt_t *>(malloc(sizeof(scanopt_t)));
	s->options = options;
	s->argc = argc;
	s->argv = argv;
	s->index = 1;
	s->subscript = 0;
	s->no_err_msg = (flags & SCANOPT_NO_ERR_MSG) ? 1 : 0;
	s->has_long = 0;
	s->has_short = 0;

	s->optc = 0;
	while (!is_terminator(options[s->optc]))
		++s->optc;

	s->aux = static_cast<_aux *>(malloc(sizeof(_aux) * static_cast<size_t>(s->optc + 1)));
	for (int i = 0; i < s->optc; ++i) {
		if (!describe_row(s, i)) {
			scanopt_destroy(s);
			return nullptr;
		}
	}
	return s;
}

void scanopt_destroy(scanopt_t *s)
{
	if (!s)
		return;
	free(s->aux);
	free(s);
}

/* Reports an error about the option at the scanner's position: the whole
 * argument for a long option, the option character for a short one. */
static int scanopt_err(const scanopt_t *s, bool is_short, int err)
{
	if (s->no_err_msg)
		return err;

	char optname[2] = {0, 0};
	const char *optarg = "";
	if (s->index > 0 && s->index < s->argc) {
		if (is_short) {
			optname[0] = s->argv[s->index][s->subscript];
			optarg = optname;
		} else {
			optarg = s->argv[s->index];
		}
	}

	char msg[MAXLINE];
	switch (err) {
	case SCANOPT_ERR_OPT_UNRECOGNIZED:
		snprintf(msg, sizeof msg, _("Unrecognized option `%s'\n"), optarg);
		break;
	case SCANOPT_ERR_OPT_AMBIGUOUS:
		snprintf(msg, sizeof msg, _("option `%s' is ambiguous\n"), optarg);
		break;
	case SCANOPT_ERR_ARG_NOT_FOUND:
		snprintf(msg, sizeof msg, _("option `%s' requires an argument\n"), optarg);
		break;
	case SCANOPT_ERR_ARG_NOT_ALLOWED:
		snprintf(msg, sizeof msg, _("option `%s' doesn't allow an argument\n"), optarg);
		break;
	default:
		snprintf(msg, sizeof msg, _("Unknown error=(%d)\n"), err);
		break;
	}
	/* The texts end in a newline; the message routines add their own. */
	msg[strcspn(msg, "\n")] = '\0';
	report_run_error(s->argv[0], msg);
	return err;
}

/* The row of a long option named by the first len characters of name, or
 * a negative error.  Adjacent aliases count as one match. */
static int match_long(const scanopt_t *s, const char *name, int len)
{
	int nmatch = 0;
	int found = -1;
	for (int i = 0; i < s->optc; ++i) {
		if (!(s->aux[i].flags & IS_LONG))
			continue;
		if (s->aux[i].namelen < len || strncmp(option_name(s, i), name, static_cast<size_t>(len)) != 0)
			continue;
		if (found < 0 || s->options[i].r_val != s->options[found].r_val)
			++nmatch;
		found = i;
		if (len == s->aux[i].namelen)
			return i;
	}
	if (nmatch == 0)
		return SCANOPT_ERR_OPT_UNRECOGNIZED;
	if (nmatch > 1)
		return SCANOPT_ERR_OPT_AMBIGUOUS;
	return found;
}

static int match_short(const scanopt_t *s, char ch)
{
	int nmatch = 0;
	int found = -1;
	for (int i = 0; i < s->optc; ++i) {
		if ((s->aux[i].flags & IS_LONG) || option_name(s, i)[0] != ch)
			continue;
		++nmatch;
		found = i;
	}
	if (nmatch == 0)
		return SCANOPT_ERR_OPT_UNRECOGNIZED;
	if (nmatch > 1)
		return SCANOPT_ERR_OPT_AMBIGUOUS;
	return found;
}

int scanopt(scanopt_t *s, char **arg, int *optindex)
{
	if (arg)
		*arg = nullptr;
	if (optindex)
		*optindex = s->index;
	if (s->index >= s->argc)
		return 0;

	char *text = s->argv[s->index];
	char *attached = nullptr;
	bool is_long = false;
	int row;

	if (s->subscript == 0) {
		if (strcmp(text, "--") == 0) {
			if (optindex)
				*optindex = s->index + 1;
			++s->index;
			return 0;
		}
		if (text[0] == '-' && text[1] == '-' && text[2]) {
			is_long = true;
			char *name = text + 2;
			char *eq = strchr(name, '=');
			int len = eq ? static_cast<int>(eq - name) : static_cast<int>(strlen(name));
			if (eq)
				attached = eq + 1;
			row = match_long(s, name, len);
			if (row < 0)
				return scanopt_err(s, false, row);
		} else if (text[0] == '-' && text[1]) {
			s->subscript = 1;
		} else {
			return 0;
		}
	}

	if (!is_long) {
		row = match_short(s, text[s->subscript]);
		if (row < 0)
			return scanopt_err(s, true, row);
		if (text[s->subscript + 1])
			attached = text + s->subscript + 1;
	}

	bool has_next = s->index + 1 < s->argc && strcmp(s->argv[s->index + 1], "--") != 0;
	int flags = s->aux[row].flags;

	if (flags & ARG_NONE) {
		if (is_long && attached) {
			int err = scanopt_err(s, false, SCANOPT_ERR_ARG_NOT_ALLOWED);
			++s->index;
			return err;
		}
		if (attached) {
			++s->subscript;
		} else {
			++s->index;
			s->subscript = 0;
		}
	} else if (flags & ARG_REQ) {
		if (!attached && !has_next)
			return scanopt_err(s, !is_long, SCANOPT_ERR_ARG_NOT_FOUND);
		if (attached) {
			if (arg)
				*arg = attached;
			++s->index;
		} else {
			if (arg)
				*arg = s->argv[s->index + 1];
			s->index += 2;
		}
		s->subscript = 0;
	} else {
		if (arg)
			*arg = attached;
		++s->index;
		s->subscript = 0;
	}
	return s->options[row].r_val;
}
