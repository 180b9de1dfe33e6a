/*
 * Keeps GPU copies of meshes and textures, made the first time each is asked for and keyed by the
 * address of the CPU object. A weak pointer beside each copy tells whether that address still
 * belongs to the same object, and collect_garbage() frees the copies whose object is gone. On
 * upload a large mesh has its triangles regrouped by cluster_mesh() into ground squares and
 * facings, which faces_away() can then test against an eye position. Its equal vertices are merged
 * after that. Textures are shrunk by the quality setting and get mipmaps made on the CPU.
 * Everything that creates or deletes GL objects needs the context current.
 */
#include "engine/render/gpu_cache.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "engine/media/quality_settings.h"

namespace eng {

namespace {

void release(GpuMesh& m) {
  glDeleteVertexArrays(1, &m.vao);
  glDeleteBuffers(1, &m.vbo);
  glDeleteBuffers(1, &m.ibo);
  // Zeroes the names too, so upload() sees no vertex array and makes new objects.
  m = {};
}

// Inside out on purpose: the first grow() sets both corners to its point.
Bounds empty_bounds() {
  constexpr float big = 1e30f;
  return {{big, big, big}, {-big, -big, -big}};
}

void grow(Bounds& b, Vec3 p) {
  b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y), std::min(b.min.z, p.z)};
  b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y), std::max(b.max.z, p.z)};
}

// The six directions a triangle's outside is grouped by, in the order the
// groups of a square are uploaded (down last: the one a camera above skips).
constexpr Vec3 kFacings[6] = {{0, 1, 0}, {1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}, {0, -1, 0}};

// The outside of a triangle: counter-clockwise seen from outside in the
// renderer's left-handed frame, so against the right-hand rule. Zero when degenerate.
Vec3 outside_of(Vec3 a, Vec3 b, Vec3 c) {
  const Vec3 n = cross(b - a, c - a) * -1.0f;
  const float length = n.length();
  return length > 1e-12f ? n * (1 / length) : Vec3{};
}

// Picks the direction with the largest dot product; the earlier one wins a tie. For (0.6, 0.8, 0)
// up scores 0.8 against 0.6 and is chosen. A zero normal ends up as up as well, and
// cluster_range() marks its group as never skippable.
int facing_of(Vec3 n) {
  int best = 0;
  for (int i = 1; i < 6; ++i) {
    if (dot(n, kFacings[i]) > dot(n, kFacings[best])) best = i;
  }
  return best;
}

// The triangles of one submesh (its indices from `first`, `count` of them)
// ordered by square, then facing, written to `out` at the same place; the
// groups they make.
std::vector<GpuCluster> cluster_range(const Mesh& mesh, std::uint32_t first, std::uint32_t count,
                                      std::vector<std::uint32_t>& out) {
  struct Triangle {
    std::tuple<long, long, int> key;  // square x, square z, facing
    Vec3 outside;
    std::uint32_t at;  // its first index
  };
  std::vector<Triangle> triangles;
  triangles.reserve(count / 3);
  // Steps over whole triangles only; one or two indices left at the end keep their place in the
  // output.
  for (std::uint32_t t = first; t + 2 < first + count; t += 3) {
    const Vec3 a = mesh.vertices[mesh.indices[t]].position, b = mesh.vertices[mesh.indices[t + 1]].position,
               c = mesh.vertices[mesh.indices[t + 2]].position;
    const Vec3 middle = (a + b + c) * (1.0f / 3);
    const Vec3 outside = outside_of(a, b, c);
    // Floor rather than truncation, so that a middle just below zero falls into square -1 and
    // square 0 is not twice as wide as the others.
    triangles.push_back({{std::lround(std::floor(middle.x / kClusterSide)),
                          std::lround(std::floor(middle.z / kClusterSide)), facing_of(outside)},
                         outside,
                         t});
  }
  // Stable, so triangles of one group keep the order they had in the mesh.
  std::stable_sort(triangles.begin(), triangles.end(),
                   [](const Triangle& a, const Triangle& b) { return a.key < b.key; });
  std::vector<GpuCluster> clusters;
  std::uint32_t written = first;
  for (std::size_t i = 0; i < triangles.size(); ++i) {
    const Triangle& tri = triangles[i];
    const Vec3 facing = kFacings[std::get<2>(tri.key)];
    // The list is sorted, so a change of key is where a new group starts. Its range begins at the
    // next index to be written and grows by three with each triangle.
    if (i == 0 || tri.key != triangles[i - 1].key) clusters.push_back({{written, 0}, empty_bounds(), facing, 1});
    GpuCluster& c = clusters.back();
    for (std::uint32_t k = 0; k < 3; ++k) {
      const std::uint32_t index = mesh.indices[tri.at + k];
      out[written++] = index;
      grow(c.bounds, mesh.vertices[index].position);
    }
    c.range.index_count += 3;
    // Keeps the cosine of the widest angle between the group's facing and its triangles: outsides
    // at 1 and 0.8 leave 0.8. A degenerate triangle has no outside and sets -1, which no later
    // triangle can raise, so faces_away() never skips the group.
    c.spread = tri.outside.length() > 0.5f ? std::min(c.spread, dot(tri.outside, facing)) : -1;
  }
  return clusters;
}

