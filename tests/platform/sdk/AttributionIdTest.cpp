// The attribution id: made once per install, the same on every later launch.
#include "platform/sdk/AttributionId.h"

#include "platform/assets/TempAssets.h"
#include "platform/data/Debug.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

TEST(AttributionIdTest, IsMadeOnceAndReadOnLaterLaunches) {
    AssetsTest::TempAssets data;
    const std::string first = Sdk::InstallAttributionId(data.Root() / "player");
    // The form of a random (version 4) UUID: the third group starts with 4, the fourth with 8, 9,
    // a or b.
    EXPECT_TRUE(std::regex_match(first, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << first;
    EXPECT_EQ(Sdk::InstallAttributionId(data.Root() / "player"), first);

    AssetsTest::TempAssets other;
    // A second empty folder plays another install, so the id must not be derived from the machine
    // alone.
    EXPECT_NE(Sdk::InstallAttributionId(other.Root()), first) << "another install, another id";
}

TEST(AttributionIdTest, AnUnreadableFileGetsANewIdThatIsKept) {
    AssetsTest::TempAssets data;
    data.Write("attribution-id", "not an id\n");
    Engine::LogCapture log;
    const std::string id = Sdk::InstallAttributionId(data.Root());
    // 32 hex digits and 4 hyphens. The new id replaces the bad content, or the next call would
    // make yet another one.
    EXPECT_EQ(id.size(), 36u);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "cannot be read"));
    EXPECT_EQ(Sdk::InstallAttributionId(data.Root()), id);
}

}  // namespace
