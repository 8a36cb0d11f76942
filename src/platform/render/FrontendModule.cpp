#include "platform/render/FrontendModule.h"

#include "platform/data/InstallLayout.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

// Defined when the frontend is linked into the executable, as in the tests; null otherwise.
extern "C" const Render::FrontendModule* SandartFrontendModule() __attribute__((weak));

namespace Render {
namespace {

using Entry = const FrontendModule* (*)();

const FrontendModule* Open(std::string& error) {
    std::error_code ec;
    const std::filesystem::path prefix = Engine::InstallLayout::Prefix(ec);
    if (ec) {
        error = "cannot find the frontend module, which draws the window and the pictures: the executable's path: " +
                ec.message();
        return nullptr;
    }
    const std::filesystem::path file = prefix / "lib" / FrontendModule::FileName;
    // Kept open for the life of the process: its objects live until the run ends.
    void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    const char* why = module == nullptr ? dlerror() : nullptr;
    const auto entry = module != nullptr ? reinterpret_cast<Entry>(dlsym(module, FrontendModule::EntryPoint)) : nullptr;
    if (entry == nullptr) {
        error = "cannot open the frontend module, which draws the window and the pictures: " +
                (why != nullptr ? std::string(why) : file.string() + " lacks " + FrontendModule::EntryPoint);
        if (module != nullptr) dlclose(module);
        return nullptr;
    }
    return entry();
}

}  // namespace

const FrontendModule* FrontendModule::Get(std::string& error) {
    if (SandartFrontendModule != nullptr) return SandartFrontendModule();
    static std::string openError;
    static const FrontendModule* const table = Open(openError);
    if (table == nullptr) error = openError;
    return table;
}

}  // namespace Render
