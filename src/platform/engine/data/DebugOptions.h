#pragma once
// The actions a development build's debug console offers, grouped by category. Framework
// code adds its actions here; the console (which draws them) lists and invokes them. One
// registry per run, held by whoever composes the application. Main thread only.
//
//   DebugOptions options;
//   int id = options.Add("Tools", "Test crash", [] { ... });
//   options.Invoke("Tools", "Test crash");
//   options.Remove(id);

#include <functional>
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

    // Returns the action's id, for Remove. A second action with the same category and name
    // replaces the first (keeping its place), so re-registering code does not double entries.
    int Add(std::string category, std::string name, std::function<void()> callback);
    // False when no action has that id.
    bool Remove(int id);
    // Calls the action; false when there is none.
    bool Invoke(std::string_view category, std::string_view name) const;

    // In the order added.
    const std::vector<Action>& Actions() const { return m_actions; }
    // Each category once, in the order its first action was added.
    std::vector<std::string> Categories() const;

private:
    std::vector<Action> m_actions;
    int m_nextId = 1;
};

}  // namespace Engine
