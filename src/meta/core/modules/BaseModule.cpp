/*
 * Runs the lifecycle of a module part and makes the part resolvable from its container. The stage
 * decides where new subscriptions are filed, so each step sets it at a fixed point around the
 * hooks that subclasses override. InstallBindings relies on the registered type data, walking from
 * the part's own class up to its family base.
 */
#include "meta/core/modules/BaseModule.h"

#include "platform/data/Debug.h"
#include "platform/di/Container.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/reflect/ValueType.h"

namespace Zarvo::Meta::Core::Modules {
namespace {

using Zarvo::Core::Enums::SubscriptionStage;

const bool registered = Reflect::Register<BaseModule>("BaseModule").InjectMethod("Init", &BaseModule::Init);

}  // namespace

std::string BaseModule::TypeName() const { return Reflect::ShortName(typeid(*this)); }

void BaseModule::Init() {
    // Set before OnInit, so that what the hook subscribes is already filed under Inactive.
    m_stage = SubscriptionStage::Inactive;
    OnInit();
}

void BaseModule::Show(std::shared_ptr<AbstractArgs> args) {
    // A refused show returns before anything changes: arguments, stage and visibility stay as they
    // were.
    if (!AcceptsArgs(args)) return;
    // Arguments and stage are in place before OnShow, because the hook may read BaseArgs
    // (ModuleWithArgs does) and subscribe.
    m_baseArgs = std::move(args);
    m_stage = SubscriptionStage::Show;
    OnShow();
    m_isShowed.SetValue(true);
}

void BaseModule::Hide() {
    m_isShowed.SetValue(false);
    m_subscribers.FreeSubscribers(SubscriptionStage::Show);
    OnHide();
    // Dropped only after OnHide, so the hook can still read the arguments of the show that ends.
    m_baseArgs.reset();
    m_stage = SubscriptionStage::Inactive;
}

void BaseModule::OnDestroy() {
    // The hook runs while the Inactive subscriptions still exist; they are freed right after it.
    OnDeInit();
    m_subscribers.FreeSubscribers(SubscriptionStage::Inactive);
    m_stage = SubscriptionStage::None;
}

namespace {

// The registered base of `type` on its way down to `family`; null when none is.
const Reflect::TypeInfo* ChainBase(const Reflect::TypeInfo& type, const Reflect::TypeInfo& family) {
    for (const auto& link : type.bases) {
        const Reflect::TypeInfo* base = link.Resolve();
        // With several matching bases the first in the registered list wins, so the walk follows a
        // single path.
        if (base != nullptr && base->IsA(family)) return base;
    }
    return nullptr;
}

}  // namespace

void BaseModule::InstallBindings(DI::Container& container) {
    m_container = &container;
    const Reflect::Registry& registry = Reflect::Registry::Get();
    const Reflect::TypeInfo* family = registry.Find(BaseClass());
    const Reflect::TypeInfo* own = registry.TypeOf(*this);
    if (family == nullptr || own == nullptr || !own->IsA(*family)) {
        Engine::Debug::LogError("{} can't bind itself: its class is not registered with its bases",
                                Reflect::CppName(typeid(*this)));
        return;
    }
    container.BindInstance(*family, *this);
    if (own == family) {
        container.BindInterfaces(*family, *this);
        return;
    }
    container.BindInstance(*family, *this, TypeName());
    // Say Shop derives from abstract Page, and Page from Module: Shop is bound with its
    // interfaces, Page is skipped, and the walk stops at Module, which was bound above.
    for (const Reflect::TypeInfo* type = own; type != nullptr && type != family; type = ChainBase(*type, *family)) {
        if (type->isAbstract) continue;
        container.BindInstance(*type, *this);
        if (type == own) container.BindInterfaces(*type, *this);
    }
}

bool BaseModule::AcceptsArgs(const std::shared_ptr<AbstractArgs>&) const { return true; }

}  // namespace Zarvo::Meta::Core::Modules
