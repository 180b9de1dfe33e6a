#pragma once
// A player's card as it travels between the two players of a room: the
// twelve arguments of the card call, in order, and its picture.
//
//   #  argument     value sent
//   1  i            the sender's player number (0 the room's creator, 1 the joiner)
//   2  playername   "avatar_name"
//   3  xp           "xp" as decimal text
//   4  name         the country's name
//   5  code         the two-letter country code
//   6  wonstreak    "wonstreak" as decimal text
//   7  photos       the picture as PNG bytes
//   8  car          the garage's selected car (receivers ignore it: cars travel by setcars)
//   9  totalplayed  "gameplayed"
//  10  xplevel      "xplevel"
//  11  rank         "rank"
//  12  lisc         "liscence"
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/media/sprite.h"
#include "protocol/messages.h"

namespace game::online {

struct PlayerCard {
  std::int32_t i = 0;
  std::string playername, xp, name, code, wonstreak;
  protocol::Bytes photos;
  std::int32_t car = 0, totalplayed = 0, xplevel = 0;
  std::string rank, lisc;

  std::vector<protocol::CallArg> to_args() const;
  bool operator==(const PlayerCard&) const = default;
};

class PeerValueLog;

// A received card as the lobby may show it: every text cleaned and clipped to
// its box, numbers as digits, the country code two capitals, the counts from 0
// to kMaxCardCount and the car a roster index below `roster` (else 0), its
// picture dropped when it is not whole (card_picture_whole). Each value that
// had to change is said once in `log`.
inline constexpr std::int32_t kMaxCardCount = 1'000'000;
PlayerCard checked_card(PlayerCard card, int roster, PeerValueLog& log);

// The local player's card from the profile, with this country and picture.
PlayerCard own_card(std::int32_t player_number, std::string country_name, std::string country_code,
                    protocol::Bytes picture, int car_index);

// Pictures travel at most this many pixels a side (a larger one is scaled
// down), so a card always fits one call.
inline constexpr int kCardPictureSide = 64;
// The PNG of a sprite's picture, scaled down to kCardPictureSide; empty for no
// picture (or one that cannot be encoded).
protocol::Bytes encode_card_picture(const eng::Sprite* sprite);
// A received picture is decoded only when it is at most kMaxBytesArg bytes and
// its PNG header says at most kCardPictureMaxSide pixels a side, so a small
// file that unpacks to a huge image costs nothing.
inline constexpr int kCardPictureMaxSide = 256;
bool card_picture_fits(const protocol::Bytes& bytes);
// It fits, and every chunk of it is whole with its right CRC: a damaged
// picture is refused (and said once, by checked_card) before the decoder,
// which would log an error for each one.
bool card_picture_whole(const protocol::Bytes& bytes);
// The picture of received bytes: a 10 x 10 placeholder texture that takes the
// image's size when the bytes are a PNG that fits, and stays 10 x 10 when they
// are not; the sprite shows the whole texture with its pivot at (0, 0).
std::shared_ptr<eng::Sprite> decode_card_picture(const protocol::Bytes& bytes);

}  // namespace game::online