void upload(GpuMesh& g, const Mesh& mesh) {
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  std::vector<std::uint32_t> indices;
  // Clustering comes first because it reads positions through the mesh's own indices. Merging
  // vertices then changes the values of the indices but not their places, so the cluster ranges
  // stay right.
  g.clusters = cluster_mesh(mesh, indices);
  const std::vector<Vertex> vertices = shared_vertices(mesh.vertices, indices);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
               GL_STATIC_DRAW);
  // The vertex array remembers this binding, so it has to be bound already when the index buffer
  // is.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
               GL_STATIC_DRAW);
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
  // Not normalised: a zone of 3 reaches the shader as 3.0, not as 3/255.
  glVertexAttribPointer(4, 1, GL_UNSIGNED_BYTE, GL_FALSE, stride, at(offsetof(Vertex, paint_zone)));
  glBindVertexArray(0);
  g.bounds = mesh.bounds();
}

}  // namespace

// Keeps the first of each set of equal vertices and points the indices at it. Vertices A, B, A, C
// become A, B, C with the moves 0, 1, 0, 2, so the indices 2, 1, 3 turn into 0, 1, 2. Comparison
// is by bits, so 0.0 and -0.0 count as different and nothing that differs at all is merged.
std::vector<Vertex> shared_vertices(const std::vector<Vertex>& vertices, std::vector<std::uint32_t>& indices) {
  using Key = std::array<std::uint32_t, 13>;  // every field's bits: position, normal, uv, colour, paint zone
  auto key_of = [](const Vertex& v) {
    Key k{};
    const float fields[12] = {v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z,
                              v.uv.x,       v.uv.y,       v.color.r,    v.color.g,  v.color.b,  v.color.a};
    std::memcpy(k.data(), fields, sizeof(fields));
    k[12] = v.paint_zone;
    return k;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      std::size_t h = 1469598103934665603ull;
      for (std::uint32_t w : k) h = (h ^ w) * 1099511628211ull;
      return h;
    }
  };
  std::unordered_map<Key, std::uint32_t, KeyHash> first_of;
  first_of.reserve(vertices.size());
  std::vector<std::uint32_t> moved(vertices.size(), 0);
  std::vector<Vertex> out;
  out.reserve(vertices.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    // The size before the push is the place the new vertex will get.
    auto [it, fresh] = first_of.try_emplace(key_of(vertices[i]), static_cast<std::uint32_t>(out.size()));
    if (fresh) out.push_back(vertices[i]);
    moved[i] = it->second;
  }
  for (std::uint32_t& i : indices) i = i < moved.size() ? moved[i] : i;
  return out;
}

// False is the cautious answer, given whenever the group might show a front to the eye. A spread
// of 0 or less means some triangle is turned at least a right angle from the facing, or is
// degenerate.
bool faces_away(const GpuCluster& c, Vec3 eye) {
  if (c.spread <= 0) return false;
  // Every triangle's outside lies within the angle whose cosine is `spread` of
  // `facing`, and every point within `radius` of `centre`: the eye is behind
  // them all when even the outside turned most toward it, at the point
  // nearest it, still faces away.
  const Vec3 centre = c.bounds.center();
  const float radius = c.bounds.size().length() * 0.5f;
  const Vec3 v = centre - eye;
  const float d = v.length();
  // With the eye inside the sphere nothing can be said about sides; this also keeps d above zero
  // for the divisions below.
  if (d <= radius) return false;
  const float cos_to = dot(c.facing, v) / d;
  const float sin_to = std::sqrt(std::max(0.0f, 1 - cos_to * cos_to));
  const float sin_spread = std::sqrt(std::max(0.0f, 1 - c.spread * c.spread));
  // The left side is the cosine of the two angles added. For a flat group straight ahead with its
  // back to the eye, radius 5 and distance 10, it is 1 > 0.5 and the group can be skipped. With
  // cos_to 0.6 and spread 0.8 it is 0.48 - 0.48 = 0, and the group stays.
  return cos_to * c.spread - sin_to * sin_spread > radius / d;
}

