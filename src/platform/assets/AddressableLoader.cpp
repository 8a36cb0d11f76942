/*
 * Gives out handles to asynchronous loads of assets, labels, locations, instances and scenes, and
 * completes them from a hook in the runtime's frame. The public class only forwards to a shared
 * State, which the hook and the operations hold weakly. A request becomes an operation in a
 * running list, a specialised part starts its work, and a later frame step checks it, sets its
 * status and runs its callbacks. Assets are kept by holds counted per guid, which must be given
 * back when an operation, instance or scene goes. Closing ends all of this once, whichever of
 * loader and runtime goes first.
 */
#include "platform/assets/AddressableLoader.h"

#include "platform/assets/AssetRequests.h"
#include "platform/assets/AssetStore.h"
#include "platform/assets/EntryReader.h"
#include "platform/assets/Instances.h"
#include "platform/assets/LoadOperation.h"
#include "platform/assets/ScenePreparer.h"
#include "platform/assets/SceneRequests.h"
#include "platform/data/Debug.h"
#include "platform/engine/content/ContentLoader.h"
#include "platform/engine/content/Prefab.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/scene/Transform.h"
#include "platform/json/ValueReader.h"

#include <utility>

namespace Assets {

using Detail::LoadOperation;

// What the loader's handles hold (weakly) and its frame step runs on: the tie to the runtime
// (the frame step, the scene source, objects kept across loads), the operations in flight and
// their completion in request order. Each kind of request is done by its own part.
class AddressableLoader::State final : public Detail::OperationOwner, public std::enable_shared_from_this<State> {
public:
    using Kind = LoadOperation::Kind;
    // Decides the wording of the errors and whether there is still a runtime whose scene source
    // can be replaced.
    enum class CloseReason { LoaderDestroyed, RuntimeEnded };

    State(std::filesystem::path assetsDir, Catalog catalog)
        : m_assetsDir(std::move(assetsDir)), m_catalog(std::move(catalog)) {}
    ~State() override { Close(CloseReason::LoaderDestroyed); }

    // Hooks into the current runtime; separate from the constructor since it needs weak_from_this.
    void Attach() {
        // Without a runtime no frame step would ever complete a request, so the loader starts out
        // closed and NewOp fails each request with this reason.
        if (!Engine::Runtime::HasCurrent()) {
            Engine::Debug::LogError("Assets: an AddressableLoader needs a current Engine::Runtime; every load will fail");
            m_closed = true;
            m_closedWhy = "no runtime was running when the asset loader was made";
            m_store.Close(m_closedWhy);
            return;
        }
        // Sentinel lives in the hook's function, so its destructor runs when the runtime drops
        // that function. It holds the state weakly, since a strong pointer would let the hook keep
        // the loader alive.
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
        // Holds are given back by scene in ReleaseFreed, so the scene part has to hear when an
        // object moves to the kept scene.
        m_kept = m_runtime->OnKeptAcrossLoads([weak](Engine::Scene& from, Engine::Scene& kept) {
            if (auto s = weak.lock()) s->m_scenes.Keep(from, kept);
        });
        // The runtime can outlive this loader, so the source checks the weak pointer and reports
        // an error instead of reaching into a state that is gone.
        m_runtime->SetSceneSource([weak](const std::string& name, Engine::Scene& into, std::string& error) {
            auto s = weak.lock();
            if (!s) {
                error = "Scene '" + name + "' can't be loaded: its asset loader is gone";
                return false;
            }
            return s->m_scenes.Fill(name, into, error);
        });
    }

