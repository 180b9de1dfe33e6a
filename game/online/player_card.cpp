/*
 * Builds the local player's card from the stored profile and makes a received card fit to show. On
 * the way out, a sprite is averaged down and encoded as PNG until it fits one call argument. On
 * the way in, checked_card replaces or clips values that break their rules and clears a picture
 * that fails the header, size or chunk checks. decode_card_picture repeats those picture checks
 * itself, so it can be called on bytes that have not been through checked_card, and it returns a
 * sprite either way.
 */
#include "game/online/player_card.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/media/png.h"
#include "engine/prefs/prefs.h"
#include "game/online/peer_values.h"
#include "game/profile/pref_keys.h"

namespace game::online {
namespace {

namespace keys = pref_keys;

// "xp" is an int (the beginner check's float 0.07 reads as 0, as everywhere).
std::string xp_text() { return std::to_string(eng::prefs().get_int(keys::xp)); }

// Averages the sprite's rect into at most side x side pixels.
eng::Texture scaled(const eng::Sprite& sprite, int side) {
  const eng::Texture& src = sprite.texture->ready();
  const auto r = sprite.resolved_rect();
  const int sw = std::max(1, static_cast<int>(r.w)), sh = std::max(1, static_cast<int>(r.h));
  const int w = std::min(sw, side), h = std::min(sh, side);
  eng::Texture out = eng::Texture::solid(w, h, {0, 0, 0, 0});
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Each output pixel averages its own run of source pixels. From 100 wide to 64, pixel 0
      // covers source column 0 (0 to 100/64 = 1) and pixel 1 covers columns 1 and 2 (1 to 200/64 =
      // 3), so neighbouring runs meet without gaps or overlap.
      const int x0 = static_cast<int>(r.x) + x * sw / w,
                x1 = static_cast<int>(r.x) + std::max((x + 1) * sw / w, x * sw / w + 1);
      const int y0 = static_cast<int>(r.y) + y * sh / h,
                y1 = static_cast<int>(r.y) + std::max((y + 1) * sh / h, y * sh / h + 1);
      eng::Color sum{0, 0, 0, 0};
      int n = 0;
      for (int yy = y0; yy < y1; ++yy) {
        for (int xx = x0; xx < x1; ++xx, ++n) {
          const eng::Color c = src.pixel(xx, yy);
          sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, sum.a + c.a};
        }
      }
      const float k = 1.0f / static_cast<float>(std::max(n, 1));
      out.set_pixel(x, y, {sum.r * k, sum.g * k, sum.b * k, sum.a * k});
    }
  }
  return out;
}

}  // namespace

// The order is the wire format: arguments are told apart by position, so moving one here changes
// its meaning for the receiver.
std::vector<protocol::CallArg> PlayerCard::to_args() const {
  return {i, playername, xp, name, code, wonstreak, photos, car, totalplayed, xplevel, rank, lisc};
}

PlayerCard own_card(std::int32_t player_number, std::string country_name, std::string country_code,
                    protocol::Bytes picture, int car_index) {
  const auto& store = eng::prefs();
  PlayerCard card;
  card.i = player_number;
  card.playername = store.get_string(keys::avatar_name);
  card.xp = xp_text();
  card.name = std::move(country_name);
  card.code = std::move(country_code);
  card.wonstreak = std::to_string(store.get_int(keys::wonstreak));
  card.photos = std::move(picture);
  card.car = car_index;
  card.totalplayed = store.get_int(keys::gameplayed);
  card.xplevel = store.get_int(keys::xplevel);
  card.rank = store.get_string(keys::rank);
  card.lisc = store.get_string(keys::liscence);
  return card;
}

protocol::Bytes encode_card_picture(const eng::Sprite* sprite) {
  if (!sprite || !sprite->texture) return {};
  // Tries 64, 32, 16 and 8 pixels a side and sends the first PNG within the argument limit. If
  // even the smallest is too big, the card travels without a picture.
  for (int side = kCardPictureSide; side >= 8; side /= 2) {
    protocol::Bytes png = eng::encode_png(scaled(*sprite, side));
    if (png.size() <= protocol::kMaxBytesArg) return png;
  }
  return {};
}

