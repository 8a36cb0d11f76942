/*
 * Execute looks for the model's record in the storage and either goes straight to LoadStored or
 * runs a save command whose completion handler leads there. LoadStored reads the record into the
 * model, sets its flags and completes the command.
 */
#include "core/commands/custom/LoadDataCommand.h"

#include "platform/data/Debug.h"
#include "platform/reflect/TypeRegistry.h"

namespace Zarvo::Core::Commands::custom {
namespace {

const bool registered = Reflect::Register<LoadDataCommand>("LoadDataCommand")
                            .Inject("m_storage", &LoadDataCommand::m_storage)
                            .Inject("m_saveDataCommandFactory", &LoadDataCommand::m_saveDataCommandFactory);

// The storage's observables deliver inside Subscribe.
bool Delivered(const Rx::Observable<bool>& answer) {
    // Stays false when nothing is delivered before Subscribe returns, so a silent answer counts as
    // a no.
    bool value = false;
    Rx::Subscription subscription = answer.Subscribe([&value](bool delivered) { value = delivered; });
    return value;
}

}  // namespace

void LoadDataCommand::Execute() {
    const auto keep = KeepAlive();
    if (!m_model || !m_storage) {
        Engine::Debug::LogError("LoadDataCommand: {}", m_model ? "no storage is bound" : "no data model was given");
        OnCompleted(false);
        return;
    }
    const std::string key = Zarvo::Storage::IPersistenceExtensions::GetDefaultSaveKey(*m_model);
    if (Delivered(m_storage->HasProperty(key))) {
        LoadStored(key, false);
        return;
    }
    std::shared_ptr<SaveDataCommand> save = m_saveDataCommandFactory ? m_saveDataCommandFactory->Create(m_model) : nullptr;
    if (!save) {
        Engine::Debug::LogError("LoadDataCommand for '{}': no SaveDataCommand factory is bound", key);
        OnCompleted(false);
        return;
    }
    // The handler is added before save->Execute() because SaveDataCommand completes inside that
    // call and a later handler would miss it. It lives as long as the save command, so it holds
    // this one only weakly.
    AddCompletedHandler(*save, [weak = std::weak_ptr<AbstractCommand>(keep), key](ICommand&, bool saved) {
        auto self = weak.lock();
        if (!self) return;
        auto& command = static_cast<LoadDataCommand&>(*self);
        if (saved) {
            command.LoadStored(key, true);
        } else {
            command.OnCompleted(false);
        }
    });
    save->Execute();
}

void LoadDataCommand::LoadStored(const std::string& key, bool justCreate) {
    const bool loaded = Delivered(m_storage->Load(*m_model, key));
    // Both flags are set before OnCompleted, so listeners to Completed already see them on the
    // model.
    m_model->SetJustCreate(justCreate);
    m_model->SetLoadRan();
    OnCompleted(loaded);
}

}  // namespace Zarvo::Core::Commands::custom
