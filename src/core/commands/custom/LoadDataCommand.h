#pragma once
// Loads a data model from the storage under its default save key. When nothing is stored
// there yet, it first saves the model's record (a failed save completes with false, without
// a load) and then loads it back. JustCreate and LoadRan are set after the load, failed or
// not: JustCreate true when the record was stored first. Completes with the load's result.
// Main thread only.

#include "core/commands/AbstractCommand.h"
#include "core/commands/custom/SaveDataCommand.h"
#include "platform/di/Factory.h"
#include "storage/IStorage.h"

#include <memory>
#include <string>

namespace Zarvo::Core::Commands::custom {

class LoadDataCommand : public AbstractCommand {
public:
    class Factory;

    void Init(std::shared_ptr<Zarvo::Storage::IPersistence> model) { m_model = std::move(model); }
    void Execute() override;

    std::shared_ptr<Zarvo::Storage::IStorage> m_storage;                  // injected
    std::shared_ptr<SaveDataCommand::Factory> m_saveDataCommandFactory;  // injected

private:
    void LoadStored(const std::string& key, bool justCreate);

    std::shared_ptr<Zarvo::Storage::IPersistence> m_model;
};

class LoadDataCommand::Factory : public DI::Factory<LoadDataCommand, std::shared_ptr<Zarvo::Storage::IPersistence>> {};

}  // namespace Zarvo::Core::Commands::custom
