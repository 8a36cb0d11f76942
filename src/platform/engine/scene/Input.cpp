#include "platform/engine/scene/Input.h"

#include "platform/engine/scene/Runtime.h"

#include <array>

namespace Engine {
namespace {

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
    return i < kKeyNames.size() ? kKeyNames[i] : "None";
}

std::optional<KeyCode> KeyFromName(std::string_view name) {
    for (std::size_t i = 1; i < kKeyNames.size(); ++i) {
        if (kKeyNames[i] == name) return static_cast<KeyCode>(i);
    }
    return std::nullopt;
}

void InputState::BeginFrame() {
    m_pointerDown = false;
    m_pointerUp = false;
    for (std::size_t i = 0; i < kKeys; ++i) {
        m_keyDown[i] = false;
        m_keyUp[i] = false;
    }
}

void InputState::Apply(const InputEvent& e) {
    switch (e.type) {
        case InputEvent::Type::PointerDown:
            m_pointerPosition = e.position;
            if (!m_pointerHeld) m_pointerDown = true;
            m_pointerHeld = true;
            break;
        case InputEvent::Type::PointerMove:
            m_pointerPosition = e.position;
            break;
        case InputEvent::Type::PointerUp:
            m_pointerPosition = e.position;
            // A press and release within one frame report both; the pointer ends up not held.
            if (m_pointerHeld) m_pointerUp = true;
            m_pointerHeld = false;
            break;
        case InputEvent::Type::KeyDown:
            if (!m_keyHeld[Index(e.key)]) m_keyDown[Index(e.key)] = true;
            m_keyHeld[Index(e.key)] = true;
            break;
        case InputEvent::Type::KeyUp:
            if (m_keyHeld[Index(e.key)]) m_keyUp[Index(e.key)] = true;
            m_keyHeld[Index(e.key)] = false;
            break;
        case InputEvent::Type::Quit:
            m_quit = true;
            break;
    }
}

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

}  // namespace Engine
