/*
 * Keeps a flat list of named callbacks that is searched linearly by category and name, or by id.
 * Add replaces a matching entry in place, and Categories derives the groups from the list on each
 * call.
 */
#include "platform/engine/data/DebugOptions.h"

#include <algorithm>

namespace Engine {

int DebugOptions::Add(std::string category, std::string name, std::function<void()> callback) {
    // A replacement takes a new id too. If the first Add gave 1 and the same names are added again
    // as 2, Remove(1) finds nothing and returns false, so a stale id can't remove the newer
    // action.
    const int id = m_nextId++;
    auto same = std::find_if(m_actions.begin(), m_actions.end(),
                             [&](const Action& a) { return a.category == category && a.name == name; });
    if (same != m_actions.end()) {
        *same = {id, std::move(category), std::move(name), std::move(callback)};
    } else {
        m_actions.push_back({id, std::move(category), std::move(name), std::move(callback)});
    }
    return id;
}

bool DebugOptions::Remove(int id) {
    return std::erase_if(m_actions, [id](const Action& a) { return a.id == id; }) > 0;
}

bool DebugOptions::Invoke(std::string_view category, std::string_view name) const {
    auto it = std::find_if(m_actions.begin(), m_actions.end(),
                           [&](const Action& a) { return a.category == category && a.name == name; });
    if (it == m_actions.end()) return false;
    // A copy: the action may add or remove actions.
    std::function<void()> callback = it->callback;
    // Calling an empty std::function would throw; such an action still counts as found.
    if (callback) callback();
    return true;
}

std::vector<std::string> DebugOptions::Categories() const {
    std::vector<std::string> out;
    for (const Action& a : m_actions) {
        if (std::find(out.begin(), out.end(), a.category) == out.end()) out.push_back(a.category);
    }
    return out;
}

}  // namespace Engine
