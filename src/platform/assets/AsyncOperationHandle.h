#pragma once
// The handle an AddressableLoader request returns. Copies share one operation. Main thread only.
//
//   auto handle = loader.LoadAssetAsync<Engine::Prefab>("Level1");
//   handle.Completed([](const auto& h) { if (h.Status() == AsyncOperationStatus::Succeeded) Use(*h.Result()); });
//   ...
//   handle.Release();  // the asset is freed once nothing else holds it
//
// Status() is None until the operation completes, at the AfterInput step of a frame later than
// the request. A succeeded operation holds its assets until Release() (on any copy); dropping
// every copy without releasing keeps them loaded until the loader is destroyed. After Release()
// the handle is invalid: Result() is empty and Completed() does nothing.
//
// Result(), by T:
//   an Object type (Prefab, TextAsset, a ScriptableObject, GameObject)  -> T*
//   std::vector<U*> (label loads)                                        -> the assets, catalogue order
//   std::vector<ResourceLocation>                                        -> the locations
//   Engine::Scene                                                        -> the scene while it is loaded
// Pointers are null (lists empty) unless the operation succeeded and is not released.

#include "platform/assets/Catalog.h"
#include "platform/object/Object.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace Engine {
class Scene;
}  // namespace Engine

namespace Assets {

enum class AsyncOperationStatus { None, Succeeded, Failed };

// Where an asset is: what LoadResourceLocationsAsync lists.
struct ResourceLocation {
    std::string guid;
    std::string address;
    AssetType type = AssetType::Asset;
    std::string path;  // relative to the assets folder
};

namespace Detail {

// The shared state behind a handle; the loader's subclass keeps its bookkeeping.
class Operation {
public:
    virtual ~Operation() = default;

    // Lets go of what the operation holds (instances are destroyed) and invalidates it.
    virtual void Release() = 0;
    virtual Engine::Scene* LoadedScene() const = 0;

    AsyncOperationStatus status = AsyncOperationStatus::None;
    std::string error;
    bool released = false;
    std::vector<Engine::Handle<Engine::Object>> results;
    std::vector<ResourceLocation> locations;
    std::vector<std::function<void()>> callbacks;  // run once, on completion, in the order added
};

template <class T>
struct PointerList : std::false_type {};
template <class U>
struct PointerList<std::vector<U*>> : std::true_type {
    using Element = U;
};

}  // namespace Detail

template <class T>
class AsyncOperationHandle {
public:
    AsyncOperationHandle() = default;
    explicit AsyncOperationHandle(std::shared_ptr<Detail::Operation> operation) : m_op(std::move(operation)) {}
    // The same operation seen through a base of its object: a Prefab load as an Object load.
    template <class U>
        requires(!std::is_same_v<T, U> && std::is_base_of_v<Engine::Object, U> && std::is_base_of_v<T, U>)
    AsyncOperationHandle(const AsyncOperationHandle<U>& other) : m_op(other.m_op) {}

    bool IsValid() const { return m_op && !m_op->released; }
    AsyncOperationStatus Status() const { return m_op ? m_op->status : AsyncOperationStatus::None; }
    bool IsDone() const { return Status() != AsyncOperationStatus::None; }
    // Why it failed: names the GUID (and address) and the file. Empty unless Failed.
    const std::string& Error() const {
        static const std::string none;
        return m_op ? m_op->error : none;
    }

    decltype(auto) Result() const {
        const bool usable = IsValid() && m_op->status == AsyncOperationStatus::Succeeded;
        if constexpr (std::is_same_v<T, std::vector<ResourceLocation>>) {
            static const std::vector<ResourceLocation> none;
            return usable ? static_cast<const std::vector<ResourceLocation>&>(m_op->locations) : none;
        } else if constexpr (Detail::PointerList<T>::value) {
            using U = typename Detail::PointerList<T>::Element;
            std::vector<U*> out;
            if (usable) {
                for (const auto& h : m_op->results) out.push_back(dynamic_cast<U*>(h.Get()));
            }
            return out;
        } else if constexpr (std::is_same_v<T, Engine::Scene>) {
            return usable ? m_op->LoadedScene() : nullptr;
        } else {
            static_assert(std::is_base_of_v<Engine::Object, T>);
            return usable && !m_op->results.empty() ? dynamic_cast<T*>(m_op->results.front().Get()) : nullptr;
        }
    }

    // Called on the main thread when the operation completes, at once when it already has.
    // Never called for a released operation, nor when the loader ends first.
    void Completed(std::function<void(const AsyncOperationHandle&)> callback) const {
        if (!IsValid() || !callback) return;
        if (IsDone()) {
            callback(*this);
            return;
        }
        std::weak_ptr<Detail::Operation> weak = m_op;
        m_op->callbacks.push_back([weak, callback = std::move(callback)] {
            if (auto op = weak.lock()) callback(AsyncOperationHandle(op));
        });
    }

    // Lets go of the operation's assets; also before completion, which cancels its callbacks.
    void Release() const {
        if (IsValid()) m_op->Release();
    }

private:
    template <class>
    friend class AsyncOperationHandle;

    std::shared_ptr<Detail::Operation> m_op;
};

}  // namespace Assets
