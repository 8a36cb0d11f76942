#pragma once
// The animator parameters of a fly item; its controller defines all three.

#include <string_view>

class FlyItemAnimatorKeys {
public:
    FlyItemAnimatorKeys() = delete;

    static constexpr std::string_view ShowItem = "show_item";                              // trigger
    static constexpr std::string_view AppearanceAnimDuration = "appearance_anim_duration";  // float: the clip's length
    static constexpr std::string_view AppearanceAnimSpeed = "appearance_anim_speed";        // float: its playback speed
};
