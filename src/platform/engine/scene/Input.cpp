/*
 * Turns each frame's pointer and key events into down, held and up flags that other code polls.
 * BeginFrame has to run before the frame's events go through Apply, because it clears the
 * one-frame flags and settles releases carried over from the frame before. The pointer and the
 * keys share Press and Release, so both follow the same rules. The static Input calls read the
 * current Runtime and keep nothing themselves.
 */
#include "platform/engine/scene/Input.h"

#include "platform/engine/scene/Runtime.h"

#include <array>

namespace Engine {
namespace {

// Indexed by KeyCode, so the order must match the enum. The size comes from Count: an extra name
// fails to compile, but a forgotten one only leaves an empty name at the end.
constexpr std::array<std::string_view, static_cast<std::size_t>(KeyCode::Count)> kKeyNames = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S",
    "T", "U", "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "Space", "Return", "Escape", "Backspace", "Tab", "Delete",
    "LeftArrow", "RightArrow", "UpArrow", "DownArrow",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};

}  // namespace

std::string_view KeyName(KeyCode key) {
    auto i = static_cast<std::size_t>(key);
    // Count and anything outside the enum fall back to "None" instead of reading past the table.
    return i < kKeyNames.size() ? kKeyNames[i] : "None";
}

std::optional<KeyCode> KeyFromName(std::string_view name) {
    // Starts at 1, so "None" yields nullopt rather than a key. The match is exact, including case.
    for (std::size_t i = 1; i < kKeyNames.size(); ++i) {
        if (kKeyNames[i] == name) return static_cast<KeyCode>(i);
    }
    return std::nullopt;
}

void InputState::BeginFrame() {
    m_pointerDown = false;
    // A click pressed and released within frame 5 is down and held in frame 5, up and no longer
    // held in frame 6, and has no flag set in frame 7.
    m_pointerUp = m_pointerUpPending;
    if (m_pointerUpPending) m_pointerHeld = false;
    m_pointerUpPending = false;
    for (std::size_t i = 0; i < kKeys; ++i) {
        m_keyDown[i] = false;
        m_keyUp[i] = m_keyUpPending[i];
        if (m_keyUpPending[i]) m_keyHeld[i] = false;
        m_keyUpPending[i] = false;
    }
}

namespace {

// One press-and-release pair, the pointer's or a key's. A press released in the frame it
// began stays held for the frame; its release is reported by the next BeginFrame.
void Press(bool& down, bool& held, bool& pending) {
    if (pending) {
        pending = false;  // pressed again before the release was seen: one longer press
    } else if (!held) {
        down = true;
    }
    held = true;
}

void Release(bool down, bool& held, bool& up, bool& pending) {
    // Ignores a release with no press behind it, and a second release while the first still waits.
    if (!held || pending) return;
    if (down) {
        pending = true;
        return;
    }
    up = true;
    held = false;
}

}  // namespace

void InputState::Apply(const InputEvent& e) {
    switch (e.type) {
        case InputEvent::Type::PointerDown:
            m_pointerPosition = e.position;
            Press(m_pointerDown, m_pointerHeld, m_pointerUpPending);
            break;
        case InputEvent::Type::PointerMove:
            m_pointerPosition = e.position;
            break;
        case InputEvent::Type::PointerUp:
            m_pointerPosition = e.position;
            Release(m_pointerDown, m_pointerHeld, m_pointerUp, m_pointerUpPending);
            break;
        case InputEvent::Type::KeyDown:
            Press(m_keyDown[Index(e.key)], m_keyHeld[Index(e.key)], m_keyUpPending[Index(e.key)]);
            break;
        case InputEvent::Type::KeyUp:
            Release(m_keyDown[Index(e.key)], m_keyHeld[Index(e.key)], m_keyUp[Index(e.key)],
                    m_keyUpPending[Index(e.key)]);
            break;
        case InputEvent::Type::Quit:
            // Stays set once raised; BeginFrame does not clear it.
            m_quit = true;
            break;
        case InputEvent::Type::Pause:
        case InputEvent::Type::Resume:
            break;
    }
}

// Other buttons answer false without touching the runtime.
bool Input::GetMouseButtonDown(int button) { return button == 0 && Runtime::Current().GetInput().PointerDown(); }
bool Input::GetMouseButton(int button) { return button == 0 && Runtime::Current().GetInput().PointerHeld(); }
bool Input::GetMouseButtonUp(int button) { return button == 0 && Runtime::Current().GetInput().PointerUp(); }
Vector3 Input::MousePosition() {
    Vector2 p = Runtime::Current().GetInput().PointerPosition();
    return Vector3(p.x, p.y, 0.0f);
}
bool Input::GetKeyDown(KeyCode key) { return Runtime::Current().GetInput().KeyDown(key); }
bool Input::GetKey(KeyCode key) { return Runtime::Current().GetInput().KeyHeld(key); }
bool Input::GetKeyUp(KeyCode key) { return Runtime::Current().GetInput().KeyUp(key); }
DeviceOrientation Input::GetDeviceOrientation() { return Runtime::Current().GetDevice().deviceOrientation; }

}  // namespace Engine
