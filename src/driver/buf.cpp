// buf.cpp: growable buffers (Buf) and the program's five buffers.
//
// A Buf with elt_size 1 is a text buffer: every string append copies the
// terminating NUL into the storage without counting it in nelts, so elts
// is always a NUL-terminated string of length nelts (or null before the
// first append).  A Buf with elt_size sizeof(char *) is a list of heap
// strings that it owns for the whole run; buf_destroy does not free them.
//
// Storage grows only when an append does not fit; small elements are
// padded to whole 512-byte blocks, so a buffer filled in small pieces is
// resized about once per 512 bytes.
#include <cstdarg>

#include "vorndef.h"

Buf userdef_buf;
Buf defs_buf;
Buf yydmap_buf;
Buf top_buf;
Buf m4defs_buf;

constexpr size_t buf_block_bytes = 512;

Buf *buf_init(Buf *buf, size_t elem_size)
{
	buf->elts = nullptr;
	buf->nelts = 0;
	buf->elt_size = elem_size;
	buf->nmax = 0;
	return buf;
}

Buf *buf_destroy(Buf *buf)
{
	if (buf && buf->elts)
		vorn_free(buf->elts);
	if (buf)
		buf->elts = nullptr;
	return buf;
}

static void buf_grow(Buf *buf, int needed)
{
	size_t capacity = static_cast<size_t>(needed);
	if (buf->elt_size < buf_block_bytes) {
		size_t bytes = capacity * buf->elt_size;
		bytes = (bytes + buf_block_bytes - 1) / buf_block_bytes * buf_block_bytes;
		capacity = bytes / buf->elt_size;
	}
	int new_max = static_cast<int>(capacity);
	if (buf->elts)
		buf->elts = reallocate_array(buf->elts, new_max, buf->elt_size);
	else
		buf->elts = allocate_array(new_max, buf->elt_size);
	buf->nmax = new_max;
}

Buf *buf_append(Buf *buf, const void *ptr, int n_elem)
{
	if (!ptr || n_elem == 0)
		return buf;
	if (buf->nelts + n_elem > buf->nmax)
		buf_grow(buf, buf->nelts + n_elem);
	memcpy(static_cast<char *>(buf->elts) + static_cast<size_t>(buf->nelts) * buf->elt_size,
	       ptr, static_cast<size_t>(n_elem) * buf->elt_size);
	buf->nelts += n_elem;
	return buf;
}

Buf *buf_concat(Buf *dest, const Buf *src)
{
	return buf_append(dest, src->elts, src->nelts);
}

Buf *buf_strnappend(Buf *buf, const char *str, int n)
{
	buf_append(buf, str, n + 1);
	/* The character after the n (normally the NUL) is stored, not counted. */
	buf->nelts--;
	return buf;
}

Buf *buf_strappend(Buf *buf, const char *str)
{
	return buf_strnappend(buf, str, static_cast<int>(strlen(str)));
}

Buf *buf_strdefine(Buf *buf, const char *str, const char *def)
{
	buf_strappend(buf, "#define ");
	buf_strappend(buf, " ");
	buf_strappend(buf, str);
	buf_strappend(buf, " ");
	buf_strappend(buf, def);
	buf_strappend(buf, "\n");
	return buf;
}

Buf *buf_prints(Buf *buf, const char *fmt, const char *s)
{
	size_t size = strlen(fmt) + strlen(s) + 1;
	char *t = static_cast<char *>(vorn_alloc(size));
	if (!t)
		vornfatal(_("Allocation of buffer to print string failed"));
	snprintf(t, size, fmt, s);
	buf_strappend(buf, t);
	vorn_free(t);
	return buf;
}

/* A new heap string sized exactly for fmt applied to the arguments;
 * failure is an internal error with the given message. */
static char *heap_format(const char *failure, const char *fmt, ...) VORN_PRINTF(2, 3);

static char *heap_format(const char *failure, const char *fmt, ...)
{
	va_list args;
	va_start(args, fmt);
	int len = vsnprintf(nullptr, 0, fmt, args);
	va_end(args);
	char *str = len >= 0 ? static_cast<char *>(vorn_alloc(static_cast<size_t>(len) + 1)) : nullptr;
	if (!str)
		vornfatal(failure);
	va_start(args, fmt);
	vsnprintf(str, static_cast<size_t>(len) + 1, fmt, args);
	va_end(args);
	return str;
}

Buf *buf_m4_define(Buf *buf, const char *def, const char *val)
{
	char *str = heap_format(_("Allocation of buffer for m4 def failed"),
				"m4_define( [[%s]], [[%s]])m4_dnl\n", def, val ? val : "");
	return buf_append(buf, &str, 1);
}

Buf *buf_m4_undefine(Buf *buf, const char *def)
{
	char *str = heap_format(_("Allocation of buffer for m4 undef failed"),
				"m4_undefine( [[%s]])m4_dnl\n", def);
	return buf_append(buf, &str, 1);
}

/* The name, escaped so that it reads back as a C string, is quoted for
 * m4, which copies it as it stands. */
Buf *buf_linedir(Buf *buf, const char *filename, int lineno)
{
	size_t size = 2 * strlen(filename) + 1;
	char *t = static_cast<char *>(vorn_alloc(size));
	if (!t)
		vornfatal(_("Allocation of buffer for line directive failed"));
	char *p = t;
	for (const char *f = filename; *f; ++f) {
		if (*f == '\\' || *f == '"')
			*p++ = '\\';
		*p++ = *f;
	}
	*p = '\0';
	std::string directive = "#line " + std::to_string(lineno) + " \"" + m4_literal(t) + "\"\n";
	vorn_free(t);
	buf_strappend(buf, directive.c_str());
	return buf;
}

Buf *buf_print_strings(Buf *buf, FILE *out)
{
	if (!buf || !out)
		return buf;
	char **strings = static_cast<char **>(buf->elts);
	for (int i = 0; i < buf->nelts; ++i)
		if (strings[i])
			fprintf(out, "%s", strings[i]);
	return buf;
}
