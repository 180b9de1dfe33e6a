#pragma once
// One fuzz input: run through the client's reader (decode) and the server's
// (RoomServer::received, from a greeted player in a room), checking that a
// packet that decodes encodes back to itself.
#include <cstddef>
#include <cstdint>

namespace fuzz {
void readers_one_input(const std::uint8_t* data, std::size_t size);
}
