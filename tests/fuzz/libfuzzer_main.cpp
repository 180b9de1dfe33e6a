// The entry point for clang's libFuzzer (scripts/fuzz).
#include "tests/fuzz/readers_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::readers_one_input(data, size);
  return 0;
}
