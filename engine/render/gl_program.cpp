/*
 * Compiles and links GLSL programs and keeps variants of one program by key.
 * ProgramVariants::get() looks a key up and on a miss goes through build(), which inserts the
 * key's #define lines into both sources and hands them to GlProgram::build(). The outcome is
 * stored either way, a null entry standing for failure. The calls here, destructors included, need
 * the GL context current.
 */
#include "engine/render/gl_program.h"

#include <fmt/format.h>

#include <vector>

#include "engine/core/log.h"

namespace eng {

namespace {

// `source` with `defines` after its first line (the #version line, which must come first).
std::string with_defines(const char* source, const std::string& defines) {
  // "#version 330\nvoid main..." becomes the version line, the defines, then "void main...". A
  // source without a newline gets one first, so the defines do not run into its only line.
  std::string s(source);
  const std::size_t end = s.find('\n');
  if (end == std::string::npos) return s + "\n" + defines;
  return s.insert(end + 1, defines);
}

std::string shader_log(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // GL counts the closing zero in the length. A length of 0 still gets one zeroed byte, which
  // reads as an empty string.
  std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1));
  glGetShaderInfoLog(shader, length, nullptr, log.data());
  return log.data();
}

GLuint compile(GLenum type, const char* source, std::string& error) {
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    error = shader_log(shader);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

bool GlProgram::build(std::string_view name, const char* vs, const char* fs, std::string* error) {
  std::string log;
  GLuint v = compile(GL_VERTEX_SHADER, vs, log);
  // The fragment shader is skipped once the vertex shader fails, so the log holds the first
  // failure.
  GLuint f = v ? compile(GL_FRAGMENT_SHADER, fs, log) : 0;
  if (!v || !f) {
    if (v) glDeleteShader(v);
    if (error) *error = fmt::format("shader {}: {}", name, log);
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, v);
  glAttachShader(program, f);
  glLinkProgram(program);
  // An attached shader is only marked for deletion here; GL frees it along with the program.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1));
    glGetProgramInfoLog(program, length, nullptr, text.data());
    glDeleteProgram(program);
    if (error) *error = fmt::format("shader {}: {}", name, text.data());
    return false;
  }
  id_ = program;
  return true;
}

GLint GlProgram::uniform(const char* name) {
  auto it = uniforms_.find(std::string_view(name));
  if (it != uniforms_.end()) return it->second;
  // A name the program lacks gives -1, which is cached too; the glUniform calls ignore that
  // location.
  GLint location = glGetUniformLocation(id_, name);
  uniforms_.emplace(name, location);
  return location;
}

void ProgramVariants::set_up(std::string name, const char* vertex_source, const char* fragment_source,
                             Defines defines) {
  // Variants of the earlier sources are destroyed, so pointers from get() end here. The two source
  // pointers are kept, not copied, and must stay valid as long as variants are built.
  built_.clear();
  name_ = std::move(name);
  vertex_ = vertex_source;
  fragment_ = fragment_source;
  defines_ = std::move(defines);
}

bool ProgramVariants::build(std::uint32_t key, std::string* error) {
  auto it = built_.find(key);
  if (it != built_.end()) {
    if (!it->second && error) *error = fmt::format("shader {} variant {:#x} did not build", name_, key);
    return it->second != nullptr;
  }
  const std::string defines = defines_ ? defines_(key) : std::string();
  auto variant = std::make_unique<Variant>();
  const bool ok = variant->program.build(fmt::format("{} ({:#x})", name_, key), with_defines(vertex_, defines).c_str(),
                                         with_defines(fragment_, defines).c_str(), error);
  built_.emplace(key, ok ? std::move(variant) : nullptr);
  return ok;
}

ProgramVariants::Variant* ProgramVariants::get(std::uint32_t key) {
  auto it = built_.find(key);
  if (it != built_.end()) return it->second.get();
  std::string error;
  if (!build(key, &error)) log::error("{}", error);
  // build() has left an entry for the key, so this finds it, null after a failure. The variant
  // sits behind a unique_ptr and keeps its address when the map grows.
  return built_[key].get();
}

}  // namespace eng
