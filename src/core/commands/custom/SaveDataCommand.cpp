/*
 * Writes the model's record to the storage in one step, or completes with false when the model or
 * the storage is missing.
 */
#include "core/commands/custom/SaveDataCommand.h"

#include "platform/data/Debug.h"
#include "platform/reflect/TypeRegistry.h"

namespace Zarvo::Core::Commands::custom {
namespace {

const bool registered =
    Reflect::Register<SaveDataCommand>("SaveDataCommand").Inject("m_storage", &SaveDataCommand::m_storage);

}  // namespace

void SaveDataCommand::Execute() {
    if (!m_model || !m_storage) {
        Engine::Debug::LogError("SaveDataCommand: {}", m_model ? "no storage is bound" : "no data model was given");
        OnCompleted(false);
        return;
    }
    // LoadDataCommand derives its key by the same call, so it finds the record stored here.
    m_storage->Save(*m_model, Zarvo::Storage::IPersistenceExtensions::GetDefaultSaveKey(*m_model));
    OnCompleted(true);
}

}  // namespace Zarvo::Core::Commands::custom
