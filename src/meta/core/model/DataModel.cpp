/*
 * Makes the commands that store and load a model's record, and registers the model base so that
 * both command factories can be injected. Save and GetLoader first ask Self for a shared pointer
 * to the model and hand it to a factory, and Load runs what GetLoader made; a failure at any step
 * reaches the caller as null.
 */
#include "meta/core/model/DataModel.h"

namespace Zarvo::Meta::Core::Model {
namespace {

using Base = DataModel<>;

const bool registered = Reflect::Register<Base>("Zarvo.Meta.Core.Model.DataModel")
                            .Inject("_saveDataCommandFactory", &Base::_saveDataCommandFactory)
                            .Inject("_loadDataCommandFactory", &Base::_loadDataCommandFactory);

}  // namespace

std::shared_ptr<Zarvo::Storage::IPersistence> DataModel<void>::Self(bool hasFactory, std::string_view command) {
    // Locking the weak pointer gives null for a model no shared pointer owns, where
    // shared_from_this would throw. When the factory is missing too, the log names only the
    // ownership.
    std::shared_ptr<DataModel<>> self = weak_from_this().lock();
    if (self && hasFactory) return self;
    Engine::Debug::LogError("The data model {} cannot make a {}: {}",
                            Zarvo::Storage::IPersistenceExtensions::GetDefaultSaveKey(*this), command,
                            self ? "its factory is not injected" : "it is not shared, so no command can hold it");
    return nullptr;
}

std::shared_ptr<Zarvo::Core::Commands::custom::SaveDataCommand> DataModel<void>::Save() {
    if (!m_loadRan) {
        Engine::Debug::LogError(
            "The data model {} is not saved: its stored record has not been loaded, and its default record would replace it",
            Zarvo::Storage::IPersistenceExtensions::GetDefaultSaveKey(*this));
        return nullptr;
    }
    auto self = Self(_saveDataCommandFactory != nullptr, "SaveDataCommand");
    if (!self) return nullptr;
    auto command = _saveDataCommandFactory->Create(std::move(self));
    if (command) command->Execute();
    return command;
}

std::shared_ptr<Zarvo::Core::Commands::custom::LoadDataCommand> DataModel<void>::Load() {
    auto command = GetLoader();
    if (command) command->Execute();
    return command;
}

std::shared_ptr<Zarvo::Core::Commands::custom::LoadDataCommand> DataModel<void>::GetLoader() {
    auto self = Self(_loadDataCommandFactory != nullptr, "LoadDataCommand");
    // The factory is used without its own check because Self returns a model only when the factory
    // is present.
    return self ? _loadDataCommandFactory->Create(std::move(self)) : nullptr;
}

}  // namespace Zarvo::Meta::Core::Model
