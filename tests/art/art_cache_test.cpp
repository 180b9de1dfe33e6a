// Pictures and sounds are made only when first used, the same as made at
// once, and kept on disk by name and art version: a second start loads them,
// and a damaged or foreign file is ignored and replaced.
#include "game/art/art_cache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>

#include "game/art/art.h"
#include "game/art/synth.h"

namespace art = game::art;
namespace fs = std::filesystem;

namespace {

// Gives each test its own cache directory, set for the whole process through set_art_cache_dir, so
// the tests of one process cannot run at the same time.
class ArtCache : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name together keep tests running in parallel processes out of
    // each other's files.
    dir = fs::temp_directory_path() / ("kerbside_art_cache_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier process with the same id may have left, so that the checks for
    // missing files hold.
    fs::remove_all(dir);
    art::set_art_cache_dir(dir);
    art::build_art();
  }
  void TearDown() override {
    // The cache is switched off before its directory is removed, so nothing made later can write
    // there again.
    art::set_art_cache_dir(std::nullopt);
    fs::remove_all(dir);
  }
  static std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static void write(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  }
  fs::path dir;
};

TEST_F(ArtCache, NothingIsMadeUntilFirstUseAndWhatIsMadeEqualsTheGenerator) {
  // Asking for a clip or texture by name must not make it. The checks up to the missing file
  // depend on ready() not having been called yet.
  auto idle = art::clip("engine_idle/fiat");
  auto card = art::texture("card/fiat");
  ASSERT_TRUE(idle && card);
  EXPECT_TRUE(idle->pending());
  EXPECT_TRUE(card->pending());
  EXPECT_TRUE(idle->samples.empty());
  EXPECT_FLOAT_EQ(idle->length, 1.0f) << "the length is known before the samples";
  EXPECT_EQ(card->width, art::kCardWidth) << "the size is known before the pixels";
  EXPECT_FALSE(fs::exists(*art::art_cache_file("engine_idle/fiat", "clip")));

  // ready() goes through the library and the cache, while the right-hand side calls the generator
  // directly, so equality shows that storing does not alter the data.
  EXPECT_EQ(idle->ready().samples, art::engine_idle_clip(*art::find_car_spec("fiat"))->samples);
  EXPECT_EQ(card->ready().rgba, art::car_card(*art::find_car_spec("fiat"))->rgba);
  EXPECT_FALSE(idle->pending());
  EXPECT_TRUE(fs::exists(*art::art_cache_file("engine_idle/fiat", "clip")));
  EXPECT_TRUE(fs::exists(*art::art_cache_file("card/fiat", "rgba")));
}

TEST_F(ArtCache, FilesAreKeyedByNameAndArtVersion) {
  const fs::path file = *art::art_cache_file("engine_idle/fiat", "clip");
  EXPECT_EQ(file.parent_path(), dir / ("art-" + std::to_string(art::kArtVersion)));
  // The slash in the name is escaped as %2F, so a name with a slash still gives one file directly
  // in the version's directory.
  EXPECT_EQ(file.filename(), "engine_idle%2Ffiat.clip");
  EXPECT_NE(file, *art::art_cache_file("engine_idle/mini", "clip"));
  art::store_cached_samples("beep", {0.25f, -0.5f, 1});
  // The caller states how many samples it expects and gets an empty optional when the file holds
  // another number.
  EXPECT_EQ(art::load_cached_samples("beep", 3), (std::vector<float>{0.25f, -0.5f, 1}));
  EXPECT_FALSE(art::load_cached_samples("beep", 4)) << "another length is another sound";
  EXPECT_FALSE(art::load_cached_pixels("beep", 1, 1)) << "another kind";
  // A file of another art version, moved to this version's name, is not taken.
  std::string bytes = read(*art::art_cache_file("beep", "clip"));
  bytes[8] = static_cast<char>(bytes[8] + 1);
  write(*art::art_cache_file("beep", "clip"), bytes);
  EXPECT_FALSE(art::load_cached_samples("beep", 3));
}