namespace {

// A text field of a card, cleaned; a change is said once.
void check_text(std::string& field, std::string clean, const char* what, PeerValueLog& log) {
  // Compared before the field is overwritten, because the difference between the two is what shows
  // that something was removed.
  if (clean != field) log.refuse(what, "it held control characters or more than its box shows");
  field = std::move(clean);
}

// Accepts 0 to high inclusive; a value outside becomes 0 and is not clamped to the nearer end, so
// 1,000,001 games played turns into 0.
void check_count(std::int32_t& field, std::int32_t high, const char* what, PeerValueLog& log) {
  if (field >= 0 && field <= high) return;
  log.refuse(what, "out of its range");
  field = 0;
}

// Reads four bytes without a bounds check, so callers must first make sure that at + 3 lies inside
// the array.
std::uint32_t big_endian(const protocol::Bytes& b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

// PNG's CRC-32 of a chunk's type and data.
std::uint32_t chunk_crc(const protocol::Bytes& b, std::size_t from, std::size_t size) {
  std::uint32_t crc = 0xffffffffu;
  for (std::size_t i = from; i < from + size; ++i) {
    crc ^= b[i];
    // The subtraction gives a mask of all ones when the low bit is set and zero otherwise, so the
    // reflected polynomial is applied without a branch.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Every chunk after the signature whole and with its right CRC, image data
// among them, the last one IEND: a picture cut short or damaged on the way is
// refused here, before the decoder, which says each failure in the log.
bool chunks_whole(const protocol::Bytes& b) {
  // Chunks start after the eight signature bytes. Each one takes 12 bytes besides its data: four
  // each for length, type and CRC.
  std::size_t at = 8;
  bool image_data = false;
  while (at + 12 <= b.size()) {
    const std::size_t length = big_endian(b, at);
    // The loop condition keeps this subtraction from going below zero. Adding the length to the
    // offset instead could wrap where size_t is 32 bits.
    if (length > b.size() - at - 12) return false;
    // The CRC covers the type and the data but not the length field, hence length + 4 bytes from
    // at + 4; the stored value follows the data.
    if (chunk_crc(b, at + 4, length + 4) != big_endian(b, at + 8 + length)) return false;
    const auto type = [&](const char* name) {
      return std::equal(name, name + 4, b.begin() + static_cast<std::ptrdiff_t>(at + 4));
    };
    image_data |= type("IDAT");
    // IEND has to close the array exactly: an empty one at offset 100 needs a total of 112 bytes,
    // so anything appended after it refuses the picture.
    if (type("IEND")) return image_data && at + 12 + length == b.size();
    at += 12 + length;
  }
  return false;
}

}  // namespace

// Each cleaned copy is built from the field before check_text replaces it. The car's upper bound
// is roster - 1, so with an empty roster every index falls back to 0.
PlayerCard checked_card(PlayerCard card, int roster, PeerValueLog& log) {
  check_text(card.playername, clean_text(card.playername, kCardNameChars), "card name", log);
  check_text(card.xp, clean_number_text(card.xp), "card XP", log);
  check_text(card.name, clean_text(card.name, kCardCountryChars), "card country", log);
  check_text(card.code, clean_country_code(card.code), "card country code", log);
  check_text(card.wonstreak, clean_number_text(card.wonstreak), "card win streak", log);
  check_text(card.rank, clean_text(card.rank, kCardStatChars), "card rank", log);
  check_text(card.lisc, clean_text(card.lisc, kCardStatChars), "card licence", log);
  check_count(card.totalplayed, kMaxCardCount, "card games played", log);
  check_count(card.xplevel, kMaxCardCount, "card level", log);
  check_count(card.car, roster - 1, "card car", log);
  if (!card.photos.empty() && !card_picture_whole(card.photos)) {
    log.refuse("card picture", fmt::format("{} bytes that are not a whole PNG of at most {} x {} pixels",
                                           card.photos.size(), kCardPictureMaxSide, kCardPictureMaxSide));
    card.photos.clear();
  }
  return card;
}

bool card_picture_fits(const protocol::Bytes& bytes) {
  static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // The signature, then the IHDR chunk: its length, its name, width and height.
  if (bytes.size() < 24 || bytes.size() > protocol::kMaxBytesArg) return false;
  if (!std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin())) return false;
  // Bytes 8 to 11 hold the chunk's length and 12 to 15 its name, which puts width at 16 and height
  // at 20. The 24 byte minimum above covers both reads.
  if (bytes[12] != 'I' || bytes[13] != 'H' || bytes[14] != 'D' || bytes[15] != 'R') return false;
  const std::uint32_t w = big_endian(bytes, 16), h = big_endian(bytes, 20);
  return w >= 1 && h >= 1 && w <= kCardPictureMaxSide && h <= kCardPictureMaxSide;
}

// The header test goes first, so the CRC pass runs only over bytes already known to be within the
// size limit.
bool card_picture_whole(const protocol::Bytes& bytes) { return card_picture_fits(bytes) && chunks_whole(bytes); }

std::shared_ptr<eng::Sprite> decode_card_picture(const protocol::Bytes& bytes) {
  auto texture = std::make_shared<eng::Texture>(eng::Texture::solid(10, 10, {0.5f, 0.5f, 0.5f, 1}, "card_picture"));
  eng::Texture decoded;
  // Decoding goes into a separate texture, so a failure leaves the grey placeholder untouched and
  // callers still get a sprite they can show.
  if (card_picture_whole(bytes) && eng::decode_png(bytes, decoded) && !decoded.empty()) {
    decoded.name = "card_picture";
    *texture = std::move(decoded);
  }
  auto sprite = eng::Sprite::whole(texture, "card_picture");
  sprite->pivot = {0, 0};
  return sprite;
}

}  // namespace game::online
