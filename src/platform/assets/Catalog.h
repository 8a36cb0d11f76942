#pragma once
// The addressable catalogue: every loadable asset with its GUID, address, labels, type and
// file, read from <assets>/catalog.json (format and change log in docs/CONTENT.md):
//
//   { "schema": 1, "assets": [
//     { "guid": "0123456789abcdef0123456789abcdef", "address": "Level1", "labels": ["levels"],
//       "type": "prefab", "path": "prefabs/Level1.json" } ] }
//
// Immutable once handed to a loader; any thread may read it.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Assets {

enum class AssetType {
    Prefab, Scene, Asset, Texture, Sprite, SpriteAtlas, AudioClip, Text, Material, Mesh, AnimatorController
};

std::string_view AssetTypeName(AssetType type);  // as written in the catalogue: "sprite_atlas"
std::optional<AssetType> AssetTypeFromName(std::string_view name);
// 32 lower-case hex digits.
bool IsGuid(std::string_view text);

struct CatalogEntry {
    std::string guid;
    std::string address;
    std::vector<std::string> labels;
    AssetType type = AssetType::Asset;
    std::string path;  // relative to the assets folder

    bool HasLabel(std::string_view label) const;
};

// How messages name an entry: GUID 0123... (address "Level1").
std::string Describe(const CatalogEntry& entry);

class Catalog {
public:
    static constexpr int kSchemaVersion = 1;
    static constexpr std::string_view kDefaultFile = "catalog.json";

    Catalog() = default;

    // Reads <assetsDir>/<file>. Every problem is added to `errors`, naming the catalogue file
    // and the entry (index and GUID). Entries with a bad or repeated GUID, a bad address or an
    // unknown type are left out; an entry whose file is missing stays, so loading it fails
    // naming the file.
    static Catalog Read(const std::filesystem::path& assetsDir, std::vector<std::string>& errors,
                        std::string_view file = kDefaultFile);

    // Adds an entry made at run time (a level file given on the command line); its path may
    // be absolute. False, with `error`, for a bad or repeated GUID.
    bool Add(CatalogEntry entry, std::string& error);

    const std::vector<CatalogEntry>& Entries() const { return m_entries; }
    const CatalogEntry* FindGuid(std::string_view guid) const;
    std::vector<const CatalogEntry*> FindAddress(std::string_view address) const;  // in catalogue order
    std::vector<const CatalogEntry*> WithLabel(std::string_view label) const;      // in catalogue order
    // How messages name the catalogue: "assets/catalog.json".
    const std::string& FileName() const { return m_fileName; }
    // The entry a GUID reference in content may name: in the catalogue, not a scene, and not
    // one of the assets being built (`building`, outermost first). Null with `error` otherwise.
    const CatalogEntry* FindReferable(std::string_view guid, const std::vector<const CatalogEntry*>& building,
                                      std::string& error) const;

private:
    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    std::vector<CatalogEntry> m_entries;
    std::unordered_map<std::string, std::size_t, StringHash, std::equal_to<>> m_byGuid;
    std::string m_fileName = "catalog.json";
};

}  // namespace Assets
