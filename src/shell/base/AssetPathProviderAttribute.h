#pragma once
// The marker of the classes that know panel ids: each answers, for a panel id, whether it is
// a message board and whether it is a HUD panel, through static IsMessageBoard / IsHud
// (either may be missing). Marking is an explicit registration from a static initialiser,
// so the set is fixed before main() and before the first panel loads:
//
//   const bool marked = AssetPathProviderAttribute::Mark<UIPanels>("UIPanels");
//
// Main thread only once running.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class AssetPathProviderAttribute {
public:
    using Predicate = std::function<bool(std::string_view panelId)>;

    // One marked class: an empty predicate is one the class lacks.
    struct Provider {
        std::string name;
        Predicate isMessageBoard;
        Predicate isHud;
    };

    template <class T>
    static bool Mark(std::string name) {
        Provider provider{std::move(name), {}, {}};
        if constexpr (requires(std::string_view id) { T::IsMessageBoard(id); }) {
            provider.isMessageBoard = [](std::string_view id) { return T::IsMessageBoard(id); };
        }
        if constexpr (requires(std::string_view id) { T::IsHud(id); }) {
            provider.isHud = [](std::string_view id) { return T::IsHud(id); };
        }
        Marked().push_back(std::move(provider));
        return true;
    }

    // In the order marked.
    static const std::vector<Provider>& Providers() { return Marked(); }

private:
    static std::vector<Provider>& Marked() {
        static std::vector<Provider> providers;
        return providers;
    }
};
