/*
 * Builds the local player's card from stored preferences, flattens it into call arguments and
 * converts its picture to and from PNG bytes. Outgoing pictures are averaged down and encoded at
 * shrinking sizes until they fit the protocol's limit. Incoming bytes always yield a usable
 * sprite, with a grey placeholder standing in for bad data.
 */
#include "game/online/player_card.h"

#include <algorithm>

#include "engine/media/png.h"
#include "engine/prefs/prefs.h"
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
      // Each output pixel covers a half-open span of source columns, and integer division makes
      // neighbouring spans meet without gaps. With sw 100 and w 64, x = 1 covers columns 1 and 2,
      // because 100 / 64 is 1 and 200 / 64 is 3.
      const int x0 = static_cast<int>(r.x) + x * sw / w, x1 = static_cast<int>(r.x) + std::max((x + 1) * sw / w, x * sw / w + 1);
      const int y0 = static_cast<int>(r.y) + y * sh / h, y1 = static_cast<int>(r.y) + std::max((y + 1) * sh / h, y * sh / h + 1);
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

// The receiver reads these by position, so the order is part of the protocol.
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
  // Tries sides 64, 32, 16 and 8, rescaling from the original sprite each time so that blur does
  // not build up. If even 8 is too large, the card travels without a picture.
  for (int side = kCardPictureSide; side >= 8; side /= 2) {
    protocol::Bytes png = eng::encode_png(scaled(*sprite, side));
    if (png.size() <= protocol::kMaxBytesArg) return png;
  }
  return {};
}

std::shared_ptr<eng::Sprite> decode_card_picture(const protocol::Bytes& bytes) {
  auto texture = std::make_shared<eng::Texture>(eng::Texture::solid(10, 10, {0.5f, 0.5f, 0.5f, 1}, "card_picture"));
  eng::Texture decoded;
  // Decoding goes into a separate texture, so a failed decode cannot disturb the placeholder.
  if (!bytes.empty() && eng::decode_png(bytes, decoded) && !decoded.empty()) {
    // The move below replaces the whole texture, name included, so the name is set again first.
    decoded.name = "card_picture";
    *texture = std::move(decoded);
  }
  auto sprite = eng::Sprite::whole(texture, "card_picture");
  sprite->pivot = {0, 0};
  return sprite;
}

}  // namespace game::online
