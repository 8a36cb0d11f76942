#pragma once
// Resolves GUID references through the catalogue without a runtime: each entry's asset is
// built once, on first use, and kept for the resolver's life. For checks and tools that load
// content outside a game (the content check, the fuzz harnesses). Main thread only.

#include "platform/assets/Catalog.h"
#include "platform/engine/content/AssetResolver.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {
class Object;
}

namespace Assets {

class CatalogResolver : public Engine::AssetResolver {
public:
    // `catalog` must outlive the resolver.
    CatalogResolver(const std::filesystem::path& assetsDir, const Catalog& catalog)
        : m_assetsDir(assetsDir), m_catalog(catalog) {}

    struct Built {
        std::unique_ptr<Engine::Object> object;
        std::vector<std::string> errors;
    };

    // The entry's asset, built now if it was not yet; `object` is null when it does not load.
    const Built& Load(const CatalogEntry& entry);

    Engine::Object* Resolve(std::string_view guid, std::string& error) override;
    std::string GuidOf(const Engine::Object& asset) const override;

private:
    std::filesystem::path m_assetsDir;
    const Catalog& m_catalog;
    std::unordered_map<std::string, Built> m_built;
    std::vector<const CatalogEntry*> m_building;
};

}  // namespace Assets
