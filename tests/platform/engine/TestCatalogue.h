#pragma once
// An asset resolver over a map from GUID to object, for tests of content that names assets
// by GUID.

#include "platform/engine/content/AssetResolver.h"
#include "platform/object/Object.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace Engine {

class TestCatalogue : public AssetResolver {
public:
    std::unordered_map<std::string, Object*> assets;

    Object* Resolve(std::string_view guid, std::string& error) override {
        auto it = assets.find(std::string(guid));
        if (it != assets.end()) return it->second;
        error = "the catalogue has no such asset";
        return nullptr;
    }
    std::string GuidOf(const Object& asset) const override {
        for (const auto& [guid, object] : assets) {
            if (object == &asset) return guid;
        }
        return {};
    }
};

}  // namespace Engine
