#pragma once
// One animated element of a panel (or of a widget): plays its show and hide on one animator
// through the panel protocol, which every controller used here must define:
//
//   "use_instance"      bool     the call's instant flag or the config's m_useInstance
//   "horizontal_align"  int      MoveHorizontalAlign: the side the element moves from or to
//   "vertical_align"    int      MoveVerticalAlign
//   "use_scale"         bool     the element scales
//   "play_show"         trigger  set by PlayShow, reset by PlayHide
//   "play_hide"         trigger  set by PlayHide, reset by PlayShow
//   "ui_panel_anim_show", "ui_panel_anim_hide"   the states on layer 0 it rests in once
//                                                 shown, once hidden
//
// The parameters are set in one call; the animator acts on them at its next update (see
// Animator.h), so an element rests in its new state one animator update after the call at
// the earliest. An entry without an animator has nothing to play and counts as resting.

#include "platform/object/Object.h"

#include <string_view>

namespace Engine {
class Animator;
}

class UIPanelAnimator {
public:
    static constexpr std::string_view kUseInstance = "use_instance";
    static constexpr std::string_view kHorizontalAlign = "horizontal_align";
    static constexpr std::string_view kVerticalAlign = "vertical_align";
    static constexpr std::string_view kUseScale = "use_scale";
    static constexpr std::string_view kPlayShow = "play_show";
    static constexpr std::string_view kPlayHide = "play_hide";
    static constexpr std::string_view kShowState = "ui_panel_anim_show";
    static constexpr std::string_view kHideState = "ui_panel_anim_hide";

    enum class MoveHorizontalAlign { Center = 0, Left = 1, Right = 2 };
    enum class MoveVerticalAlign { Center = 0, Top = 1, Bottom = 2 };

    class Config {
    public:
        float Delay() const { return m_delay; }
        float Speed() const { return m_speed; }
        bool UseInstance() const { return m_useInstance; }
        bool UseScale() const { return m_useScale; }
        MoveHorizontalAlign HorizontalAlign() const { return m_horizontalAlign; }
        MoveVerticalAlign VerticalAlign() const { return m_verticalAlign; }

        float m_delay = 0.0f;  // seconds from the start of the panel's show or hide
        float m_speed = 1.0f;  // the animator's playback speed
        bool m_useInstance = false;
        bool m_useScale = false;
        MoveHorizontalAlign m_horizontalAlign = MoveHorizontalAlign::Center;
        MoveVerticalAlign m_verticalAlign = MoveVerticalAlign::Center;
    };

    const Config& ShowConfig() const { return m_showConfig; }
    const Config& HideConfig() const { return m_hideConfig; }
    Engine::Animator* Animator() const;

    // Also writes the warning line "m_animator.SetTrigger(\"play_show\"); m_animator=<name> (Animator)".
    void PlayShow(bool showInstance);
    void PlayHide(bool hideInstance);
    // The animator rests in "ui_panel_anim_show" / "ui_panel_anim_hide" on layer 0.
    bool IsShow() const;
    bool IsHide() const;

    Engine::Handle<Engine::Animator> m_animator;
    Config m_showConfig;
    Config m_hideConfig;

private:
    // The protocol's parameters from `config`, then `reset` reset and `set` set; the animator
    // played, or null without one.
    Engine::Animator* Play(const Config& config, bool instance, std::string_view set, std::string_view reset) const;
    bool RestsIn(std::string_view state) const;
};
