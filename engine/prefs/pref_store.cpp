#include "engine/prefs/pref_store.h"

#include "engine/core/log.h"
#include "engine/prefs/broken_file.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace eng {
namespace {

bool path_exists(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
}

std::filesystem::path home_dir() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return ".";
}

}  // namespace

PrefStore::~PrefStore() { close(); }

std::filesystem::path PrefStore::default_profile_dir(std::string_view app_name) {
  // Relative XDG paths are ignored, as the base-directory convention asks.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
    return std::filesystem::path(xdg) / app_name;
  }
  return home_dir() / ".local" / "share" / app_name;
}

PrefOpenResult PrefStore::open(const std::filesystem::path& dir) {
  close();
  values_.clear();
  pending_.clear();
  file_ = dir / file_name;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    PrefOpenResult result{PrefOpenResult::Outcome::memory_only,
                          file_,
                          {},
                          "cannot create profile directory " + dir.string() + ": " + ec.message()};
    log::error("prefs: {}; preferences will not be saved", result.reason);
    return result;
  }
  PrefOpenResult result = open_file(file_);
  if (is_open()) checkpointer_.start(file_, checkpoint_period);
  return result;
}

PrefOpenResult PrefStore::open_file(const std::filesystem::path& file) {
  using Outcome = PrefOpenResult::Outcome;
  const bool existed = path_exists(file) || path_exists(file.string() + "-wal");
  PrefDb::OpenOutcome first = db_.open(file);
  if (first.status == PrefDb::OpenStatus::ok && !load_into_map(first.error)) {
    first.status = PrefDb::OpenStatus::broken;
    db_.close();
    values_.clear();
  }
  if (first.status == PrefDb::OpenStatus::ok) {
    if (!first.created) return {Outcome::loaded, file, {}, {}};
    return {Outcome::new_profile, file, {}, existed ? "the profile file held no preferences" : "no profile file yet"};
  }
  if (first.status == PrefDb::OpenStatus::busy || !existed) {
    std::string reason =
        first.status == PrefDb::OpenStatus::busy
            ? fmt::format("profile file {} is in use by another process ({})", file.string(), first.error)
            : fmt::format("cannot create profile file {}: {}", file.string(), first.error);
    log::error("prefs: {}; preferences will not be saved this run", reason);
    return {Outcome::memory_only, file, {}, std::move(reason)};
  }

  log::error("prefs: profile file {} is unusable: {}", file.string(), first.error);
  std::string move_error;
  const std::filesystem::path aside = set_aside_broken(file, move_error);
  if (aside.empty()) {
    log::error("prefs: {}; leaving the file untouched, preferences will not be saved this run", move_error);
    return {Outcome::memory_only, file, {}, first.error + "; " + move_error};
  }
  log::error("prefs: moved the broken profile to {} and started a fresh profile", aside.string());
  PrefDb::OpenOutcome second = db_.open(file);
  if (second.status != PrefDb::OpenStatus::ok) {
    log::error("prefs: cannot create a fresh profile file {}: {}; preferences will not be saved this run",
               file.string(), second.error);
    return {Outcome::memory_only, file, aside, first.error + "; fresh file: " + second.error};
  }
  return {Outcome::replaced_broken, file, aside, first.error};
}

bool PrefStore::load_into_map(std::string& error) {
  std::vector<PrefEntry> rows;
  if (!db_.load(rows, error)) return false;
  values_.reserve(rows.size());
  for (PrefEntry& row : rows) values_.emplace(std::move(row.key), Slot{std::move(row.value), false});
  return true;
}

void PrefStore::close() {
  checkpointer_.stop();
  commit_frame();
  db_.close();
}

const PrefValue* PrefStore::find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second.value;
}

std::int32_t PrefStore::get_int(std::string_view key) const { return get_int(key, 0); }

std::int32_t PrefStore::get_int(std::string_view key, std::int32_t fallback) const {
  const PrefValue* v = find(key);
  return v ? pref_to_int(*v) : fallback;
}

float PrefStore::get_float(std::string_view key) const {
  const PrefValue* v = find(key);
  return v ? pref_to_float(*v) : 0.0f;
}

std::string PrefStore::get_string(std::string_view key) const {
  const PrefValue* v = find(key);
  return v ? pref_to_string(*v) : std::string();
}

bool PrefStore::has_key(std::string_view key) const { return find(key) != nullptr; }

void PrefStore::set_int(std::string_view key, std::int32_t value) { set(key, value); }
void PrefStore::set_float(std::string_view key, float value) { set(key, value); }
void PrefStore::set_string(std::string_view key, std::string_view value) { set(key, std::string(value)); }

void PrefStore::set(std::string_view key, PrefValue value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    it = values_.emplace(std::string(key), Slot{std::move(value), false}).first;
  } else if (pref_same(it->second.value, value)) {
    return;
  } else {
    it->second.value = std::move(value);
  }
  if (!it->second.pending) {
    it->second.pending = true;
    pending_.push_back(&*it);
  }
}

void PrefStore::commit_frame() {
  report_checkpoint_errors();
  if (pending_.empty()) return;
  if (!db_.is_open()) {
    for (auto* node : pending_) node->second.pending = false;
    pending_.clear();
    return;
  }
  batch_.clear();
  for (auto* node : pending_) batch_.emplace_back(node->first, &node->second.value);
  std::string error;
  if (!db_.write_batch(batch_, error)) {
    if (!commit_failing_) log::error("prefs: saving {} failed, will retry: {}", file_.string(), error);
    commit_failing_ = true;
    return;
  }
  for (auto* node : pending_) node->second.pending = false;
  pending_.clear();
  if (commit_failing_) log::info("prefs: saving {} works again", file_.string());
  commit_failing_ = false;
}

void PrefStore::report_checkpoint_errors() {
  if (auto error = checkpointer_.take_error()) log::warning("prefs: {}", *error);
}

std::vector<PrefEntry> PrefStore::entries() const {
  std::vector<PrefEntry> out;
  out.reserve(values_.size());
  for (const auto& [key, slot] : values_) out.push_back({key, slot.value});
  std::sort(out.begin(), out.end(), [](const PrefEntry& a, const PrefEntry& b) { return a.key < b.key; });
  return out;
}

std::string PrefStore::dump_line(const PrefEntry& entry) {
  return fmt::format("{} {} {}", entry.key, pref_type_name(entry.type()), pref_to_string(entry.value));
}

}  // namespace eng
