/*
 * Reads and writes a config's remote members without knowing its class, by walking the type
 * registry from the run-time type through its bases. Each public function passes a visitor to
 * ForEachMember, which gets the field, its remote kind and the member's address; the kind does the
 * parsing, storing and snapshotting. A visitor returns false to end the walk early. All three
 * share one member order, bases before the class's own fields.
 */
#include "core/remote_configs/RemoteConfigExtensions.h"

#include "core/remote_configs/RemoteField.h"
#include "platform/json/Serializer.h"
#include "platform/reflect/TypeRegistry.h"

#include <fmt/format.h>

#include <algorithm>

namespace Zarvo::Core::RemoteConfigs::Extensions {
namespace {

// `visit(field, kind, member)` for each remote member of `type` in `self` (a `type`): each
// registered field with a remote kind among its attributes, once per kind, the bases' first,
// then the class's own; stops when a visit returns false.
template <class Visit>
bool Walk(const Reflect::TypeInfo& type, void* self, std::vector<const Reflect::TypeInfo*>& seen, Visit& visit) {
    for (const auto& link : type.bases) {
        const Reflect::TypeInfo* base = link.Resolve();
        // A base reached along two paths is visited once; otherwise its keys would look like
        // duplicates to GetRemappedData. A base that does not resolve is skipped with its fields.
        if (base == nullptr || std::find(seen.begin(), seen.end(), base) != seen.end()) continue;
        seen.push_back(base);
        // The upcast moves the pointer to the base's part of the object, which can lie at another
        // address under multiple inheritance. The base's fields are addressed from there.
        if (!Walk(*base, link.upcast(self), seen, visit)) return false;
    }
    for (const Reflect::FieldInfo& field : type.fields) {
        for (const auto& attribute : field.attributes) {
            const auto* kind = dynamic_cast<const Attributes::RemoteField*>(attribute.get());
            if (kind != nullptr && !visit(field, *kind, field.address(self))) return false;
        }
    }
    return true;
}

// Casting const away lets one walk serve readers and writers. SetJson and Keep start from a
// non-const config; GetRemappedData takes the member as a const pointer.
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
    ForEachMember(config, [&](const Reflect::FieldInfo&, const Attributes::RemoteField& kind, void* member) {
        // Returning true here means "go on": another member further along may carry the key.
        if (kind.Name() != fieldName) return true;
        std::string why;
        switch (kind.Set(member, value, why)) {
            case Attributes::RemoteField::Outcome::Stored: ++result.membersSet; break;
            case Attributes::RemoteField::Outcome::Refused:
                if (result.refusal.empty()) result.refusal = std::move(why);
                break;
            case Attributes::RemoteField::Outcome::Failed: result.failure = std::move(why); break;
        }
        // Only a failure ends the walk. Members set before it keep the new value and stay counted
        // in membersSet.
        return !result.Failed();
    });
    return result;
}

bool RemoteConfigExtensions::GetRemappedData(const RemoteConfig& config, RemappedData& data, std::string& failure) {
    data.clear();
    failure.clear();
    ForEachMember(config, [&](const Reflect::FieldInfo& field, const Attributes::RemoteField& kind, const void* member) {
        const bool taken = std::any_of(data.begin(), data.end(), [&](const auto& entry) { return entry.first == kind.Name(); });
        if (taken) {
            failure = fmt::format("two remote members have the key \"{}\"", kind.Name());
            // `data` still holds the entries before the duplicate, so it is complete only when the
            // function returns true.
            return false;
        }
        data.emplace_back(kind.Name(), Json::Serializer(Json::Settings{.indent = -1}).ValueToJson(member, *field.type));
        return true;
    });
    return failure.empty();
}

std::function<void()> RemoteConfigExtensions::Keep(RemoteConfig& config) {
    std::vector<std::function<void()>> kept;
    ForEachMember(config, [&](const Reflect::FieldInfo&, const Attributes::RemoteField& kind, void* member) {
        // Each closure holds the member's raw address, so the config must outlive the function
        // returned here.
        kept.push_back(kind.Keep(member));
        return true;
    });
    return [kept = std::move(kept)] {
        for (const auto& back : kept) back();
    };
}

}  // namespace Zarvo::Core::RemoteConfigs::Extensions
