#pragma once
// The stage a module or panel files its subscriptions under: what it subscribes while
// hidden lives until it is destroyed, what it subscribes while shown ends with the hide.

#include <cstdint>

namespace Zarvo::Core::Enums {

enum class SubscriptionStage : std::int32_t { None = 0, Inactive = 1, Show = 2 };

}  // namespace Zarvo::Core::Enums
