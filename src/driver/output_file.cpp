// output_file.cpp: output files that a failed run never damages.
//
// A regular file (or a name that does not exist yet) is written under a
// temporary name in the same directory and renamed onto its name only
// after the whole run has succeeded.  So a failed run, whatever stopped
// it, leaves the previous file as it was and never leaves a half-written
// one behind for make to take as up to date.  Anything that is not a
// regular file (a device, a pipe, a terminal) is written straight through
// and is never removed or replaced.  A symbolic link to a regular file
// stays a link: the file it names is the one replaced.
//
// The generator's five outputs (scanner, header, tables, backing-up report,
// graph)
// are the records of this file.  Filter processes are copies of the generator and inherit
// them, so only the process that opened a record commits or discards it.
// A run stopped by a signal (SIGHUP, SIGINT, SIGTERM) removes its
// temporary files as it goes.
//
// The inputs (specification files or standard input, and the skeleton
// file) are noted at start-up; an output that is the same file as one of
// them, or as another output, is refused before anything is written.
#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "vorndef.h"

struct output_file scanner_output, header_output, tables_output, backing_up_output,
	graph_output;

static struct output_file *const all_outputs[] = {&scanner_output, &header_output,
						  &tables_output, &backing_up_output,
						  &graph_output};

static char **noted_inputs;
static int num_noted_inputs;

void note_input_files(char **files, int count)
{
	noted_inputs = files;
	num_noted_inputs = count;
}

