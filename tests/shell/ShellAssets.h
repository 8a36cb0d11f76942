#pragma once
// A throwaway assets folder with its catalogue, a runtime, and the container as the
// composition root binds the loader (not owned) and the asset provider.

#include "platform/assets/AddressableLoader.h"
#include "platform/assets/TempAssets.h"
#include "platform/data/Debug.h"
#include "platform/di/Container.h"
#include "platform/engine/scene/Runtime.h"
#include "shell/base/AssetsProvider.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace ShellAssets {

using AssetsTest::EntrySpec;
using AssetsTest::Guid;
using Zarvo::Core::Utils::Meta::Scripts::Assets::AssetsProvider;

inline std::string PrefabJson(const std::string& name, const std::string& components = "") {
    return "{ \"schema\": 1, \"kind\": \"prefab\", \"root\": { \"name\": \"" + name + "\"" +
           (components.empty() ? "" : ", \"components\": [" + components + "]") + " } }";
}

class ShellAssetsTest : public testing::Test {
protected:
    // Writes the catalogue and makes the loader and the container over it; the files are
    // written first, unless `missingFiles` (which the catalogue reports).
    void Catalogue(const std::vector<EntrySpec>& entries, bool missingFiles = false) {
        m_assets.WriteCatalog(entries);
        std::vector<std::string> problems;
        m_loader = std::make_shared<Assets::AddressableLoader>(m_assets.Root(), Assets::Catalog::Read(m_assets.Root(), problems));
        EXPECT_EQ(problems.empty(), !missingFiles);
        m_container.Bind<Assets::AddressableLoader>().FromInstance(m_loader);
        m_container.Bind<AssetsProvider>().AsSingle();
        Bind(m_container);
        m_container.Start();
    }
    // More bindings before the container starts.
    virtual void Bind(DI::Container&) {}

    std::shared_ptr<AssetsProvider> Provider() { return m_container.Resolve<AssetsProvider>(); }

    // Frames, with a moment between them for the loader's thread, until `done` or the limit.
    bool RunUntil(const std::function<bool()>& done, int frameLimit = 2000) {
        for (int i = 0; i < frameLimit && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            m_runtime.Frame();
        }
        return done();
    }

    Engine::LogCapture m_log;
    AssetsTest::TempAssets m_assets;
    Engine::Runtime m_runtime;
    std::shared_ptr<Assets::AddressableLoader> m_loader;
    DI::Container m_container;
};

}  // namespace ShellAssets
