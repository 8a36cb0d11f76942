#pragma once
// What the composition root binds for data models, in a container of its own: the storage,
// the load and save command factories, and the user (BindData). The models store into the
// current runtime's preference store, so make a runtime on a TempDataDir first.

#include "core/commands/custom/LoadDataCommand.h"
#include "core/commands/custom/SaveDataCommand.h"
#include "meta/core/model/user/User.h"
#include "meta/core/modules/ScriptableModuleInstaller.h"
#include "platform/di/Container.h"
#include "platform/engine/scene/PlayerPrefs.h"
#include "storage/Storage.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace StorageTesting {

using Zarvo::Meta::Core::Model::User::User;

inline const std::string kUserKey = "Zarvo.Meta.Core.Model.User.User";

// A fresh data folder, so the preference store starts empty; removed afterwards.
class TempDataDir {
public:
    TempDataDir() {
        std::random_device device;
        m_path = std::filesystem::temp_directory_path() / ("sandart-data-" + std::to_string(device()));
        std::filesystem::create_directories(m_path);
    }
    ~TempDataDir() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

class DataModels {
public:
    // The user and `Models`, each bound with BindData; the container started.
    template <class... Models>
    static std::unique_ptr<DataModels> With() {
        auto models = std::unique_ptr<DataModels>(new DataModels);
        (Zarvo::Meta::Core::Modules::ScriptableModuleInstaller::BindData<Models>(models->m_container), ...);
        models->m_container.Start();
        return models;
    }

    DI::Container& Container() { return m_container; }
    std::shared_ptr<User> LoadedUser() {
        auto user = m_container.Resolve<User>();
        user->Load();
        return user;
    }

private:
    DataModels() {
        m_container.Bind<Zarvo::Storage::IStorage>().To<Zarvo::Storage::Storage>().AsSingle();
        m_container.BindFactory<Zarvo::Core::Commands::custom::LoadDataCommand::Factory>();
        m_container.BindFactory<Zarvo::Core::Commands::custom::SaveDataCommand::Factory>();
        Zarvo::Meta::Core::Modules::ScriptableModuleInstaller::BindData<User>(m_container);
    }

    DI::Container m_container;
};

// The stored user record's tree; null when none is stored or it does not parse.
inline nlohmann::json StoredUser() {
    return nlohmann::json::parse(Engine::PlayerPrefs::GetString(kUserKey, ""), nullptr, false);
}

}  // namespace StorageTesting
