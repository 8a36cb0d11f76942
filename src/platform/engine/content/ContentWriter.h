#pragma once
// Writes objects back to the content format read by ContentLoader (docs/CONTENT.md), so a
// template round-trips: load, write, load gives equal fields. Main thread only.
//
// Every registered serialized field is written. Objects and components that something in the
// written tree refers to get ids; references out of the tree become {"guid": ...} when the
// resolver knows the target's GUID, and null otherwise. Components of unregistered types are
// left out, with an error in the log.

#include <optional>
#include <string>

namespace Engine {

class AssetResolver;
class GameObject;
class Object;
class Scene;

class ContentWriter {
public:
    // `guids` names assets outside the written tree; none: such references are written as null.
    explicit ContentWriter(const AssetResolver* guids = nullptr) : m_guids(guids) {}

    std::string WritePrefab(const GameObject& root) const;
    std::string WriteScene(const Scene& scene) const;
    // Null, with an error in the log, when the asset's class is not registered.
    std::optional<std::string> WriteAsset(const Object& asset) const;

private:
    const AssetResolver* m_guids;
};

}  // namespace Engine
