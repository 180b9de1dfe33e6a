// What the executable does with each profile it is pointed at, and with the
// profile commands: one row per case, with the exit status, the message and
// what is on disk afterwards.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <fmt/format.h>
#include <fstream>
#include <iterator>

#include <regex>

#include "engine/prefs/pref_store.h"
#include "run_game.h"
#include "tests/prefs/page_damage.h"

namespace {

namespace fs = std::filesystem;
using app_test::GameRun;
using app_test::read_file;
using app_test::run_game;

// Runs the game executable on profiles prepared in a working directory and compares its exit
// status, its output and the files left behind with what is expected. A row of profile_cases is
// one such run: its setup builds the files, run_game starts the game, and the directory is then
// listed. The ProfileFileTest tests need several runs or a look inside a file, such as an export
// followed by an import. The setups share make_profile and may then damage its database through
// SQLite or byte by byte, so the store must be closed before that happens.
void write_file(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// The names in `dir`, sorted, with dates and times as DATE and TIME so a row
// can say what it expects: "kerbside.log prefs.lock prefs.sqlite prefs.sqlite.backup-DATE".
std::string listing(const fs::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  // With the error code a directory that does not exist gives an empty range instead of an
  // exception, so a missing directory and an empty one both list as "".
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    std::string name = e.path().filename().string();
    // Times must be replaced before dates: the date pattern also matches the first eight digits of
    // a time and would leave "DATE-" followed by six digits.
    name = std::regex_replace(name, std::regex(R"(\d{8}-\d{6})"), "TIME");
    name = std::regex_replace(name, std::regex(R"(\d{8})"), "DATE");
    names.push_back(name);
  }
  // Directory order is unspecified, so the names are sorted to compare with a fixed string.
  std::sort(names.begin(), names.end());
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : " ") + n;
  return out;
}

// A profile in `dir` holding cash 1000 and a name, as a player leaves it.
void make_profile(const fs::path& dir) {
  // One preference of each type, with quotes in the string to exercise escaping and 0.5 because a
  // float holds it exactly. The store goes out of scope on return, before a test touches the
  // files. It also leaves prefs.lock and a dated backup, which is why the listings hold them even
  // where the game was refused.
  eng::PrefStore store;
  store.open(dir);
  store.set_int("cash", 1000);
  store.set_string("avatar_name", "Sam \"Two\"");
  store.set_float("gamesound", 0.5f);
}

// One run of the executable. The texts for err and out are looked for as substrings, while status
// and listing must match exactly. Rows that rely on file modes set as_nobody, because root is not
// held back by permission bits.
struct ProfileCase {
  const char* name;
  std::function<void(const fs::path& root)> setup;  // root is the run's working directory
  std::vector<std::string> args;
  bool as_nobody;
  int status;
  const char* err_has;  // "" for no particular text
  const char* out_has;
  const char* look_at;  // the directory whose listing is checked, relative to root
  const char* listing;  // its names afterwards
};

// Holds no SQLite header, so it cannot be read as a database at all.
const std::string garbage_profile(4096, '\x5a');
// The whole exported file, compared byte for byte, so a change to the header lines, the key order
// or the escaping of quotes has to be made here too.
const char* const exported =
    "# Kerbside profile exported from p/prefs.sqlite\n"
    "# One line per key, sorted: key = { type = \"int\", \"float\" or \"string\", value = ... }.\n"
    "# kerbside --import-profile FILE reads it back.\n"
    "avatar_name = { type = \"string\", value = \"Sam \\\"Two\\\"\" }\n"
    "cash = { type = \"int\", value = 1000 }\n"
    "gamesound = { type = \"float\", value = 0.5 }\n";

