/*
 * Runs a script line by line: run_file reads the text, run_text splits each line into words, and
 * run_line calls the handler registered for the first word. Handlers advance the game through
 * callbacks in the context that lead back to run_frames. That records a time limit or stop in
 * member flags, which run_text reads once the handler returns.
 */
#include "engine/harness/runner.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>

#include "engine/core/world.h"

namespace eng {

ScriptRunner::ScriptRunner(World& world, std::function<void()> frame, double frame_seconds)
    : world_(world), frame_(std::move(frame)), frame_seconds_(frame_seconds) {
  add_builtin_script_commands();
}

// The condition is tested before each frame and once more after the last, so one that already
// holds costs no frames. False means the wait ran out, the time limit was hit or a stop was asked
// for.
bool ScriptRunner::run_frames(double seconds, const std::function<bool()>& until) {
  double elapsed = 0;
  // Half a frame of slack so "wait 1" runs exactly 60 frames at 60 Hz.
  while (elapsed + frame_seconds_ * 0.5 < seconds) {
    if (until && until()) return true;
    // seconds_run_ is not reset between scripts, so the limit covers all frames of this runner.
    // With 1/60 s frames and a limit of 0.05, three frames run and the fourth is refused.
    if (seconds_run_ + frame_seconds_ * 0.5 >= time_limit_) {
      out_of_time_ = true;
      return false;
    }
    if (stop_ && stop_()) {
      stopped_ = true;
      return false;
    }
    frame_();
    elapsed += frame_seconds_;
    seconds_run_ += frame_seconds_;
  }
  return !until || until();
}

ScriptResult ScriptRunner::run_line(ScriptContext& ctx) {
  // run_text skips lines without words, so words[0] exists.
  const std::string& name = ctx.words[0];
  const ScriptHandler* handler = ScriptCommands::find(name);
  if (!handler) return script_fail("a command", fmt::format("unknown command \"{}\"", name));
  return (*handler)(ctx);
}

ScriptOutcome ScriptRunner::run_text(const std::string& text, std::ostream& out) {
  // Editors on some systems start a UTF-8 file with a byte-order mark.
  constexpr std::string_view bom = "\xEF\xBB\xBF";
  std::istringstream in(std::string_view(text).starts_with(bom) ? text.substr(bom.size()) : text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    ScriptContext ctx;
    ctx.world = &world_;
    ctx.line = number;
    if (std::size_t nul = line.find('\0'); nul != std::string::npos) {
      return {false, number, fmt::format("script line {}: text / a NUL byte at column {}", number, nul + 1)};
    }
    if (auto error = split_script_line(line, ctx.words)) {
      return {false, number, fmt::format("script line {}: {} / end of line", number, *error)};
    }
    if (ctx.words.empty()) continue;
    ctx.run_frames = [this](double s, const std::function<bool()>& until) { return run_frames(s, until); };
    // Asking for one frame length runs one frame: 0.5 of a frame is below 1, 1.5 is not.
    ctx.run_frame = [this] { run_frames(frame_seconds_, {}); };
    ctx.set_frame_seconds = [this](double s) { frame_seconds_ = s; };
    ctx.print = [&out](const std::string& s) { out << s << '\n' << std::flush; };
    ScriptResult result = run_line(ctx);
    // Checked before the handler's own result, because an interrupted wait may come back as an
    // ordinary failure or even as success.
    if (stopped_) return {false, number, fmt::format("script line {}: the script to run to its end / stopped", number)};
    if (out_of_time_) {
      return {false, number,
              fmt::format("script line {}: the script to end within {} s / still running", number, time_limit_)};
    }
    // A result that holds a value is a failure; an empty one is success.
    if (result) {
      return {false, number, fmt::format("script line {}: {} / {}", number, result->expected, result->found)};
    }
  }
  return {};
}

ScriptOutcome ScriptRunner::run_file(const std::filesystem::path& file, std::ostream& out) {
  std::ifstream in(file);
  if (!in) return {false, 0, fmt::format("script {}: cannot be read", file.string())};
  std::stringstream ss;
  ss << in.rdbuf();
  return run_text(ss.str(), out);
}

}  // namespace eng
