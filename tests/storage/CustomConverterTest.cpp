// Objects behind a read record's pointers come from the container, built and injected.
#include "storage/CustomConverter.h"

#include "platform/di/Container.h"
#include "platform/json/Serializer.h"
#include "platform/reflect/TypeRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Reads a Bike from JSON whose part list holds two entries that name Wheel by "$type", with the
// serializer's create hook tied to a container. The registration supplies the names and the stored
// fields, the container makes the wheels, and the reader fills in their sizes. The checks then
// tell the two wheels apart and trace both back to the one bound workshop.
struct Workshop {
    std::string m_name = "workshop";
};
struct IPart {
    virtual ~IPart() = default;
};
struct Wheel : IPart {
    int m_size = 0;
    std::shared_ptr<Workshop> m_madeBy;  // injected, never stored
};
struct Bike {
    std::vector<std::shared_ptr<IPart>> m_parts;
};

// Evaluated left to right during static initialisation, so IPart is registered before Wheel names
// it as its base; a false result would skip the registrations after it.
const bool registered = Reflect::Register<Workshop>("ConverterTest.Workshop") &&
                        Reflect::Register<IPart>("ConverterTest.IPart") &&
                        Reflect::Register<Wheel>("ConverterTest.Wheel")
                            .Base<IPart>()
                            .Field("m_size", &Wheel::m_size)
                            .Inject("m_madeBy", &Wheel::m_madeBy) &&
                        Reflect::Register<Bike>("ConverterTest.Bike").Field("m_parts", &Bike::m_parts);

TEST(CustomConverter, PartsOfTheConvertedClassComeBuiltAndInjectedFromTheContainer) {
    auto container = std::make_shared<DI::Container>();
    auto workshop = std::make_shared<Workshop>();
    container->Bind<Workshop>().FromInstance(workshop);
    // Transient because two list entries must become two objects: one shared Wheel would fail the
    // front/back check and could not hold both 26 and 28.
    container->Bind<Wheel>().AsTransient();
    container->Start();

    Json::Settings settings;
    settings.create = Zarvo::Storage::CustomConverter<IPart>(container).Hook();
    Bike bike;
    std::string error;
    ASSERT_TRUE(Json::Serializer(settings).FromJson(
        R"({"m_parts": [{"$type": "ConverterTest.Wheel", "m_size": 26}, {"$type": "ConverterTest.Wheel", "m_size": 28}]})",
        bike, error))
        << error;
    ASSERT_EQ(bike.m_parts.size(), 2u);
    auto* front = dynamic_cast<Wheel*>(bike.m_parts[0].get());
    auto* back = dynamic_cast<Wheel*>(bike.m_parts[1].get());
    ASSERT_NE(front, nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_NE(front, back);  // one per part
    EXPECT_EQ(front->m_size, 26);
    EXPECT_EQ(back->m_size, 28);
    // The JSON has no m_madeBy and a plain Wheel leaves it null, so this pointer can only come
    // from injection.
    EXPECT_EQ(front->m_madeBy, workshop);

    // A class the converter is not for is not made.
    EXPECT_EQ(Zarvo::Storage::CustomConverter<Workshop>(container).Create(*Reflect::Registry::Get().Find<Wheel>()),
              nullptr);
}

}  // namespace
