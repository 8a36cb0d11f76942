#pragma once
// An automated player for headless runs (`--autoplay`): an input backend that looks at what a
// person would see (the HUD's screens, the level's chapters, the stick, the picture, the
// camera) and answers with pointer events through the engine's input, so the game cannot
// tell it from a person. It never calls the game.
//
//   start screen   a tap (down, up on the next frame) at the centre of the screen
//   pour chapter   holds the pointer down at the centre until the chapter ends
//   draw chapter   once the camera has stopped, presses and drags the stick so that its brush
//                  sweeps the picture in a serpentine, rows one brush radius apart, until the
//                  chapter ends; a drag that would leave the screen lifts and presses again at
//                  the centre, as a finger does
//   end screen     a tap at the centre of the end screen's first active button
//
// After each change (a chapter or a screen) the pointer is lifted and left up for a moment,
// so the next chapter sees the finger up (it ignores a press held over from the last one) and
// a due interstitial can show. Main thread only: Poll runs in the frame's input step.

#include "platform/engine/scene/Input.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <vector>

class DrawTexture;
class Player;

class Autoplay final : public Engine::InputBackend {
public:
    // Frames the pointer stays up after each change.
    static constexpr int kPauseFrames = 30;
    // Frames an end screen is looked at before its button is pressed.
    static constexpr int kReadFrames = 45;

    void Poll(long long frame, double realtime, std::vector<Engine::InputEvent>& out) override;

private:
    // What the screen shows, as far as the player's next move goes.
    enum class Scene { Waiting, StartScreen, Pour, Draw, EndScreen };
    struct Situation {
        Scene scene = Scene::Waiting;
        const Player* player = nullptr;
        int chapter = -1;
    };

    Situation Look() const;
    void Press(Engine::Vector2 at, std::vector<Engine::InputEvent>& out);
    void Release(std::vector<Engine::InputEvent>& out);
    void Tap(Engine::Vector2 at, std::vector<Engine::InputEvent>& out);
    // One frame of dragging; false when the chapter can't be drawn (no picture or stick).
    bool Drag(const Situation& now, std::vector<Engine::InputEvent>& out);
    // Brush targets in world space over the picture's drawn pixels, in sweep order; `pass`
    // shifts the rows by half a spacing every other pass.
    void PlanSweep(const DrawTexture& picture, int pass);
    static Engine::Vector2 ScreenCentre();

    Scene m_scene = Scene::Waiting;
    const Player* m_player = nullptr;
    int m_chapter = -1;
    int m_wait = 0;          // frames to do nothing
    bool m_down = false;
    bool m_releaseNext = false;  // a tap's second half
    Engine::Vector2 m_pointer;

    // The draw chapter's sweep.
    std::vector<Engine::Vector3> m_targets;
    std::size_t m_next = 0;
    int m_pass = 0;
    float m_maxStep = 0.0f;     // world units the brush may move per frame
    float m_reachRadius = 0.0f;  // world units that count as on the target
    float m_lastDistance = 0.0f;  // from the stick to its target, last frame
    int m_stuckFrames = 0;        // frames without getting closer
};
