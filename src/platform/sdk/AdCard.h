#pragma once
// The full-screen card that stands for an ad while it plays: a copy of a UI template (a
// canvas above every other, a screen-wide button, a caption) kept across scene loads, so it
// shows in the window and in screenshots. A click on it runs the click callback. Main thread
// only; needs a running runtime.

#include "platform/object/Object.h"
#include "platform/rx/Subscription.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace Engine {
class GameObject;
class Prefab;
}  // namespace Engine

namespace Sdk {

class AdCard {
public:
    // `templateFile`: a prefab whose first Button takes the click and whose first Text shows the caption.
    explicit AdCard(std::filesystem::path templateFile);
    ~AdCard();
    AdCard(const AdCard&) = delete;
    AdCard& operator=(const AdCard&) = delete;

    // Replaces a card already shown. A template that does not load is logged once a run and
    // shows nothing.
    void Show(const std::string& caption, std::function<void()> onClick);
    void Hide();

private:
    const Engine::GameObject* Template();

    std::filesystem::path m_templateFile;
    std::unique_ptr<Engine::Prefab> m_template;
    bool m_templateFailed = false;
    Engine::Handle<Engine::GameObject> m_card;
    Rx::Subscription m_click;
};

}  // namespace Sdk
