#include "platform/assets/AddressableLoader.h"

#include "platform/assets/BackgroundReader.h"
#include "platform/assets/ScenePreparer.h"
#include "platform/data/Debug.h"
#include "platform/engine/content/ContentLoader.h"
#include "platform/engine/content/ObjectCopier.h"
#include "platform/engine/content/Prefab.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/scene/Transform.h"
#include "platform/reflect/TypeRegistry.h"

#include <algorithm>
#include <map>
#include <typeindex>
#include <unordered_map>
#include <utility>

namespace Assets {

namespace {

// The registered name of a type, else its C++ name without the namespace.
std::string TypeName(const std::type_info& type) {
    if (const Reflect::TypeInfo* info = Reflect::Registry::Get().Find(std::type_index(type))) return info->name;
    std::string name = Reflect::CppName(type);
    if (auto colons = name.rfind("::"); colons != std::string::npos) name.erase(0, colons + 2);
    return name;
}

}  // namespace

class AddressableLoader::State final : public ScenePreparer::Resolver, public std::enable_shared_from_this<State> {
public:
    enum class Kind { Asset, Assets, Locations, Instance, Scene };

    class Op final : public Detail::Operation {
    public:
        struct Slot {
            std::string guid;
            bool held = false;  // one hold on the asset, given back on release
        };

        void Release() override {
            if (auto state = loader.lock()) {
                state->ReleaseOperation(*this);
            } else {
                Forget();
            }
        }
        Engine::Scene* LoadedScene() const override {
            auto state = loader.lock();
            return state ? state->SceneIfLoaded(scene) : nullptr;
        }
        void Forget() {
            released = true;
            results.clear();
            locations.clear();
            callbacks.clear();
            perAsset = {};
            for (auto& slot : slots) slot.held = false;
        }

        std::weak_ptr<State> loader;
        Kind kind = Kind::Asset;
        std::string what;  // the request, for messages
        long long requestFrame = 0;
        std::vector<Slot> slots;
        std::size_t waiting = 0;            // slots (or the scene file) not arrived yet
        std::vector<std::string> failures;  // reported at completion
        Detail::TypeCheck check;
        std::function<void(Engine::Object&)> perAsset;
        // Instances
        Engine::Handle<Engine::Transform> parent;
        bool hadParent = false;
        bool worldSpace = false;
        // Scenes
        const CatalogEntry* sceneEntry = nullptr;
        Engine::LoadSceneMode mode = Engine::LoadSceneMode::Single;
        Engine::Scene* scene = nullptr;
    };

    State(std::filesystem::path assetsDir, Catalog catalog)
        : m_assetsDir(std::move(assetsDir)), m_catalog(std::move(catalog)) {
        for (int t = 0; t <= static_cast<int>(AssetType::AnimatorController); ++t) {
            auto type = static_cast<AssetType>(t);
            if (auto decoder = FindDecoder(type)) m_decoders[type] = std::move(decoder);
        }
    }

    ~State() override { Close(CloseReason::LoaderDestroyed); }

    // Hooks into the current runtime; separate from the constructor since it needs weak_from_this.
    void Attach() {
        if (!Engine::Runtime::HasCurrent()) {
            Engine::Debug::LogError("Assets: an AddressableLoader needs a current Engine::Runtime; every load will fail");
            m_closed = true;
            m_closedWhy = "no runtime was running when the asset loader was made";
            return;
        }
        m_runtime = &Engine::Runtime::Current();
        // The hook's function dies with the runtime or with this loader; either way it tells us.
        struct Sentinel {
            std::weak_ptr<State> state;
            ~Sentinel() {
                if (auto s = state.lock()) s->Close(CloseReason::RuntimeEnded);
            }
        };
        std::weak_ptr<State> weak = weak_from_this();
        auto sentinel = std::make_shared<Sentinel>();  // made in place: a temporary's end would close us
        sentinel->state = weak;
        m_hook = m_runtime->AddHook(Engine::FrameStep::AfterInput, [weak, sentinel] {
            if (auto s = weak.lock()) s->Drain();
        });
        m_kept = m_runtime->OnKeptAcrossLoads([weak](Engine::Scene& from, Engine::Scene& kept) {
            if (auto s = weak.lock()) s->m_scenes.Keep(from, kept);
        });
        m_runtime->SetSceneSource([weak](const std::string& name, Engine::Scene& into, std::string& error) {
            auto s = weak.lock();
            if (!s) {
                error = "Scene '" + name + "' can't be loaded: its asset loader is gone";
                return false;
            }
            return s->m_scenes.Fill(name, into, error);
        });
    }

