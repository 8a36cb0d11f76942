#pragma once
// How a file becomes an asset, per catalogue type. The loader's background thread reads the
// file and calls Decode; the main thread then calls Build with what Decode made. Built in:
// prefab, asset and animator_controller (JSON content through Engine::ContentLoader) and text
// (TextAsset). Later types register their own from a static initialiser in the decoder's .cpp:
//
//   static const bool registered = Assets::RegisterDecoder(AssetType::Texture, std::make_shared<PngDecoder>());

#include "platform/assets/Catalog.h"
#include "platform/engine/content/ContentLoader.h"

#include <any>
#include <cstddef>
#include <memory>
#include <string>

namespace Engine {
class AssetResolver;
class Object;
}  // namespace Engine

namespace Assets {

struct DecodeResult {
    std::any data;      // handed to Build
    std::string error;  // empty on success; names the file
    // What the built asset keeps in memory, about: the file's size unless the decoder says more.
    std::size_t bytes = 0;
};

class AssetDecoder {
public:
    virtual ~AssetDecoder() = default;

    // Background thread (main thread for synchronous loads): no engine state, no log.
    // `fileName` is how messages name the file ("assets/prefabs/Level1.json").
    virtual DecodeResult Decode(std::string bytes, const std::string& fileName) const = 0;
    // Main thread. GUID references inside the file go through `resolver`.
    virtual Engine::Loaded<Engine::Object> Build(std::any& data, const std::string& fileName,
                                                 Engine::AssetResolver& resolver) const = 0;
};

// Loaders made after this call use `decoder` for `type` (AddressableLoader::SetDecoder
// overrides it for one loader). Call before loaders exist: static initialisers, main().
bool RegisterDecoder(AssetType type, std::shared_ptr<const AssetDecoder> decoder);
// Null when no decoder handles `type`.
std::shared_ptr<const AssetDecoder> FindDecoder(AssetType type);

// The background half every JSON type shares: the text as it is. JSON is read once, by the
// build's parse, whose failure names the file, the line and the column.
DecodeResult DecodeJsonText(std::string bytes, const std::string& fileName);

}  // namespace Assets
