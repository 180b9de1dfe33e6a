#pragma once
// Materials: what a renderer needs to draw a surface. Shared through shared_ptr:
// every renderer holding the same material shows a change at once (the car body
// material painted in the garage is the one the race car uses).
//
// Colour properties are named as the shader names them ("_ColOut", "_ColIn").
// The main colour is the property "_Color" and the main texture "_MainTex", so
// color() and get_color("_Color") are the same value. There is no shader schema
// here: set_color adds a property the material did not have. get_color of a
// property the material lacks logs a warning naming both and returns black.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/media/texture.h"

namespace eng {

class Material {
 public:
  static constexpr std::string_view kMainColor = "_Color";
  static constexpr std::string_view kMainTexture = "_MainTex";

  explicit Material(std::string name = {}, std::string shader = "Standard");
  static std::shared_ptr<Material> make(std::string name, std::string shader = "Standard") {
    return std::make_shared<Material>(std::move(name), std::move(shader));
  }
  // A separate copy with the same properties (its own later changes stay its own).
  std::shared_ptr<Material> clone() const { return std::make_shared<Material>(*this); }

  std::string name;
  std::string shader;

  Color color() const { return get_color(kMainColor); }
  void set_color(Color c) { set_color(kMainColor, c); }
  const std::shared_ptr<Texture>& main_texture() const { return main_texture_; }
  void set_main_texture(std::shared_ptr<Texture> texture) { main_texture_ = std::move(texture); }

  bool has_color(std::string_view property) const;
  Color get_color(std::string_view property) const;
  void set_color(std::string_view property, Color c);
  // Property names in name order (tools, the renderer's uniform upload).
  std::vector<std::string> color_property_names() const;

 private:
  std::map<std::string, Color, std::less<>> colors_;
  std::shared_ptr<Texture> main_texture_;
};

}  // namespace eng
