#pragma once
// The decorations the driving and result scenes carry, each placed by one call
// from the scene that has it: roadside billboards flipping between two
// pictures, fireworks over a podium, sparkles round a win panel's title, a
// gradient on a title and a sign over a bay that turns to face the camera.
#include <memory>

#include "engine/core/math.h"

namespace eng {
class GameObject;
class Material;
class Text;
class World;
}  // namespace eng

namespace game {

struct BuiltTrack;

// The material of a billboard's face; billboards sharing one flip together.
std::shared_ptr<eng::Material> billboard_material();

// A billboard on two posts, its picture facing `facing` (a unit vector along the
// ground), standing on the ground at `at`, its face in `material`.
eng::GameObject& add_billboard(eng::World& world, eng::GameObject* parent, eng::Vec3 at, eng::Vec3 facing,
                               const std::shared_ptr<eng::Material>& material);

// Billboards beside the road, facing the cars that come: after the start and
// halfway round. Under the track's "scenery".
void dress_race_billboards(eng::World& world, const BuiltTrack& built);

// A "FINISH AHEAD" banner on the HUD `canvas`, shown for two seconds when the
// player's car passes kFinishNoticeMetres before the finish gate.
inline constexpr float kFinishNoticeMetres = 120;
eng::GameObject& add_finish_notice(eng::World& world, const BuiltTrack& built, eng::GameObject& canvas);

// Fireworks over `at`: six rockets that burst in turn once the scene starts.
eng::GameObject& add_fireworks(eng::World& world, eng::Vec3 at);

// Sparkles that flash in turn round a title at the top of a win panel's card
// as the panel opens, and a glow behind it.
void add_win_sparkles(eng::GameObject& card, eng::Vec2 title_at);

// A failure card that shakes as it appears: kFailureShakeSeconds within
// kFailureShakeUnits (canvas units) of its place, then back on it.
inline constexpr float kFailureShakeSeconds = 0.45f;
inline constexpr float kFailureShakeUnits = 14;
void add_failure_shake(eng::GameObject& card);

// A warm top-to-bottom gradient on a title.
void add_title_gradient(eng::Text& title);

// A ring of yellow dashes on the road round the player's car on the grid, for
// the countdown: it lies round `start_pose` (kStartPoseHeight above the road,
// as the track builder places the grid's poses)
// as the race opens, moves onto the car's settled pose once the car has
// dropped onto its wheels (setposition), and hides itself kStartMarkerSeconds
// after the race opens, as the countdown lets the cars go.
inline constexpr float kStartPoseHeight = 0.9f;
inline constexpr float kStartRingRadius = 2.9f;
inline constexpr float kStartMarkerSeconds = 4;
eng::GameObject& add_start_marker(eng::World& world, const eng::GameObject& start_pose);

// A "P" sign floating over a parking bay, always turned to the camera.
eng::GameObject& add_bay_sign(eng::World& world, eng::GameObject& bay, float height);

}  // namespace game
