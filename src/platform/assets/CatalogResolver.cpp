/*
 * Turns catalogue entries into built objects on demand and keeps each outcome under its GUID. Load
 * reads, decodes and builds one file; a decoder that meets a reference can call Resolve, which
 * runs Load again one level deeper. The entries under construction are stacked in m_building,
 * which Resolve passes to FindReferable.
 */
#include "platform/assets/CatalogResolver.h"

#include "platform/assets/AssetDecoder.h"
#include "platform/assets/BackgroundReader.h"
#include "platform/engine/content/ContentLoader.h"
#include "platform/object/Object.h"

namespace Assets {

const CatalogResolver::Built& CatalogResolver::Load(const CatalogEntry& entry) {
    // Failures are kept too, so a broken file is not read again. Returned references survive later
    // inserts, as unordered_map never moves its elements.
    if (auto it = m_built.find(entry.guid); it != m_built.end()) return it->second;
    Built built;
    const std::string fileName = Engine::ContentLoader::DisplayName(m_assetsDir, m_assetsDir / entry.path);
    std::shared_ptr<const AssetDecoder> decoder = FindDecoder(entry.type);
    if (!decoder) {
        built.errors.push_back(Describe(entry) + " in " + fileName + ": no decoder for type \"" +
                               std::string(AssetTypeName(entry.type)) + "\" in this build");
        return m_built.emplace(entry.guid, std::move(built)).first->second;
    }
    DecodeResult decoded = BackgroundReader::ReadAndDecode(
        m_assetsDir / entry.path, fileName,
        [&decoder](std::string bytes, const std::string& name) { return decoder->Decode(std::move(bytes), name); });
    if (!decoded.error.empty()) {
        built.errors.push_back(decoded.error);
    } else {
        // If A names B and B names A, the stack is [A, B] when A comes up again and is refused;
        // otherwise the two would load each other without end.
        m_building.push_back(&entry);
        Engine::Loaded<Engine::Object> loaded = decoder->Build(decoded.data, fileName, *this);
        m_building.pop_back();
        built.object = std::move(loaded.value);
        built.errors = std::move(loaded.errors);
    }
    return m_built.emplace(entry.guid, std::move(built)).first->second;
}

Engine::Object* CatalogResolver::Resolve(std::string_view guid, std::string& error) {
    const CatalogEntry* entry = m_catalog.FindReferable(guid, m_building, error);
    if (entry == nullptr) return nullptr;
    const Built& built = Load(*entry);
    if (!built.object) {
        // A file's own problems are listed under its own name; no decoder is said here.
        error = FindDecoder(entry->type) ? Describe(*entry) + " does not load" : built.errors.front();
        return nullptr;
    }
    return built.object.get();
}

std::string CatalogResolver::GuidOf(const Engine::Object& asset) const {
    // Matches by identity; an entry that failed holds null and never matches.
    for (const auto& [guid, built] : m_built) {
        if (built.object.get() == &asset) return guid;
    }
    return {};
}

}  // namespace Assets