TEST_F(ArtCache, ASecondStartLoadsWhatTheFirstMade) {
  // What the cache holds is what a clip gets, without synthesising it again.
  const std::size_t count = art::SoundBuffer::size_for(0.25f);
  // A flat 0.5 is plainly no synthesised click, so getting it back shows that ready() took the
  // file. The count must match the clip's 0.25 seconds, or the file would be refused.
  art::store_cached_samples("ui/btnclick", std::vector<float>(count, 0.5f));
  EXPECT_EQ(art::clip("ui/btnclick")->ready().samples, std::vector<float>(count, 0.5f));
  std::vector<std::uint8_t> grey(static_cast<std::size_t>(art::kIconSize * art::kIconSize * 4), 128);
  art::store_cached_pixels("icon/paint/3", art::kIconSize, art::kIconSize, grey);
  EXPECT_EQ(art::texture("icon/paint/3")->ready().rgba, grey);
}

TEST_F(ArtCache, ADamagedFileIsIgnoredAndReplacedByAFreshlyMadeOne) {
  const fs::path clip_file = *art::art_cache_file("crash", "clip");
  const fs::path picture_file = *art::art_cache_file("flag/DE", "rgba");
  // The damage has to be in place before the first ready(), because that is when the cache is
  // consulted.
  write(clip_file, "not a clip");
  write(picture_file, std::string(40, '\0'));
  EXPECT_EQ(art::clip("crash")->ready().samples.size(), art::SoundBuffer::size_for(1.2f));
  EXPECT_EQ(art::texture("flag/DE")->ready().rgba, art::flag_picture("DE")->rgba);
  EXPECT_EQ(art::load_cached_samples("crash", art::SoundBuffer::size_for(1.2f)), art::clip("crash")->samples)
      << "the damaged file was replaced";
  // A payload changed after writing fails its checksum.
  std::string bytes = read(picture_file);
  // Alters one byte in the middle and leaves the size alone, so a check of the length could not
  // notice it.
  bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x5a);
  write(picture_file, bytes);
  EXPECT_FALSE(art::load_cached_pixels("flag/DE", art::kFlagWidth, art::kFlagHeight));
  write(picture_file, bytes.substr(0, bytes.size() - 1));
  EXPECT_FALSE(art::load_cached_pixels("flag/DE", art::kFlagWidth, art::kFlagHeight)) << "a short file";
}

TEST_F(ArtCache, WithoutADirectoryNothingTouchesTheDisk) {
  art::set_art_cache_dir(std::nullopt);
  EXPECT_FALSE(art::art_cache_file("hit", "clip"));
  EXPECT_GT(art::clip("hit")->ready().samples.size(), 0u);
  // SetUp removed the directory and build_art alone does not create it, so its absence shows that
  // nothing was stored.
  EXPECT_FALSE(fs::exists(dir));
}

// Last: it makes everything, which a test sharing its process would notice.
TEST_F(ArtCache, EveryClipAndPictureComesOutAsLongAndAsLargeAsItWasAnnounced) {
  for (const art::NamedClip& c : art::build_sounds()) {
    // Copied before ready(), so the announced length is kept even if making the clip changes the
    // field.
    const float announced = c.clip->length;
    c.clip->ready();
    // Rounded because the product of a float length and the rate may fall just beside a whole
    // number.
    EXPECT_EQ(static_cast<long>(c.clip->samples.size()), std::lround(announced * art::kClipRate)) << c.key;
    EXPECT_FLOAT_EQ(c.clip->length, announced) << c.key;
  }
  for (const std::string& name : art::TextureLibrary::instance().names()) {
    auto t = art::texture(name);
    t->ready();
    EXPECT_TRUE(t->is_consistent() && !t->empty()) << name << " " << t->width << "x" << t->height;
  }
}

TEST(ArtCacheDir, FollowsXdgCacheHomeWhenItIsAbsolute) {
  const char* old = std::getenv("XDG_CACHE_HOME");
  // Copied at once, since the pointer from getenv may not survive the setenv calls below.
  const std::string saved = old ? old : "";
  ::setenv("XDG_CACHE_HOME", "/var/tmp/somewhere", 1);
  EXPECT_EQ(art::default_art_cache_dir(), fs::path("/var/tmp/somewhere/kerbside"));
  ::setenv("XDG_CACHE_HOME", "relative/path", 1);
  EXPECT_EQ(art::default_art_cache_dir().filename(), "kerbside");
  // The home directory differs between machines, so only the last two parts of the fallback path
  // are checked.
  EXPECT_EQ(art::default_art_cache_dir().parent_path().filename(), ".cache");
  // A variable that was unset is removed again rather than set to "", so later tests find the
  // environment as it was.
  if (old) {
    ::setenv("XDG_CACHE_HOME", saved.c_str(), 1);
  } else {
    ::unsetenv("XDG_CACHE_HOME");
  }
}

}  // namespace
