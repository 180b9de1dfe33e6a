#pragma once
// Runs the real kerbside executable in a child process, as a player's shell
// would, and collects its exit status and output.
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace app_test {

struct GameRun {
  int status = -1;  // exit status, or 128 + signal when a signal ended it
  std::string out, err;
};

// The uid and gid of "nobody": root may write anywhere, so the read-only rows
// run the game as nobody to see what a player would.
inline constexpr uid_t nobody = 65534;

class RunningGame {
 public:
  RunningGame(const std::vector<std::string>& args, const std::filesystem::path& cwd, bool as_nobody) {
    int out_pipe[2], err_pipe[2];
    if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out_pipe[1], STDOUT_FILENO);
      dup2(err_pipe[1], STDERR_FILENO);
      for (int fd : {out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]}) close(fd);
      if (chdir(cwd.c_str()) != 0) _exit(126);
      if (as_nobody && geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0)) {
        _exit(125);
      }
      std::vector<char*> argv;
      argv.push_back(const_cast<char*>(KERBSIDE_EXE));
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(KERBSIDE_EXE, argv.data());
      _exit(127);
    }
    close(out_pipe[1]);
    close(err_pipe[1]);
    out_fd_ = out_pipe[0];
    err_fd_ = err_pipe[0];
  }
  ~RunningGame() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      finish();
    }
  }

  // Reads output until `done` says so (given stdout so far) or the time is up.
  bool read_until(const std::function<bool(const std::string&)>& done, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done(run_.out) && std::chrono::steady_clock::now() < deadline) {
      if (!pump(100)) return done(run_.out);
    }
    return done(run_.out);
  }
  // The same, watching stderr.
  bool read_err_until(const std::function<bool(const std::string&)>& done, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done(run_.err) && std::chrono::steady_clock::now() < deadline) {
      if (!pump(100)) return done(run_.err);
    }
    return done(run_.err);
  }
  void signal(int sig) { kill(pid_, sig); }
  pid_t pid() const { return pid_; }

  GameRun finish() {
    while (pump(-1)) {
    }
    int raw = 0;
    if (pid_ > 0) waitpid(pid_, &raw, 0);
    pid_ = -1;
    run_.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    return run_;
  }

 private:
  // One poll of both pipes; false once both are closed.
  bool pump(int timeout_ms) {
    pollfd fds[2] = {{out_fd_, POLLIN, 0}, {err_fd_, POLLIN, 0}};
    if (out_fd_ < 0 && err_fd_ < 0) return false;
    if (poll(fds, 2, timeout_ms) <= 0) return true;
    std::string* sinks[2] = {&run_.out, &run_.err};
    int* owners[2] = {&out_fd_, &err_fd_};
    for (int i = 0; i < 2; ++i) {
      if (*owners[i] < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      char chunk[4096];
      ssize_t n = read(*owners[i], chunk, sizeof chunk);
      if (n > 0) {
        sinks[i]->append(chunk, static_cast<std::size_t>(n));
      } else {
        close(*owners[i]);
        *owners[i] = -1;
      }
    }
    return out_fd_ >= 0 || err_fd_ >= 0;
  }

  pid_t pid_ = -1;
  int out_fd_ = -1, err_fd_ = -1;
  GameRun run_;
};

// A fresh working directory per test, open to every user (rows that run as
// nobody write in it too), removed afterwards; also the helpers' file I/O.
class GameDirTest {
 protected:
  GameDirTest() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kerbside-run-XXXXXX").string();
    if (mkdtemp(pattern.data())) root = pattern;
    chmod(root.c_str(), 0777);
  }
  ~GameDirTest() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  std::filesystem::path root;
};

inline std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The names and sizes in `dir`, for failure messages.
inline std::string listing_of(const std::filesystem::path& dir) {
  std::string out;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
    out += e.path().filename().string() + " " + std::to_string(e.is_regular_file() ? e.file_size() : 0) + "\n";
  }
  return out;
}

inline GameRun run_game(const std::vector<std::string>& args, const std::filesystem::path& cwd,
                        bool as_nobody = false) {
  return RunningGame(args, cwd, as_nobody).finish();
}

}  // namespace app_test
