#pragma once
// One game per profile: an advisory lock on "prefs.lock" beside the store,
// held for as long as the store is open. The kernel drops it when the holder
// ends in any way (a kill included), so a crashed game never leaves a stale
// lock behind; the file itself stays and means nothing on its own.
//
// The lock is an open-file-description lock (F_OFD_SETLK): it also keeps two
// stores in one process apart, which a classic per-process POSIX lock would
// not. The holder writes its process id into the file so a refused game can
// name it.
#include <sys/types.h>
#include <filesystem>
#include <string>

namespace eng {

class ProfileLock {
 public:
  static constexpr std::string_view file_name = "prefs.lock";

  ProfileLock() = default;
  ~ProfileLock() { release(); }
  ProfileLock(const ProfileLock&) = delete;
  ProfileLock& operator=(const ProfileLock&) = delete;

  enum class Outcome {
    held,    // this process holds the profile now
    in_use,  // another game holds it; holder() names its process id (0 when unknown)
    failed,  // the lock file could not be made or locked; error() says why
  };
  // Takes the lock of the profile directory `dir` without waiting.
  Outcome acquire(const std::filesystem::path& dir);
  void release();
  bool held() const { return fd_ >= 0; }

  pid_t holder() const { return holder_; }
  const std::string& error() const { return error_; }

 private:
  int fd_ = -1;
  pid_t holder_ = 0;
  std::string error_;
};

}  // namespace eng