    enum class CloseReason { LoaderDestroyed, RuntimeEnded };

    void Close(CloseReason reason) {
        if (m_closed) return;
        m_closed = true;
        m_closedWhy = reason == CloseReason::LoaderDestroyed ? "the asset loader was destroyed first"
                                                             : "the runtime ended first";
        m_reader.Stop();
        // Nothing is called back during teardown: waiters read Failed and their callbacks are dropped.
        auto running = std::move(m_running);
        m_running.clear();
        for (auto& op : running) {
            if (op->released || op->status != AsyncOperationStatus::None) continue;
            op->callbacks.clear();
            op->perAsset = {};
            op->results.clear();
            for (auto& slot : op->slots) slot.held = false;
            op->status = AsyncOperationStatus::Failed;
            op->error = op->what + " did not finish loading: " + m_closedWhy;
        }
        m_continuations.clear();
        m_arrived.clear();
        if (reason == CloseReason::LoaderDestroyed && m_runtime != nullptr) {
            m_runtime->SetSceneSource(Engine::ContentLoader::SceneSourceFor(m_assetsDir));
        }
        m_hook.Reset();
        m_runtime = nullptr;
        m_instances.clear();
        m_scenes.Clear();
        m_looseHolds.clear();
        auto records = std::move(m_records);
        m_records.clear();
        records.clear();  // frees every asset
    }

    // --- Requests -------------------------------------------------------------------------

    std::shared_ptr<Op> NewOp(Kind kind, std::string what) {
        auto op = std::make_shared<Op>();
        op->loader = weak_from_this();
        op->kind = kind;
        op->what = std::move(what);
        if (m_closed) {
            // No frame will come to deliver it.
            op->status = AsyncOperationStatus::Failed;
            op->error = op->what + " can't be loaded: " + m_closedWhy;
            return op;
        }
        op->requestFrame = m_runtime->GetTime().frameCount;
        m_running.push_back(op);
        return op;
    }

    const CatalogEntry* FindKey(std::string_view key, std::string& error) const {
        if (IsGuid(key)) {
            if (const CatalogEntry* entry = m_catalog.FindGuid(key)) return entry;
        }
        std::vector<const CatalogEntry*> found = m_catalog.FindAddress(key);
        if (found.empty()) {
            error = (IsGuid(key) ? "No asset with GUID " + std::string(key)
                                 : "No asset with address \"" + std::string(key) + "\"") +
                    " in " + m_catalog.FileName();
            return nullptr;
        }
        if (found.size() > 1) {
            Engine::Debug::LogWarning("Address \"{}\" is shared by {} assets in {}; loading the first ({})", key,
                                      found.size(), m_catalog.FileName(), found.front()->guid);
        }
        return found.front();
    }

    // The entry `key` names, which `op` then describes; null with the failure recorded on `op`.
    const CatalogEntry* Locate(Op& op, std::string_view key) {
        std::string error;
        const CatalogEntry* entry = FindKey(key, error);
        if (entry == nullptr) {
            op.failures.push_back(error);
            return nullptr;
        }
        op.what = Describe(*entry);
        return entry;
    }

    std::shared_ptr<Op> StartLoad(Kind kind, std::string_view key, const Detail::TypeCheck& check) {
        auto op = NewOp(kind, "\"" + std::string(key) + "\"");
        if (op->status != AsyncOperationStatus::None) return op;
        op->check = check;
        const CatalogEntry* entry = Locate(*op, key);
        if (entry == nullptr) return op;
        if (entry->type == AssetType::Scene) {
            op->failures.push_back(Describe(*entry) + " is a scene; load it with LoadSceneAsync");
            return op;
        }
        AddSlot(op, *entry);
        return op;
    }

