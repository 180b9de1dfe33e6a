#pragma once
// The few remote calls of the race that the room server also reads: it relays
// every call as it is, but keeps a room that started racing closed to newcomers,
// takes the route from the creator's route call and witnesses each finish
// before it relays it.
#include <string_view>

namespace protocol {

// Sent by the joiner when both are set: the room goes to the race.
inline constexpr std::string_view kRaceStartCall = "loadlevel";
// The creator's choice of route: one int32, the route's number.
inline constexpr std::string_view kRouteCall = "setlevelpref";
// A driver's own finish: one int32, the driver's race number.
inline constexpr std::string_view kFinishCall = "loadwinscene";

}  // namespace protocol
