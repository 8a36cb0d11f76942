#pragma once
// Stores a data model's record under the model's default save key and completes with true
// inside Execute. Main thread only.

#include "core/commands/AbstractCommand.h"
#include "platform/di/Factory.h"
#include "storage/IStorage.h"

#include <memory>

namespace Zarvo::Core::Commands::custom {

class SaveDataCommand : public AbstractCommand {
public:
    class Factory;

    void Init(std::shared_ptr<Zarvo::Storage::IPersistence> model) { m_model = std::move(model); }
    void Execute() override;

    std::shared_ptr<Zarvo::Storage::IStorage> m_storage;  // injected

private:
    std::shared_ptr<Zarvo::Storage::IPersistence> m_model;
};

class SaveDataCommand::Factory : public DI::Factory<SaveDataCommand, std::shared_ptr<Zarvo::Storage::IPersistence>> {};

}  // namespace Zarvo::Core::Commands::custom
