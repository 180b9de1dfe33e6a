/*
 * Builds up mesh data and keeps finished meshes by name. append() and end_submesh() maintain one
 * rule: submeshes follow each other in index order, so the end of the last one is where uncovered
 * indices begin.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <limits>

namespace eng {

Bounds Mesh::bounds() const {
  if (vertices.empty()) return {};
  constexpr float big = std::numeric_limits<float>::max();
  Bounds b{{big, big, big}, {-big, -big, -big}};
  for (const Vertex& v : vertices) {
    b.min = {std::min(b.min.x, v.position.x), std::min(b.min.y, v.position.y), std::min(b.min.z, v.position.z)};
    b.max = {std::max(b.max.x, v.position.x), std::max(b.max.y, v.position.y), std::max(b.max.z, v.position.z)};
  }
  return b;
}

void Mesh::end_submesh() {
  // With a last submesh of {0, 30} and 36 indices this adds {30, 6}; a second call finds nothing
  // uncovered and adds nothing.
  std::uint32_t covered = submeshes.empty() ? 0 : submeshes.back().first_index + submeshes.back().index_count;
  auto total = static_cast<std::uint32_t>(indices.size());
  if (total > covered) submeshes.push_back({covered, total - covered});
}

void Mesh::append(const Mesh& other, Vec3 offset, Quat rotation, Vec3 scale_by) {
  // Closes loose indices first, so they do not merge into the appended part. The submeshes of
  // `other` are not carried over: its indices become one range.
  end_submesh();
  auto base = static_cast<std::uint32_t>(vertices.size());
  for (Vertex v : other.vertices) {
    v.position = rotation * eng::scale(scale_by, v.position) + offset;
    v.normal = (rotation * v.normal).normalized();
    vertices.push_back(v);
  }
  for (std::uint32_t i : other.indices) indices.push_back(base + i);
  end_submesh();
  ++revision;
}

MeshLibrary& MeshLibrary::instance() {
  static MeshLibrary library;
  return library;
}

void MeshLibrary::add(std::shared_ptr<Mesh> mesh) {
  std::string name = mesh->name;
  meshes_.insert_or_assign(std::move(name), std::move(mesh));
}

std::shared_ptr<Mesh> MeshLibrary::find(std::string_view name) const {
  auto it = meshes_.find(name);
  return it == meshes_.end() ? nullptr : it->second;
}

}  // namespace eng
