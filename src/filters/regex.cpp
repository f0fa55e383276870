// regex.cpp: the compiled patterns of the output filters and small helpers
// around the POSIX regular-expression library.
//
// Owns regex_linedir (a #line directive: group 1 the number, group 2 the
// file name up to the last double quote of the line) and regex_blank_line
// (a line of white space only).  Both are compiled once, during start-up,
// before any filter process is forked, so every filter inherits them.
#include "vorndef.h"

regex_t regex_linedir;
regex_t regex_blank_line;

static const char REGEXP_LINEDIR[] = "^#line ([[:digit:]]+) \"(.*)\"";
static const char REGEXP_BLANK_LINE[] = "^[[:space:]]*$";

/* Size of the buffers a compilation error is reported in. */
static constexpr size_t REGERR_BUF = 200;

bool vorn_init_regex()
{
	vorn_regcomp(&regex_linedir, REGEXP_LINEDIR, REG_EXTENDED);
	vorn_regcomp(&regex_blank_line, REGEXP_BLANK_LINE, REG_EXTENDED);
	return true;
}

void vorn_regcomp(regex_t *preg, const char *regex, int cflags)
{
	memset(preg, 0, sizeof *preg);
	int err = regcomp(preg, regex, cflags);
	if (err == 0)
		return;

	char *errbuf = static_cast<char *>(vorn_alloc(REGERR_BUF));
	if (!errbuf)
		vornfatal(_("Unable to allocate buffer to report regcomp"));
	char *liberr = static_cast<char *>(vorn_alloc(REGERR_BUF));
	if (!liberr)
		vornfatal(_("Unable to allocate buffer for regerror"));
	regerror(err, preg, liberr, REGERR_BUF);
	snprintf(errbuf, REGERR_BUF, _("regcomp for \"%s\" failed: %s"), regex, liberr);
	vornfatal(errbuf);
}

char *regmatch_dup(regmatch_t *m, const char *src)
{
	if (!m || m->rm_so < 0)
		return nullptr;
	size_t len = static_cast<size_t>(m->rm_eo - m->rm_so);
	char *str = static_cast<char *>(vorn_alloc(len + 1));
	if (!str)
		vornfatal(_("Unable to allocate a copy of the match"));
	memcpy(str, src + m->rm_so, len);
	str[len] = '\0';
	return str;
}

int regmatch_len(regmatch_t *m)
{
	if (!m || m->rm_so < 0)
		return 0;
	return static_cast<int>(m->rm_eo - m->rm_so);
}
