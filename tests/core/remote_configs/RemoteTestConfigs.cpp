/*
 * Registers the test configs during static initialization, once for reflection and once for remote
 * fields. The first gives each type its name and bases; the second ties a key to a member and to
 * the field that parses its text. SetJsonToConfig and the listings work from the second table, so
 * a member without an entry there cannot be reached by key.
 */
#include "core/remote_configs/RemoteTestConfigs.h"

#include "core/remote_configs/RemoteFieldTable.h"
#include "platform/reflect/TypeRegistry.h"

namespace RemoteTesting {
namespace {

using Zarvo::Core::RemoteConfigs::RemoteConfig;
using Zarvo::Core::RemoteConfigs::RemoteFieldTable;
namespace Attributes = Zarvo::Core::RemoteConfigs::Attributes;

// The && makes one initializer run the registrations in turn, stopping at the first that yields
// false.
const bool registered =
    Reflect::RegisterEnum<Pace>("RemoteTesting.Pace", {{"Calm", 0}, {"Rush", 1}}) &&
    Reflect::Register<MultipliersItem>("RemoteTesting.MultipliersItem")
        .Field("level", &MultipliersItem::level)
        .Field("multipliers", &MultipliersItem::multipliers) &&
    Reflect::Register<TestConfig>("RemoteTesting.TestConfig")
        .Base<Engine::ScriptableObject>()
        .Base<RemoteConfig>() &&
    Reflect::Register<TwinConfig>("RemoteTesting.TwinConfig").Base<TestConfig>() &&
    Reflect::Register<PlainConfig>("RemoteTesting.PlainConfig").Base<Engine::ScriptableObject>().Base<RemoteConfig>();

// The order of these Field calls is the order the listings show. TwinConfig repeats
// "show_each_level" on purpose, for the tests of a shared key.
const bool remote =
    RemoteFieldTable::Register<TestConfig>()
        .Field(&TestConfig::m_flag, Attributes::RemoteBoolField("flag"))
        .Field(&TestConfig::m_pace, Attributes::RemoteEnumField<Pace>("pace"))
        .Field(&TestConfig::m_interstitialTimeout, Attributes::RemoteFloatField("interstitial_timeout"))
        .Field(&TestConfig::m_showEachLevel, Attributes::RemoteIntField("show_each_level"))
        .Field(&TestConfig::m_steps, Attributes::RemoteIntListField("steps"))
        .Field(&TestConfig::m_items, Attributes::RemoteJSONField<std::vector<MultipliersItem>>("items"))
        .Field(&TestConfig::m_title, Attributes::RemoteStringField("title")) &&
    RemoteFieldTable::Register<TwinConfig>().Field(&TwinConfig::m_showTwice, Attributes::RemoteIntField("show_each_level"));

}  // namespace
}  // namespace RemoteTesting
