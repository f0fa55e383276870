// fuzz_feed.cpp -- the file and the block that carry an input to a scanner.
//
// The file is an anonymous memory file rather than fmemopen's stream:
// scanners generated with -Cr read() its descriptor, and fmemopen has
// none.
#include "fuzz_feed.h"

#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

extern "C" FILE *fuzz_open_file(const char *text, size_t len)
{
	int fd = memfd_create("fuzz-input", MFD_CLOEXEC);
	if (fd < 0)
		return nullptr;
	for (size_t done = 0; done < len;) {
		ssize_t n = write(fd, text + done, len - done);
		if (n <= 0) {
			close(fd);
			return nullptr;
		}
		done += static_cast<size_t>(n);
	}
	FILE *file = lseek(fd, 0, SEEK_SET) == 0 ? fdopen(fd, "rb") : nullptr;
	if (!file)
		close(fd);
	return file;
}

extern "C" char *fuzz_block(const char *text, size_t len)
{
	char *block = static_cast<char *>(std::malloc(len + 2));
	if (!block)
		std::abort();
	if (len)
		std::memcpy(block, text, len);
	block[len] = block[len + 1] = '\0';
	return block;
}
