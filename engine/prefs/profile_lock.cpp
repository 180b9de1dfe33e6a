/*
 * The lock lives as long as one open descriptor: fd_ is set only after the kernel has granted the
 * lock, and closing it gives the lock up. A granted attempt writes its process id into the file. A
 * refused one reads the id found there, then closes its own descriptor.
 */
#include "engine/prefs/profile_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <charconv>
#include <cstring>

namespace eng {
namespace {

pid_t read_holder(int fd) {
  char text[32] = {};
  const ssize_t got = pread(fd, text, sizeof text - 1, 0);
  if (got <= 0) return 0;
  pid_t pid = 0;
  // Parsing stops at the newline, so 4127 and a newline give 4127; text that is no number leaves
  // 0.
  std::from_chars(text, text + got, pid);
  return pid > 0 ? pid : 0;
}

void write_holder(int fd) {
  const std::string text = fmt::format("{}\n", getpid());
  if (ftruncate(fd, 0) != 0) return;
  // The id is only for the message of a refused game; the lock holds without it.
  [[maybe_unused]] ssize_t written = pwrite(fd, text.data(), text.size(), 0);
}

}  // namespace

ProfileLock::Outcome ProfileLock::acquire(const std::filesystem::path& dir) {
  release();
  holder_ = 0;
  error_.clear();
  const std::filesystem::path file = dir / file_name;
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    error_ = fmt::format("cannot open {}: {}", file.string(), std::strerror(errno));
    return Outcome::failed;
  }
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  if (fcntl(fd, F_OFD_SETLK, &whole) != 0) {
    // Copied at once, since the calls below can change errno before the message is built.
    const int why = errno;
    if (why == EAGAIN || why == EACCES) {
      holder_ = read_holder(fd);
      ::close(fd);
      return Outcome::in_use;
    }
    error_ = fmt::format("cannot lock {}: {}", file.string(), std::strerror(why));
    ::close(fd);
    return Outcome::failed;
  }
  // Written only under the lock, so a refused game cannot overwrite the holder's id.
  write_holder(fd);
  fd_ = fd;
  return Outcome::held;
}

void ProfileLock::release() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing the last descriptor of the description drops the lock
  fd_ = -1;
}

}  // namespace eng
