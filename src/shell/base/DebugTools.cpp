/*
 * Adds a console action that crashes the process on purpose, to exercise crash reporting.
 */
#include "shell/base/DebugTools.h"

#include "platform/data/Debug.h"
#include "platform/data/DebugOptions.h"
#include "platform/di/Container.h"
#include "platform/rx_frame/FrameTimers.h"

#include <cstdlib>
#include <string>

void DebugTools::Install(DI::Container& container, Engine::DebugOptions& options) {
    auto tools = container.Construct<DebugTools>();
    // The action holds the shared pointer, which keeps the tools and their pending m_crash
    // subscription alive after Install returns.
    options.Add(std::string(Category), std::string(TestCrashName), [tools] { tools->TestCrash(); });
}

void DebugTools::TestCrash() {
    // Without exceptions the crash is the error line and the abort.
    m_crash = Rx::NextFrame().Subscribe([](const Rx::Unit&) {
        Engine::Debug::LogError("Test crash");
        std::abort();
    });
}
