// output_file_identity.cpp: which file an output name is, so that no
// output overwrites an input or another output.
//
// The inputs (specification files or standard input, and the skeleton
// file) are noted at start-up; an output that is the same file as one of
// them, or as another output, is refused before anything is written.  A
// name is followed through symbolic links to the file it will write, also
// when that file does not exist yet (a link to nothing creates the file it
// points to).
#include <climits>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "vorndef.h"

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

static constexpr int MAX_LINKS_FOLLOWED = 40;

std::string final_link_target(std::string name)
{
	for (int links = 0; links <= MAX_LINKS_FOLLOWED; ++links) {
		char target[PATH_MAX];
		ssize_t len = readlink(name.c_str(), target, sizeof target - 1);
		if (len <= 0)
			return name;
		target[len] = '\0';
		size_t slash = name.rfind('/');
		name = target[0] == '/' || slash == std::string::npos
			       ? std::string(target)
			       : name.substr(0, slash + 1) + target;
	}
	return "";
}

/* Which file an output name will be: an existing regular file by its
 * device and inode, a file still to be made by its directory and its name
 * there.  Devices, pipes and terminals may take several outputs and have
 * no identity here. */
struct file_identity {
	bool known = false;
	struct stat file = {};
	std::string base;
};

static file_identity identity_of_name(const char *name)
{
	file_identity id;
	if (stat(name, &id.file) == 0) {
		id.known = S_ISREG(id.file.st_mode);
		return id;
	}
	std::string path = final_link_target(name);
	if (path.empty())
		return id;
	size_t slash = path.rfind('/');
	std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
	id.known = stat(dir.c_str(), &id.file) == 0;
	id.base = path.substr(slash == std::string::npos ? 0 : slash + 1);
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
