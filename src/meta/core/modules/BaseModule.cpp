#include "meta/core/modules/BaseModule.h"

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
    m_stage = SubscriptionStage::Inactive;
    OnInit();
}

void BaseModule::Show(std::shared_ptr<AbstractArgs> args) {
    if (!AcceptsArgs(args)) return;
    m_baseArgs = std::move(args);
    m_stage = SubscriptionStage::Show;
    OnShow();
    m_isShowed.SetValue(true);
}

void BaseModule::Hide() {
    m_isShowed.SetValue(false);
    m_subscribers.FreeSubscribers(SubscriptionStage::Show);
    OnHide();
    m_baseArgs.reset();
    m_stage = SubscriptionStage::Inactive;
}

void BaseModule::OnDestroy() {
    OnDeInit();
    m_subscribers.FreeSubscribers(SubscriptionStage::Inactive);
    m_stage = SubscriptionStage::None;
}

bool BaseModule::AcceptsArgs(const std::shared_ptr<AbstractArgs>&) const { return true; }

}  // namespace Zarvo::Meta::Core::Modules
