// Methods named by content: the registry calls each parameter kind, finds base methods and
// refuses wrong owners or arguments; authored calls pass their argument or the event's value,
// and a broken call is logged without stopping the others.
#include "platform/data/Debug.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/ui/UIEvent.h"
#include "platform/reflect/TypeRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Engine::UI {
namespace {

// Records every call as text in one list, which Receiver inherits, so a test can compare which
// methods ran, in what order and with what argument.
class Pinger : public Component {
public:
    void Ping() { calls.push_back("Ping"); }
    std::vector<std::string> calls;
};

// Has one method for each parameter kind. std::to_string prints a float with six decimals, so a
// ratio of 0.5 is recorded as "SetRatio 0.500000".
class Receiver : public Pinger {
public:
    void SetCount(int v) { calls.push_back("SetCount " + std::to_string(v)); }
    void SetRatio(float v) { calls.push_back("SetRatio " + std::to_string(v)); }
    void SetFlag(bool v) { calls.push_back(std::string("SetFlag ") + (v ? "true" : "false")); }
    void SetLabel(const std::string& v) { calls.push_back("SetLabel " + v); }
};

// Shares only Component with Receiver, which makes it a valid object but the wrong owner for
// Receiver's methods.
class Bystander : public Component {};

// Runs during static initialisation, so the types are known before a test looks them up. The &&
// works from left to right, so Pinger is registered before Receiver names it as its base.
const bool registered = Reflect::Register<Pinger>("UiTestPinger").Method("Ping", &Pinger::Ping) &&
                        Reflect::Register<Receiver>("UiTestReceiver")
                            .Base<Pinger>()
                            .Method("SetCount", &Receiver::SetCount)
                            .Method("SetRatio", &Receiver::SetRatio)
                            .Method("SetFlag", &Receiver::SetFlag)
                            .Method("SetLabel", &Receiver::SetLabel) &&
                        Reflect::Register<Bystander>("UiTestBystander");

// All lookups go through Receiver's type info, so finding "Ping" there shows that the search
// reaches the base type.
TEST(MethodRegistry, CallsEachParameterKindAndRefusesMismatches) {
    Runtime runtime;
    GameObject* go = GameObject::Create("Target");
    auto* receiver = go->AddComponent<Receiver>();
    auto* bystander = go->AddComponent<Bystander>();
    const Reflect::TypeInfo* type = Reflect::Registry::Get().Find<Receiver>();
    ASSERT_NE(type, nullptr);

    // A null record stands for a call that must be refused. The owner is held as a plain Object
    // pointer, so a wrong owner compiles and has to be turned down when the call is made.
    struct Case {
        const char* method;
        Reflect::MethodArgument argument;
        Engine::Object* owner;
        bool called;
        const char* record;
    };
    // The C++ type of the argument decides its kind: 7 is an int and 0.5f a float. SetCount given
    // 0.5f is therefore refused, not cut down to 0.
    const Case cases[] = {
        {"Ping", {}, receiver, true, "Ping"},  // declared on the base
        {"SetCount", 7, receiver, true, "SetCount 7"},
        {"SetRatio", 0.5f, receiver, true, "SetRatio 0.500000"},
        {"SetFlag", true, receiver, true, "SetFlag true"},
        {"SetLabel", std::string("go"), receiver, true, "SetLabel go"},
        {"SetCount", 0.5f, receiver, false, nullptr},  // argument of another kind
        {"Ping", 1, receiver, false, nullptr},         // an argument where none is taken
        {"SetCount", 7, bystander, false, nullptr},    // not a Receiver
    };
    for (const Case& c : cases) {
        // The receiver is shared by all cases, so its list is emptied to hold only this case's
        // call.
        receiver->calls.clear();
        // The lookup goes by name alone and succeeds for the refused cases as well; the refusal
        // shows in what call returns.
        const Reflect::MethodInfo* method = type->FindMethod(c.method);
        ASSERT_NE(method, nullptr) << c.method;
        EXPECT_EQ(method->call(c.owner, c.argument), c.called) << c.method;
        // Checking the list as well as the result shows that a refused call never reached the
        // receiver.
        EXPECT_EQ(receiver->calls, c.record ? std::vector<std::string>{c.record} : std::vector<std::string>{}) << c.method;
    }
    EXPECT_EQ(type->FindMethod("Missing"), nullptr);
    EXPECT_EQ(type->FindMethod("SetCount")->parameter, Reflect::MethodParameter::Int);
}

TEST(PersistentCall, PassesItsArgumentOrTheEventValueAndLogsBrokenCalls) {
    Runtime runtime;
    GameObject* go = GameObject::Create("Slider");
    auto* receiver = go->AddComponent<Receiver>();
    // The owner and the name given here reappear in the error text checked below, as "Slider
    // onValueChanged".
    UIEvent<float> changed(*receiver, "onValueChanged");

    // Leaves the call's other settings at their defaults, under which it passes the authored
    // argument, as the first SetRatio shows with 0.25.
    auto call = [&](const char* method) {
        PersistentCall c;
        c.m_target = receiver;
        c.m_methodName = method;
        return c;
    };
    // A reference to the event's own list: each entry is pushed first and then completed in place
    // through back().
    auto& calls = changed.PersistentCalls();
    calls.push_back(call("SetRatio"));
    calls.back().m_floatArgument = 0.25f;
    calls.push_back(call("SetRatio"));
    calls.back().m_dynamic = true;  // hears the event's value
    calls.push_back(call("SetFlag"));
    calls.back().m_boolArgument = true;
    calls.back().m_dynamic = true;  // the event carries no bool: the authored one goes
    calls.push_back(call("SetLabel"));
    calls.back().m_stringArgument = "hi";
    // The broken calls sit before working ones on purpose, so the later "Ping" and "SetCount 4"
    // records show that the event carried on past them.
    calls.push_back(call("NoSuchMethod"));
    calls.push_back(call("Ping"));
    calls.back().m_target = nullptr;
    calls.push_back(call("Ping"));
    // A reference to the object lands on its transform; the method is found on a sibling component.
    calls.push_back(call("SetCount"));
    calls.back().m_target = &go->GetTransform();
    calls.back().m_intArgument = 4;

    // Must exist before Invoke, so that the errors logged during the calls are captured.
    LogCapture log;
    changed.Invoke(0.75f);
    // Of the eight calls six leave a record, in the order of the list. The other two, the unknown
    // method and the null target, account for the two errors.
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"SetRatio 0.250000", "SetRatio 0.750000", "SetFlag true",
                                                         "SetLabel hi", "Ping", "SetCount 4"}));
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Slider onValueChanged: no component on \"Slider\" has a method \"NoSuchMethod\""));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the call to \"Ping\" has no target"));
}

}  // namespace
}  // namespace Engine::UI
