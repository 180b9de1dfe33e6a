// A seeded random mutator for the fuzz targets, for compilers without libFuzzer:
//   readers_mutator [--iterations N] [--seconds S] [--seed N] [--write-corpus DIR]
//   game_mutator    (the same options)
// Starts from a valid packet of every message type (and the target's own
// seeds) and flips, inserts, deletes, truncates and splices bytes; the same
// seed gives the same run.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "protocol/messages.h"
#include "tests/fuzz/fuzz_target.h"

namespace {

using namespace protocol;

// Builds the list that the random generator picks from by index. Adding, removing or moving an
// entry therefore changes what an existing seed number produces. The target's own seeds come last.
std::vector<Bytes> corpus() {
  const Pose pose{{1, 2, 3}, {0, 0, 0, 1}};
  std::vector<Message> seeds = {Hello{"1.1", "darvo"},
                                Welcome{1, 2},
                                Refused{"r"},
                                SetNickname{"n"},
                                JoinLobby{},
                                LeaveLobby{},
                                LobbyInfo{1, 2},
                                JoinRandomRoom{},
                                JoinFailed{"f"},
                                CreateRoom{"room", {2, true, true}, {{"path", "0"}}},
                                RoomJoined{"r", 1, 0, {2, true, true}, {{"k", "v"}}, {{0, "a"}, {1, "b"}}},
                                PlayerEntered{{1, "b"}},
                                PlayerLeft{1},
                                MasterChanged{1},
                                LeaveRoom{},
                                SetRoomOptions{{1, false, false}},
                                CreateObject{"car", pose},
                                ObjectCreated{1, 0, "car", pose},
                                ObjectRemoved{1},
                                Call{1, "setcars", {std::int32_t{1}, 2.0f, true, std::string("s")}},
                                CallDelivered{0, 5, Call{0, "loadwinscene", {std::int32_t{0}}}},
                                State{1, 5, Bytes{1, 2, 3}},
                                State{2, 5, Bytes{1}},
                                StateDelivered{1, State{2, 5, Bytes{4}}},
                                Ping{1, 2},
                                Pong{1, 2, 3}};
  std::vector<Bytes> out;
  for (const Message& m : seeds) out.push_back(encode(m));
  for (Bytes& b : fuzz::target_seeds()) out.push_back(std::move(b));
  return out;
}

// Works on its own copy, so the seeds stay whole for later inputs. The generator is used with
// plain remainders, not library distributions, whose results differ between standard libraries.
// Adding or reordering a draw changes the rest of the run for every seed.
Bytes mutate(Bytes b, const std::vector<Bytes>& seeds, std::mt19937& rng) {
  const int steps = 1 + static_cast<int>(rng() % 4);
  for (int s = 0; s < steps; ++s) {
    // A remainder by zero is undefined, so an empty input uses position 0. Inserting, truncating
    // and splicing work from there, while the other cases check for emptiness themselves.
    const std::size_t at = b.empty() ? 0 : rng() % b.size();
    switch (rng() % 6) {
      case 0:
        if (!b.empty()) b[at] ^= static_cast<std::uint8_t>(1u << (rng() % 8));
        break;
      case 1:
        if (!b.empty()) b[at] = static_cast<std::uint8_t>(rng());
        break;
      case 2: b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::uint8_t>(rng())); break;
      case 3:
        if (!b.empty()) b.erase(b.begin() + static_cast<std::ptrdiff_t>(at));
        break;
      // The position is below the size, so this always shortens a non-empty input: 10 bytes become
      // 0 to 9.
      case 4: b.resize(at); break;
      case 5: {
        // Appends a whole second packet, which gives the readers valid bytes after the point where
        // a message should end.
        const Bytes& other = seeds[rng() % seeds.size()];
        b.insert(b.end(), other.begin(), other.end());
        break;
      }
    }
  }
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  long iterations = 20000;
  double seconds = 0;
  unsigned seed = 1;
  std::string corpus_dir;
  // Options come as name and value pairs, hence the step of two.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    if (arg == "--iterations")
      iterations = std::atol(argv[i + 1]);
    else if (arg == "--seconds")
      seconds = std::atof(argv[i + 1]);
    else if (arg == "--seed")
      seed = static_cast<unsigned>(std::atol(argv[i + 1]));
    else if (arg == "--write-corpus")
      corpus_dir = argv[i + 1];
    else {
      std::fprintf(stderr, "usage: %s [--iterations N] [--seconds S] [--seed N] [--write-corpus DIR]\n",
                   fuzz::target_name());
      return 2;
    }
  }
  const std::vector<Bytes> seeds = corpus();
  // Writes the files and leaves without fuzzing. The directory must already exist, as ofstream
  // does not create it, and binary mode keeps newline bytes from being translated.
  if (!corpus_dir.empty()) {  // the starting inputs for libFuzzer
    for (std::size_t i = 0; i < seeds.size(); ++i) {
      std::ofstream out(corpus_dir + "/seed-" + std::to_string(i), std::ios::binary);
      out.write(reinterpret_cast<const char*>(seeds[i].data()), static_cast<std::streamsize>(seeds[i].size()));
    }
    return 0;
  }
  // Printed and flushed before the first input, because a fault ends the process through abort,
  // which need not flush buffered output, and the seed is needed to repeat the run.
  std::printf("%s: seed %u\n", fuzz::target_name(), seed);
  std::fflush(stdout);
  std::mt19937 rng(seed);
  const auto start = std::chrono::steady_clock::now();
  long done = 0;
  // A positive --seconds overrides --iterations. The clock is read only between inputs, so a slow
  // input can run past the limit. A timed run repeats the same inputs for a seed, but not the same
  // number of them.
  for (; seconds > 0 ? std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < seconds
                     : done < iterations;
       ++done) {
    const Bytes input = mutate(seeds[rng() % seeds.size()], seeds, rng);
    fuzz::one_input(input.data(), input.size());
  }
  // The unmutated seeds run last, on whatever state the target has kept from the mutated ones.
  // They are not part of the printed count.
  for (const Bytes& s : seeds) fuzz::one_input(s.data(), s.size());
  std::printf("%s: %ld inputs from seed %u, no fault\n", fuzz::target_name(), done, seed);
  return 0;
}