    std::shared_ptr<Op> StartLabelLoad(std::string_view label, const Detail::TypeCheck& check,
                                       std::function<void(Engine::Object&)> perAsset) {
        auto op = NewOp(Kind::Assets, "label \"" + std::string(label) + "\"");
        if (op->status != AsyncOperationStatus::None) return op;
        op->check = check;
        op->perAsset = std::move(perAsset);
        std::vector<const CatalogEntry*> entries = m_catalog.WithLabel(label);
        if (entries.empty()) {
            op->failures.push_back("No asset has label \"" + std::string(label) + "\" in " + m_catalog.FileName());
        }
        for (const CatalogEntry* entry : entries) {
            if (entry->type == AssetType::Scene) {
                op->failures.push_back(Describe(*entry) + " is a scene; load it with LoadSceneAsync");
            } else {
                AddSlot(op, *entry);
            }
        }
        return op;
    }

    std::shared_ptr<Op> StartLocations(std::string_view label) {
        auto op = NewOp(Kind::Locations, "locations of label \"" + std::string(label) + "\"");
        if (op->status != AsyncOperationStatus::None) return op;
        for (const CatalogEntry* entry : m_catalog.WithLabel(label)) {
            op->locations.push_back({entry->guid, entry->address, entry->type, entry->path});
        }
        return op;
    }

    std::shared_ptr<Op> StartInstantiate(std::string_view key, Engine::Transform* parent, bool worldSpace) {
        auto op = StartLoad(Kind::Instance, key, Detail::CheckFor<Engine::Prefab>());
        op->parent = parent;
        op->hadParent = parent != nullptr;
        op->worldSpace = worldSpace;
        return op;
    }

    std::shared_ptr<Op> StartScene(std::string_view key, Engine::LoadSceneMode mode) {
        auto op = NewOp(Kind::Scene, "scene \"" + std::string(key) + "\"");
        if (op->status != AsyncOperationStatus::None) return op;
        const CatalogEntry* entry = Locate(*op, key);
        if (entry == nullptr) return op;
        if (entry->type != AssetType::Scene) {
            op->failures.push_back(Describe(*entry) + " is a " + std::string(AssetTypeName(entry->type)) + ", not a scene");
            return op;
        }
        op->sceneEntry = entry;
        op->mode = mode;
        op->waiting = 1;
        std::weak_ptr<Op> weak = op;
        Read(*entry, DecodeJsonText, [this, weak](std::uint64_t, DecodeResult& result) {
            // A released request loads no scene.
            if (auto o = weak.lock(); o && !o->released) SceneArrived(*o, result);
        });
        return op;
    }

    // --- Holding assets ---------------------------------------------------------------------

    struct Waiter {
        std::shared_ptr<Op> op;
        std::size_t slot;
    };
    struct Record {
        const CatalogEntry* entry = nullptr;
        bool loaded = false;
        std::uint64_t ticket = 0;  // the read that will fill it, while loading
        std::shared_ptr<const AssetDecoder> decoder;  // the one that read it, so it also builds it
        int holds = 0;
        std::unique_ptr<Engine::Object> object;
        std::vector<std::string> dependencies;  // one hold each
        std::vector<Waiter> waiters;
    };

    void AddSlot(const std::shared_ptr<Op>& op, const CatalogEntry& entry) {
        std::shared_ptr<const AssetDecoder> decoder = DecoderFor(entry.type);
        if (!decoder) {
            op->failures.push_back(NoDecoder(entry));
            return;
        }
        const std::size_t index = op->slots.size();
        op->slots.push_back({entry.guid, true});
        op->results.emplace_back();
        Record& record = m_records[entry.guid];
        ++record.holds;
        if (record.loaded) {
            op->results[index] = record.object.get();
            return;
        }
        record.waiters.push_back({op, index});
        ++op->waiting;
        if (record.entry != nullptr) return;  // already being read
        record.entry = &entry;
        record.decoder = decoder;
        const std::string guid = entry.guid;
        record.ticket = Read(
            entry, [decoder](std::string bytes, const std::string& name) { return decoder->Decode(std::move(bytes), name); },
            [this, guid](std::uint64_t ticket, DecodeResult& result) { AssetArrived(guid, ticket, result); });
    }

    void ReleaseHold(const std::string& guid) override {
        auto it = m_records.find(guid);
        if (it == m_records.end()) return;
        Record& record = it->second;
        if (--record.holds > 0 || !record.loaded) return;  // a read with no holds is dropped on arrival
        std::unique_ptr<Engine::Object> object = std::move(record.object);
        std::vector<std::string> dependencies = std::move(record.dependencies);
        m_records.erase(it);
        object.reset();
        for (const auto& d : dependencies) ReleaseHold(d);
    }

