// Attributes on registered fields: kept with their field in the order given, found again by
// their own type, and reached through a subclass like the field itself.
#include "platform/reflect/TypeRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Names no Value type, unlike Limit, and is used below on both an int and a float field.
class Label : public Reflect::FieldAttribute {
public:
    explicit Label(std::string text) : m_text(std::move(text)) {}
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
};

// Fits only int fields.
class Limit : public Reflect::FieldAttribute {
public:
    using Value = int;
    explicit Limit(int most) : m_most(most) {}
    int Most() const { return m_most; }

private:
    int m_most;
};

struct Probe {
    int m_count = 0;
    std::string m_title;
};

// Adds one field of its own, to show that those of Probe come first and keep their attributes.
struct DerivedProbe : Probe {
    float m_speed = 0.0f;
};

// Runs while the program starts, before any test looks up the types. The && keeps the order, so
// Probe is registered before DerivedProbe names it as its base.
const bool registered = Reflect::Register<Probe>("FieldAttributeTest.Probe")
                            .Field("m_count", &Probe::m_count, Label("count"), Limit(9))
                            .Field("m_title", &Probe::m_title) &&
                        Reflect::Register<DerivedProbe>("FieldAttributeTest.DerivedProbe")
                            .Base<Probe>()
                            .Field("m_speed", &DerivedProbe::m_speed, Label("speed"));

// Each field's labels and limits as text, in field order, bases first.
std::vector<std::string> Described(const Reflect::TypeInfo& type, void* self) {
    std::vector<std::string> described;
    type.ForEachField(self, [&](const Reflect::FieldInfo& field, void*) {
        std::string text = field.name + ":";
        // Walks the attributes in stored order. The cast gives null for any other type, so each
        // attribute adds only its own text, and a field without attributes leaves just its name
        // and a colon.
        for (const auto& attribute : field.attributes) {
            if (const auto* label = dynamic_cast<const Label*>(attribute.get())) text += " label " + label->Text();
            if (const auto* limit = dynamic_cast<const Limit*>(attribute.get())) text += " limit " + std::to_string(limit->Most());
        }
        described.push_back(text);
    });
    return described;
}

TEST(FieldAttribute, AFieldKeepsItsAttributesInOrderAndASubclassReachesItsBasesOnes) {
    const Reflect::TypeInfo* probe = Reflect::Registry::Get().Find<Probe>();
    const Reflect::TypeInfo* derived = Reflect::Registry::Get().Find<DerivedProbe>();
    // ASSERT ends the test here, as both pointers are dereferenced below.
    ASSERT_NE(probe, nullptr);
    ASSERT_NE(derived, nullptr);
    Probe plain;
    DerivedProbe sub;
    EXPECT_EQ(Described(*probe, &plain), (std::vector<std::string>{"m_count: label count limit 9", "m_title:"}));
    EXPECT_EQ(Described(*derived, &sub),
              (std::vector<std::string>{"m_count: label count limit 9", "m_title:", "m_speed: label speed"}));
    // A lookup by name through the subclass must reach the base's field with both of its
    // attributes, not a bare copy.
    ASSERT_NE(derived->FindField("m_count"), nullptr);
    EXPECT_EQ(derived->FindField("m_count")->attributes.size(), 2u);
}

}  // namespace
