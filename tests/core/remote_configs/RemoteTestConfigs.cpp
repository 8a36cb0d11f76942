#include "core/remote_configs/RemoteTestConfigs.h"

#include "core/remote_configs/RemoteField.h"
#include "platform/reflect/TypeRegistry.h"

namespace RemoteTesting {
namespace {

using Zarvo::Core::RemoteConfigs::RemoteConfig;
namespace Attributes = Zarvo::Core::RemoteConfigs::Attributes;

const bool registered =
    Reflect::RegisterEnum<Pace>("RemoteTesting.Pace", {{"Calm", 0}, {"Rush", 1}}) &&
    Reflect::Register<MultipliersItem>("RemoteTesting.MultipliersItem")
        .Field("level", &MultipliersItem::level)
        .Field("multipliers", &MultipliersItem::multipliers) &&
    Reflect::Register<TestConfig>("RemoteTesting.TestConfig")
        .Base<Engine::ScriptableObject>()
        .Base<RemoteConfig>()
        .Field("m_flag", &TestConfig::m_flag, Attributes::RemoteBoolField("flag"))
        .Field("m_pace", &TestConfig::m_pace, Attributes::RemoteEnumField<Pace>("pace"))
        .Field("m_interstitialTimeout", &TestConfig::m_interstitialTimeout,
               Attributes::RemoteFloatField("interstitial_timeout"))
        .Field("m_showEachLevel", &TestConfig::m_showEachLevel, Attributes::RemoteIntField("show_each_level"))
        .Field("m_steps", &TestConfig::m_steps, Attributes::RemoteIntListField("steps"))
        .Field("m_items", &TestConfig::m_items, Attributes::RemoteJSONField<std::vector<MultipliersItem>>("items"))
        .Field("m_title", &TestConfig::m_title, Attributes::RemoteStringField("title"))
        .Field("m_local", &TestConfig::m_local) &&
    Reflect::Register<TwinConfig>("RemoteTesting.TwinConfig")
        .Base<TestConfig>()
        .Field("m_showTwice", &TwinConfig::m_showTwice, Attributes::RemoteIntField("show_each_level")) &&
    Reflect::Register<PlainConfig>("RemoteTesting.PlainConfig").Base<Engine::ScriptableObject>().Base<RemoteConfig>();

}  // namespace
}  // namespace RemoteTesting
