// Writes frames to a profile as fast as it can until it is killed. Each frame
// stores its number under "frame", "k0".."k7" and "text", then commits; after
// commit_frame() returns the frame number is written to stdout (4 bytes), so
// the parent knows which frames were promised to be durable.
#include "engine/prefs/pref_store.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: prefs_kill_child PROFILE_DIR\n");
    return 2;
  }
  eng::PrefStore store;
  store.open(argv[1]);
  std::int32_t frame = store.get_int("frame");
  for (;;) {
    ++frame;
    store.set_int("frame", frame);
    for (int k = 0; k < 8; ++k) {
      const std::string key = "k" + std::to_string(k);
      store.set_int(key, frame - 1);  // overwritten below in the same frame
      store.set_int(key, frame);
    }
    store.set_string("text", std::to_string(frame));
    store.commit_frame();
    if (write(STDOUT_FILENO, &frame, sizeof frame) != sizeof frame) return 1;
  }
}
