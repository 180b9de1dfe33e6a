#pragma once
// Particle systems: smoke, sparks and confetti as camera-facing billboards.
//
// While playing, a system emits emission_rate particles a second from its
// object's position into a cone of spread_degrees around the object's forward
// axis at start_speed; each lives start_lifetime seconds, pulled by gravity
// (gravity_modifier times 9.81 m/s² down), its colour going from start_color to
// end_color and its size from start_size to start_size * end_size_factor.
// Particles are kept in world space, so a moving emitter leaves a trail.
// stop() ends the emission and lets the living particles finish; stop(true)
// clears them too. A system that is not looping stops emitting after
// `duration` seconds. Simulation runs in update() on scaled time.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/operations.h"
#include "engine/media/texture.h"

namespace eng {

struct Particle {
  Vec3 position;
  Vec3 velocity;
  float age = 0;
  float lifetime = 1;
};

class ParticleSystem : public Component {
  KB_COMPONENT(ParticleSystem)
 public:
  bool play_on_awake = true;
  bool looping = true;
  float duration = 1;
  float emission_rate = 20;
  float start_lifetime = 1;
  float start_speed = 2;
  float start_size = 0.3f;
  float end_size_factor = 1;
  Color start_color = Color::white();
  Color end_color{1, 1, 1, 0};
  float gravity_modifier = 0;
  float spread_degrees = 25;
  int max_particles = 500;
  std::shared_ptr<Texture> texture;  // none: a soft round dot

  static void register_operations(OperationTable& ops);
  void play();
  void stop() { stop(false); }
  void stop(bool clear);
  void clear() { particles_.clear(); }
  bool is_playing() const { return playing_; }
  // Playing or still showing particles.
  bool is_alive() const { return playing_ || !particles_.empty(); }
  void emit(int count);
  // Advances the particles and the emission by `dt` seconds.
  void simulate(float dt);
  const std::vector<Particle>& particles() const { return particles_; }
  // Size and colour of a particle at its age.
  float size_of(const Particle& p) const;
  Color color_of(const Particle& p) const;

 protected:
  void awake() override;
  void update() override;

 private:
  float random01();
  Vec3 random_direction();

  std::vector<Particle> particles_;
  bool playing_ = false;
  float play_time_ = 0;
  float emit_debt_ = 0;
  std::uint32_t seed_ = 0x9e3779b9u;
};

}  // namespace eng
