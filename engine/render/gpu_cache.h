#pragma once
// GPU copies of meshes and textures, made on first use and kept while the
// shared data lives. A mesh is uploaded again when its revision changes; a
// texture is uploaded once (call forget() after changing its pixels). Copies of
// data that is gone are dropped by collect_garbage(), which the renderer runs
// between frames.
//
// Textures are uploaded at QualitySettings::limited_side of their size (box
// filtered), with mipmaps.
//
// A big mesh (at least kClusterTriangles triangles over more than two
// kClusterSide squares, a whole track's road) is uploaded with each submesh's
// triangles grouped by the kClusterSide square of the ground their middle lies
// over and by the one of six directions (up, the four sides, down) their
// outside faces most, every group with its own bounds and spread of facings,
// so a camera draws only the groups that reach into its view and that it can
// see the outside of (a camera high over a track skips every downward face of
// the road). The CPU copy keeps its order.
#include <epoxy/gl.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/media/texture.h"
#include "engine/render/mesh.h"

namespace eng {

// A run of one submesh's uploaded indices whose triangles lie together and
// face about the same way.
struct GpuCluster {
  Submesh range;
  Bounds bounds;  // in the mesh's own frame
  Vec3 facing;    // the direction the triangles' outsides are grouped by (unit, the mesh's frame)
  float spread;   // the least cosine between `facing` and a triangle's outside; -1 when any is degenerate
};

// Whether an eye at `eye` (in the mesh's own frame) sees only the insides of
// the cluster's triangles, which the renderer culls.
bool faces_away(const GpuCluster& cluster, Vec3 eye);

inline constexpr std::size_t kClusterTriangles = 2048;
inline constexpr float kClusterSide = 40;  // metres

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  std::uint64_t revision = 0;
  Bounds bounds;  // of the uploaded vertices, in the mesh's own frame
  // Per submesh (in the mesh's order; one when it has none), its clusters in
  // index order; empty for a mesh drawn whole.
  std::vector<std::vector<GpuCluster>> clusters;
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

// The indices of `mesh` as uploaded (each submesh's triangles grouped by the
// square under their middle) and the groups of each submesh; the indices as
// they are and no groups for a mesh that is not big.
std::vector<std::vector<GpuCluster>> cluster_mesh(const Mesh& mesh, std::vector<std::uint32_t>& indices);

// The vertices a mesh is uploaded with: each distinct vertex once (the corners
// a flat face's triangles share, which the builders write once per triangle),
// with `indices` renumbered to them; an index out of range is left as it is.
// A software rasteriser shades each uploaded vertex once per draw, so fewer
// copies is less work per frame.
std::vector<Vertex> shared_vertices(const std::vector<Vertex>& vertices, std::vector<std::uint32_t>& indices);

// The pixels a texture is uploaded with at the given texture limit (each side
// halved `limit` times, never below 1, by averaging).
Texture downscaled(const Texture& texture, int limit);

}  // namespace eng
