/*
 * Moves, ages and emits the particles of one effect. Each update() passes the frame time to
 * simulate(), which moves the living particles, drops the expired ones and, while playing, has
 * emit() add new ones. play() and stop() switch only the emission, so a stopped system goes on
 * simulating what is left unless it is cleared.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace eng {

void ParticleSystem::register_operations(OperationTable& ops) {
  ops.add("play", &ParticleSystem::play);
  ops.add("stop", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::stop));
  ops.add("clear", &ParticleSystem::clear);
  ops.add("emit", &ParticleSystem::emit);
}

void ParticleSystem::awake() {
  // Mixes in the slot so that identical effects in different slots do not move in step.
  seed_ ^= static_cast<std::uint32_t>(slot_id().index * 2654435761u);
  if (play_on_awake) play();
}

void ParticleSystem::update() { simulate(world().time().delta_time); }

void ParticleSystem::play() {
  playing_ = true;
  play_time_ = 0;
}

void ParticleSystem::stop(bool clear_particles) {
  playing_ = false;
  emit_debt_ = 0;
  if (clear_particles) particles_.clear();
}

float ParticleSystem::random01() {
  // xorshift: the game's own random sequence stays untouched by effects.
  seed_ ^= seed_ << 13;
  seed_ ^= seed_ >> 17;
  seed_ ^= seed_ << 5;
  // 24 bits fit a float exactly, so the result is at least 0 and below 1.
  return static_cast<float>(seed_ & 0xffffff) / static_cast<float>(0x1000000);
}

Vec3 ParticleSystem::random_direction() {
  float spread = std::clamp(spread_degrees, 0.0f, 180.0f) * kDegToRad;
  float cos_max = std::cos(spread);
  // An evenly picked cosine spreads directions evenly over the cap: 25 degrees gives z from about
  // 0.906 to 1.
  float z = 1 - random01() * (1 - cos_max);
  float r = std::sqrt(std::max(0.0f, 1 - z * z));
  float phi = random01() * 2 * kPi;
  return transform().rotation() * Vec3{r * std::cos(phi), r * std::sin(phi), z};
}

void ParticleSystem::emit(int count) {
  Vec3 origin = transform().position();
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < max_particles; ++i) {
    // The floor keeps size_of() and color_of() from dividing by zero.
    particles_.push_back({origin, random_direction() * start_speed, 0, std::max(0.01f, start_lifetime)});
  }
}

void ParticleSystem::simulate(float dt) {
  if (dt <= 0) return;
  Vec3 gravity{0, -9.81f * gravity_modifier, 0};
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!playing_) return;
  play_time_ += dt;
  // Fractions carry over: at 20 a second and steps of 0.03, the debt reaches 0.6, then 1.2, which
  // emits one and keeps 0.2.
  emit_debt_ += emission_rate * dt;
  int due = static_cast<int>(emit_debt_);
  emit_debt_ -= static_cast<float>(due);
  emit(due);
  if (!looping && play_time_ >= duration) playing_ = false;
}

float ParticleSystem::size_of(const Particle& p) const {
  float t = clamp01(p.age / p.lifetime);
  return start_size * lerp(1.0f, end_size_factor, t);
}

Color ParticleSystem::color_of(const Particle& p) const {
  return lerp(start_color, end_color, clamp01(p.age / p.lifetime));
}

}  // namespace eng
