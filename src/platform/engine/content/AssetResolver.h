#pragma once
// How content reaches assets in other files: a GUID reference ({"guid": "<32 hex digits>"})
// is resolved through this interface, which the asset catalogue implements. Main thread only.

#include <string>
#include <string_view>

namespace Engine {

class Object;

class AssetResolver {
public:
    virtual ~AssetResolver() = default;

    // The asset with this GUID (a Prefab for templates), or null with `error` saying why.
    // The resolver owns what it returns and keeps it alive while content refers to it.
    virtual Object* Resolve(std::string_view guid, std::string& error) = 0;
    // The GUID the writer records for an asset outside the written tree; empty when unknown.
    virtual std::string GuidOf(const Object& asset) const = 0;
};

}  // namespace Engine
