/*
 * Forks a child to run the check and carries its text back through a pipe.
 */
#include "support/Unprivileged.h"

#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

std::string RunUnprivileged(const std::function<std::string()>& check) {
  int channel[2];
  if (pipe(channel) != 0) return "no pipe";
  const pid_t child = fork();
  if (child < 0) return "no fork";
  if (child == 0) {
    close(channel[0]);
    std::string text;
    // The group goes first: once setuid gives up root, setgid would be refused.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
      text = "cannot drop root";
    else
      text = check();
    for (size_t at = 0; at < text.size();) {
      const ssize_t n = write(channel[1], text.data() + at, text.size() - at);
      if (n <= 0) break;
      at += static_cast<size_t>(n);
    }
    _exit(0);  // no destructors or test-framework teardown in the child
  }
  // While the parent held its own write end open, read would never return 0.
  close(channel[1]);
  std::string text;
  char buffer[4096];
  // Drained before waitpid, or a text beyond the pipe's capacity would block both processes.
  for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) text += " (the child did not end cleanly)";
  return text;
}

}  // namespace testsupport
