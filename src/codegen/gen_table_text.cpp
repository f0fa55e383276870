// gen_table_text.cpp: the text of the numeric data arrays on its way to m4.
//
// m4 scans even quoted text a character at a time, some tens of MB a
// second, and the arrays of a large full-table scanner are tens of MB;
// copying a file into its output with m4_undivert is a plain block copy.
// So the element lines of an array are collected here as one run of text
// that m4 must copy as it stands.  A run that stays small goes into the
// stream in one pair of quotes, like any other text.  A run that grows
// past SPILL_THRESHOLD continues in files of its own, in a directory
// private to the run, and the stream gets m4_undivert of each file in its
// place: m4 copies the file where the call stands, so the scanner reads
// the same either way, and a header's m4, which drops the tables, skips
// the file.  Each file is complete and closed before its call enters the
// stream; the files go when the run ends, after m4 has finished
// (table_text_remove_files).  When no file can be made the rest of the
// run stays in the stream.
//
// A run ends before any other text is written (table_text_end, called by
// every writer of gen_out.cpp), so the scanner text keeps its order.
#include <cerrno>
#include <climits>
#include <algorithm>
#include <cstdlib>
#include <unistd.h>

#include "vorndef.h"

struct table_text_buffer table_text;

namespace {

/* Runs up to this size stay in the stream; files are written in pieces of
 * the same size. */
constexpr size_t SPILL_THRESHOLD = 64 * 1024;
/* A longer run is cut into files of about this size, each given to m4 as
 * soon as it is complete, so that m4 and the filter after it copy the
 * first part of a large table while the rest is being written. */
constexpr size_t SPILL_FILE_SIZE = 1024 * 1024;

FILE *spill;             /* the file of the current run, once it has one */
size_t spill_size;       /* bytes written to it */
char spill_dir[PATH_MAX];
char spill_name[PATH_MAX];
int spill_count;         /* files made so far, named 0, 1, ... */
pid_t spill_owner;       /* the process that made the directory */
bool spill_unavailable;  /* no file could be made: runs stay in the stream */

bool make_spill_dir()
{
	/* A chain that --preproc cuts before m4 (its second stage, after the
	 * header tee) writes the text m4 would read: it must be whole. */
	if (spill_unavailable || preproc_level < 2)
		return false;
	if (spill_dir[0])
		return true;
	const char *tmp = getenv("TMPDIR");
	if (!tmp || !*tmp)
		tmp = "/tmp";
	int n = snprintf(spill_dir, sizeof spill_dir, "%s/vorn-tables-XXXXXX", tmp);
	if (n < 0 || static_cast<size_t>(n) >= sizeof spill_dir) {
		spill_dir[0] = '\0';
		spill_unavailable = true;
		return false;
	}
	hold_fatal_signals();
	bool made = mkdtemp(spill_dir) != nullptr;
	spill_owner = made ? getpid() : 0;
	release_fatal_signals();
	if (!made) {
		spill_dir[0] = '\0';
		spill_unavailable = true;
	}
	return made;
}

/* The name of file number i of the directory, into spill_name; only
 * async-signal-safe work, for table_text_remove_files. */
void name_spill_file(int i)
{
	size_t len = strlen(spill_dir);
	memcpy(spill_name, spill_dir, len);
	spill_name[len++] = '/';
	char digits[16];
	int n = 0;
	do {
		digits[n++] = static_cast<char>('0' + i % 10);
		i /= 10;
	} while (i > 0);
	while (n > 0)
		spill_name[len++] = digits[--n];
	spill_name[len] = '\0';
}

void write_pending_to_spill()
{
	if (fwrite(table_text.text, 1, table_text.fill, spill) != table_text.fill)
		lerrsf(_("error writing output file %s"), spill_name);
	spill_size += table_text.fill;
	table_text.fill = 0;
}

/* Opens a new file for the current run; false when none can be made. */
bool start_spill()
{
	if (!make_spill_dir())
		return false;
	name_spill_file(spill_count);
	hold_fatal_signals();
	spill = fopen(spill_name, "w");
	if (spill)
		++spill_count;
	release_fatal_signals();
	if (!spill) {
		spill_unavailable = true;
		return false;
	}
	spill_size = 0;
	return true;
}

/* The current file is complete: m4 gets it at once. */
void hand_over_spill()
{
	if (fclose(spill) != 0)
		lerrsf(_("error writing output file %s"), spill_name);
	spill = nullptr;
	printf("m4_undivert(%s)", m4_literal(spill_name).c_str());
	fflush(stdout);
}

void grow_pending(size_t needed)
{
	size_t bigger = std::max(needed, table_text.room ? 2 * table_text.room : SPILL_THRESHOLD);
	table_text.text = static_cast<char *>(
		reallocate_array(table_text.text, static_cast<int>(bigger), 1));
	table_text.room = bigger;
}

/* Makes room for len more bytes: the run moves to its file (or goes on
 * there) once the buffer is full, or stays in a larger buffer. */
void make_room(size_t len)
{
	if (spill && spill_size >= SPILL_FILE_SIZE)
		hand_over_spill();
	if (table_text.room && (spill || start_spill()))
		write_pending_to_spill();
	if (len > table_text.room - table_text.fill)
		grow_pending(table_text.fill + len);
}

void end_spilled_run()
{
	write_pending_to_spill();
	hand_over_spill();
}

} // namespace

char *table_text_make_room(size_t len)
{
	make_room(len);
	return table_text.text + table_text.fill;
}

void table_text_put(const char *text, size_t len)
{
	memcpy(table_text_reserve(len), text, len);
	table_text_commit(len);
}

void table_text_end()
{
	if (!table_text.open)
		return;
	table_text.open = false;
	if (spill) {
		end_spilled_run();
		return;
	}
	fputs("[[", stdout);
	fwrite(table_text.text, 1, table_text.fill, stdout);
	fputs("]]", stdout);
	table_text.fill = 0;
}

void table_text_remove_files()
{
	if (!spill_dir[0] || spill_owner != getpid())
		return;
	for (int i = 0; i < spill_count; ++i) {
		name_spill_file(i);
		unlink(spill_name);
	}
	rmdir(spill_dir);
	spill_dir[0] = '\0';
	spill_count = 0;
}
