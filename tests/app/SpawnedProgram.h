#pragma once
// The built desktop edition as a process of its own, its standard output and
// error read through pipes (never files of its own, which a limit on the
// process's file size would cut; a test may name a device such as /dev/full):
// for what only a whole process shows (signals, exit statuses, a closed
// output, a full disk).
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/TempFolder.h"

extern char** environ;

namespace apptest {

// The program as another account can start it: the work tree may lie in a
// folder only its owner can enter (a fresh clone in a private temporary
// folder), so such runs start a copy in a folder every account may read.
inline const std::string& ProgramForOtherAccounts() {
  static TempFolder folder;
  static const std::string copy = [] {
    std::error_code error;
    const std::filesystem::path path = folder.path() / "shooter";
    std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                                    std::filesystem::perms::group_exec |
                                                    std::filesystem::perms::others_read |
                                                    std::filesystem::perms::others_exec,
                                 error);
    std::filesystem::copy_file(SHOOTER_PROGRAM, path, error);
    return error ? std::string(SHOOTER_PROGRAM) : path.string();
  }();
  return copy;
}

class SpawnedProgram {
 public:
  using Clock = std::chrono::steady_clock;

  // How the process starts, beyond its arguments.
  struct Start {
    std::vector<int> blocked;  // signals blocked when it starts, as a parent may leave them
    // The most bytes it may write to any file, SIGXFSZ at its default as a
    // shell's `ulimit -f` leaves it, so the program must ignore it itself.
    std::optional<rlim_t> fileSizeLimit;
    std::optional<rlim_t> addressSpaceLimit;  // the most bytes of memory it may map
    // Started by root: the account it runs as instead (its group of the same number).
    std::optional<uid_t> user;
    // Its whole environment ("KEY=value"), in place of the caller's.
    std::optional<std::vector<std::string>> environment;
    std::optional<std::filesystem::path> folder;  // the folder it starts in, in place of the caller's
    bool noReader;  // its output and errors go to pipes whose reading ends are closed from the start
    // Files its output and errors are written to in place of the pipes (`> /dev/full`).
    std::optional<std::filesystem::path> outputTo;
    std::optional<std::filesystem::path> errorsTo;
    std::optional<mode_t> umask;  // the file mode mask it starts with, in place of the caller's
  };

