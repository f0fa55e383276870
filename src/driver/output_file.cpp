// output_file.cpp: output files that a failed run never damages.
//
// A regular file (or a name that does not exist yet) is written under a
// temporary name and takes its place only after the whole run has
// succeeded.  So a failed run, whatever stopped it, leaves the previous
// file as it was and never leaves a half-written one behind for make to
// take as up to date.  Anything that is not a regular file (a device, a
// pipe, a terminal) is written straight through and is never removed or
// replaced.  A symbolic link stays a link: the file it names is the one
// written, and a link to nothing makes the file it points to.
//
// The temporary file lies beside its target, and the finished text is
// renamed onto the target, where a rename keeps the file as it was.  Where
// it would not, the finished text is copied into the existing file
// instead, after the whole run: a file with more than one link (a rename
// would split it from the others), one with the setuid, setgid or sticky
// bit, one whose owner or group the new file could not be given, and a
// file whose directory takes no new file (the temporary file then goes to
// TMPDIR).  Such a copy empties the file first, so a copy that fails
// part-way (a full disk) leaves it damaged: the temporary file, then the
// only whole text, is kept and named in the message.
//
// The generator's five outputs (scanner, header, tables, backing-up report,
// graph) are the records of this file.  Filter processes are copies of the
// generator and inherit them, so only the process that opened a record
// commits or discards it.
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "vorndef.h"

struct output_file scanner_output, header_output, tables_output, backing_up_output,
	graph_output;

static struct output_file *const all_outputs[] = {&scanner_output, &header_output,
						  &tables_output, &backing_up_output,
						  &graph_output};

/* Enough of the target's name to tell the temporary file by, and short
 * enough that a name of the longest length still leaves room. */
static constexpr int TEMP_NAME_KEEPS = 64;

/* "dir/.base.XXXXXX" beside target, for mkstemp. */
static char *temp_name_beside(const char *target)
{
	const char *slash = strrchr(target, '/');
	size_t dir_len = slash ? static_cast<size_t>(slash - target) + 1 : 0;
	size_t len = dir_len + TEMP_NAME_KEEPS + 10;
	char *temp = static_cast<char *>(allocate_array(static_cast<int>(len), 1));
	snprintf(temp, len, "%.*s.%.*s.XXXXXX", static_cast<int>(dir_len), target,
		 TEMP_NAME_KEEPS, target + dir_len);
	return temp;
}

/* "$TMPDIR/vorn-base.XXXXXX", for a file whose directory takes no new one. */
static char *temp_name_elsewhere(const char *target)
{
	const char *dir = getenv("TMPDIR");
	if (!dir || !*dir)
		dir = "/tmp";
	const char *slash = strrchr(target, '/');
	const char *base = slash ? slash + 1 : target;
	size_t len = strlen(dir) + TEMP_NAME_KEEPS + 14;
	char *temp = static_cast<char *>(allocate_array(static_cast<int>(len), 1));
	snprintf(temp, len, "%s/vorn-%.*s.XXXXXX", dir, TEMP_NAME_KEEPS, base);
	return temp;
}

static int make_temp(struct output_file *of, char *name)
{
	hold_fatal_signals();
	int fd = mkstemp(name);
	if (fd != -1)
		of->temp = name;
	release_fatal_signals();
	if (fd == -1) {
		int reason = errno;
		vorn_free(name);
		errno = reason;
	}
	return fd;
}

/* The mode a new file gets: the umask's. */
static mode_t new_file_mode()
{
	mode_t mask = umask(0);
	umask(mask);
	return 0666 & ~mask;
}

/* Whether the new file, renamed onto the existing one, would be the same
 * to everyone: one link, no special bits, the same owner and group (which
 * only the owner's own group, or root, can give it) and permissions. */
static bool takes_the_place_of(int fd, const struct stat &existing)
{
	if (existing.st_nlink > 1 || (existing.st_mode & (S_ISUID | S_ISGID | S_ISVTX)))
		return false;
	(void) !fchown(fd, existing.st_uid, existing.st_gid);
	if (fchmod(fd, existing.st_mode & 07777) != 0)
		return false;
	struct stat made;
	return fstat(fd, &made) == 0 && made.st_uid == existing.st_uid &&
	       made.st_gid == existing.st_gid && made.st_mode == existing.st_mode;
}

static int open_temp_for(struct output_file *of, const char *target,
			 const struct stat *existing)
{
	/* A write-protected file stays protected, as when it is opened. */
	if (existing && access(target, W_OK) != 0)
		return -1;
	int fd = make_temp(of, temp_name_beside(target));
	if (fd == -1 && existing) {
		fd = make_temp(of, temp_name_elsewhere(target));
		of->copy_over = true;
	} else if (fd != -1 && existing) {
		of->copy_over = !takes_the_place_of(fd, *existing);
	} else if (fd != -1) {
		fchmod(fd, new_file_mode());
	}
	if (fd != -1)
		of->target = copy_string(target);
	return fd;
}

