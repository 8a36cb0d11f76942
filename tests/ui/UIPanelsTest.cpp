// The panel-id list: each constant listed under its own name, every id a catalogue GUID
// that no other panel shares.
#include "ui/UIPanels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>

namespace {

using Meta::UI::UIPanels;

// Order is checked by the two ends alone, so a panel declared before the first or after the last
// has to be named here too.
TEST(UIPanels, ConstantsListEachNamedIdUnderItsNameInDeclarationOrder) {
    const auto constants = UIPanels::Constants();
    // Fatal, since front() and back() are undefined on an empty list.
    ASSERT_FALSE(constants.empty());
    EXPECT_EQ(constants.front().name, "BonusProgressGiftPanel");
    EXPECT_EQ(constants.front().id, UIPanels::BonusProgressGiftPanel);
    EXPECT_EQ(constants.back().name, "LevelMapPanel");
    EXPECT_EQ(constants.back().id, UIPanels::LevelMapPanel);

    // Looked up by name, so these may move within the list without breaking the test.
    const struct {
        std::string_view name;
        std::string_view id;
    } named[] = {{"DebugPanel", UIPanels::DebugPanel},
                 {"ConfirmPopup", UIPanels::ConfirmPopup},
                 {"CoinsPanel", UIPanels::CoinsPanel}};
    for (const auto& expected : named) {
        const auto found = std::find_if(constants.begin(), constants.end(),
                                        [&](const UIPanels::Constant& c) { return c.name == expected.name; });
        // Fatal as well: the next check dereferences the iterator.
        ASSERT_NE(found, constants.end()) << expected.name;
        EXPECT_EQ(found->id, expected.id) << expected.name;
    }
}

TEST(UIPanels, EveryIdIsADistinctLowerCaseGuidUnderADistinctName) {
    std::set<std::string_view> names, ids;
    for (const auto& constant : UIPanels::Constants()) {
        SCOPED_TRACE(std::string(constant.name));
        // insert().second is false for a value already in the set, so a copied id fails at the
        // second constant that carries it, the one the trace names.
        EXPECT_TRUE(names.insert(constant.name).second);
        EXPECT_TRUE(ids.insert(constant.id).second);
        EXPECT_EQ(constant.id.size(), 32u);
        // all_of is true for an empty id and ignores length, so the size check above is needed
        // beside it.
        EXPECT_TRUE(std::all_of(constant.id.begin(), constant.id.end(),
                                [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }));
    }
}

}  // namespace
