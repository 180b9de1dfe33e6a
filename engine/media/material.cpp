/*
 * Stores a material's colours in a map ordered by property name. The constructor puts in a white
 * main colour, so color() finds a value without a warning on a new material.
 */
#include "engine/media/material.h"

#include "engine/core/log.h"

namespace eng {

Material::Material(std::string name_, std::string shader_) : name(std::move(name_)), shader(std::move(shader_)) {
  colors_.emplace(std::string(kMainColor), Color::white());
}

bool Material::has_color(std::string_view property) const { return colors_.find(property) != colors_.end(); }

Color Material::get_color(std::string_view property) const {
  auto it = colors_.find(property);
  if (it == colors_.end()) {
    log::warning("material \"{}\" has no colour property \"{}\"", name, property);
    return Color::black();
  }
  return it->second;
}

void Material::set_color(std::string_view property, Color c) {
  auto it = colors_.find(property);
  // The string key is built only when the property is new; changing an existing colour needs no
  // allocation for the name.
  if (it == colors_.end()) {
    colors_.emplace(std::string(property), c);
  } else {
    it->second = c;
  }
}

std::vector<std::string> Material::color_property_names() const {
  std::vector<std::string> names;
  names.reserve(colors_.size());
  for (const auto& [property, value] : colors_) names.push_back(property);
  return names;
}

}  // namespace eng