static int open_straight_through(const char *name)
{
	return open(name, O_WRONLY | O_CREAT | O_TRUNC, 0666);
}

/* A link to nothing: the file at the end of its chain is made. */
static int open_through_dangling_link(struct output_file *of, const char *name)
{
	std::string target = final_link_target(name);
	if (target.empty()) {
		errno = ELOOP;
		return -1;
	}
	return open_temp_for(of, target.c_str(), nullptr);
}

static bool owned_here(const struct output_file *of)
{
	return of->name && of->owner == getpid();
}

int output_file_open(struct output_file *of, const char *name)
{
	discard_outputs_on_fatal_signals();
	of->name = copy_string(name);
	of->owner = getpid();
	of->copy_over = false;
	of->kept = nullptr;

	struct stat st, lst;
	int fd;
	if (stat(name, &st) != 0) {
		bool dangling = lstat(name, &lst) == 0 && S_ISLNK(lst.st_mode);
		fd = dangling ? open_through_dangling_link(of, name) : open_temp_for(of, name, nullptr);
	} else if (!S_ISREG(st.st_mode)) {
		fd = open_straight_through(name);
	} else if (lstat(name, &lst) == 0 && S_ISLNK(lst.st_mode)) {
		char resolved[PATH_MAX];
		fd = realpath(name, resolved) ? open_temp_for(of, resolved, &st)
					      : open_straight_through(name);
	} else {
		fd = open_temp_for(of, name, &st);
	}
	if (fd != -1)
		fcntl(fd, F_SETFD, FD_CLOEXEC);
	return fd;
}

/* How a copy into the existing file ended. */
enum class copy_result { done, target_untouched, target_damaged };

/* The finished text into the existing file, which keeps its links, owner
 * and bits (writing may clear setuid and setgid; they are set again where
 * the system lets us).  Once the target has been opened, and so emptied,
 * a failure leaves it damaged. */
static copy_result copy_text_over(const char *temp, const char *target)
{
	struct stat was;
	int in = open(temp, O_RDONLY);
	int out = in == -1 ? -1 : open(target, O_WRONLY | O_TRUNC);
	bool known = out != -1 && fstat(out, &was) == 0;
	bool ok = known;
	char block[65536];
	ssize_t n = 0;
	while (ok && (n = read(in, block, sizeof block)) > 0)
		for (ssize_t done = 0, w = 0; ok && done < n; done += w)
			ok = (w = write(out, block + done, static_cast<size_t>(n - done))) > 0;
	ok = ok && n == 0;
	int reason = errno;
	if (out != -1) {
		if (known)
			(void) !fchmod(out, was.st_mode & 07777);
		if (close(out) != 0 && ok) {
			ok = false;
			reason = errno;
		}
	}
	if (in != -1)
		close(in);
	errno = reason;
	if (ok)
		return copy_result::done;
	return out == -1 ? copy_result::target_untouched : copy_result::target_damaged;
}

static void forget_temp(struct output_file *of)
{
	vorn_free(of->temp);
	of->temp = nullptr;
}

/* The output takes its name.  A copy is made with the fatal signals held:
 * an interrupt then waits until the target is whole again, rather than
 * leave it half written with its text removed. */
static bool commit_one(struct output_file *of)
{
	if (!of->copy_over) {
		if (rename(of->temp, of->target) != 0)
			return false;
		forget_temp(of);
		return true;
	}
	hold_fatal_signals();
	copy_result copied = copy_text_over(of->temp, of->target);
	int reason = errno;
	if (copied == copy_result::done) {
		unlink(of->temp);
		forget_temp(of);
	} else if (copied == copy_result::target_damaged) {
		/* The only whole copy of the text left: never removed. */
		of->kept = of->temp;
		of->temp = nullptr;
	}
	release_fatal_signals();
	errno = reason;
	return copied == copy_result::done;
}

const struct output_file *commit_output_files()
{
	for (struct output_file *of : all_outputs)
		if (owned_here(of) && of->temp && !commit_one(of))
			return of;
	return nullptr;
}

void discard_output_files()
{
	for (struct output_file *of : all_outputs) {
		if (!owned_here(of) || !of->temp)
			continue;
		unlink(of->temp);
		forget_temp(of);
	}
}

void discard_temporaries_now()
{
	for (struct output_file *of : all_outputs)
		if (owned_here(of) && of->temp)
			unlink(of->temp);
}
