// The frontend module's one exported function (FrontendModule).
#include "platform/render/FrontendModule.h"
#include "platform/render/SdlFrontend.h"

namespace {

std::shared_ptr<Engine::InputBackend> OpenFrontend(const Render::FrontendOptions& options, bool isInput,
                                                   std::string& error) {
    // A null from Create passes through to the caller, with `error` as Create left it.
    std::shared_ptr<Render::SdlFrontend> frontend = Render::SdlFrontend::Create(options, error);
    if (frontend) frontend->SetIsInput(isInput);
    return frontend;
}

std::unique_ptr<Render::IContactSheet> NewContactSheet() { return std::make_unique<Render::ContactSheet>(); }

}  // namespace

// C linkage keeps the name unmangled, so dlsym finds it by FrontendModule::EntryPoint; the two
// must stay the same.
extern "C" __attribute__((visibility("default"))) const Render::FrontendModule* SandartFrontendModule() {
    // Static, since the caller uses the table after the return.
    static const Render::FrontendModule table{.openFrontend = &OpenFrontend, .newContactSheet = &NewContactSheet};
    return &table;
}
