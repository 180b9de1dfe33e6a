#pragma once
// Named stores of the generated sounds, pictures and materials, filled once at
// start-up by build_art() (art.h) so scenes and screens can ask for them by
// name. Meshes go to the engine's MeshLibrary. Entries are shared: a screen that
// changes a material's colour changes it everywhere it is shown.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/media/audio_clip.h"
#include "engine/media/material.h"
#include "engine/media/texture.h"

namespace game::art {

template <class T>
class NamedLibrary {
 public:
  static NamedLibrary& instance() {
    static NamedLibrary library;
    return library;
  }
  // Replaces an entry of the same name.
  void add(std::string name, std::shared_ptr<T> item) { items_.insert_or_assign(std::move(name), std::move(item)); }
  // nullptr when nothing has that name.
  std::shared_ptr<T> find(std::string_view name) const {
    auto it = items_.find(name);
    return it == items_.end() ? nullptr : it->second;
  }
  bool contains(std::string_view name) const { return items_.find(name) != items_.end(); }
  std::size_t size() const { return items_.size(); }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& [name, item] : items_) out.push_back(name);
    return out;
  }
  void clear() { items_.clear(); }

 private:
  std::map<std::string, std::shared_ptr<T>, std::less<>> items_;
};

using ClipLibrary = NamedLibrary<eng::AudioClip>;
using TextureLibrary = NamedLibrary<eng::Texture>;
using MaterialLibrary = NamedLibrary<eng::Material>;

}  // namespace game::art
