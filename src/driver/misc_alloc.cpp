// misc_alloc.cpp: allocation and string copies.
//
// Every growable array of the program is made and grown here.  A failed
// allocation is never handed back to the caller: allocate_array,
// reallocate_array, copy_string and yy_vorn_xmalloc end the run as an
// internal error.  Only vorn_alloc and vorn_realloc return null, for the
// few callers that test the result themselves.
#include <limits>

#include "vorndef.h"

void *vorn_alloc(size_t size)
{
	return malloc(size);
}

void *vorn_realloc(void *block, size_t size)
{
	return realloc(block, size);
}

void vorn_free(void *block)
{
	free(block);
}

/* Bytes for size elements; false when the count is negative or the
 * product does not fit.  An empty array still gets one byte, so that a
 * successful allocation never looks like a failed one. */
static bool array_bytes(int size, size_t element_size, size_t *bytes)
{
	if (size < 0)
		return false;
	if (element_size != 0 &&
	    static_cast<size_t>(size) > std::numeric_limits<size_t>::max() / element_size)
		return false;
	*bytes = static_cast<size_t>(size) * element_size;
	if (*bytes == 0)
		*bytes = 1;
	return true;
}

void *allocate_array(int size, size_t element_size)
{
	size_t bytes;
	void *mem = nullptr;
	if (array_bytes(size, element_size, &bytes))
		mem = vorn_alloc(bytes);
	if (!mem)
		vornfatal(_("memory allocation failed in allocate_array()"));
	return mem;
}

void *reallocate_array(void *array, int size, size_t element_size)
{
	size_t bytes;
	void *new_array = nullptr;
	if (array_bytes(size, element_size, &bytes))
		new_array = vorn_realloc(array, bytes);
	if (!new_array)
		vornfatal(_("attempt to increase array size failed"));
	return new_array;
}

void zero_out(char *region_ptr, size_t size_in_bytes)
{
	memset(region_ptr, 0, size_in_bytes);
}

char *copy_string(const char *str)
{
	size_t len = strlen(str);
	char *copy = static_cast<char *>(vorn_alloc(len + 1));
	if (!copy)
		vornfatal(_("dynamic memory failure in copy_string()"));
	memcpy(copy, str, len + 1);
	return copy;
}

unsigned char *copy_unsigned_string(const unsigned char *str)
{
	size_t len = strlen(reinterpret_cast<const char *>(str));
	auto *copy = static_cast<unsigned char *>(allocate_array(static_cast<int>(len + 1), 1));
	memcpy(copy, str, len + 1);
	return copy;
}

void *yy_vorn_xmalloc(int size)
{
	void *mem = size >= 0 ? vorn_alloc(size > 0 ? static_cast<size_t>(size) : 1) : nullptr;
	if (!mem)
		vornfatal(_("memory allocation failed in yy_vorn_xmalloc()"));
	return mem;
}