    void ReleaseOperation(Op& op) {
        if (op.released) return;
        const bool running = op.status == AsyncOperationStatus::None;
        if (running) {
            for (std::size_t i = 0; i < op.slots.size(); ++i) {
                auto it = m_records.find(op.slots[i].guid);
                if (it == m_records.end()) continue;
                std::erase_if(it->second.waiters, [&](const Waiter& w) { return w.op.get() == &op; });
            }
            std::erase_if(m_running, [&](const std::shared_ptr<Op>& o) { return o.get() == &op; });
        }
        if (op.kind == Kind::Instance && op.status == AsyncOperationStatus::Succeeded && !op.results.empty()) {
            if (auto* instance = dynamic_cast<Engine::GameObject*>(op.results.front().Get())) ReleaseInstance(instance);
        }
        std::vector<std::string> held;
        for (const auto& slot : op.slots) {
            if (slot.held) held.push_back(slot.guid);
        }
        op.Forget();
        for (const auto& guid : held) ReleaseHold(guid);
    }

    bool ReleaseInstance(Engine::GameObject* instance) {
        auto it = std::find_if(m_instances.begin(), m_instances.end(),
                               [&](const Instance& i) { return instance != nullptr && i.object.Get() == instance; });
        if (it == m_instances.end()) return false;
        const std::string guid = it->guid;
        m_instances.erase(it);
        if (m_runtime != nullptr) m_runtime->Destroy(instance);
        ReleaseHold(guid);
        return true;
    }

    // --- Reading and building -------------------------------------------------------------------

    std::shared_ptr<const AssetDecoder> DecoderFor(AssetType type) const {
        auto it = m_decoders.find(type);
        return it == m_decoders.end() ? nullptr : it->second;
    }

    std::string FileName(const CatalogEntry& entry) const {
        return Engine::ContentLoader::DisplayName(m_assetsDir, m_assetsDir / entry.path);
    }

    std::string NoDecoder(const CatalogEntry& entry) const {
        return Describe(entry) + " can't be loaded from " + FileName(entry) + ": no decoder for type \"" +
               std::string(AssetTypeName(entry.type)) + "\" in this build";
    }

    std::string LoadError(const CatalogEntry& entry, const std::string& why) const {
        return Describe(entry) + " can't be loaded from " + FileName(entry) + ":\n" + why;
    }

    using Continuation = std::function<void(std::uint64_t ticket, DecodeResult&)>;

    std::uint64_t Read(const CatalogEntry& entry, BackgroundReader::Decode decode, Continuation continuation) {
        const std::uint64_t ticket = ++m_lastTicket;
        m_continuations.emplace(ticket, std::move(continuation));
        m_reader.Push(
            {ticket, m_runtime->GetTime().frameCount, m_assetsDir / entry.path, FileName(entry), std::move(decode)});
        return ticket;
    }

    // Builds on the main thread; references the file makes are held by the result.
    Engine::Loaded<Engine::Object> Build(const CatalogEntry& entry, const AssetDecoder& decoder, DecodeResult& decoded,
                                         std::vector<std::string>& dependencies) {
        Engine::Loaded<Engine::Object> built;
        if (!decoded.error.empty()) {
            built.errors.push_back(decoded.error);
            return built;
        }
        m_building.push_back(&entry);
        PushCollector(dependencies);
        built = decoder.Build(decoded.data, FileName(entry), *this);
        PopCollector();
        m_building.pop_back();
        if (!built.ok || !built.value) {
            built.ok = false;
            for (const auto& d : dependencies) ReleaseHold(d);
            dependencies.clear();
        }
        return built;
    }

    void Deliver(Record& record) {
        std::vector<Waiter> waiters = std::move(record.waiters);
        record.waiters.clear();
        for (auto& w : waiters) {
            w.op->results[w.slot] = record.object.get();
            --w.op->waiting;
        }
    }

