#pragma once
// Components the scenes carry that do nothing: their callbacks and operations
// are empty, so a scene that names them (a binding to setlook or _g321o, an
// edge marker over a gauge) builds and runs exactly as without them.
// PointInTime is a pose (position and rotation), recorded and nothing more.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/operations.h"
#include "engine/ui/image.h"

namespace game {

struct PointInTime {
  eng::Vec3 position;
  eng::Quat rotation;
  PointInTime(eng::Vec3 p, eng::Quat r) : position(p), rotation(r) {}
};

class FlagsTrigger : public eng::Component {
  KB_COMPONENT(FlagsTrigger)
 public:
  std::vector<eng::Ref<eng::GameObject>> Todestroy;
};

class changePosition : public eng::Component {
  KB_COMPONENT(changePosition)
};

class colorchange : public eng::Component {
  KB_COMPONENT(colorchange)
};

class onstartposition : public eng::Component {
  KB_COMPONENT(onstartposition)
 public:
  int index = 0;
};

class edgeofimage : public eng::Component {
  KB_COMPONENT(edgeofimage)
 public:
  eng::Ref<eng::Image> _image;
  eng::Ref<eng::GameObject> _edgeRect;
  eng::Ref<eng::GameObject> _imgRect;
  float EdgeMargin = 20;
  bool HideWhenNotFilled = true;
};

class enablecamera : public eng::Component {
  KB_COMPONENT(enablecamera)
 public:
  static void register_operations(eng::OperationTable& ops) { ops.add("setlook", &enablecamera::setlook); }
  void setlook() {}
};

class setglowcam : public eng::Component {
  KB_COMPONENT(setglowcam)
};

class justCheck : public eng::Component {
  KB_COMPONENT(justCheck)
 public:
  static void register_operations(eng::OperationTable& ops) { ops.add("_g321o", &justCheck::_g321o); }
  void _g321o() {}
};

}  // namespace game