// Gives one list of clusters per submesh, in submesh order, or an empty result when the mesh is
// not to be split. `indices` is filled in either case, so the caller can upload it without asking
// which one happened.
std::vector<std::vector<GpuCluster>> cluster_mesh(const Mesh& mesh, std::vector<std::uint32_t>& indices) {
  indices = mesh.indices;
  const Bounds b = mesh.bounds();
  const bool big = mesh.triangle_count() >= kClusterTriangles && std::max(b.size().x, b.size().z) > 2 * kClusterSide;
  if (!big) return {};
  // cluster_range() looks vertices up without checking, so one bad index turns clustering off for
  // the whole mesh.
  for (std::uint32_t i : mesh.indices) {
    if (i >= mesh.vertices.size()) return {};
  }
  std::vector<Submesh> ranges = mesh.submeshes;
  // A mesh without submeshes is treated as a single one over all its indices.
  if (ranges.empty()) ranges.push_back({0, static_cast<std::uint32_t>(mesh.indices.size())});
  std::vector<std::vector<GpuCluster>> clusters;
  for (const Submesh& r : ranges) {
    if (r.first_index + r.index_count > mesh.indices.size()) return {};
    clusters.push_back(cluster_range(mesh, r.first_index, r.index_count, indices));
  }
  return clusters;
}

// Halves each side `limit` times, down to 1 at the least, and averages a block of fx by fy source
// pixels for each result. A width of 3 at limit 1 gives one column from all three; a width of 5
// gives two columns of two, and the last source column is left out. Averages round down: 0, 0,
// 255, 255 give 510 / 4 = 127.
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

// Null for a mesh with nothing to draw. A known mesh is uploaded again only when its revision has
// changed, so code that edits vertices in place must change the revision for it to show.
const GpuMesh* GpuCache::mesh(const std::shared_ptr<Mesh>& mesh) {
  if (!mesh || mesh->vertices.empty() || mesh->indices.empty()) return nullptr;
  GpuMesh& g = meshes_[mesh.get()];
  // True for a new entry, and also when a new mesh was allocated at the address of one that has
  // died; without this check the old one's buffers would be drawn.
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

namespace {

// Into the bound texture, each mipmap level made here by averaging the one
// above it: llvmpipe's glGenerateMipmap draws every level through its own
// pipeline, which made a scene's first frame, where all its pictures go to
// the GPU, several times slower.
void upload_with_mipmaps(Texture level) {
  for (int i = 0;; ++i) {
    glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 level.rgba.data());
    // The chain must reach 1x1 for the texture to be complete with a mipmap filter. A picture of
    // 8x2 goes through 4x1 and 2x1 to 1x1.
    if (level.width == 1 && level.height == 1) break;
    level = downscaled(level, 1);
  }
}

}  // namespace

// Gives 0, GL's name for no texture, when there are no usable pixels. A cached copy is reused
// while the object and the quality limit are the same. Changed pixels are not noticed, so after an
// edit forget() must be called to get a new upload.
GLuint GpuCache::texture(const std::shared_ptr<Texture>& texture) {
  if (texture) texture->ready();
  if (!texture || texture->empty() || !texture->is_consistent()) return 0;
  // The top value 3 means an eighth of each side: 1024 pixels become 128.
  int limit = std::clamp(QualitySettings::master_texture_limit, 0, 3);
  GpuTexture& g = textures_[texture.get()];
  if (g.id && g.source.lock() == texture && g.limit == limit) return g.id;
  // A change of limit keeps the GL name and replaces the images under it.
  if (!g.id) glGenTextures(1, &g.id);
  g.source = texture;
  g.limit = limit;
  Texture scaled = downscaled(*texture, limit);
  glBindTexture(GL_TEXTURE_2D, g.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  upload_with_mipmaps(std::move(scaled));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return g.id;
}

// The pointer serves only as a key and is not followed; an unknown one is ignored.
void GpuCache::forget(const Texture* texture) {
  auto it = textures_.find(texture);
  if (it == textures_.end()) return;
  glDeleteTextures(1, &it->second.id);
  textures_.erase(it);
}

// The cache holds no strong reference, so a dropped mesh or texture dies on its own, but its GL
// objects stay until this runs, forget() is called or the cache ends.
void GpuCache::collect_garbage() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.source.expired()) {
      release(it->second);
      // Erasing makes the iterator invalid, so the loop goes on from the one erase() returns.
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