// The profile as a crash leaves it: its last commits only in the WAL. The
// -shm goes too (copied profile, a tidy-up), so a reader would have to make one.
void leave_wal_without_shm(const fs::path& dir) {
  make_profile(dir);
  sqlite3* db = nullptr;
  sqlite3_open((dir / "prefs.sqlite").c_str(), &db);
  // Closing the last connection normally copies the WAL into the database and deletes it; this
  // option keeps the WAL on disk.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // With automatic checkpoints off, the 2000 stays in the WAL while the main file still says 1000.
  // A dump that prints 2000 has therefore read the WAL.
  sqlite3_exec(db, "PRAGMA wal_autocheckpoint=0; UPDATE prefs SET value = 2000 WHERE key = 'cash'", nullptr, nullptr,
               nullptr);
  sqlite3_close(db);
  fs::remove(dir / "prefs.sqlite-shm");
}

// Two leaf pages swapped, then written to as a game that did not see the
// damage would: some keys end up stored twice.
void swap_pages_and_write(const fs::path& dir) {
  eng::PrefStore store;
  store.open(dir);
  // 300 rows of 40 characters spread the table over several leaf pages, so that there are two to
  // swap.
  for (int i = 0; i < 300; ++i) store.set_string(fmt::format("key{:03}", i), std::string(40, 'x'));
  // The swap edits the file directly, so the store must have let go of it first.
  store.close();
  prefs_test::swap_leaf_pages(dir / "prefs.sqlite");
  sqlite3* db = nullptr;
  sqlite3_open((dir / "prefs.sqlite").c_str(), &db);
  // The lookup for the conflict follows the swapped pages and can miss the key000 already stored,
  // in which case a second row is inserted instead of the first being updated.
  sqlite3_exec(db, "INSERT INTO prefs VALUES('key000', 'string', 'y') ON CONFLICT(key) DO UPDATE SET value = 'y'",
               nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

// The directory is given to the user the game runs as, so a refusal comes from the missing write
// bit and not from a foreign owner.
void read_only_dir(const fs::path& dir) {
  fs::create_directories(dir);
  chown(dir.c_str(), app_test::nobody, app_test::nobody);
  chmod(dir.c_str(), 0555);
}

// kerbside.log is listed only in rows where the game really starts; refused starts and the profile
// commands leave none. A listing of "" for "." means the working directory stayed empty.
const ProfileCase profile_cases[] = {
    {"EmptyPathIsACommandLineError",
     nullptr,
     {"--headless", "--profile", "", "--max-seconds", "0.1"},
     false,
     2,
     "--profile: '' is not a directory name",
     "",
     ".",
     ""},
    {"PathNamingAFile",
     [](const fs::path& r) { write_file(r / "afile", "mine"); },
     {"--headless", "--profile", "afile", "--max-seconds", "0.1"},
     false,
     1,
     "kerbside: cannot use the profile afile: it is a file, not a directory; not starting",
     "",
     ".",
     "afile"},
    {"PathUnderAFile",
     [](const fs::path& r) { write_file(r / "afile", "mine"); },
     {"--headless", "--profile", "afile/sub", "--max-seconds", "0.1"},
     false,
     1,
     "cannot use the profile afile/sub: cannot create the directory: Not a directory",
     "",
     ".",
     "afile"},
    {"ReadOnlyDirectory",
     [](const fs::path& r) { read_only_dir(r / "ro"); },
     {"--headless", "--profile", "ro", "--max-seconds", "0.1"},
     true,
     1,
     "cannot use the profile ro: the directory may not be written (Permission denied)",
     "",
     "ro",
     ""},
    {"ReadOnlyProfileFile",
     [](const fs::path& r) {
       make_profile(r / "p");
       // The directory is opened to everyone so that only the mode of prefs.sqlite stands in the
       // way and the message must name that file.
       chmod((r / "p").c_str(), 0777);
       chmod((r / "p" / "prefs.sqlite").c_str(), 0444);
     },
     {"--headless", "--profile", "p", "--max-seconds", "0.1"},
     true,
     1,
     "cannot use the profile p: prefs.sqlite may not be written (Permission denied)",
     "",
     "p",
     "prefs.lock prefs.sqlite prefs.sqlite.backup-DATE"},
    {"NewNestedDirectoryIsCreated",
     nullptr,
     {"--headless", "--profile", "new/a/b", "--max-seconds", "0.1"},
     false,
     0,
     "",
     "",
     "new/a/b",
     "kerbside.log prefs.lock prefs.sqlite prefs.sqlite.backup-DATE"},
    {"DumpOfAMissingProfileCreatesNothing",
     nullptr,
     {"--dump-prefs", "--profile", "none"},
     false,
     1,
     "kerbside: there is no profile in none (no prefs.sqlite)",
     "",
     ".",
     ""},
    {"DumpOfADamagedProfileMovesNothing",
     [](const fs::path& r) {
       // write_file does not create directories. The listing afterwards holds prefs.sqlite alone:
       // a dump neither sets the damaged file aside nor adds a lock.
       fs::create_directories(r / "p");
       write_file(r / "p" / "prefs.sqlite", garbage_profile);
     },
     {"--dump-prefs", "--profile", "p"},
     false,
     1,
     "kerbside: the profile p/prefs.sqlite is damaged",
     "",
     "p",
     "prefs.sqlite"},
    {"DumpPrintsSortedLines",
     [](const fs::path& r) { make_profile(r / "p"); },
     {"--dump-prefs", "--profile", "p"},
     false,
     0,
     "",
     "avatar_name string Sam \"Two\"\ncash int 1000\ngamesound float 0.5\n",
     "p",
     "prefs.lock prefs.sqlite prefs.sqlite.backup-DATE"},
    {"DumpOfAReadOnlyProfileWorks",
     [](const fs::path& r) {
       make_profile(r / "p");
       chmod((r / "p" / "prefs.sqlite").c_str(), 0444);
       // The directory is closed last, after the profile is written. The dump then has to work
       // without creating the -wal and -shm files that SQLite normally puts beside a WAL database.
       chmod((r / "p").c_str(), 0555);
     },
     {"--dump-prefs", "--profile", "p"},
     true,
     0,
     "",
     "cash int 1000\n",
     "p",
     "prefs.lock prefs.sqlite prefs.sqlite.backup-DATE"},
    {"ExportWritesSortedToml",
     [](const fs::path& r) { make_profile(r / "p"); },
     {"--export-profile", "out.toml", "--profile", "p"},
     false,
     0,
     "",
     "kerbside: exported 3 preferences from p/prefs.sqlite to out.toml",
     ".",
     "out.toml p"},
    {"ExportOfAMissingProfile",
     nullptr,
     {"--export-profile", "out.toml", "--profile", "none"},
     false,
     1,
     "there is no profile in none",
     "",
     ".",
     ""},
    {"ImportReplacesAndKeepsTheOldProfile",
     [](const fs::path& r) {
       make_profile(r / "p");
       // avatar_name is left out, so 2 preferences are imported over a profile of 3. The float is
       // written as a plain 2, which is accepted.
       write_file(r / "in.toml", "cash = { type = \"int\", value = 5 }\ngamesound = { type = \"float\", value = 2 }\n");
     },
     {"--import-profile", "in.toml", "--profile", "p"},
     false,
     0,
     "",
     "kerbside: imported 2 preferences from in.toml into p/prefs.sqlite; the previous profile is kept as "
     "p/prefs.sqlite.before-import-",
     "p",
     "prefs.lock prefs.sqlite prefs.sqlite.backup-DATE prefs.sqlite.before-import-TIME"},
    {"ImportIntoANewProfile",
     [](const fs::path& r) { write_file(r / "in.toml", "cash = { type = \"int\", value = 5 }\n"); },
     {"--import-profile", "in.toml", "--profile", "fresh"},
     false,
     0,
     "",
     "kerbside: imported 1 preferences from in.toml into fresh/prefs.sqlite\n",
     "fresh",
     "prefs.lock prefs.sqlite prefs.sqlite.backup-DATE"},
    {"ImportRefusesAnUnknownType",
     [](const fs::path& r) {
       make_profile(r / "p");
       // The first key is good and the second is not: an import takes the whole file or nothing,
       // so cash must not become 5.
       write_file(r / "in.toml", "cash = { type = \"int\", value = 5 }\ngold = { type = \"double\", value = 1.5 }\n");
     },
     {"--import-profile", "in.toml", "--profile", "p"},
     false,
     1,
     "kerbside: in.toml, line 2: the key \"gold\" has the unknown type \"double\" (int, float or string); nothing "
     "was imported, the profile is unchanged",
     "",
     "p",
     "prefs.lock prefs.sqlite prefs.sqlite.backup-DATE"},
    {"ImportRefusesAnIntOutOfRange",
     [](const fs::path& r) {
       make_profile(r / "p");
       // One more than 2147483647, the largest 32-bit int.
       write_file(r / "in.toml", "cash = { type = \"int\", value = 2147483648 }\n");
     },
     {"--import-profile", "in.toml", "--profile", "p"},
     false,
     1,
     "the key \"cash\" is an int whose value is not a whole number from -2147483648 to 2147483647",
     "",
     "p",
     "prefs.lock prefs.sqlite prefs.sqlite.backup-DATE"},
    {"ImportRefusesAPlainValue",
     [](const fs::path& r) {
       make_profile(r / "p");
       // Valid TOML, but with no type beside the value, so it is refused.
       write_file(r / "in.toml", "cash = 5\n");
     },
     {"--import-profile", "in.toml", "--profile", "p"},
     false,
     1,
     "in.toml, line 1: the key \"cash\" is not a { type = ..., value = ... } table",
     "",
     "p",
     "prefs.lock prefs.sqlite prefs.sqlite.backup-DATE"},
    {"DumpOfAWalLeftByACrashCreatesNothing",
     [](const fs::path& r) { leave_wal_without_shm(r / "p"); },
     {"--dump-prefs", "--profile", "p"},
     false,
     0,
     "",
     "cash int 2000\n",
     "p",
     "prefs.lock prefs.sqlite prefs.sqlite-wal prefs.sqlite.backup-DATE"},
    {"DumpOfASwappedPagesFileShowsEachKeyOnce",
     [](const fs::path& r) { swap_pages_and_write(r / "p"); },
     {"--dump-prefs", "--profile", "p"},
     false,
     1,
     "kerbside: the profile p/prefs.sqlite is damaged (integrity_check found damage: ",
     "key299 string xxxx",
     "p",
     "prefs.lock prefs.sqlite prefs.sqlite.backup-DATE"},
    {"StartOnASwappedPagesFileSetsItAside",
     [](const fs::path& r) { swap_pages_and_write(r / "p"); },
     {"--headless", "--profile", "p", "--max-seconds", "0.1"},
     false,
     0,
     "prefs: rows found out of place (each key kept once): 'key",
     "",
     "p",
     "kerbside.log prefs.lock prefs.sqlite prefs.sqlite.backup-DATE prefs.sqlite.broken-TIME "
     "prefs.sqlite.broken-TIME-shm prefs.sqlite.broken-TIME-wal"},
    {"StartOnAWriteVersionByteOfThreeIsDamageNotPermissions",
     [](const fs::path& r) {
       make_profile(r / "p");
       // Byte 18 of a SQLite header is the write version. SQLite treats a database with a value
       // above 2 there as read-only, which could pass for a permission problem. The game has to
       // call it damage, set the file aside and still start, hence status 0.
       prefs_test::set_header_byte(r / "p" / "prefs.sqlite", 18, 3);
     },
     {"--headless", "--profile", "p", "--max-seconds", "0.1"},
     false,
     0,
     "its header gives file format versions 3 (write) and 2 (read), which no game writes (1 or 2): the header is "
     "damaged",
     "",
     "p",
     "kerbside.log prefs.lock prefs.sqlite prefs.sqlite.backup-DATE prefs.sqlite.broken-TIME "
     "prefs.sqlite.broken-TIME-shm prefs.sqlite.broken-TIME-wal"},
    {"ImportRefusesAnEmptyFile",
     [](const fs::path& r) {
       make_profile(r / "p");
       // A file with only a comment parses without error but holds no keys, and since an import
       // replaces the profile, it would leave nothing.
       write_file(r / "in.toml", "# nothing here\n");
     },
     {"--import-profile", "in.toml", "--profile", "p"},
     false,
     1,
     "kerbside: in.toml holds no preferences, and importing it would empty the profile; nothing was imported, the "
     "profile is unchanged",
     "",
     "p",
     "prefs.lock prefs.sqlite prefs.sqlite.backup-DATE"},
    {"ImportRefusesAKeyTheGameDoesNotStore",
     [](const fs::path& r) {
       make_profile(r / "p");
       // levelstar31 has a correct type and value, so only its name can be the reason for the
       // refusal.
       write_file(r / "in.toml", "cash = { type = \"int\", value = 5 }\nlevelstar31 = { type = \"int\", value = 3 }\n");
     },
     {"--import-profile", "in.toml", "--profile", "p"},
     false,
     1,
     "kerbside: in.toml, line 2: the key \"levelstar31\" is not a preference of this game; nothing was imported, the "
     "profile is unchanged",
     "",
     "p",
     "prefs.lock prefs.sqlite prefs.sqlite.backup-DATE"},
    {"ImportRefusesAnUnwritableProfile",
     [](const fs::path& r) {
       read_only_dir(r / "ro");
       // The file to import lies outside the read-only directory, so the refusal concerns the
       // profile and not the input.
       write_file(r / "in.toml", "cash = { type = \"int\", value = 5 }\n");
     },
     {"--import-profile", "in.toml", "--profile", "ro"},
     true,
     1,
     "kerbside: cannot use the profile ro: the directory may not be written",
     "",
     "ro",
     ""},
};

class ProfilePathTest : public app_test::GameDirTest, public ::testing::TestWithParam<ProfileCase> {};

TEST_P(ProfilePathTest, GivesTheStatusTheMessageAndTheFilesOfItsRow) {
  const ProfileCase& c = GetParam();
  // Rows with nullptr hold an empty std::function, and calling one throws.
  if (c.setup) c.setup(root);
  // Read after the setup, so it is the state the command meets. Rows that look at "." have no
  // database there to compare. The std::string makes this a comparison of text and not of
  // pointers.
  const std::string before = c.look_at == std::string(".") ? "" : read_file(root / c.look_at / "prefs.sqlite");
  GameRun run = run_game(c.args, root, c.as_nobody);
  EXPECT_EQ(run.status, c.status) << run.err;
  // An empty text is found at position 0, so rows with "" accept any output here.
  EXPECT_NE(run.err.find(c.err_has), std::string::npos) << run.err;
  EXPECT_NE(run.out.find(c.out_has), std::string::npos) << run.out;
  EXPECT_EQ(listing(root / c.look_at), c.listing);
  // Only a failing run must leave the database byte for byte as it was; a successful start or
  // import may rewrite it.
  if (c.status != 0 && !before.empty()) {
    EXPECT_EQ(read_file(root / c.look_at / "prefs.sqlite"), before) << "a refused command changed the profile";
  }
}

// The row's name becomes part of the test's name, so names must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Rows, ProfilePathTest, ::testing::ValuesIn(profile_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Borrows the working directory from the fixture but has no row: tests declared with TEST_F get no
// parameter and must not call GetParam.
class ProfileFileTest : public ProfilePathTest {};

TEST_F(ProfileFileTest, ExportThenImportGivesBackTheSameProfile) {
  make_profile(root / "p");
  ASSERT_EQ(run_game({"--export-profile", "out.toml", "--profile", "p"}, root).status, 0);
  EXPECT_EQ(read_file(root / "out.toml"), exported);
  GameRun imported = run_game({"--import-profile", "out.toml", "--profile", "q"}, root);
  ASSERT_EQ(imported.status, 0) << imported.err;
  GameRun a = run_game({"--dump-prefs", "--profile", "p"}, root);
  GameRun b = run_game({"--dump-prefs", "--profile", "q"}, root);
  EXPECT_EQ(a.out, b.out);
  // Two empty dumps would also be equal, so the text itself is checked as well.
  EXPECT_EQ(b.out, "avatar_name string Sam \"Two\"\ncash int 1000\ngamesound float 0.5\n");
}

TEST_F(ProfileFileTest, ImportedValuesReplaceTheOldOnesWhichStayInTheKeptCopy) {
  make_profile(root / "p");
  write_file(root / "in.toml", "cash = { type = \"int\", value = 5 }\ngamesound = { type = \"float\", value = 2 }\n");
  ASSERT_EQ(run_game({"--import-profile", "in.toml", "--profile", "p"}, root).status, 0);
  // avatar_name is gone: an import replaces the profile and does not merge into it.
  EXPECT_EQ(run_game({"--dump-prefs", "--profile", "p"}, root).out, "cash int 5\ngamesound float 2\n");
  for (const auto& e : fs::directory_iterator(root / "p")) {
    if (e.path().filename().string().find("before-import") == std::string::npos) continue;
    fs::create_directories(root / "kept");
    // The kept copy has a time in its name, while a dump looks for prefs.sqlite, so it is copied
    // under that name into a directory of its own. copy_file throws if the target exists, so a
    // second kept copy would fail the test.
    fs::copy_file(e.path(), root / "kept" / "prefs.sqlite");
  }
  EXPECT_EQ(run_game({"--dump-prefs", "--profile", "kept"}, root).out,
            "avatar_name string Sam \"Two\"\ncash int 1000\ngamesound float 0.5\n");
}

}  // namespace

namespace {

TEST_F(ProfileFileTest, ConfigurationWarningsNameTheValueAndReachTheLog) {
  std::string config = "[games_service]\nsign_in = \"banana\"\n[network]\nreachable = \"maybe\"\n[junk]\n";
  // Forty unknown keys and the two refused values make 42 warnings: 20 are shown and 22 counted.
  // The two values come first, which leaves room for key_00 to key_17, so key_18 is the first that
  // must not appear.
  for (int i = 0; i < 40; ++i) config += fmt::format("key_{:02} = {}\n", i, i);
  write_file(root / "odd.toml", config);
  GameRun run = run_game({"--headless", "--profile", "p", "--config", "odd.toml", "--max-seconds", "0.1"}, root);
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string sign_in =
      "configuration file odd.toml, line 2: \"games_service.sign_in\" = \"banana\" is not allowed (allowed: "
      "\"local\" or \"fail\"); the default \"local\" is kept";
  const std::string reachable =
      "configuration file odd.toml, line 4: \"network.reachable\" = \"maybe\" is not allowed (allowed: \"auto\", "
      "\"true\" or \"false\"); the default \"auto\" is kept";
  const std::string more = "configuration file odd.toml: 22 more warnings not shown";
  const std::string log = read_file(root / "p" / "kerbside.log");
  for (const std::string& line : {sign_in, reachable, more}) {
    EXPECT_NE(run.err.find(line), std::string::npos) << line << "\n" << run.err;
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  }
  EXPECT_EQ(run.err.find("key_18"), std::string::npos) << "more than 20 warnings shown";
}

}  // namespace

namespace {

TEST_F(ProfileFileTest, TheLogNamesTheRowsADamagedProfileLost) {
  make_profile(root / "p");
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((root / "p" / "prefs.sqlite").c_str(), &db), SQLITE_OK);
  // The file stays a sound database; only the content of one row contradicts its kind. Plain SQL
  // is used because set_int could not store such a text.
  ASSERT_EQ(sqlite3_exec(db, "UPDATE prefs SET value = 'lots' WHERE key = 'cash'", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  GameRun run = run_game({"--headless", "--profile", "p", "--max-seconds", "0.1"}, root);
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string log = read_file(root / "p" / "kerbside.log");
  EXPECT_NE(log.find("rows that could not be read (they read as their defaults): 'cash' (kind 'int' holds the text "
                     "'lots')"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("started a fresh profile with the 2 preferences that could be read"), std::string::npos) << log;
  // cash is absent from the dump instead of appearing with a made-up value, and the other two
  // preferences survive.
  EXPECT_EQ(run_game({"--dump-prefs", "--profile", "p"}, root).out,
            "avatar_name string Sam \"Two\"\ngamesound float 0.5\n");
}

}  // namespace
