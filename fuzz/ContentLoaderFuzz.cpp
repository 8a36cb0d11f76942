// Content text (a template, a scene or an asset) loaded as the content check loads a file,
// with GUID references resolved through the real catalogue under the assets folder.
#include "platform/assets/Catalog.h"
#include "platform/assets/CatalogResolver.h"
#include "platform/data/Debug.h"
#include "platform/engine/content/ContentLoader.h"
#include "platform/engine/content/ContentValidator.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Built once: the catalogue's assets stay loaded across inputs, as in a long check.
struct Content {
    Content() {
        Engine::Debug::SetConsoleEnabled(false);
        std::vector<std::string> problems;
        catalog = Assets::Catalog::Read(SANDART_ASSETS_DIR, problems);
    }
    Assets::Catalog catalog;
    Assets::CatalogResolver resolver{SANDART_ASSETS_DIR, catalog};
    Engine::ContentLoader loader{&resolver};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Content content;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Engine::ContentValidator::ValidateText(content.loader, text, "fuzz.json");
    return 0;
}
