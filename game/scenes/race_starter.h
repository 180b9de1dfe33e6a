#pragma once
// The starter by the grid of every race: she stands with her flag beside the
// left of the grid and counts the cars down while her animator's "count" is on
// (the countdown sets it).
namespace eng {
class GameObject;
class World;
}  // namespace eng

namespace game {

struct BuiltTrack;

eng::GameObject& flag_figure(eng::World& world, const BuiltTrack& built);

}  // namespace game