static bool same_file(const struct stat &a, const struct stat &b)
{
	return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

/* Only inputs that hold data (regular files) can be destroyed by writing
 * them; "-" and no file at all mean standard input. */
static bool is_input(const struct stat &out)
{
	struct stat in;
	bool read_stdin = num_noted_inputs == 0;
	for (int i = 0; i < num_noted_inputs; ++i) {
		if (strcmp(noted_inputs[i], "-") == 0)
			read_stdin = true;
		else if (stat(noted_inputs[i], &in) == 0 && S_ISREG(in.st_mode) &&
			 same_file(in, out))
			return true;
	}
	if (read_stdin && fstat(0, &in) == 0 && S_ISREG(in.st_mode) && same_file(in, out))
		return true;
	return skelname && stat(skelname, &in) == 0 && S_ISREG(in.st_mode) &&
	       same_file(in, out);
}

void refuse_input_as_output(const char *name)
{
	struct stat out;
	if (name && stat(name, &out) == 0 && is_input(out))
		lerrsf(_("refusing to overwrite input file %s"), name);
}

/* Which file an output name will be: an existing regular file by its
 * device and inode, a file still to be made by its directory and its name
 * there (a link to nothing by what it points to).  Devices, pipes and
 * terminals may take several outputs and have no identity here. */
struct file_identity {
	bool known = false;
	struct stat file = {};
	std::string base;
};

static constexpr int MAX_LINKS_FOLLOWED = 40;

static file_identity identity_of_name(std::string name)
{
	file_identity id;
	struct stat st;
	for (int links = 0; links < MAX_LINKS_FOLLOWED; ++links) {
		if (stat(name.c_str(), &st) == 0) {
			id.known = S_ISREG(st.st_mode);
			id.file = st;
			return id;
		}
		size_t slash = name.rfind('/');
		std::string dir = slash == std::string::npos ? "." : name.substr(0, slash + 1);
		char target[PATH_MAX];
		ssize_t len = readlink(name.c_str(), target, sizeof target - 1);
		if (len <= 0) {
			id.known = stat(dir.c_str(), &id.file) == 0;
			id.base = name.substr(slash == std::string::npos ? 0 : slash + 1);
			return id;
		}
		target[len] = '\0';
		name = target[0] == '/' || dir == "." ? std::string(target) : dir + target;
	}
	return id;
}

static file_identity identity_of(const struct output_role &out)
{
	if (out.name)
		return identity_of_name(out.name);
	file_identity id;
	id.known = fstat(1, &id.file) == 0 && S_ISREG(id.file.st_mode);
	return id;
}

static bool same_identity(const file_identity &a, const file_identity &b)
{
	return a.known && b.known && same_file(a.file, b.file) && a.base == b.base;
}

void refuse_shared_outputs(const struct output_role *outputs, int count)
{
	std::vector<file_identity> ids;
	for (int i = 0; i < count; ++i)
		ids.push_back(identity_of(outputs[i]));
	for (int i = 0; i < count; ++i)
		for (int j = 0; j < i; ++j)
			if (same_identity(ids[i], ids[j])) {
				char msg[MAXLINE];
				snprintf(msg, sizeof msg, _("the %s %s and the %s %s are the same file"),
					 outputs[j].what, outputs[j].name ? outputs[j].name : "<stdout>",
					 outputs[i].what, outputs[i].name ? outputs[i].name : "<stdout>");
				vornerror(msg);
			}
}

/* "dir/.base.XXXXXX" beside target, for mkstemp. */
static char *temp_name_beside(const char *target)
{
	const char *slash = strrchr(target, '/');
	size_t dir_len = slash ? static_cast<size_t>(slash - target) + 1 : 0;
	size_t len = strlen(target) + 9;
	char *temp = static_cast<char *>(allocate_array(static_cast<int>(len), 1));
	snprintf(temp, len, "%.*s.%s.XXXXXX", static_cast<int>(dir_len), target,
		 target + dir_len);
	return temp;
}

/* The mode a new file of that name gets: the existing file's permissions,
 * else those the umask leaves. */
static mode_t mode_for(const struct stat *existing)
{
	if (existing)
		return existing->st_mode & 0777;
	mode_t mask = umask(0);
	umask(mask);
	return 0666 & ~mask;
}

static int open_temp_for(struct output_file *of, const char *target,
			 const struct stat *existing)
{
	/* A write-protected file stays protected, as when it is opened. */
	if (existing && access(target, W_OK) != 0)
		return -1;
	of->temp = temp_name_beside(target);
	int fd = mkstemp(of->temp);
	if (fd == -1) {
		int reason = errno;
		vorn_free(of->temp);
		of->temp = nullptr;
		errno = reason;
		return -1;
	}
	fchmod(fd, mode_for(existing));
	/* The owner too, where the system lets us (root replacing someone
	 * else's file); elsewhere the new file is simply ours. */
	if (existing)
		(void) !fchown(fd, existing->st_uid, existing->st_gid);
	of->target = copy_string(target);
	return fd;
}

static int open_straight_through(const char *name)
{
	return open(name, O_WRONLY | O_CREAT | O_TRUNC, 0666);
}

static bool owned_here(const struct output_file *of)
{
	return of->name && of->owner == getpid();
}

/* An interrupted run is a failed run: its filter stages stop and its
 * temporary files go.  Only async-signal-safe calls here. */
static void discard_and_die(int sig)
{
	filter_stop_chain(output_chain);
	for (struct output_file *of : all_outputs)
		if (owned_here(of) && of->temp)
			unlink(of->temp);
	table_text_remove_files();
	signal(sig, SIG_DFL);
	raise(sig);
}

/* A signal the run was started with ignored stays ignored. */
static void discard_on_interrupts()
{
	static bool installed = false;
	if (installed)
		return;
	installed = true;
	static const int interrupts[] = {SIGHUP, SIGINT, SIGTERM};
	for (int sig : interrupts) {
		struct sigaction old;
		if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler != SIG_IGN)
			signal(sig, discard_and_die);
	}
}

int output_file_open(struct output_file *of, const char *name)
{
	discard_on_interrupts();
	of->name = copy_string(name);
	of->owner = getpid();

	struct stat st, lst;
	int fd;
	if (stat(name, &st) != 0) {
		/* A link to nothing: creating its file is left to the system. */
		bool dangling = lstat(name, &lst) == 0 && S_ISLNK(lst.st_mode);
		fd = dangling ? open_straight_through(name) : open_temp_for(of, name, nullptr);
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

const char *commit_output_files()
{
	for (struct output_file *of : all_outputs) {
		if (!owned_here(of) || !of->temp)
			continue;
		if (rename(of->temp, of->target) != 0)
			return of->name;
		vorn_free(of->temp);
		of->temp = nullptr;
	}
	return nullptr;
}

void discard_output_files()
{
	for (struct output_file *of : all_outputs) {
		if (!owned_here(of) || !of->temp)
			continue;
		unlink(of->temp);
		vorn_free(of->temp);
		of->temp = nullptr;
	}
}
