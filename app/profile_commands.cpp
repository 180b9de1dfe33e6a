/*
 * Carries out the commands that print, export and import the preference store without running the
 * game. Dump and export share read_profile, which opens the store read-only and sorts its rows;
 * export then turns them into TOML text and writes that through a temporary file. Import goes the
 * other way: it parses and checks the whole file first, and only then opens the store, keeps a
 * copy of the old one and replaces the contents. The helpers report a failure through an error
 * string, and the commands turn it into a message and an exit status.
 */
#include "app/profile_commands.h"

#include <fmt/format.h>
#include <toml++/toml.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

#include "engine/app/config_file.h"
#include "engine/prefs/broken_file.h"
#include "engine/prefs/pref_db.h"
#include "engine/prefs/pref_store.h"
#include "game/profile/pref_keys.h"

namespace kerbside {
namespace {

// TOML lets a key go unquoted only when it is made of ASCII letters, digits, underscores and
// dashes. An empty key is legal only in quotes, so it counts as not bare.
bool is_bare_key(std::string_view key) {
  if (key.empty()) return false;
  for (char c : key) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

// Whether `text` is well-formed UTF-8 (no overlong forms or surrogates).
bool is_utf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The top bits of the lead byte give the sequence length: 0xC3 shifted right by 5 is 6, so two
    // bytes. A stray continuation byte such as 0x80 matches no pattern and gives 0.
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // Also refuses a sequence cut off by the end of the text, which keeps the inner loop within
    // bounds.
    if (n == 0 || i + n > text.size()) return false;
    // Keeps the lead byte's payload bits; each continuation byte then adds six. For C3 A9 that is
    // 3 shifted left by 6, plus 0x29, which makes 0xE9.
    std::uint32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (std::size_t k = 1; k < n; ++k) {
      const auto d = static_cast<unsigned char>(text[i + k]);
      if ((d >> 6) != 0x2) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    // The smallest code point that needs each length, indexed by n. C0 80 decodes to 0, below the
    // 0x80 that two bytes require, so it is refused as overlong.
    const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += n;
  }
  return true;
}

std::string toml_key(std::string_view key) { return is_bare_key(key) ? std::string(key) : eng::toml_string(key); }

std::string toml_value(const eng::PrefValue& value) {
  if (auto* i = std::get_if<std::int32_t>(&value)) return fmt::format("{}", *i);
  if (auto* f = std::get_if<float>(&value)) {
    std::string text = fmt::format("{}", *f);
    // A float such as 3 formats as "3", which TOML would read as an integer. The added ".0" keeps
    // it a float; "0.5" and "1e+20" are left alone.
    if (text.find_first_of(".eE") == std::string::npos) text += ".0";
    return text;
  }
  return eng::toml_string(std::get<std::string>(value));
}

std::filesystem::path profile_file(const std::filesystem::path& dir) { return dir / eng::PrefStore::file_name; }

// The profile read-only, or nullopt after telling `err` why not.
std::optional<std::vector<eng::PrefEntry>> read_profile(const std::filesystem::path& dir, std::ostream& err,
                                                        std::vector<eng::PrefEntry>* readable = nullptr) {
  const std::filesystem::path file = profile_file(dir);
  eng::ReadOnlyProfile look = eng::PrefDb::read_only(file);
  // Sorted before the status is looked at, so the rows recovered from a damaged profile come out
  // in key order too.
  std::sort(look.loaded.rows.begin(), look.loaded.rows.end(),
            [](const eng::PrefEntry& a, const eng::PrefEntry& b) { return a.key < b.key; });
  switch (look.status) {
    case eng::ReadOnlyProfile::Status::ok: return std::move(look.loaded.rows);
    case eng::ReadOnlyProfile::Status::missing:
      err << fmt::format("kerbside: there is no profile in {} (no {})\n", dir.string(), file.filename().string());
      return std::nullopt;
    case eng::ReadOnlyProfile::Status::damaged: break;
  }
  err << fmt::format(
      "kerbside: the profile {} is damaged ({}); nothing was changed, and the game sets it aside "
      "when it next starts\n",
      file.string(), look.reason);
  // Only a damaged profile fills this. When the profile is missing, the caller's vector is left as
  // it was.
  if (readable) *readable = std::move(look.loaded.rows);
  return std::nullopt;
}

// Writes through a temporary file so a failed write leaves no half file.
bool write_file(const std::filesystem::path& file, const std::string& text, std::string& error) {
  // The temporary file sits beside the target so that the rename stays within one file system and
  // can replace an existing file in one step.
  std::filesystem::path temp = file;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    // Pushes the buffered bytes out now, so that a full disk shows up in the test below. The
    // enclosing block then closes the stream before the rename.
    out.flush();
    if (!out) {
      error = fmt::format("cannot write {}", temp.string());
      std::error_code ec;
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, file, ec);
  if (ec) error = fmt::format("cannot rename {} to {}: {}", temp.string(), file.string(), ec.message());
  return !ec;
}

// One top-level entry of an export as a preference; `why` says what is wrong.
std::optional<eng::PrefValue> read_entry(const toml::node& node, std::string& why) {
  const toml::table* fields = node.as_table();
  // The comma expression stores the message in why and then returns nullopt; the refusals below
  // use the same form.
  if (!fields) return why = "is not a { type = ..., value = ... } table", std::nullopt;
  // Checked before the required fields, so a misspelt "valu" is reported by name instead of as a
  // missing value.
  for (auto&& [name, field] : *fields) {
    if (name.str() != "type" && name.str() != "value") {
      return why = fmt::format("has an unknown field \"{}\"", name.str()), std::nullopt;
    }
  }
  const auto type = (*fields)["type"].value<std::string>();
  const toml::node* value = fields->get("value");
  if (!type) return why = "has no type", std::nullopt;
  if (!value) return why = "has no value", std::nullopt;
  if (*type == "int") {
    // value_exact does no conversion, so 1.0 and true are refused as ints. The limits are tested
    // at 64 bits, before the narrowing cast, so 2147483648 is an error and does not wrap.
    const auto v = value->value_exact<std::int64_t>();
    if (!v || *v < std::numeric_limits<std::int32_t>::min() || *v > std::numeric_limits<std::int32_t>::max()) {
      return why = "is an int whose value is not a whole number from -2147483648 to 2147483647", std::nullopt;
    }
    return eng::PrefValue{static_cast<std::int32_t>(*v)};
  }
  if (*type == "float") {
    // A hand-edited file may hold a whole number for a float: value = 3 is taken as 3.0. Other
    // types must be TOML floats already, so a boolean or a string is refused.
    std::optional<double> v = value->is_integer()
                                  ? std::optional<double>(static_cast<double>(*value->value<std::int64_t>()))
                                  : value->value_exact<double>();
    // Finiteness is tested after narrowing, because 1e300 is finite as a double but too large for
    // a float.
    if (!v || !std::isfinite(static_cast<float>(*v))) {
      return why = "is a float whose value is not a finite number", std::nullopt;
    }
    return eng::PrefValue{static_cast<float>(*v)};
  }
  if (*type == "string") {
    const auto v = value->value_exact<std::string>();
    if (!v) return why = "is a string whose value is not a string", std::nullopt;
    return eng::PrefValue{*v};
  }
  return why = fmt::format("has the unknown type \"{}\" (int, float or string)", *type), std::nullopt;
}

// Whether the game stores `key`: a plain key of the catalogue, or a numbered
// one with a number it is used with ("levelstar12", not "levelstar31").
bool is_game_key(std::string_view key) {
  for (const pref_keys::KeyInfo& info : pref_keys::catalogue()) {
    if (!info.numbered) {
      if (key == info.spelling) return true;
      continue;
    }
    if (!key.starts_with(info.spelling)) continue;
    for (int n : pref_keys::key_numbers(info)) {
      // The number is compared as text, so "levelstar012" does not pass for "levelstar12", and the
      // bare prefix with no number matches nothing.
      if (key.substr(info.spelling.size()) == std::to_string(n)) return true;
    }
  }
  return false;
}

// toml++ reports a syntax error by exception or through its result, depending on how it is built.
// Both branches give the same message and should be kept in step.
std::optional<toml::table> parse_toml(std::string_view text, std::string_view source, std::string& error) {
#if TOML_EXCEPTIONS
  try {
    return toml::parse(text, source);
  } catch (const toml::parse_error& e) {
    error = fmt::format("{} does not parse: line {}, column {}: {}", source, e.source().begin.line,
                        e.source().begin.column, e.description());
    return std::nullopt;
  }
#else
  toml::parse_result result = toml::parse(text, source);
  if (!result) {
    error = fmt::format("{} does not parse: line {}, column {}: {}", source, result.error().source().begin.line,
                        result.error().source().begin.column, result.error().description());
    return std::nullopt;
  }
  return std::move(result).table();
#endif
}

}  // namespace

// Writes the entries in the order given. The heading promises sorted keys, so the caller has to
// sort them first, as read_profile does.
std::optional<std::string> profile_to_toml(const std::vector<eng::PrefEntry>& entries, std::string_view source,
                                           std::string& error) {
  std::string out = fmt::format(
      "# Kerbside profile exported from {}\n"
      "# One line per key, sorted: key = {{ type = \"int\", \"float\" or \"string\", value = ... }}.\n"
      "# kerbside --import-profile FILE reads it back.\n",
      source);
  for (const eng::PrefEntry& e : entries) {
    const auto* text = std::get_if<std::string>(&e.value);
    // TOML files must be UTF-8. One bad key or string value fails the whole export instead of
    // being dropped or altered, so an export that succeeds is complete.
    if (!is_utf8(e.key) || (text && !is_utf8(*text))) {
      error = fmt::format("the key {} holds bytes that are not UTF-8 text, which the file cannot hold",
                          eng::toml_string(e.key));
      return std::nullopt;
    }
    // An int of 3 under levelstar12 becomes: levelstar12 = { type = "int", value = 3 }. This is
    // the shape read_entry accepts, so the two have to change together.
    out += fmt::format("{} = {{ type = \"{}\", value = {} }}\n", toml_key(e.key), eng::pref_type_name(e.type()),
                       toml_value(e.value));
  }
  return out;
}

// All or nothing: the first entry refused ends the import with its line number and reason. A
// repeated key never gets this far, because TOML treats it as a parse error.
std::optional<std::vector<eng::PrefEntry>> profile_from_toml(std::string_view text, std::string_view source,
                                                             std::string& error) {
  std::optional<toml::table> table = parse_toml(text, source, error);
  if (!table) return std::nullopt;
  std::vector<eng::PrefEntry> entries;
  for (auto&& [key, node] : *table) {
    std::string why;
    std::optional<eng::PrefValue> value;
    if (!is_game_key(key.str())) {
      why = "is not a preference of this game";
    } else {
      value = read_entry(node, why);
    }
    if (!value) {
      error =
          fmt::format("{}, line {}: the key {} {}", source, node.source().begin.line, eng::toml_string(key.str()), why);
      return std::nullopt;
    }
    entries.push_back({std::string(key.str()), std::move(*value)});
  }
  // An empty file, or one holding only comments, is valid TOML, so it has to be refused here.
  if (entries.empty()) {
    error = fmt::format("{} holds no preferences, and importing it would empty the profile", source);
    return std::nullopt;
  }
  return entries;
}

int dump_profile(const std::filesystem::path& dir, std::ostream& out, std::ostream& err) {
  std::vector<eng::PrefEntry> readable;
  std::optional<std::vector<eng::PrefEntry>> entries = read_profile(dir, err, &readable);
  // For a damaged profile the readable rows are still printed, but the exit status reports
  // failure. A missing profile prints no rows.
  for (const eng::PrefEntry& e : entries ? *entries : readable) out << eng::PrefStore::dump_line(e) << '\n';
  return entries ? exit_profile_ok : exit_profile_failed;
}

int export_profile(const std::filesystem::path& dir, const std::filesystem::path& file, std::ostream& out,
                   std::ostream& err) {
  std::optional<std::vector<eng::PrefEntry>> entries = read_profile(dir, err);
  if (!entries) return exit_profile_failed;
  std::string error;
  std::optional<std::string> text = profile_to_toml(*entries, profile_file(dir).string(), error);
  // The short circuit means the target file is not touched when the text could not be made. Either
  // step leaves its reason in error.
  if (!text || !write_file(file, *text, error)) {
    err << "kerbside: the profile was not exported: " << error << '\n';
    return exit_profile_failed;
  }
  out << fmt::format("kerbside: exported {} preferences from {} to {}\n", entries->size(), profile_file(dir).string(),
                     file.string());
  return exit_profile_ok;
}

int import_profile(const std::filesystem::path& dir, const std::filesystem::path& file, std::ostream& out,
                   std::ostream& err) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // Catches a file that could not be opened. An empty file passes, because inserting nothing marks
  // the text stream as failed and not this one; profile_from_toml then refuses it.
  if (!in) {
    err << fmt::format("kerbside: {} cannot be read; the profile is unchanged\n", file.string());
    return exit_profile_failed;
  }
  std::string error;
  // The whole file is checked before the store is opened, so a mistake in it cannot affect the
  // profile.
  std::optional<std::vector<eng::PrefEntry>> entries = profile_from_toml(text.str(), file.string(), error);
  if (!entries) {
    err << "kerbside: " << error << "; nothing was imported, the profile is unchanged\n";
    return exit_profile_failed;
  }
  eng::PrefStore store;
  eng::PrefOpenResult opened = store.open(dir);
  if (opened.outcome == eng::PrefOpenResult::Outcome::memory_only) {
    err << fmt::format("kerbside: cannot use the profile {}: {}; nothing was imported, the profile is unchanged\n",
                       dir.string(), opened.reason);
    return exit_profile_failed;
  }
  std::string kept;
  // A profile that was only just created has nothing worth keeping, so kept stays empty and the
  // final message leaves that part out.
  if (opened.outcome != eng::PrefOpenResult::Outcome::new_profile) {
    const std::filesystem::path aside = eng::aside_name_for(profile_file(dir), "before-import", std::time(nullptr));
    // The copy must succeed before replace_all runs; otherwise the old preferences would have no
    // copy to go back to.
    if (!store.backup_to(aside, error)) {
      err << "kerbside: the current profile could not be kept, so nothing was imported: " << error << '\n';
      return exit_profile_failed;
    }
    kept = fmt::format("; the previous profile is kept as {}", aside.string());
  }
  if (!store.replace_all(std::move(*entries), error)) {
    err << "kerbside: the import failed and the profile is unchanged: " << error << '\n';
    return exit_profile_failed;
  }
  // The count is taken from the store because entries has been moved from by now.
  out << fmt::format("kerbside: imported {} preferences from {} into {}{}\n", store.entries().size(), file.string(),
                     profile_file(dir).string(), kept);
  return exit_profile_ok;
}

}  // namespace kerbside
