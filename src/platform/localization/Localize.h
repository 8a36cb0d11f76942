#pragma once
// Shows a term's translation on a Text: the one in m_target, else the Text on its own object.
// It sets the text when enabled and whenever the current language changes while enabled;
// a term with no translation leaves the authored text. Content form:
//   { "type": "Localize", "fields": { "m_term": "Hud/TapToPlay" } }

#include "platform/engine/scene/Component.h"
#include "platform/engine/ui/Text.h"
#include "platform/rx/Subscription.h"

#include <string>

namespace Localization {

class Localize : public Engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    // Sets the translation now.
    void OnLocalize();

    std::string m_term;
    Engine::Handle<Engine::UI::Text> m_target;

private:
    Rx::Subscription m_languageChanged;
};

}  // namespace Localization
