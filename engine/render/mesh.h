#pragma once
// Meshes and the component that shows one. Meshes are shared data (shared_ptr),
// built by the game's procedural art at start-up and drawn by the renderer.
//
// Coordinates are the object's local frame (y up, +z forward, +x right).
// Triangles are counter-clockwise seen from outside (front faces). A mesh has
// one or more submeshes (ranges of `indices`); submesh i is drawn with the
// renderer's material i (the last material when there are fewer).
//
// Two-tone car paint: a material whose shader is kCarBodyShader paints each
// vertex by its paint_zone: zone 0 takes the main colour "_Color", zone 1 the
// second colour "_ColOut" and zone 2 the third "_ColIn" (a missing property
// falls back to "_Color"). The vertex colour still multiplies the result, so
// white keeps the paint as chosen. Other shaders ignore paint_zone.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace eng {

inline constexpr std::string_view kCarBodyShader = "CarBody";
// Distant scenery drawn as its picture shows it: no lights, no fog.
inline constexpr std::string_view kBackgroundShader = "Background";

struct Vertex {
  Vec3 position;
  Vec3 normal{0, 1, 0};
  Vec2 uv;
  Color color = Color::white();  // multiplied with the material colour
  std::uint8_t paint_zone = 0;   // 0 "_Color", 1 "_ColOut", 2 "_ColIn" (car-body shader only)
};

struct Submesh {
  std::uint32_t first_index = 0;
  std::uint32_t index_count = 0;
};

struct Bounds {
  Vec3 min, max;
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 size() const { return max - min; }
};

struct Mesh {
  std::string name;
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<Submesh> submeshes;  // empty: one submesh over every index
  // Bumped whenever the data changes, so a GPU copy knows to upload again.
  std::uint64_t revision = 0;

  std::size_t triangle_count() const { return indices.size() / 3; }
  Bounds bounds() const;
  // Appends another mesh's triangles as a new submesh, scaled, rotated, then moved by `offset`.
  void append(const Mesh& other, Vec3 offset = {}, Quat rotation = {}, Vec3 scale = Vec3::one());
  // Closes the current run of indices as a submesh.
  void end_submesh();
};

// Meshes by name ("car_body/Vento", "kit/cone"), filled by the game's art at
// start-up so that scene builders and templates can name what they show.
class MeshLibrary {
 public:
  static MeshLibrary& instance();
  void add(std::shared_ptr<Mesh> mesh);  // replaces one with the same name
  std::shared_ptr<Mesh> find(std::string_view name) const;
  std::size_t size() const { return meshes_.size(); }
  void clear() { meshes_.clear(); }

 private:
  std::map<std::string, std::shared_ptr<Mesh>, std::less<>> meshes_;
};

}  // namespace eng
