// Texts and pictures from the other player, as the card may show them.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/media/png.h"
#include "game/online/peer_values.h"
#include "game/online/player_card.h"

namespace {

using namespace game::online;

// Checks how texts, numbers and pictures sent by the other player are reduced to what a card can
// show. Table cases feed clean_text and decode_card_picture, while the CardValues tests pass whole
// cards through checked_card. A refused field takes a neutral value, and a PeerValueLog passed
// along counts the refusals. Small helpers build real PNG files and then spoil them in one place,
// so that each picture case differs from a good file in a known way.
struct TextCase {
  const char* name;
  std::string in;
  // A limit in characters, not bytes: with 2, an accented letter and a "t" are kept, which is 3
  // bytes.
  std::size_t max_chars;
  std::string out;
};

class CleanText : public ::testing::TestWithParam<TextCase> {};

TEST_P(CleanText, KeepsOnlyWhatABoxCanShow) {
  const TextCase& c = GetParam();
  EXPECT_EQ(clean_text(c.in, c.max_chars), c.out);
}

// Unwanted bytes are dropped and the text around them stays: losing only the escape byte turns the
// sequence into a plain "[2J". Some literals are split because a hex escape would otherwise take
// the following "b" as another digit.
INSTANTIATE_TEST_SUITE_P(Cards, CleanText,
                         ::testing::Values(TextCase{"plain", "Robin", 16, "Robin"},
                                           TextCase{"clipped", std::string(128, 'W'), 16, std::string(16, 'W')},
                                           TextCase{"controls_and_escapes", "Ro\x1b[2Jb\tin\x7f\n", 16, "Ro[2Jbin"},
                                           TextCase{"c1_control",
                                                    "a\xc2\x85"
                                                    "b",
                                                    16, "ab"},
                                           TextCase{"accents_counted_as_characters", "\xc3\xa9t\xc3\xa9", 2,
                                                    "\xc3\xa9t"},
                                           TextCase{"never_half_a_character", "ab\xe2\x82", 16, "ab"},
                                           TextCase{"overlong_form",
                                                    "a\xc0\xaf"
                                                    "b",
                                                    16, "ab"},
                                           TextCase{"stray_continuation", "\x80x", 16, "x"},
                                           TextCase{"surrogate",
                                                    "a\xed\xa0\x80"
                                                    "b",
                                                    16, "ab"},
                                           TextCase{"emoji", "\xf0\x9f\x9a\x97!", 16, "\xf0\x9f\x9a\x97!"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CardValues, NumbersCodesAndCountsOutOfTheirRangesBecomeHarmless) {
  // Shared by both cards, so its count shows what each of them adds.
  PeerValueLog log;
  PlayerCard card;
  card.xp = "-5";
  card.wonstreak = "1234567890123";
  card.code = "fr";
  card.totalplayed = -1;
  card.xplevel = 2'000'000;
  // With 14 cars the valid indexes are 0 to 13, so this is the first one out of range; the honest
  // card below uses 13, the last one allowed.
  card.car = 14;
  const PlayerCard checked = checked_card(card, 14, log);
  EXPECT_EQ(checked.xp, "0");
  EXPECT_EQ(checked.wonstreak, "0");
  EXPECT_EQ(checked.code, "");
  EXPECT_EQ(checked.totalplayed, 0);
  EXPECT_EQ(checked.xplevel, 0);
  EXPECT_EQ(checked.car, 0);
  // One refusal for each of the six bad fields; the card's missing picture adds none.
  EXPECT_EQ(log.refused(), 6);
  PlayerCard honest;
  honest.xp = "5000";
  honest.wonstreak = "3";
  honest.code = "FR";
  honest.car = 13;
  // Compares the whole card, so a change to a field not set here would fail too.
  EXPECT_EQ(checked_card(honest, 14, log), honest);
}

struct PictureCase {
  const char* name;
  protocol::Bytes bytes;
  int side;  // of the decoded picture; 10 is the placeholder
};

protocol::Bytes solid_png(int w, int h) { return eng::encode_png(eng::Texture::solid(w, h, {0.2f, 0.4f, 0.6f, 1})); }

// A PNG has an 8-byte signature, then the header chunk's length and type, so the width starts at
// byte 16 and the height at byte 20, both with the highest byte first: 40000 is written as 00 00
// 9c 40. The header's checksum is not recomputed. The input needs at least 24 bytes; it is taken
// by value, so the caller's copy is unchanged.
protocol::Bytes with_header_size(protocol::Bytes png, std::uint32_t w, std::uint32_t h) {
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = static_cast<std::uint8_t>(w >> (24 - 8 * i));
    png[20 + i] = static_cast<std::uint8_t>(h >> (24 - 8 * i));
  }
  return png;
}

// XOR with a value other than zero is sure to change the byte, and at() throws if the position is
// past the end.
protocol::Bytes damaged(protocol::Bytes png, std::size_t at) {
  png.at(at) ^= 0x5a;
  return png;
}

// The length to keep must not exceed the size, as resize would then append zeros instead of
// cutting.
protocol::Bytes cut(protocol::Bytes png, std::size_t keep) {
  png.resize(keep);
  return png;
}

class CardPicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(CardPicture, IsDecodedOnlyWithinItsBytesAndPixels) {
  const PictureCase& c = GetParam();
  // The counter may already hold errors from earlier tests, so only the difference counts.
  const int errors = eng::log::error_count();
  const auto sprite = decode_card_picture(c.bytes);
  // A refused picture still yields a sprite with a texture, the placeholder, so the card has
  // something to draw.
  ASSERT_TRUE(sprite && sprite->texture);
  EXPECT_EQ(sprite->texture->ready().width, c.side);
  EXPECT_EQ(eng::log::error_count(), errors) << "a picture from the other player wrote an error line";
}

// Damaged pictures are said once however many come, like other refused values.
TEST(CardValues, DamagedPicturesAreDroppedAndSaidOnce) {
  PeerValueLog log;
  PlayerCard card;  // honest but for its picture
  card.xp = "5000";
  card.wonstreak = "3";
  card.code = "FR";
  // Byte 45 lies past the header chunk, which ends at byte 32, and so spoils the image and not its
  // size.
  card.photos = damaged(solid_png(64, 64), 45);
  const int warnings = eng::log::warning_count(), errors = eng::log::error_count();
  // Every pass is refused and counted, but the same log writes its warning only for the first.
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(checked_card(card, 14, log).photos.empty());
  EXPECT_EQ(log.refused(), 5);
  EXPECT_EQ(eng::log::warning_count(), warnings + 1) << "one line for five pictures";
  EXPECT_EQ(eng::log::error_count(), errors);
  card.photos = solid_png(64, 64);
  // Uses the log that has already refused five, showing that earlier refusals do not count against
  // a good picture.
  EXPECT_EQ(checked_card(card, 14, log).photos, card.photos) << "a whole picture is kept";
  card.photos.clear();
  EXPECT_TRUE(checked_card(card, 14, log).photos.empty());
  EXPECT_EQ(log.refused(), 5) << "no picture at all is no refusal";
}

// Sides of 256 and 257 mark the limit from both sides. A solid 4096 by 16 picture packs into few
// bytes, so its pixels must be limited apart from its file size. In the last case byte 33 is the
// top byte of the second chunk's length; flipping it from 0 to 0x5a claims about 1.5 billion
// bytes. The two cases at the end of the file hit the closing chunk, which takes up the last 12
// bytes.
INSTANTIATE_TEST_SUITE_P(
    Cards, CardPicture,
    ::testing::Values(PictureCase{"a_card_picture", solid_png(64, 64), 64},
                      PictureCase{"the_largest_side", solid_png(256, 8), 256},
                      PictureCase{"one_pixel_too_wide", solid_png(257, 8), 10},
                      PictureCase{"a_bomb_in_a_small_file", solid_png(4096, 16), 10},
                      PictureCase{"header_lies_large", with_header_size(solid_png(8, 8), 40000, 40000), 10},
                      PictureCase{"header_lies_zero", with_header_size(solid_png(8, 8), 0, 8), 10},
                      PictureCase{"not_a_png", protocol::Bytes(100, 0x41), 10},
                      PictureCase{"too_many_bytes", protocol::Bytes(protocol::kMaxBytesArg + 1, 0), 10},
                      PictureCase{"empty", {}, 10},
                      PictureCase{"a_byte_of_its_image_damaged", damaged(solid_png(64, 64), 45), 10},
                      PictureCase{"its_end_damaged", damaged(solid_png(64, 64), solid_png(64, 64).size() - 6), 10},
                      PictureCase{"cut_short", cut(solid_png(64, 64), solid_png(64, 64).size() - 5), 10},
                      PictureCase{"a_chunk_longer_than_the_file", damaged(solid_png(64, 64), 33), 10}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