    void AssetArrived(const std::string& guid, std::uint64_t ticket, DecodeResult& decoded) {
        auto it = m_records.find(guid);
        // Loaded meanwhile (synchronously), or let go and asked for again with a newer read.
        if (it == m_records.end() || it->second.loaded || it->second.ticket != ticket) return;
        if (it->second.holds == 0) {
            m_records.erase(it);
            return;
        }
        const CatalogEntry& entry = *it->second.entry;
        const std::shared_ptr<const AssetDecoder> decoder = it->second.decoder;
        std::vector<std::string> dependencies;
        Engine::Loaded<Engine::Object> built = Build(entry, *decoder, decoded, dependencies);
        Record& record = m_records.at(guid);  // building may have added records
        if (built.ok) {
            record.loaded = true;
            record.ticket = 0;
            record.object = std::move(built.value);
            record.dependencies = std::move(dependencies);
            Deliver(record);
            return;
        }
        const std::string error = LoadError(entry, built.Joined());
        std::vector<Waiter> waiters = std::move(record.waiters);
        m_records.erase(guid);
        for (auto& w : waiters) {
            w.op->slots[w.slot].held = false;
            w.op->failures.push_back(error);
            --w.op->waiting;
        }
    }

    // The synchronous path: content being built refers to this asset.
    Record* LoadNow(const CatalogEntry& entry, std::string& error) {
        auto it = m_records.find(entry.guid);
        if (it != m_records.end() && it->second.loaded) {
            ++it->second.holds;
            return &it->second;
        }
        std::shared_ptr<const AssetDecoder> decoder = DecoderFor(entry.type);
        if (!decoder) {
            error = NoDecoder(entry);
            return nullptr;
        }
        DecodeResult decoded = BackgroundReader::ReadAndDecode(
            m_assetsDir / entry.path, FileName(entry),
            [decoder](std::string bytes, const std::string& name) { return decoder->Decode(std::move(bytes), name); });
        std::vector<std::string> dependencies;
        Engine::Loaded<Engine::Object> built = Build(entry, *decoder, decoded, dependencies);
        if (!built.ok) {
            error = built.Joined();
            return nullptr;
        }
        Record& record = m_records[entry.guid];
        record.entry = &entry;
        record.decoder = decoder;
        record.loaded = true;
        record.ticket = 0;  // a read still under way is dropped on arrival
        record.object = std::move(built.value);
        record.dependencies = std::move(dependencies);
        ++record.holds;
        Deliver(record);
        return &record;
    }

    Engine::Object* Resolve(std::string_view guid, std::string& error) override {
        if (m_closed) {
            error = "the asset loader is closed: " + m_closedWhy;
            return nullptr;
        }
        const CatalogEntry* entry = m_catalog.FindReferable(guid, m_building, error);
        if (entry == nullptr) return nullptr;
        Record* record = LoadNow(*entry, error);
        if (record == nullptr) return nullptr;
        (m_collectors.empty() ? m_looseHolds : *m_collectors.back()).push_back(entry->guid);
        return record->object.get();
    }

    std::string GuidOf(const Engine::Object& asset) const override {
        for (const auto& [guid, record] : m_records) {
            if (!record.loaded) continue;
            if (record.object.get() == &asset) return guid;
            if (auto* prefab = dynamic_cast<Engine::Prefab*>(record.object.get()); prefab && &prefab->Root() == &asset) {
                return guid;
            }
        }
        return {};
    }

    void PushCollector(std::vector<std::string>& holds) override { m_collectors.push_back(&holds); }
    void PopCollector() override { m_collectors.pop_back(); }

    // --- Scenes ---------------------------------------------------------------------------------

    void SceneArrived(Op& op, DecodeResult& decoded) {
        op.waiting = 0;
        if (!decoded.error.empty()) {
            op.failures.push_back(LoadError(*op.sceneEntry, decoded.error));
            return;
        }
        std::string error;
        op.scene = m_scenes.Load(*m_runtime, op.sceneEntry->address, std::move(std::any_cast<std::string&>(decoded.data)),
                                 FileName(*op.sceneEntry), op.mode, error);
        if (op.scene == nullptr) op.failures.push_back(LoadError(*op.sceneEntry, error));
    }

    Engine::Scene* SceneIfLoaded(Engine::Scene* scene) const {
        if (scene == nullptr || m_runtime == nullptr) return nullptr;
        for (Engine::Scene* s : m_runtime->LoadedScenes()) {
            if (s == scene) return s;
        }
        return nullptr;
    }

    // --- The frame ------------------------------------------------------------------------------

