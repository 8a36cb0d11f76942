#pragma once
// The SDL frontend is a module of its own (libsandart_frontend.so: SDL2, SDL2_ttf, fontconfig,
// Dear ImGui and our code over them), opened by the first run that draws: a window,
// screenshots or a contact sheet. A run that draws nothing never maps those libraries, so it
// starts sooner and holds less. The module resolves the engine's symbols from the executable,
// which exports them.

#include "platform/engine/scene/Input.h"
#include "platform/render/ContactSheet.h"
#include "platform/render/FrontendOptions.h"

#include <memory>
#include <string>

namespace Render {

struct FrontendModule {
    // The module's file, in lib/ beside the executable's folder (InstallLayout).
    static constexpr const char* FileName = "libsandart_frontend.so";
    // Its one exported function, which returns its table.
    static constexpr const char* EntryPoint = "SandartFrontendModule";

    // The frontend's table: the one linked into this executable (the tests link it whole), else
    // the module's, opened on the first call and kept open. Null with `error` when the module
    // cannot be found or opened. Main thread.
    static const FrontendModule* Get(std::string& error);

    // SdlFrontend::Create; when `isInput`, the window's pointer and keys are the engine's input.
    std::shared_ptr<Engine::InputBackend> (*openFrontend)(const FrontendOptions& options, bool isInput,
                                                          std::string& error) = nullptr;
    std::unique_ptr<IContactSheet> (*newContactSheet)() = nullptr;
};

}  // namespace Render
