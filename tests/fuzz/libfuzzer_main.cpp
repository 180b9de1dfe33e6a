// The entry point for clang's libFuzzer (scripts/fuzz), for either target.
#include "tests/fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::one_input(data, size);
  return 0;
}
