#pragma once
// A run composed as the game composes it, over a throwaway assets folder and player data
// folder: the runtime, the loader of the folder's catalogue and the composition root over
// both, installed.

#include "platform/assets/AddressableLoader.h"
#include "platform/di/Installer.h"
#include "platform/engine/content/ContentLoader.h"
#include "platform/engine/scene/Runtime.h"
#include "shell/CompositionRoot.h"
#include "storage/DataModelFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct ComposedRun {
    // `installer`, when given, runs among the plain installers.
    void Start(const std::filesystem::path& assets, std::vector<std::string> buildScenes,
               std::shared_ptr<DI::Installer> installer = nullptr) {
        Engine::RuntimeOptions options;
        options.assetsDir = assets;
        options.dataDir = data.Path();
        options.buildScenes = std::move(buildScenes);
        runtime = std::make_unique<Engine::Runtime>(options);
        runtime->SetSceneSource(Engine::ContentLoader::SceneSourceFor(assets));
        std::vector<std::string> problems;
        loader = std::make_unique<Assets::AddressableLoader>(assets, Assets::Catalog::Read(assets, problems));
        EXPECT_THAT(problems, testing::IsEmpty());
        root = std::make_unique<Zarvo::Shell::CompositionRoot>(*runtime, loader.get());
        if (installer) root->AddInstaller(std::move(installer));
        root->Install();
    }
    // The root first: it must go before the runtime.
    void Reset() {
        root.reset();
        loader.reset();
        runtime.reset();
    }

    StorageTesting::TempDataDir data;
    std::unique_ptr<Engine::Runtime> runtime;
    std::unique_ptr<Assets::AddressableLoader> loader;
    std::unique_ptr<Zarvo::Shell::CompositionRoot> root;
};
