#pragma once
// A linked GLSL program with its uniform locations looked up once by name.
#include <epoxy/gl.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace eng {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links; false with *error holding the driver's log, prefixed
  // with `name`.
  bool build(std::string_view name, const char* vertex_source, const char* fragment_source, std::string* error);
  void use() const { glUseProgram(id_); }
  GLint uniform(const char* name);
  GLuint id() const { return id_; }

 private:
  // Looked up by the caller's name as it is: no string is built per call.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  GLuint id_ = 0;
  std::unordered_map<std::string, GLint, NameHash, std::equal_to<>> uniforms_;
};

// One program in variants: the same sources with a block of #define lines after
// their #version line, chosen by a key of feature bits. A software rasteriser
// runs both sides of a branch (and every texture fetch in it) for every pixel,
// so a draw that does not use a feature gets a variant without it rather than
// one that switches it off with a uniform. Each variant is built the first time
// it is asked for; one that fails to build is reported once and not tried again.
class ProgramVariants {
 public:
  // The #define lines of a key, each ending in a newline.
  using Defines = std::function<std::string(std::uint32_t key)>;
  struct Variant {
    GlProgram program;
    std::uint64_t pass = 0;  // the caller's mark: whose per-pass uniforms it holds
  };

  void set_up(std::string name, const char* vertex_source, const char* fragment_source, Defines defines);
  // Builds the variant of `key` now: false with *error holding the driver's log.
  bool build(std::uint32_t key, std::string* error);
  // The variant of `key`, built now if new; null when it does not build.
  Variant* get(std::uint32_t key);
  void release() { built_.clear(); }
  // How many variants were asked to build so far, those that failed too.
  std::size_t built_count() const { return built_.size(); }

 private:
  std::string name_;
  const char* vertex_ = nullptr;
  const char* fragment_ = nullptr;
  Defines defines_;
  std::unordered_map<std::uint32_t, std::unique_ptr<Variant>> built_;  // null: it failed
};

}  // namespace eng