  // GCC takes no default argument of a nested type with member initializers, hence two constructors.
  explicit SpawnedProgram(std::vector<std::string> args) : SpawnedProgram(std::move(args), Start()) {}
  SpawnedProgram(std::vector<std::string> args, const Start& start) {
    int fds[2], errFds[2];
    if (pipe(fds) != 0) return;
    if (pipe(errFds) != 0) {
      close(fds[0]);
      close(fds[1]);
      return;
    }
    const std::string program = start.user ? ProgramForOtherAccounts() : std::string(SHOOTER_PROGRAM);
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment = start.environment.value_or(std::vector<std::string>{});
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    if (start.noReader) {
      close(fds[0]);
      close(errFds[0]);
      fds[0] = errFds[0] = -1;
    }
    const int outFile = start.outputTo ? open(start.outputTo->c_str(), O_WRONLY | O_CLOEXEC) : -1;
    const int errFile = start.errorsTo ? open(start.errorsTo->c_str(), O_WRONLY | O_CLOEXEC) : -1;
    sigset_t blocked;
    sigemptyset(&blocked);
    for (const int signal : start.blocked) sigaddset(&blocked, signal);
    // Blocked before the fork, so a signal sent the moment it returns waits too.
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &blocked, &previous);
    pid_ = fork();
    if (pid_ == 0) {
      // Only async-signal-safe calls between fork and exec.
      dup2(outFile >= 0 ? outFile : fds[1], STDOUT_FILENO);
      dup2(errFile >= 0 ? errFile : errFds[1], STDERR_FILENO);
      for (const int fd : {fds[0], fds[1], errFds[0], errFds[1]})
        if (fd >= 0) close(fd);
      sigprocmask(SIG_SETMASK, &blocked, nullptr);
      if (start.fileSizeLimit) {
        signal(SIGXFSZ, SIG_DFL);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = *start.fileSizeLimit;
        setrlimit(RLIMIT_FSIZE, &limit);
      }
      if (start.addressSpaceLimit) {
        const rlimit limit{*start.addressSpaceLimit, *start.addressSpaceLimit};
        setrlimit(RLIMIT_AS, &limit);
      }
      if (start.user && geteuid() == 0 &&
          (setgroups(0, nullptr) != 0 || setgid(*start.user) != 0 || setuid(*start.user) != 0))
        _exit(126);
      if (start.folder && chdir(start.folder->c_str()) != 0) _exit(126);
      if (start.umask) ::umask(*start.umask);
      execve(program.c_str(), argv.data(), start.environment ? envp.data() : environ);
      _exit(127);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    for (const int fd : {outFile, errFile})
      if (fd >= 0) close(fd);
    close(fds[1]);
    close(errFds[1]);
    out_ = fds[0];
    err_ = errFds[0];
  }
  ~SpawnedProgram() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    CloseOutput();
    if (err_ >= 0) close(err_);
  }
  SpawnedProgram(const SpawnedProgram&) = delete;
  SpawnedProgram& operator=(const SpawnedProgram&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  // Reads until the output or the errors hold the text or the time is up.
  bool WaitFor(const std::string& text, std::chrono::seconds limit) {
    const auto end = Clock::now() + limit;
    const auto found = [&] { return output_.find(text) != std::string::npos || errors_.find(text) != std::string::npos; };
    while (!found() && Clock::now() < end)
      if (!Read(100)) break;
    return found();
  }
  void Signal(int signal) const { kill(pid_, signal); }
  // Stops reading, as `| head -1` does once it has its line.
  void CloseOutput() {
    if (out_ >= 0) close(out_);
    out_ = -1;
  }
  // The exit status once it ends (reading its output meanwhile), 1000 + the
  // signal that killed it, or -1 when the time is up. With a signal, sends it
  // after each interval until then.
  int Wait(std::chrono::seconds limit, int signal = 0, std::chrono::milliseconds every = std::chrono::milliseconds(50)) {
    const auto end = Clock::now() + limit;
    int status = 0;
    while (Clock::now() < end) {
      if (!Read(static_cast<int>(every.count()))) std::this_thread::sleep_for(every);
      if (signal != 0) Signal(signal);
      if (wait4(pid_, &status, WNOHANG, &usage_) == pid_) {
        exited_ = true;
        while (Read(0)) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
      }
    }
    return -1;
  }
  // The processor time it took, its own and the system's for it, once it ended.
  double cpuSeconds() const {
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return seconds(usage_.ru_utime) + seconds(usage_.ru_stime);
  }
  // The most memory it held at once (its peak resident set), once it ended.
  long long peakResidentBytes() const { return static_cast<long long>(usage_.ru_maxrss) * 1024; }
  const std::string& output() const { return output_; }
  const std::string& errors() const { return errors_; }

 private:
  // Reads what either stream has; false at the end of both.
  bool Read(int timeoutMs) {
    pollfd p[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
    if (out_ < 0 && err_ < 0) return false;
    if (poll(p, 2, timeoutMs) <= 0) return timeoutMs > 0;
    bool more = false;
    for (auto [fd, text] : {std::pair{&out_, &output_}, std::pair{&err_, &errors_}}) {
      if (*fd < 0) continue;
      const pollfd& polled = fd == &out_ ? p[0] : p[1];
      if (!(polled.revents & (POLLIN | POLLHUP))) {
        more = true;
        continue;
      }
      char buffer[4096];
      const ssize_t n = read(*fd, buffer, sizeof buffer);
      if (n <= 0) {
        close(*fd);
        *fd = -1;
        continue;
      }
      text->append(buffer, static_cast<size_t>(n));
      more = true;
    }
    return more;
  }

  pid_t pid_ = -1;
  int out_ = -1;
  int err_ = -1;
  bool exited_ = false;
  rusage usage_{};
  std::string output_;
  std::string errors_;
};

// The exit statuses of programs that run at once (-1 for one still running
// when the time is up), each read in turn so none stalls on a full pipe.
inline std::vector<int> WaitForAll(const std::vector<SpawnedProgram*>& programs, std::chrono::seconds limit) {
  const auto end = SpawnedProgram::Clock::now() + limit;
  std::vector<int> exits(programs.size(), -1);
  std::vector<bool> running(programs.size(), true);
  for (bool any = true; any && SpawnedProgram::Clock::now() < end;) {
    any = false;
    for (size_t i = 0; i < programs.size(); ++i) {
      if (!running[i]) continue;
      exits[i] = programs[i]->Wait(std::chrono::seconds(1));
      running[i] = exits[i] == -1;
      any = any || running[i];
    }
  }
  return exits;
}

}  // namespace apptest