    void Close(CloseReason reason) {
        // Closing can re-enter: resetting m_hook below destroys the sentinel, which calls Close
        // again. The flag is therefore set before anything else, and the first reason given is the
        // one that stays.
        if (m_closed) return;
        m_closed = true;
        m_closedWhy = reason == CloseReason::LoaderDestroyed ? "the asset loader was destroyed first"
                                                             : "the runtime ended first";
        m_reads.Close();
        // Nothing is called back during teardown: waiters read Failed and their callbacks are dropped.
        auto running = std::move(m_running);
        m_running.clear();
        for (auto& op : running) {
            // Released or finished operations keep the status they have; only those still in
            // flight turn to Failed.
            if (op->released || op->status != AsyncOperationStatus::None) continue;
            op->Drop();
            op->status = AsyncOperationStatus::Failed;
            op->error = op->what + " did not finish loading: " + m_closedWhy;
        }
        // A runtime that lives on gets a source made from the assets directory, in place of the
        // one that needs this loader. A runtime that is ending is left alone.
        if (reason == CloseReason::LoaderDestroyed && m_runtime != nullptr) {
            m_runtime->SetSceneSource(Engine::ContentLoader::SceneSourceFor(m_assetsDir));
        }
        m_hook.Reset();
        m_runtime = nullptr;
        m_instances.Clear();
        m_scenes.Clear();
        // The store closes last, after the instances and scenes that draw on it have been cleared.
        m_store.Close(m_closedWhy);
    }

    // --- Requests: a new operation each, handed to its part while the loader is open ------------

    std::shared_ptr<LoadOperation> StartLoad(Kind kind, std::string_view key, const Detail::TypeCheck& check) {
        auto op = NewOp(kind, Json::Quoted(key));
        // NewOp returns an operation already Failed when the loader is closed; status None means
        // it was accepted and its part may start.
        if (op->status == AsyncOperationStatus::None) m_assets.Load(op, key, check);
        return op;
    }

    std::shared_ptr<LoadOperation> StartLabelLoad(std::string_view label, const Detail::TypeCheck& check,
                                                  std::function<void(Engine::Object&)> perAsset) {
        auto op = NewOp(Kind::Assets, "label " + Json::Quoted(label));
        if (op->status == AsyncOperationStatus::None) m_assets.LoadLabel(op, label, check, std::move(perAsset));
        return op;
    }

    std::shared_ptr<LoadOperation> StartLocations(std::string_view label) {
        auto op = NewOp(Kind::Locations, "locations of label " + Json::Quoted(label));
        if (op->status == AsyncOperationStatus::None) m_assets.ListLocations(*op, label);
        return op;
    }

    std::shared_ptr<LoadOperation> StartInstantiate(std::string_view key, Engine::Transform* parent, bool worldSpace) {
        auto op = StartLoad(Kind::Instance, key, Detail::CheckFor<Engine::Prefab>());
        // Setting these after the load has started is in time, because the instance is placed in
        // Finish, which runs from a later frame step.
        op->parent = parent;
        op->hadParent = parent != nullptr;
        op->worldSpace = worldSpace;
        return op;
    }

    std::shared_ptr<LoadOperation> StartScene(std::string_view key, Engine::LoadSceneMode mode) {
        auto op = NewOp(Kind::Scene, "scene " + Json::Quoted(key));
        if (op->status == AsyncOperationStatus::None) m_sceneLoads.Load(op, key, mode, *m_runtime);
        return op;
    }

    bool ReleaseInstance(Engine::GameObject* instance) { return m_instances.Release(instance, m_runtime); }

    // --- Detail::OperationOwner ------------------------------------------------------------------

    void ReleaseOperation(LoadOperation& op) override {
        if (op.released) return;
        if (op.status == AsyncOperationStatus::None) {
            m_store.StopWaiting(op);
            std::erase_if(m_running, [&](const std::shared_ptr<LoadOperation>& o) { return o.get() == &op; });
        }
        if (op.kind == Kind::Instance && op.status == AsyncOperationStatus::Succeeded && !op.results.empty()) {
            if (auto* instance = dynamic_cast<Engine::GameObject*>(op.results.front().Get())) ReleaseInstance(instance);
        }
        const std::vector<std::string> held = op.TakeHolds();
        op.Forget();
        for (const auto& guid : held) m_store.ReleaseHold(guid);
    }

