#pragma once
// Persisted data models. DataModel<> is the base every model is bound under (BindData);
// DataModel<T> holds a record T, which starts as a default T and is replaced when a load
// assigns the stored one. Nothing saves a model by itself: its owners call Save() after a
// change, and only once a load has run, so a model whose load was skipped never writes its
// default record over the stored one. The commands need the model owned by a std::shared_ptr
// (the container's binding).
// Main thread only.

#include "core/commands/custom/LoadDataCommand.h"
#include "core/commands/custom/SaveDataCommand.h"
#include "platform/data/Debug.h"
#include "platform/reflect/TypeRegistry.h"
#include "storage/IPersistence.h"

#include <memory>
#include <string_view>

namespace Zarvo::Meta::Core::Model {

template <class T = void>
class DataModel;

template <>
class DataModel<void> : public Zarvo::Storage::IPersistence, public std::enable_shared_from_this<DataModel<void>> {
public:
    bool JustCreate() const override { return m_justCreate; }
    void SetJustCreate(bool justCreate) override { m_justCreate = justCreate; }
    bool LoadRan() const override { return m_loadRan; }
    void SetLoadRan() override { m_loadRan = true; }

    // Stores the record at once; the command has completed when it is returned. Null, logged,
    // when no load has run yet (it would write the default record over the stored one), the
    // factory is not injected or the model is not shared.
    std::shared_ptr<Zarvo::Core::Commands::custom::SaveDataCommand> Save();
    // Loads (or creates and loads) the record; the command is returned after it ran.
    std::shared_ptr<Zarvo::Core::Commands::custom::LoadDataCommand> Load();
    // The loading command, not run.
    std::shared_ptr<Zarvo::Core::Commands::custom::LoadDataCommand> GetLoader();

    std::shared_ptr<Zarvo::Core::Commands::custom::SaveDataCommand::Factory> _saveDataCommandFactory;  // injected
    std::shared_ptr<Zarvo::Core::Commands::custom::LoadDataCommand::Factory> _loadDataCommandFactory;  // injected

private:
    // This model, for a command made by a factory that is there or not; null, logged, when the
    // factory is missing or the model is not shared.
    std::shared_ptr<Zarvo::Storage::IPersistence> Self(bool hasFactory, std::string_view command);

    bool m_justCreate = false;
    bool m_loadRan = false;
};

template <class T>
class DataModel : public DataModel<void> {
public:
    T& Data() { return *m_data; }
    const T& Data() const { return *m_data; }

    Zarvo::Storage::PersistenceRecord Persistence() const override {
        return {m_data, Reflect::Registry::Get().Find<T>()};
    }
    bool SetPersistence(Zarvo::Storage::PersistenceRecord record) override {
        if (record.object == nullptr || record.type == nullptr || record.type->cppType != typeid(T)) {
            const Reflect::TypeInfo* own = Reflect::Registry::Get().Find<T>();
            Engine::Debug::LogError("A data model of {} was given a record of {}", own ? own->name : "?",
                                    record.type ? record.type->name : "no class");
            return false;
        }
        m_data = std::static_pointer_cast<T>(std::move(record.object));
        return true;
    }

private:
    std::shared_ptr<T> m_data = std::make_shared<T>();
};

}  // namespace Zarvo::Meta::Core::Model
