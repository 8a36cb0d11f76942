/*
 * Rewrites an event's parameters as name and text pairs for the attribution SDK's rich-event call,
 * and returns false before building the list when no SDK was injected.
 */
#include "core/analytics/AppsflyerAnalyticsManager.h"

#include "platform/engine/scene/GameObject.h"
#include "platform/reflect/TypeRegistry.h"

#include <variant>

namespace {
const bool registered = Reflect::Register<AppsflyerAnalyticsManager>("AppsflyerAnalyticsManager")
                            .Base<AnalyticsManager>()
                            .Inject("m_sdk", &AppsflyerAnalyticsManager::m_sdk);
}  // namespace

bool AppsflyerAnalyticsManager::SendEvent(const std::string& customEvent, const Parameters& customEventParams) {
    if (!m_sdk) return false;
    Sdk::Attribution::TextParameters texts;
    for (const auto& [name, value] : customEventParams) {
        // The absent case is settled before ToString is asked, so the parameter keeps its place in
        // the list.
        texts.emplace_back(name, std::holds_alternative<std::monostate>(value) ? std::string("NULL")
                                                                               : Zarvo::Core::Analytics::ToString(value));
    }
    return m_sdk->SendRichEvent(customEvent, texts);
}
