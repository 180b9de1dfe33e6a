#pragma once
// Frame time. Scaled time stops while time_scale is 0; unscaled time never does.
// Fixed steps are 0.02 s of scaled time: each frame runs as many as the scaled time
// since the last one requires, at most max_fixed_steps (the rest is dropped, so a
// long stall does not snowball).
#include <cstdint>

namespace eng {

// Within a frame, time and unscaled_time are the values at the frame's start
// (0 in the first frame); they advance by the frame's deltas when it ends.
struct Time {
  double time = 0;                // scaled seconds since start, at this frame's start
  double unscaled_time = 0;       // real seconds since start, at this frame's start
  float delta_time = 0;           // scaled seconds of this frame
  float unscaled_delta_time = 0;  // real seconds of this frame
  float time_scale = 1;
  float fixed_delta_time = 0.02f;
  double fixed_time = 0;  // scaled time at the current fixed step
  int max_fixed_steps = 8;
  std::uint64_t frame_count = 0;  // frames completed
  bool in_fixed_step = false;

  // The step a per-step or per-frame callback should integrate over.
  float delta() const { return in_fixed_step ? fixed_delta_time : delta_time; }
};

}  // namespace eng
