#pragma once
// What each fuzz target gives the drivers (the mutator and libFuzzer's entry):
// its handling of one input, the inputs it starts from besides a packet of
// every message type, and its name.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "protocol/wire.h"

namespace fuzz {
void one_input(const std::uint8_t* data, std::size_t size);
std::vector<protocol::Bytes> target_seeds();
const char* target_name();
}  // namespace fuzz
