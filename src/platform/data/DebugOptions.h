#pragma once
// The actions and properties a development build's debug console offers, grouped by
// category. Framework code adds its entries here; the console (which draws them) lists,
// invokes, reads and writes them. One registry per run, held by whoever composes the
// application. Main thread only.
//
//   DebugOptions options;
//   int id = options.Add("Tools", "Test crash", [] { ... });
//   options.Invoke("Tools", "Test crash");
//   options.AddInt("Game", "LevelNumber", [&] { return n; }, [&](int v) { n = v; });
//   options.AddChoice("Game", "RewardCase", {"None", "Watched"}, getIndex, setIndex);
//   options.Announce("Game", "LevelNumber");   // its owner changed it: consoles read again
//   options.Remove(id);

#include "platform/rx/CallbackList.h"
#include "platform/rx/Subscription.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class DebugOptions {
public:
    struct Action {
        int id = 0;
        std::string category;
        std::string name;
        std::function<void()> callback;
    };

    // An int the console shows and edits; with choices it is an index into them.
    struct Property {
        int id = 0;
        std::string category;
        std::string name;
        std::vector<std::string> choices;  // empty: a plain int
        std::function<int()> get;
        std::function<void(int)> set;
    };

    using ChangedCallback = std::function<void(std::string_view category, std::string_view name)>;

    DebugOptions();

    // Each Add returns the entry's id, for Remove. A second entry of the same kind with the
    // same category and name replaces the first (keeping its place), so re-registering code
    // does not double entries.
    int Add(std::string category, std::string name, std::function<void()> callback);
    int AddInt(std::string category, std::string name, std::function<int()> get, std::function<void(int)> set);
    int AddChoice(std::string category, std::string name, std::vector<std::string> choices, std::function<int()> get,
                  std::function<void(int)> set);
    // An action or a property; false when no entry has that id.
    bool Remove(int id);
    // Calls the action; false when there is none.
    bool Invoke(std::string_view category, std::string_view name) const;
    // The property's value; none when there is no such property.
    std::optional<int> Get(std::string_view category, std::string_view name) const;
    // False, setting nothing, when there is no such property or a choice index is out of range.
    bool Set(std::string_view category, std::string_view name, int value) const;

    // The owner of a property changed it by other means: subscribers hear it at once, in
    // subscription order.
    void Announce(std::string_view category, std::string_view name) const;
    [[nodiscard]] Rx::Subscription SubscribeChanged(ChangedCallback callback) const;

    // In the order added.
    const std::vector<Action>& Actions() const { return m_actions; }
    const std::vector<Property>& Properties() const { return m_properties; }
    // Each category that holds an entry once, in the order it first appeared.
    std::vector<std::string> Categories() const;

private:
    using ChangedList = Rx::CallbackList<ChangedCallback>;

    template <class Entry>
    int Put(std::vector<Entry>& entries, Entry entry);
    const Property* FindProperty(std::string_view category, std::string_view name) const;

    std::vector<Action> m_actions;
    std::vector<Property> m_properties;
    std::vector<std::string> m_categories;  // every category ever seen, first appearance first
    std::shared_ptr<ChangedList> m_changed;
    int m_nextId = 1;
};

}  // namespace Engine
