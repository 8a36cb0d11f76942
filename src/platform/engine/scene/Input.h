#pragma once
// The primary pointer, keyboard keys and how the device is held. A backend (the window, or
// an input script in headless runs) delivers events at the start of each frame; the "this frame" queries
// hold until the next frame's poll. Screen positions are pixels, origin bottom-left.

#include "platform/engine/scene/Application.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class KeyCode {
    None = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, Backspace, Tab, Delete,
    LeftArrow, RightArrow, UpArrow, DownArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

std::string_view KeyName(KeyCode key);
std::optional<KeyCode> KeyFromName(std::string_view name);  // "V", "Space", "F11"...

struct InputEvent {
    // Pause and Resume: the application went to the background and came back (the runtime
    // applies them through Runtime::SetPaused; the input state ignores them).
    enum class Type { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Quit, Pause, Resume };
    Type type = Type::PointerMove;
    Vector2 position;          // pointer events
    KeyCode key = KeyCode::None;  // key events
};

// Feeds the engine's input; the window backend and the input-script player implement it.
class InputBackend {
public:
    virtual ~InputBackend() = default;
    // Events for the frame about to run, in the order they happened.
    virtual void Poll(long long frame, double realtime, std::vector<InputEvent>& out) = 0;
    // True once a scripted source has nothing more to deliver; live sources never finish.
    virtual bool Finished() const { return false; }
};

class InputState {
public:
    // Clears the "this frame" flags. A press released in the frame it began stays held for
    // that frame and reports its release in the next, so code that takes the press in one
    // frame and waits for the release sees both.
    void BeginFrame();
    void Apply(const InputEvent& event);

    bool PointerDown() const { return m_pointerDown; }
    bool PointerHeld() const { return m_pointerHeld; }
    bool PointerUp() const { return m_pointerUp; }
    Vector2 PointerPosition() const { return m_pointerPosition; }
    bool KeyDown(KeyCode key) const { return m_keyDown[Index(key)]; }
    bool KeyHeld(KeyCode key) const { return m_keyHeld[Index(key)]; }
    bool KeyUp(KeyCode key) const { return m_keyUp[Index(key)]; }
    bool QuitRequested() const { return m_quit; }

private:
    static std::size_t Index(KeyCode key) { return static_cast<std::size_t>(key); }
    static constexpr std::size_t kKeys = static_cast<std::size_t>(KeyCode::Count);

    bool m_pointerDown = false;
    bool m_pointerHeld = false;
    bool m_pointerUp = false;
    bool m_pointerUpPending = false;  // released in the frame of its press: up next frame
    Vector2 m_pointerPosition;
    bool m_keyDown[kKeys] = {};
    bool m_keyHeld[kKeys] = {};
    bool m_keyUp[kKeys] = {};
    bool m_keyUpPending[kKeys] = {};
    bool m_quit = false;
};

// The current runtime's input. Button 0 is the primary pointer (mouse or first touch).
class Input {
public:
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 MousePosition();  // z is 0
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static DeviceOrientation GetDeviceOrientation();
};

}  // namespace Engine
