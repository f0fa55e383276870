// process.cpp: fork, exec, collect, time out.
#include "process.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs a child process with a chosen directory, input and environment, and gathers what it prints
// within a time limit. run_process prepares everything that needs memory, then forks; exec_child
// wires up the descriptors in the child, while the parent lets collect drain both pipes. When
// collect returns false the child's process group is killed, and waitpid then yields the status
// that describe_status puts into words.
extern char **environ;

namespace difftest {

namespace {

constexpr size_t kCaptureLimit = 8 << 20;

// Inherited entries whose name is set in `extra' are dropped, so the old value cannot compete with
// the new one. With LC_ALL=C in `extra', LC_ALL=de goes but LC_ALLX=1 stays, because the '=' is
// compared too.
std::vector<std::string> merged_environment(const std::vector<std::string> &extra)
{
	std::vector<std::string> env;
	for (char **e = environ; *e; ++e) {
		std::string entry = *e;
		std::string key = entry.substr(0, entry.find('='));
		bool replaced = false;
		for (const std::string &x : extra)
			replaced |= x.compare(0, key.size() + 1, key + "=") == 0;
		if (!replaced)
			env.push_back(entry);
	}
	env.insert(env.end(), extra.begin(), extra.end());
	return env;
}

// The pointers lead into the strings of v, which must outlive them unchanged; exec needs the null
// at the end.
std::vector<char *> c_strings(std::vector<std::string> &v)
{
	std::vector<char *> p;
	for (std::string &s : v)
		p.push_back(s.data());
	p.push_back(nullptr);
	return p;
}

/* In the child: only async-signal-safe calls until exec. */
[[noreturn]] void exec_child(char *const *argv, char *const *envp, const char *dir,
	const char *stdin_path, int out_fd, int err_fd)
{
	// A process group of its own lets kill(-pid) reach grandchildren too.
	setpgid(0, 0);
	// Opened before chdir, so a relative path counts from the caller's directory.
	int in = open(*stdin_path ? stdin_path : "/dev/null", O_RDONLY);
	if (in < 0 || (*dir && chdir(dir) != 0))
		_exit(126);
	dup2(in, 0);
	dup2(out_fd, 1);
	dup2(err_fd, 2);
	execvpe(argv[0], argv, envp);
	_exit(127);
}

/* Reads both pipes until they close or the deadline passes. */
bool collect(int out_fd, int err_fd, ProcessResult &r, int timeout_ms)
{
	auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
	pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
	std::string *sinks[2] = {&r.out, &r.err};
	int open_fds = 2;
	char buf[65536];
	while (open_fds > 0) {
		auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
			deadline - std::chrono::steady_clock::now()).count();
		if (left <= 0)
			return false;
		if (poll(fds, 2, static_cast<int>(left)) < 0) {
			if (errno == EINTR)
				continue;
			return false;
		}
		for (int i = 0; i < 2; ++i) {
			if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
				continue;
			ssize_t n = read(fds[i].fd, buf, sizeof buf);
			if (n <= 0) {
				// poll skips negative descriptors, so a closed pipe no longer wakes the loop.
				fds[i].fd = -1;
				--open_fds;
			} else if (sinks[i]->size() < kCaptureLimit) {
				// Output past the limit is still read but dropped; otherwise the child would block
				// on a full pipe.
				sinks[i]->append(buf, static_cast<size_t>(n));
			}
		}
	}
	return true;
}

} // namespace

ProcessResult run_process(const std::vector<std::string> &argv, const std::string &dir,
	const std::string &stdin_path, int timeout_ms, const std::vector<std::string> &env)
{
	ProcessResult r;
	std::vector<std::string> args = argv, envs = merged_environment(env);
	std::vector<char *> cargs = c_strings(args), cenv = c_strings(envs);
	int out[2], err[2];
	if (pipe2(out, O_CLOEXEC) != 0)
		return r;
	if (pipe2(err, O_CLOEXEC) != 0) {
		close(out[0]);
		close(out[1]);
		return r;
	}
	pid_t pid = fork();
	if (pid == 0)
		exec_child(cargs.data(), cenv.data(), dir.c_str(), stdin_path.c_str(), out[1], err[1]);
	// While the parent held a write end, collect would never see end of file.
	close(out[1]);
	close(err[1]);
	if (pid < 0) {
		close(out[0]);
		close(err[0]);
		r.err = "fork failed";
		return r;
	}
	if (!collect(out[0], err[0], r, timeout_ms)) {
		r.timed_out = true;
		kill(-pid, SIGKILL);
		// Covers a child that has not reached its setpgid yet.
		kill(pid, SIGKILL);
	}
	close(out[0]);
	close(err[0]);
	int status = 0;
	while (waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
	r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
	return r;
}

std::string describe_status(const ProcessResult &r)
{
	if (r.timed_out)
		return "timed out";
	if (r.status > 128)
		return std::string("killed by signal ") + strsignal(r.status - 128);
	return "exit status " + std::to_string(r.status);
}

} // namespace difftest
