#include "engine/render/gpu_cache.h"

#include <algorithm>
#include <cstddef>

#include "engine/media/quality_settings.h"

namespace eng {

namespace {

void release(GpuMesh& m) {
  glDeleteVertexArrays(1, &m.vao);
  glDeleteBuffers(1, &m.vbo);
  glDeleteBuffers(1, &m.ibo);
  m = {};
}

void upload(GpuMesh& g, const Mesh& mesh) {
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)), mesh.vertices.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  constexpr auto stride = static_cast<GLsizei>(sizeof(Vertex));
  auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, color)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 1, GL_UNSIGNED_BYTE, GL_FALSE, stride, at(offsetof(Vertex, paint_zone)));
  glBindVertexArray(0);
  g.bounds = mesh.bounds();
}

}  // namespace

Texture downscaled(const Texture& t, int limit) {
  if (limit <= 0 || t.empty()) return t;
  int w = std::max(1, t.width >> limit), h = std::max(1, t.height >> limit);
  int fx = t.width / w, fy = t.height / h;
  Texture out;
  out.width = w;
  out.height = h;
  out.name = t.name;
  out.rgba.resize(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      for (int c = 0; c < 4; ++c) {
        unsigned sum = 0;
        for (int sy = 0; sy < fy; ++sy) {
          for (int sx = 0; sx < fx; ++sx) {
            sum += t.rgba[(static_cast<std::size_t>(y * fy + sy) * t.width + (x * fx + sx)) * 4 + c];
          }
        }
        out.rgba[(static_cast<std::size_t>(y) * w + x) * 4 + c] = static_cast<std::uint8_t>(sum / (fx * fy));
      }
    }
  }
  return out;
}

GpuCache::~GpuCache() {
  for (auto& [key, m] : meshes_) release(m);
  for (auto& [key, t] : textures_) glDeleteTextures(1, &t.id);
}

const GpuMesh* GpuCache::mesh(const std::shared_ptr<Mesh>& mesh) {
  if (!mesh || mesh->vertices.empty() || mesh->indices.empty()) return nullptr;
  GpuMesh& g = meshes_[mesh.get()];
  if (g.source.lock() != mesh) {
    if (g.vao) release(g);
    g.source = mesh;
    g.revision = mesh->revision + 1;  // forces the upload below
  }
  if (g.revision != mesh->revision) {
    upload(g, *mesh);
    g.revision = mesh->revision;
  }
  return &g;
}

GLuint GpuCache::texture(const std::shared_ptr<Texture>& texture) {
  if (texture) texture->ready();
  if (!texture || texture->empty() || !texture->is_consistent()) return 0;
  int limit = std::clamp(QualitySettings::master_texture_limit, 0, 3);
  GpuTexture& g = textures_[texture.get()];
  if (g.id && g.source.lock() == texture && g.limit == limit) return g.id;
  if (!g.id) glGenTextures(1, &g.id);
  g.source = texture;
  g.limit = limit;
  Texture scaled = downscaled(*texture, limit);
  glBindTexture(GL_TEXTURE_2D, g.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, scaled.width, scaled.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               scaled.rgba.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return g.id;
}

void GpuCache::forget(const Texture* texture) {
  auto it = textures_.find(texture);
  if (it == textures_.end()) return;
  glDeleteTextures(1, &it->second.id);
  textures_.erase(it);
}

void GpuCache::collect_garbage() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.source.expired()) {
      release(it->second);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.source.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace eng