    struct Instance {
        Engine::Handle<Engine::GameObject> object;
        std::string guid;
    };

    void Drain() {
        auto self = shared_from_this();  // a callback may destroy the loader
        const long long frame = m_runtime->GetTime().frameCount;
        // A repeatable run may not depend on how fast the disk is: what was asked for in an
        // earlier frame has always arrived by now.
        if (m_runtime->HasFixedFrameDelta()) m_reader.WaitIdle();
        for (auto& done : m_reader.TakeDone()) m_arrived.push_back(std::move(done));
        // Only what was asked for in an earlier frame: nothing completes in its request's frame.
        std::vector<BackgroundReader::Done> due;
        std::vector<BackgroundReader::Done> later;
        for (auto& done : m_arrived) (done.requestFrame < frame ? due : later).push_back(std::move(done));
        m_arrived = std::move(later);
        for (auto& done : due) {
            auto it = m_continuations.find(done.ticket);
            if (it == m_continuations.end()) continue;
            auto continuation = std::move(it->second);
            m_continuations.erase(it);
            continuation(done.ticket, done.result);
            if (m_closed) return;
        }
        ReleaseFreed();

        std::vector<std::shared_ptr<Op>> ready;
        for (const auto& op : m_running) {
            if (op->waiting == 0 && op->requestFrame < frame) ready.push_back(op);
        }
        for (const auto& op : ready) {
            if (op->released || op->status != AsyncOperationStatus::None) continue;
            Finish(*op);
            if (m_closed) return;
        }
    }

    // Instances and scenes that are gone give back what they held.
    void ReleaseFreed() {
        std::vector<std::string> freed;
        std::erase_if(m_instances, [&](const Instance& i) {
            if (i.object) return false;
            freed.push_back(i.guid);
            return true;
        });
        m_scenes.TakeHoldsOfUnloaded(m_runtime->ScenesWithPersistent(), freed);
        for (const auto& guid : freed) ReleaseHold(guid);
    }

    void Fail(Op& op, std::string error) {
        std::vector<std::string> held;
        for (auto& slot : op.slots) {
            if (slot.held) held.push_back(slot.guid);
            slot.held = false;
        }
        op.results.clear();
        op.status = AsyncOperationStatus::Failed;
        op.error = std::move(error);
        for (const auto& guid : held) ReleaseHold(guid);
    }

    void Finish(Op& op) {
        std::erase_if(m_running, [&](const std::shared_ptr<Op>& o) { return o.get() == &op; });
        std::string failure;
        for (const auto& f : op.failures) failure += (failure.empty() ? "" : "\n") + f;
        for (std::size_t i = 0; failure.empty() && i < op.results.size(); ++i) {
            Engine::Object* object = op.results[i].Get();
            if (object != nullptr && !op.check.accepts(object)) {
                const CatalogEntry& entry = *m_catalog.FindGuid(op.slots[i].guid);
                failure = Describe(entry) + " in " + FileName(entry) + " is a " + TypeName(typeid(*object)) +
                          ", not a " + TypeName(*op.check.type);
            }
        }
        if (failure.empty() && op.kind == Kind::Instance) failure = Place(op);
        if (failure.empty()) {
            op.status = AsyncOperationStatus::Succeeded;
        } else {
            Fail(op, std::move(failure));
            Engine::Debug::LogError("{}", op.error);
        }

        if (op.status == AsyncOperationStatus::Succeeded && op.perAsset) {
            auto perAsset = std::move(op.perAsset);
            op.perAsset = {};
            for (const auto& h : std::vector<Engine::Handle<Engine::Object>>(op.results)) {
                if (h) perAsset(*h);
                if (m_closed || op.released) return;
            }
        }
        auto callbacks = std::move(op.callbacks);
        op.callbacks.clear();
        for (auto& callback : callbacks) {
            callback();
            if (m_closed) return;
        }
    }

    // Makes the instance; the template's hold passes from the operation to the instance.
    std::string Place(Op& op) {
        auto* prefab = dynamic_cast<Engine::Prefab*>(op.results.front().Get());
        if (op.hadParent && !op.parent) return op.what + " was not instantiated: its parent was destroyed first";
        Engine::GameObject* instance = Engine::Instantiate(prefab->Root(), op.parent.Get(), op.worldSpace);
        if (instance == nullptr) return op.what + " was not instantiated (see the log)";
        m_instances.push_back({instance, op.slots.front().guid});
        op.slots.front().held = false;
        op.results.front() = instance;
        return {};
    }

