/*
 * Keeps actions and properties in two vectors that share one id counter and one category list, and
 * finds entries by a linear search on category and name. The Add methods go through Put, which
 * replaces or appends; Invoke, Get and Set look an entry up and run its function. Neither Put nor
 * Set raises the change event: whoever changes a value calls Announce for subscribers to hear of
 * it.
 */
#include "platform/data/DebugOptions.h"

#include <algorithm>

namespace Engine {
namespace {

// Entries is a const or mutable vector of actions or properties.
template <class Entries>
auto Find(Entries& entries, std::string_view category, std::string_view name) {
    return std::find_if(entries.begin(), entries.end(),
                        [&](const auto& e) { return e.category == category && e.name == name; });
}

}  // namespace

DebugOptions::DebugOptions() : m_changed(std::make_shared<ChangedList>()) {}

template <class Entry>
int DebugOptions::Put(std::vector<Entry>& entries, Entry entry) {
    // A replacement takes a new id too, so the old one stops working: adding the same action twice
    // to an empty registry returns 1 and then 2, and Remove(1) is then false.
    entry.id = m_nextId++;
    // Remove leaves this list alone, so a category that empties and fills again gets its old place
    // back.
    if (std::find(m_categories.begin(), m_categories.end(), entry.category) == m_categories.end()) {
        m_categories.push_back(entry.category);
    }
    // Read before the entry is moved from below.
    const int id = entry.id;
    auto same = Find(entries, entry.category, entry.name);
    if (same != entries.end()) {
        *same = std::move(entry);
    } else {
        entries.push_back(std::move(entry));
    }
    return id;
}

int DebugOptions::Add(std::string category, std::string name, std::function<void()> callback) {
    return Put(m_actions, Action{0, std::move(category), std::move(name), std::move(callback)});
}

int DebugOptions::AddInt(std::string category, std::string name, std::function<int()> get,
                         std::function<void(int)> set) {
    return Put(m_properties, Property{0, std::move(category), std::move(name), {}, std::move(get), std::move(set)});
}

int DebugOptions::AddChoice(std::string category, std::string name, std::vector<std::string> choices,
                            std::function<int()> get, std::function<void(int)> set) {
    return Put(m_properties,
               Property{0, std::move(category), std::move(name), std::move(choices), std::move(get), std::move(set)});
}

bool DebugOptions::Remove(int id) {
    // One counter numbers both kinds, so an id matches in one vector at most, and the properties
    // are searched only when no action had it.
    return std::erase_if(m_actions, [id](const Action& a) { return a.id == id; }) > 0 ||
           std::erase_if(m_properties, [id](const Property& p) { return p.id == id; }) > 0;
}

bool DebugOptions::Invoke(std::string_view category, std::string_view name) const {
    auto it = Find(m_actions, category, name);
    if (it == m_actions.end()) return false;
    // A copy: the action may add or remove entries.
    std::function<void()> callback = it->callback;
    // An action with an empty callback still counts as found: nothing runs and the result is true.
    if (callback) callback();
    return true;
}

const DebugOptions::Property* DebugOptions::FindProperty(std::string_view category, std::string_view name) const {
    // The pointer goes into m_properties, so it holds only until an entry is added or removed.
    auto it = Find(m_properties, category, name);
    return it == m_properties.end() ? nullptr : &*it;
}

std::optional<int> DebugOptions::Get(std::string_view category, std::string_view name) const {
    const Property* property = FindProperty(category, name);
    // A property without a getter reads the same as a missing one.
    if (property == nullptr || !property->get) return std::nullopt;
    return property->get();
}

bool DebugOptions::Set(std::string_view category, std::string_view name, int value) const {
    const Property* property = FindProperty(category, name);
    if (property == nullptr || !property->set) return false;
    // With three choices 0 to 2 pass, while -1 and 3 are refused before the setter runs. A plain
    // int has no choices and takes any value.
    if (!property->choices.empty() && (value < 0 || value >= static_cast<int>(property->choices.size()))) return false;
    // A copy: the setter may add or remove entries.
    std::function<void(int)> set = property->set;
    set(value);
    return true;
}

void DebugOptions::Announce(std::string_view category, std::string_view name) const {
    ChangedList::Raise(m_changed, [&](const ChangedCallback& callback) { callback(category, name); });
}

Rx::Subscription DebugOptions::SubscribeChanged(ChangedCallback callback) const {
    return ChangedList::Add(m_changed, std::move(callback));
}

std::vector<std::string> DebugOptions::Categories() const {
    std::vector<std::string> out;
    for (const std::string& category : m_categories) {
        const bool held = std::any_of(m_actions.begin(), m_actions.end(),
                                      [&](const Action& a) { return a.category == category; }) ||
                          std::any_of(m_properties.begin(), m_properties.end(),
                                      [&](const Property& p) { return p.category == category; });
        // Categories whose entries have gone are still in m_categories and are left out here.
        if (held) out.push_back(category);
    }
    return out;
}

}  // namespace Engine
