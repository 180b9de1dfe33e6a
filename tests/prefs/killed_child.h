#pragma once
// A child process for the tests that kill a game at a random moment: `exe DIR`
// runs with its standard output on a pipe, is killed with SIGKILL, and what it
// had written is read afterwards.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace prefs_test {

struct Child {
  pid_t pid = -1;  // -1 when it could not be started
  int out = -1;    // read end of the child's stdout
};

inline Child spawn_child(const char* exe, const std::filesystem::path& dir) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    execl(exe, exe, dir.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  return {pid, fds[0]};
}

// Kills the child and waits for it; returns its wait status.
inline int kill_and_wait(const Child& child) {
  kill(child.pid, SIGKILL);
  int status = 0;
  waitpid(child.pid, &status, 0);
  return status;
}

// All the child wrote to its stdout (read once it is gone); closes the pipe.
inline std::string output_of(Child& child) {
  std::string all;
  char chunk[4096];
  ssize_t got;
  while ((got = read(child.out, chunk, sizeof chunk)) > 0) all.append(chunk, static_cast<std::size_t>(got));
  close(child.out);
  child.out = -1;
  return all;
}

}  // namespace prefs_test
