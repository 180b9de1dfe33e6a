#pragma once
// The menu's fuel bar. Fuel is the stored counter "fuel_points", ten points to
// a segment; nothing refuses a level for want of fuel.
//
// start(): publishes the bar (instance, and as the fuel reward's payee), gives
// a profile without "fuel_points" the starting `fuel` (100) and draws.
// draw(): with f points and n = floor(f / 10), when f >= 10 each of the first n
// segments (no more than the bar has) whose fill is below n gets fill n, which
// shows it full; every other segment keeps the fill it has (the scene gives
// the starting fill). So 35 points fill three segments, 9 points none, and
// 120 points all ten without reaching past the last.
// ad_call_fuel(): names the fuel reward and asks for a rewarded video.
// ad_fuel_result(): the video was watched to the end: "fuel_points" += 20, draw.
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "game/ads/reward_payees.h"
#include "game/session/session.h"

namespace game {

class FuelManagement : public eng::Component, public FuelRewardPayee {
  KB_COMPONENT(FuelManagement)
 public:
  static inline int& fuel = session_value<int>(100);
  static inline InstanceSlot<FuelManagement>& instance = session_instance<FuelManagement>();
  std::vector<eng::Ref<eng::Image>> fuel_filled_img;

  static void register_operations(eng::OperationTable& ops);
  void ad_call_fuel();
  void ad_fuel_result() override;
  void draw();

 protected:
  void start() override;
  void on_destroy() override;
};

// Whether draw() shows segment `segment` (0-based) full for `points`.
bool fuel_segment_filled(int points, int segment);

}  // namespace game