    Engine::Scene* LoadedScene(const LoadOperation& op) const override {
        return SceneRequests::LoadedScene(op, m_runtime);
    }

private:
    // The description opens the operation's error messages: a scene asked for after the runtime
    // has gone reads: scene "main" can't be loaded: the runtime ended first.
    std::shared_ptr<LoadOperation> NewOp(Kind kind, std::string what) {
        auto op = std::make_shared<LoadOperation>();
        op->owner = weak_from_this();
        op->kind = kind;
        op->what = std::move(what);
        if (m_closed) {
            // No frame will come to deliver it.
            op->status = AsyncOperationStatus::Failed;
            op->error = op->what + " can't be loaded: " + m_closedWhy;
            return op;
        }
        // Drain completes only operations from earlier frames: one requested in frame 10 completes
        // in frame 11 at the soonest, even if its asset is already loaded. The caller thus has
        // time to add callbacks.
        op->requestFrame = m_runtime->GetTime().frameCount;
        m_running.push_back(op);
        return op;
    }

    // The frame step: arrived reads first, then what was let go of, then every operation asked
    // for in an earlier frame that waits for nothing completes, in request order.
    void Drain() {
        auto self = shared_from_this();  // a callback may destroy the loader
        const long long frame = m_runtime->GetTime().frameCount;
        m_reads.RunDue(frame, m_runtime->HasFixedFrameDelta());
        // Close sets m_runtime to null, and ReleaseFreed reads through it, so a loader closed
        // during the reads must stop here.
        if (m_closed) return;
        ReleaseFreed();

        // Collected into a list of its own, because Finish removes entries from m_running and
        // callbacks may add requests or release others.
        std::vector<std::shared_ptr<LoadOperation>> ready;
        for (const auto& op : m_running) {
            if (op->waiting == 0 && op->requestFrame < frame) ready.push_back(op);
        }
        for (const auto& op : ready) {
            // A callback of an operation earlier in this list may have released this one.
            if (op->released || op->status != AsyncOperationStatus::None) continue;
            Finish(*op);
            if (m_closed) return;
        }
    }

    // Instances and scenes that are gone give back what they held.
    void ReleaseFreed() {
        std::vector<std::string> freed;
        m_instances.TakeFreed(freed);
        m_scenes.TakeHoldsOfUnloaded(m_runtime->ScenesWithPersistent(), freed);
        for (const auto& guid : freed) m_store.ReleaseHold(guid);
    }

    // The operation lets go of its results and reads as Failed before its holds are given back, so
    // it no longer refers to assets the store may then drop.
    void Fail(LoadOperation& op, std::string error) {
        const std::vector<std::string> held = op.TakeHolds();
        op.results.clear();
        op.status = AsyncOperationStatus::Failed;
        op.error = std::move(error);
        for (const auto& guid : held) m_store.ReleaseHold(guid);
    }

