#pragma once
// GPU copies of meshes and textures, made on first use and kept while the
// shared data lives. A mesh is uploaded again when its revision changes; a
// texture is uploaded once (call forget() after changing its pixels). Copies of
// data that is gone are dropped by collect_garbage(), which the renderer runs
// between frames.
//
// Textures are uploaded at QualitySettings::limited_side of their size (box
// filtered), with mipmaps.
#include <epoxy/gl.h>

#include <memory>
#include <unordered_map>

#include "engine/media/texture.h"
#include "engine/render/mesh.h"

namespace eng {

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  std::uint64_t revision = 0;
  Bounds bounds;  // of the uploaded vertices, in the mesh's own frame
  std::weak_ptr<Mesh> source;
};

struct GpuTexture {
  GLuint id = 0;
  int limit = 0;  // the texture limit it was uploaded at
  std::weak_ptr<Texture> source;
};

class GpuCache {
 public:
  GpuCache() = default;
  ~GpuCache();
  GpuCache(const GpuCache&) = delete;
  GpuCache& operator=(const GpuCache&) = delete;

  const GpuMesh* mesh(const std::shared_ptr<Mesh>& mesh);
  // 0 for a missing, empty or inconsistent texture.
  GLuint texture(const std::shared_ptr<Texture>& texture);
  void forget(const Texture* texture);
  void collect_garbage();

 private:
  std::unordered_map<const Mesh*, GpuMesh> meshes_;
  std::unordered_map<const Texture*, GpuTexture> textures_;
};

// The pixels a texture is uploaded with at the given texture limit (each side
// halved `limit` times, never below 1, by averaging).
Texture downscaled(const Texture& texture, int limit);

}  // namespace eng