    std::filesystem::path m_assetsDir;
    Catalog m_catalog;
    ScenePreparer m_scenes{m_assetsDir, m_catalog, *this};
    std::map<AssetType, std::shared_ptr<const AssetDecoder>> m_decoders;
    Engine::Runtime* m_runtime = nullptr;
    Engine::FrameHook m_hook;
    Rx::Subscription m_kept;
    bool m_closed = false;
    std::string m_closedWhy;

    std::unordered_map<std::string, Record> m_records;  // by GUID
    std::vector<std::shared_ptr<Op>> m_running;         // request order
    std::unordered_map<std::uint64_t, Continuation> m_continuations;  // by ticket
    std::vector<BackgroundReader::Done> m_arrived;  // read, waiting for a frame after their request
    std::uint64_t m_lastTicket = 0;
    std::vector<Instance> m_instances;
    std::vector<std::string> m_looseHolds;  // references resolved outside any build: held until the end
    std::vector<const CatalogEntry*> m_building;  // assets being built, outermost first
    std::vector<std::vector<std::string>*> m_collectors;  // where resolved references are held

    BackgroundReader m_reader;  // its jobs refer to nothing here, so it may end in any order
};

AddressableLoader::AddressableLoader(std::filesystem::path assetsDir, Catalog catalog)
    : m_state(std::make_shared<State>(std::move(assetsDir), std::move(catalog))) {
    m_state->Attach();
}

// A callback running in the loader's frame step may hold the state a little longer; it is
// closed here all the same.
AddressableLoader::~AddressableLoader() { m_state->Close(State::CloseReason::LoaderDestroyed); }

const Catalog& AddressableLoader::GetCatalog() const { return m_state->m_catalog; }

const std::filesystem::path& AddressableLoader::AssetsDir() const { return m_state->m_assetsDir; }

void AddressableLoader::SetDecoder(AssetType type, std::shared_ptr<const AssetDecoder> decoder) {
    if (decoder) {
        m_state->m_decoders[type] = std::move(decoder);
    } else {
        m_state->m_decoders.erase(type);
    }
}

AsyncOperationHandle<std::vector<ResourceLocation>> AddressableLoader::LoadResourceLocationsAsync(std::string_view label) {
    return AsyncOperationHandle<std::vector<ResourceLocation>>(m_state->StartLocations(label));
}

std::shared_ptr<Detail::Operation> AddressableLoader::StartLoad(std::string_view key, const Detail::TypeCheck& check) {
    return m_state->StartLoad(State::Kind::Asset, key, check);
}

std::shared_ptr<Detail::Operation> AddressableLoader::StartLabelLoad(std::string_view label, const Detail::TypeCheck& check,
                                                                     std::function<void(Engine::Object&)> perAsset) {
    return m_state->StartLabelLoad(label, check, std::move(perAsset));
}

AsyncOperationHandle<Engine::GameObject> AddressableLoader::InstantiateAsync(std::string_view key, Engine::Transform* parent,
                                                                             bool instantiateInWorldSpace) {
    return AsyncOperationHandle<Engine::GameObject>(m_state->StartInstantiate(key, parent, instantiateInWorldSpace));
}

bool AddressableLoader::ReleaseInstance(Engine::GameObject* instance) { return m_state->ReleaseInstance(instance); }

AsyncOperationHandle<Engine::Scene> AddressableLoader::LoadSceneAsync(std::string_view key, Engine::LoadSceneMode mode) {
    return AsyncOperationHandle<Engine::Scene>(m_state->StartScene(key, mode));
}

Engine::Object* AddressableLoader::Resolve(std::string_view guid, std::string& error) {
    return m_state->Resolve(guid, error);
}

std::string AddressableLoader::GuidOf(const Engine::Object& asset) const { return m_state->GuidOf(asset); }

bool AddressableLoader::IsLoaded(std::string_view guid) const {
    auto it = m_state->m_records.find(std::string(guid));
    return it != m_state->m_records.end() && it->second.loaded;
}

std::size_t AddressableLoader::PendingReads() const { return m_state->m_reader.Pending(); }

}  // namespace Assets
