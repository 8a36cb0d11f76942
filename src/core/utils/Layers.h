#pragma once
// The render layers the UI's flying items and models use, by name and number. Each number is
// looked up (and the layer named, when content has not named it yet) on first use, so the
// layers content names keep the numbers they get as it loads. Main thread only.

#include <string_view>

namespace Engine {
class GameObject;
}

class Layers {
public:
    Layers() = delete;

    static constexpr std::string_view DEFAULT = "Default";
    static constexpr std::string_view UI = "UI";
    static constexpr std::string_view UI3D = "UI3D";
    static constexpr std::string_view BOMB = "Bomb";
    static constexpr std::string_view FLY_ITEM = "FlyItem";
    static constexpr std::string_view HOURGLASS = "Hourglass";
    static constexpr std::string_view HOURGLASS_BALL = "HourglassBall";

    static int DEFAULT_INDEX();
    static int UI_INDEX();
    static int UI3D_INDEX();
    static int BOMB_INDEX();
    static int FLY_ITEM_INDEX();
    static int HOURGLASS_INDEX();
    static int HOURGLASS_BALL_INDEX();

    // The layer of `obj` and of all its descendants, inactive ones included; a layer outside
    // 0..31 changes nothing.
    static void SetLayerOnAll(Engine::GameObject& obj, int layer);
};
