/*
 * Turns the JSON catalogue into a list of entries and answers lookups by GUID, address and label.
 * A problem with the document as a whole makes Read return an empty catalogue, while a problem in
 * one entry is reported and reading goes on with the next. Entries keep file order, with those
 * from Add at the end, and m_byGuid maps a GUID to its position in that list. FindReferable builds
 * on the GUID lookup to decide whether content being built may refer to an asset.
 */
#include "platform/assets/Catalog.h"

#include "platform/data/JsonSyntax.h"
#include "platform/engine/content/ContentLoader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <unordered_map>
#include <utility>

namespace Assets {
namespace {

using Json = nlohmann::json;

// Both name conversions and the list in the error message come from this table. The array size
// must equal the number of rows: too small doesn't compile, and too large leaves rows with an
// empty name, which an empty type string would then match.
constexpr std::array<std::pair<AssetType, std::string_view>, 11> kTypeNames{{
    {AssetType::Prefab, "prefab"},
    {AssetType::Scene, "scene"},
    {AssetType::Asset, "asset"},
    {AssetType::Texture, "texture"},
    {AssetType::Sprite, "sprite"},
    {AssetType::SpriteAtlas, "sprite_atlas"},
    {AssetType::AudioClip, "audio_clip"},
    {AssetType::Text, "text"},
    {AssetType::Material, "material"},
    {AssetType::Mesh, "mesh"},
    {AssetType::AnimatorController, "animator_controller"},
}};

std::string TypeList() {
    std::string out;
    for (const auto& [type, name] : kTypeNames) out += (out.empty() ? "" : ", ") + std::string(name);
    return out;
}

// A path that stays inside the assets folder.
bool IsInsideFolder(const std::filesystem::path& relative) {
    // On Windows "C:x" is not absolute but has a root name, and joining it to the assets folder
    // could discard that folder.
    if (relative.empty() || relative.is_absolute() || relative.has_root_name()) return false;
    std::filesystem::path normal = relative.lexically_normal();
    // Normalising first lets inner steps cancel out: "a/../b" becomes "b" and passes, while
    // "a/../../b" becomes "../b" and is refused.
    return !normal.empty() && *normal.begin() != "..";
}

}  // namespace

std::string_view AssetTypeName(AssetType type) {
    for (const auto& [t, name] : kTypeNames) {
        if (t == type) return name;
    }
    return "unknown";
}

std::optional<AssetType> AssetTypeFromName(std::string_view name) {
    for (const auto& [t, n] : kTypeNames) {
        if (n == name) return t;
    }
    return std::nullopt;
}

// Upper-case digits are refused, so a GUID has a single spelling and can be compared and looked up
// as plain text.
bool IsGuid(std::string_view text) {
    return text.size() == 32 &&
           std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool CatalogEntry::HasLabel(std::string_view label) const {
    return std::find(labels.begin(), labels.end(), label) != labels.end();
}

// Problems are appended to `errors`, which is not cleared first. A catalogue is returned even when
// there are some, holding the entries that were usable.
Catalog Catalog::Read(const std::filesystem::path& assetsDir, std::vector<std::string>& errors, std::string_view file) {
    Catalog catalog;
    const std::filesystem::path catalogFile = assetsDir / file;
    catalog.m_fileName = Engine::ContentLoader::DisplayName(assetsDir, catalogFile);
    const std::string& name = catalog.m_fileName;

    std::string text;
    std::string error;
    if (!Engine::ContentLoader::ReadFile(catalogFile, name, text, error)) {
        errors.push_back(error);
        return catalog;
    }
    Json doc;
    if (std::string problem; !Engine::ParseJson(text, doc, problem)) {
        errors.push_back(name + ": " + problem);
        return catalog;
    }
    // A document that is not an object takes the same path as a missing key. The version must be
    // written as an integer: 1.0 parses as a float and is refused.
    auto schema = doc.is_object() ? doc.find("schema") : doc.end();
    if (schema == doc.end() || !schema->is_number_integer() || schema->get<long long>() != kSchemaVersion) {
        errors.push_back(name + ": unsupported or missing \"schema\" (this build reads schema " +
                         std::to_string(kSchemaVersion) + ")");
        return catalog;
    }
    auto list = doc.find("assets");
    if (list == doc.end() || !list->is_array()) {
        errors.push_back(name + ": \"assets\" must be an array of entries");
        return catalog;
    }
    // An unknown key is reported but doesn't stop the read.
    for (const auto& [key, value] : doc.items()) {
        if (key != "schema" && key != "assets") errors.push_back(name + ": unknown key \"" + key + "\"");
    }

    // Positions in the file's array, for messages. They differ from positions in m_entries once an
    // entry is skipped: if entry 0 is unusable, entry 1 is stored at 0.
    std::unordered_map<std::string, std::size_t> firstIndex;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& node = (*list)[i];
        std::string where = name + ": entry " + std::to_string(i);
        if (!node.is_object()) {
            errors.push_back(where + ": expected an object with \"guid\", \"address\", \"type\" and \"path\"");
            continue;
        }
        auto textOf = [&node](const char* key) -> std::optional<std::string> {
            auto it = node.find(key);
            if (it == node.end() || !it->is_string()) return std::nullopt;
            return it->get<std::string>();
        };

        CatalogEntry entry;
        std::optional<std::string> guid = textOf("guid");
        if (!guid || !IsGuid(*guid)) {
            auto it = node.find("guid");
            // The value is dumped as JSON, so a number or null given as the GUID shows up in the
            // message as written.
            errors.push_back(where + ": bad GUID " + (it == node.end() ? std::string("(missing)") : it->dump()) +
                             ": expected 32 lower-case hex digits");
            continue;
        }
        entry.guid = *guid;
        where += " (guid " + entry.guid + ")";
        if (auto first = firstIndex.find(entry.guid); first != firstIndex.end()) {
            errors.push_back(where + ": duplicate GUID, already used by entry " + std::to_string(first->second));
            continue;
        }
        // Recorded before the remaining checks, so a later entry with this GUID counts as a
        // duplicate even if this one turns out unusable.
        firstIndex.emplace(entry.guid, i);

        // From here on a fault clears the flag instead of leaving the loop body, so one read
        // reports every problem of the entry.
        bool usable = true;
        for (const auto& [key, value] : node.items()) {
            if (key != "guid" && key != "address" && key != "labels" && key != "type" && key != "path") {
                errors.push_back(where + ": unknown key \"" + key + "\"");
            }
        }
        if (std::optional<std::string> address = textOf("address"); address && !address->empty()) {
            entry.address = *address;
        } else {
            errors.push_back(where + ": \"address\" must be a non-empty string");
            usable = false;
        }
        if (auto labels = node.find("labels"); labels != node.end()) {
            bool ok = labels->is_array();
            // The loop stops at the first label that is not a string. One such label drops all of
            // the entry's labels, but the entry itself is kept.
            for (std::size_t l = 0; ok && l < labels->size(); ++l) ok = (*labels)[l].is_string();
            if (ok) {
                for (const auto& l : *labels) entry.labels.push_back(l.get<std::string>());
            } else {
                errors.push_back(where + ": \"labels\" must be an array of strings");
            }
        }
        std::optional<std::string> typeName = textOf("type");
        std::optional<AssetType> type = typeName ? AssetTypeFromName(*typeName) : std::nullopt;
        if (type) {
            entry.type = *type;
        } else {
            auto it = node.find("type");
            errors.push_back(where + ": unknown type " + (it == node.end() ? std::string("(missing)") : it->dump()) +
                             " (expected one of " + TypeList() + ")");
            usable = false;
        }
        std::optional<std::string> path = textOf("path");
        if (!path || !IsInsideFolder(*path)) {
            errors.push_back(where + ": \"path\" must be a file path relative to the assets folder");
            usable = false;
        } else {
            entry.path = *path;
            // With an error code the check reports failure by returning false rather than
            // throwing. A missing file is an error message only: the entry stays in the catalogue.
            std::error_code ec;
            const std::filesystem::path full = assetsDir / entry.path;
            if (!std::filesystem::is_regular_file(full, ec)) {
                errors.push_back(where + ": file " + Engine::ContentLoader::DisplayName(assetsDir, full) +
                                 " does not exist");
            }
        }
        if (usable) catalog.m_entries.push_back(std::move(entry));
    }
    // Indexed after the loop, when the positions are final; duplicates were skipped above, so each
    // GUID is new to the map.
    for (std::size_t i = 0; i < catalog.m_entries.size(); ++i) catalog.m_byGuid.emplace(catalog.m_entries[i].guid, i);
    return catalog;
}

// Checks only the GUID; address, type, labels and path are taken as given. On failure the
// catalogue is unchanged and `error` is set.
bool Catalog::Add(CatalogEntry entry, std::string& error) {
    if (!IsGuid(entry.guid) || FindGuid(entry.guid) != nullptr) {
        error = "cannot add the asset " + entry.path + " to the catalogue: its GUID \"" + entry.guid +
                "\" is not 32 lower-case hex digits or is taken";
        return false;
    }
    // The size before the append is the new entry's position, and the GUID has to be copied before
    // the entry is moved away.
    m_byGuid.emplace(entry.guid, m_entries.size());
    m_entries.push_back(std::move(entry));
    return true;
}

const CatalogEntry* Catalog::FindGuid(std::string_view guid) const {
    auto it = m_byGuid.find(guid);
    return it == m_byGuid.end() ? nullptr : &m_entries[it->second];
}

// Read doesn't require addresses to be unique, so the whole list is scanned and every match
// returned in catalogue order; no match gives an empty list.
std::vector<const CatalogEntry*> Catalog::FindAddress(std::string_view address) const {
    std::vector<const CatalogEntry*> found;
    for (const auto& e : m_entries) {
        if (e.address == address) found.push_back(&e);
    }
    return found;
}

std::vector<const CatalogEntry*> Catalog::WithLabel(std::string_view label) const {
    std::vector<const CatalogEntry*> found;
    for (const auto& e : m_entries) {
        if (e.HasLabel(label)) found.push_back(&e);
    }
    return found;
}

std::string Describe(const CatalogEntry& entry) { return "GUID " + entry.guid + " (address \"" + entry.address + "\")"; }

// Returns null and sets `error` when the reference is refused. `building` lists the assets under
// construction, outermost first.
const CatalogEntry* Catalog::FindReferable(std::string_view guid, const std::vector<const CatalogEntry*>& building,
                                           std::string& error) const {
    const CatalogEntry* entry = FindGuid(guid);
    if (entry == nullptr) {
        error = "it is not in " + FileName();
        return nullptr;
    }
    if (entry->type == AssetType::Scene) {
        error = Describe(*entry) + " is a scene; content can't refer to scenes";
        return nullptr;
    }
    // Entries are compared by address in memory, so `building` must hold pointers obtained from
    // this catalogue.
    if (std::find(building.begin(), building.end(), entry) != building.end()) {
        std::string cycle;
        // The message shows the full chain: with "A", "B" and "C" being built and "C" referring to
        // "B", it reads "A" -> "B" -> "C" -> "B".
        for (const CatalogEntry* e : building) cycle += "\"" + e->address + "\" -> ";
        error = "circular reference: " + cycle + "\"" + entry->address + "\"";
        return nullptr;
    }
    return entry;
}

}  // namespace Assets
