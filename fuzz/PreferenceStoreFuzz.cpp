// A preference store file whose bytes are the input: opened (a damaged one is moved aside and
// replaced), then written once, in a folder of its own that is emptied after every input.
#include "platform/data/Debug.h"
#include "platform/data/PreferenceStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// A fresh folder under the temporary one, removed when the run ends.
struct Folder {
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "sandart-prefs-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        path = pattern;
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Engine::Debug::SetConsoleEnabled(false);
    static const Folder temporary;
    const std::filesystem::path& folder = temporary.path;
    {
        std::ofstream out(folder / "prefs.db", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::string error;
    if (auto store = Engine::PreferenceStore::Open(folder, error)) {
        store->SetInt("fuzz", store->GetInt("fuzz") + 1);
    }
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) std::filesystem::remove(entry.path(), ec);
    return 0;
}
