/*
 * Both calls find the config's run-time class in the type registry and walk its bases depth first,
 * looking up each class's own table of remote members on the way. The visitor gets every member
 * together with a pointer to the part of the object that registered it. SetJson writes through the
 * member's stored functions and GetRemappedData reads through them; either one ends the walk by
 * returning false from its visitor.
 */
#include "core/remote_configs/RemoteConfigExtensions.h"

#include "core/remote_configs/RemoteFieldTable.h"
#include "platform/reflect/TypeRegistry.h"

#include <fmt/format.h>

#include <algorithm>

namespace Zarvo::Core::RemoteConfigs::Extensions {
namespace {

// `visit(member, self)` for each remote member of `type` with `self` (a `type`) as its
// declaring class: the bases' first, then the class's own; stops when a visit returns false.
template <class Visit>
bool Walk(const Reflect::TypeInfo& type, void* self, std::vector<const Reflect::TypeInfo*>& seen, Visit& visit) {
    for (const auto& link : type.bases) {
        const Reflect::TypeInfo* base = link.Resolve();
        // A base reached by two paths is visited once; otherwise its keys would come up twice and
        // GetRemappedData would report them as duplicates.
        if (base == nullptr || std::find(seen.begin(), seen.end(), base) != seen.end()) continue;
        seen.push_back(base);
        // The member functions cast `self` straight from void*, so it must be moved to the base's
        // own address, which can differ under multiple inheritance.
        if (!Walk(*base, link.upcast(self), seen, visit)) return false;
    }
    if (const auto* members = RemoteFieldTable::Of(type.cppType)) {
        for (const RemoteMember& member : *members) {
            if (!visit(member, self)) return false;
        }
    }
    return true;
}

template <class Visit>
void ForEachMember(const RemoteConfig& config, Visit visit) {
    const Reflect::TypeInfo* type = Reflect::Registry::Get().Find(typeid(config));
    if (type == nullptr) return;
    std::vector<const Reflect::TypeInfo*> seen;
    // The registry's pointers to a class point to its whole object.
    Walk(*type, dynamic_cast<void*>(const_cast<RemoteConfig*>(&config)), seen, visit);
}

}  // namespace

SetJsonResult RemoteConfigExtensions::SetJson(RemoteConfig& config, const std::string& fieldName,
                                              const std::string& value) {
    SetJsonResult result;
    ForEachMember(config, [&](const RemoteMember& member, void* self) {
        if (member.key != fieldName) return true;
        // The walk goes on after a success, so members sharing a key are all set and membersSet
        // can exceed 1.
        if (member.set(self, value, result.failure)) ++result.membersSet;
        return !result.Failed();
    });
    return result;
}

bool RemoteConfigExtensions::GetRemappedData(const RemoteConfig& config, RemappedData& data, std::string& failure) {
    data.clear();
    failure.clear();
    ForEachMember(config, [&](const RemoteMember& member, const void* self) {
        // A linear search, since `data` is a vector to keep member order. On a duplicate, the
        // entries gathered so far stay in `data`.
        const bool taken = std::any_of(data.begin(), data.end(), [&](const auto& entry) { return entry.first == member.key; });
        if (taken) {
            failure = fmt::format("two remote members have the key \"{}\"", member.key);
            return false;
        }
        data.emplace_back(member.key, member.toJson(self));
        return true;
    });
    return failure.empty();
}

}  // namespace Zarvo::Core::RemoteConfigs::Extensions
