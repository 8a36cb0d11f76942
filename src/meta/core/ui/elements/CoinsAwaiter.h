#pragma once
// The signal that announces a credit of coins which should fly into the coin counter: fired
// on the signal bus just before the user's coin count changes.

#include "platform/engine/scene/Transform.h"
#include "platform/object/Object.h"

#include <functional>
#include <utility>

namespace Zarvo::Meta::Core::Ui::Elements {

class CoinsAwaiter {
public:
    CoinsAwaiter(double preparedCoins, Engine::Transform* tag, std::function<void()> callback)
        : m_preparedCoins(preparedCoins), m_tag(tag), m_callback(std::move(callback)) {}

    double PreparedCoins() const { return m_preparedCoins; }
    // Where the coins fly from; empty for the middle of the coins layout.
    Engine::Transform* Tag() const { return m_tag.Get(); }
    // Called once the coins of this credit have landed.
    const std::function<void()>& Callback() const { return m_callback; }

private:
    double m_preparedCoins;
    Engine::Handle<Engine::Transform> m_tag;
    std::function<void()> m_callback;
};

}  // namespace Zarvo::Meta::Core::Ui::Elements