    // Leaves the running list, then looks for a failure in stages: load failures joined by line
    // breaks, then the type check, then placing the instance. A stage runs only if those before it
    // found nothing, so nothing of a wrong type is placed. The status is final before any callback
    // runs.
    void Finish(LoadOperation& op) {
        std::erase_if(m_running, [&](const std::shared_ptr<LoadOperation>& o) { return o.get() == &op; });
        std::string failure;
        for (const auto& f : op.failures) failure += (failure.empty() ? "" : "\n") + f;
        if (failure.empty()) failure = m_assets.CheckTypes(op);
        if (failure.empty() && op.kind == Kind::Instance) failure = m_instances.Place(op);
        if (failure.empty()) {
            op.status = AsyncOperationStatus::Succeeded;
        } else {
            Fail(op, std::move(failure));
            Engine::Debug::LogError("{}", op.error);
        }

        if (op.status == AsyncOperationStatus::Succeeded && op.perAsset) {
            // The function and a copy of the results are held locally, because the callback may
            // release the operation and so empty it. If it does, or closes the loader, the
            // remaining assets and the completion callbacks are skipped.
            auto perAsset = std::move(op.perAsset);
            op.perAsset = {};
            for (const auto& h : std::vector<Engine::Handle<Engine::Object>>(op.results)) {
                if (h) perAsset(*h);
                if (m_closed || op.released) return;
            }
        }
        // Moved out first, so a callback that adds another does not disturb the loop. These run
        // after a failure too, so they have to look at the status.
        auto callbacks = std::move(op.callbacks);
        op.callbacks.clear();
        for (auto& callback : callbacks) {
            callback();
            if (m_closed) return;
        }
    }

public:
    // The parts, each made after those it refers to; the facade reads the first five.
    std::filesystem::path m_assetsDir;
    Catalog m_catalog;
    EntryReader m_reads{m_assetsDir};
    AssetStore m_store{m_catalog, m_reads};
    ScenePreparer m_scenes{m_assetsDir, m_catalog, m_store};

private:
    AssetRequests m_assets{m_catalog, m_reads, m_store};
    Instances m_instances{m_store};
    SceneRequests m_sceneLoads{m_catalog, m_reads, m_scenes};
    // Null before Attach, after Close and when no runtime was running; NewOp and Drain use it only
    // while the loader is open.
    Engine::Runtime* m_runtime = nullptr;
    Engine::FrameHook m_hook;
    Rx::Subscription m_kept;
    bool m_closed = false;
    // Quoted in the error of each operation that closing cuts short and of each request made
    // afterwards.
    std::string m_closedWhy;
    std::vector<std::shared_ptr<LoadOperation>> m_running;  // request order
};

AddressableLoader::AddressableLoader(std::filesystem::path assetsDir, Catalog catalog)
    : m_state(std::make_shared<State>(std::move(assetsDir), std::move(catalog))) {
    // Attach needs weak_from_this, which works only once make_shared has handed the state to its
    // pointer.
    m_state->Attach();
}

// A callback running in the loader's frame step may hold the state a little longer; it is
// closed here all the same.
AddressableLoader::~AddressableLoader() { m_state->Close(State::CloseReason::LoaderDestroyed); }

// This reference and the one from AssetsDir point into the state, so they must not be kept beyond
// the loader's life.
const Catalog& AddressableLoader::GetCatalog() const { return m_state->m_catalog; }

const std::filesystem::path& AddressableLoader::AssetsDir() const { return m_state->m_assetsDir; }

void AddressableLoader::SetDecoder(AssetType type, std::shared_ptr<const AssetDecoder> decoder) {
    m_state->m_store.SetDecoder(type, std::move(decoder));
}

void AddressableLoader::SetCacheBytes(std::size_t bytes) { m_state->m_store.SetCacheBytes(bytes); }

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

// The handle stands for the placed object, not the prefab: releasing it after success releases the
// instance as well.
AsyncOperationHandle<Engine::GameObject> AddressableLoader::InstantiateAsync(std::string_view key, Engine::Transform* parent,
                                                                             bool instantiateInWorldSpace) {
    return AsyncOperationHandle<Engine::GameObject>(m_state->StartInstantiate(key, parent, instantiateInWorldSpace));
}

bool AddressableLoader::ReleaseInstance(Engine::GameObject* instance) { return m_state->ReleaseInstance(instance); }

AsyncOperationHandle<Engine::Scene> AddressableLoader::LoadSceneAsync(std::string_view key, Engine::LoadSceneMode mode) {
    return AsyncOperationHandle<Engine::Scene>(m_state->StartScene(key, mode));
}

// Goes straight to the store by guid, with no operation, handle or frame step; a failure is told
// through the error string.
Engine::Object* AddressableLoader::Resolve(std::string_view guid, std::string& error) {
    return m_state->m_store.Resolve(guid, error);
}

std::string AddressableLoader::GuidOf(const Engine::Object& asset) const { return m_state->m_store.GuidOf(asset); }

bool AddressableLoader::IsLoaded(std::string_view guid) const { return m_state->m_store.IsLoaded(guid); }

std::size_t AddressableLoader::PendingReads() const { return m_state->m_reads.Pending(); }

}  // namespace Assets
