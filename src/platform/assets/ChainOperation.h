#pragma once
// An operation that completes behind another and hands on what it makes of the first's
// result: a template load yielding a component of the template. Main thread only.
//
//   auto panel = Assets::Chain<Panel>(loader.LoadAssetAsync<Engine::Prefab>(guid),
//       [](Engine::Prefab* p, std::string& error) -> Panel* { ... });
//
// It completes when the first does, at once when the first already has: Succeeded with the
// object `next` returns, else Failed with the first's error or the one `next` wrote (logged,
// as the loader logs its own). A failed chain holds nothing (the first is released at once);
// releasing the chain releases the first.
// When the first never completes (released elsewhere, its loader gone), neither does the chain.

#include "platform/assets/AsyncOperationHandle.h"
#include "platform/data/Debug.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace Assets {

namespace Detail {

class ChainedOperation final : public Operation {
public:
    void Release() override {
        if (released) return;
        released = true;
        results.clear();
        callbacks.clear();
        ReleaseFirst();
    }
    Engine::Scene* LoadedScene() const override { return nullptr; }

    void ReleaseFirst() {
        if (auto release = std::exchange(releaseFirst, {})) release();
    }
    void Complete(AsyncOperationStatus result) {
        status = result;
        if (result == AsyncOperationStatus::Failed) ReleaseFirst();
        auto waiting = std::exchange(callbacks, {});
        for (auto& callback : waiting) {
            if (released) break;  // a callback let go of it
            callback();
        }
    }

    std::function<void()> releaseFirst;
};

}  // namespace Detail

// `next(first's result, std::string& error)` returns the chain's object, or null with `error` set.
template <class TOut, class TIn, class F>
AsyncOperationHandle<TOut> Chain(const AsyncOperationHandle<TIn>& first, F next) {
    auto op = std::make_shared<Detail::ChainedOperation>();
    if (!first.IsValid()) {
        op->status = AsyncOperationStatus::Failed;
        op->error = "The operation to chain behind was released";
        return AsyncOperationHandle<TOut>(op);
    }
    op->releaseFirst = [first] { first.Release(); };
    std::weak_ptr<Detail::ChainedOperation> weak = op;
    first.Completed([weak, next = std::move(next)](const AsyncOperationHandle<TIn>& done) {
        auto self = weak.lock();
        if (!self || self->released) return;
        if (done.Status() != AsyncOperationStatus::Succeeded) {
            self->error = done.Error();
            self->Complete(AsyncOperationStatus::Failed);
            return;
        }
        if (TOut* made = next(done.Result(), self->error)) {
            self->results.emplace_back(made);
            self->Complete(AsyncOperationStatus::Succeeded);
        } else {
            Engine::Debug::LogError("{}", self->error);
            self->Complete(AsyncOperationStatus::Failed);
        }
    });
    return AsyncOperationHandle<TOut>(op);
}

}  // namespace Assets
