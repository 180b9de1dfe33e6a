#include "engine/render/gl_program.h"

#include <fmt/format.h>

#include <vector>

namespace eng {

namespace {

std::string shader_log(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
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
  GLint location = glGetUniformLocation(id_, name);
  uniforms_.emplace(name, location);
  return location;
}

}  // namespace eng
