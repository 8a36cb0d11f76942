// The contact sheet: the frames its plan picks from a trace, and a whole sheet of two short
// levels played and drawn, checked by its layout and by pixels being there, not by a golden.
#include "app/ContactSheetPlan.h"
#include "app/Runner.h"
#include "platform/engine/graphics/ImageFile.h"
#include "platform/render/ContactSheet.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

using Render::ContactSheet;
using Render::SheetRect;

// The sheet tests create this folder themselves and leave their output in it, so files of an
// earlier run may still be there.
const std::filesystem::path kDir = std::filesystem::path(SANDART_TEST_BINARY_DIR) / "contact-sheet";

// Start screen on its last frame, each chapter half-way and on its last frame, the end screen on
// its last frame; a chapter the run stopped in is left out.
TEST(ContactSheetPlan, PicksTheLastFrameOfEachScreenAndTheMiddleAndLastFrameOfEachChapter) {
    // An event's frame is the first of the new state, so the state before it ended one frame
    // earlier: play begins on 34, which makes 33 the start screen's last frame. A chapter's middle
    // is half the sum of its open and close frames, rounded down: (34 + 100) / 2 = 67, and (100 +
    // 201) / 2 = 150.5 gives 150.
    const std::vector<nlohmann::json> events = {
        {{"frame", 1}, {"type", "hud_screen"}, {"screen", "start"}},
        {{"frame", 1}, {"type", "analytics"}, {"name", "game_start_level"}, {"parameters", {{"level_number", 7}}}},
        {{"frame", 1}, {"type", "level_created"}, {"template", "Level1"}},
        {{"frame", 34}, {"type", "hud_screen"}, {"screen", "play"}},
        {{"frame", 34}, {"type", "chapter_open"}, {"index", 0}, {"kind", "pour"}},
        {{"frame", 100}, {"type", "chapter_close"}, {"index", 0}, {"kind", "pour"}},
        {{"frame", 100}, {"type", "chapter_open"}, {"index", 1}, {"kind", "draw"}},
        {{"frame", 201}, {"type", "chapter_close"}, {"index", 1}, {"kind", "draw"}},
        {{"frame", 201}, {"type", "hud_screen"}, {"screen", "end"}},
        {{"frame", 249}, {"type", "hud_screen"}, {"screen", "start"}},
        {{"frame", 250}, {"type", "analytics"}, {"name", "game_start_level"}, {"parameters", {{"level_number", 8}}}},
        {{"frame", 250}, {"type", "level_created"}, {"template", "Level2"}},
        {{"frame", 283}, {"type", "hud_screen"}, {"screen", "play"}},
        {{"frame", 283}, {"type", "chapter_open"}, {"index", 0}, {"kind", "pour"}},
    };
    // Events go in one at a time, in trace order. The start screen is reported before the level's
    // number and template, yet its picture must carry that level's number.
    App::ContactSheetPlan plan;
    for (const auto& event : events) plan.Add(event);

    using Picture = App::ContactSheetPlan::Picture;
    ASSERT_EQ(plan.Levels().size(), 2u);
    EXPECT_EQ(plan.Levels()[0].title, "Level 7 (Level1)");
    EXPECT_THAT(plan.Levels()[0].pictures,
                testing::ElementsAre(Picture{33, {"L7 start", "frame 33"}}, Picture{67, {"L7 ch0 pour", "middle f67"}},
                                     Picture{99, {"L7 ch0 pour", "end f99"}},
                                     Picture{150, {"L7 ch1 draw", "middle f150"}},
                                     Picture{200, {"L7 ch1 draw", "end f200"}},
                                     Picture{248, {"L7 end screen", "frame 248"}}));
    // The second level's chapter opens on frame 283 and never closes, so only the start screen,
    // which ended on 282, has a picture.
    EXPECT_THAT(plan.Levels()[1].pictures, testing::ElementsAre(Picture{282, {"L8 start", "frame 282"}}));
    // The frames of both levels in one ascending list.
    EXPECT_THAT(plan.Frames(), testing::ElementsAre(33, 67, 99, 150, 200, 248, 282));
}

// The sum of the channel differences, from 0 for equal colours to 765 between black and white.
// Alpha is ignored.
int Distance(Engine::Color32 a, Engine::Color32 b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// Distinct colours in a rectangle of the sheet, and how many pixels differ from its top-left one.
struct Content {
    std::size_t colours = 0;
    int marked = 0;
};

Content ContentOf(const Engine::ImageData& image, const SheetRect& box) {
    std::set<std::uint32_t> colours;
    // The top-left pixel stands for the background. Pixels are stored row by row, and nothing here
    // checks bounds, so the box must lie inside the image.
    const Engine::Color32 ground = image.pixels[static_cast<std::size_t>(box.y * image.width + box.x)];
    Content content;
    for (int y = box.y; y < box.y + box.h; ++y) {
        for (int x = box.x; x < box.x + box.w; ++x) {
            const Engine::Color32 p = image.pixels[static_cast<std::size_t>(y * image.width + x)];
            // Packs red, green and blue into one number, so the set counts colours that differ in
            // any of the three.
            colours.insert(static_cast<std::uint32_t>(p.r) << 16 | static_cast<std::uint32_t>(p.g) << 8 | p.b);
            // Slight shading does not count as a mark: against black, (32, 32, 32) is at distance
            // 96 and is passed over, while (33, 32, 32) at 97 is counted.
            if (Distance(p, ground) > 96) ++content.marked;
        }
    }
    content.colours = colours.size();
    return content;
}

// Level2 has one pour: four pictures a row (start, the pour's middle and end, end screen).
TEST(ContactSheet, TwoShortLevelsMakeTwoRowsOfLabelledPictures) {
    std::filesystem::create_directories(kDir);
    App::RunOptions options;
    options.contactSheet = (kDir / "two-levels.png").string();
    options.levelFile = std::string(SANDART_ASSETS_DIR) + "/levels/Level2.json";
    options.levels = 2;
    options.seed = 1;
    // Removes the sheet of an earlier run, so the file read below can only come from this one.
    std::filesystem::remove(options.contactSheet);
    ASSERT_EQ(App::Run(options), 0);

    Engine::ImageData sheet;
    std::string error;
    ASSERT_TRUE(Engine::ImageFile::ReadPng(options.contactSheet, sheet, error)) << error;
    // Rows and columns count from 0, so this is the label at the lower right corner. Its far edges
    // plus one gap must equal the sheet's size, which fails if a row or column is missing or
    // added.
    const SheetRect last = ContactSheet::LabelRect(1, 3);
    EXPECT_EQ(sheet.width, last.x + last.w + ContactSheet::kGap);
    EXPECT_EQ(sheet.height, last.y + last.h + ContactSheet::kGap);
    for (int row = 0; row < 2; ++row) {
        SheetRect title = ContactSheet::TitleRect(row);
        // TitleRect is given only the row, so the width is set here to span the sheet less a gap
        // on either side.
        title.w = sheet.width - 2 * ContactSheet::kGap;
        EXPECT_GT(ContentOf(sheet, title).marked, 100) << "title of row " << row;
        for (int column = 0; column < 4; ++column) {
            const Content picture = ContentOf(sheet, ContactSheet::PictureRect(row, column));
            // A blank picture would have a single colour. Labels and titles are judged by marked
            // pixels instead, as text may use few colours.
            EXPECT_GT(picture.colours, 200u) << "picture " << row << "," << column;
            const Content label = ContentOf(sheet, ContactSheet::LabelRect(row, column));
            EXPECT_GT(label.marked, 150) << "label " << row << "," << column;
        }
    }
}

// Refused before any play, saying why, and leaving no file behind.
TEST(ContactSheet, RefusesWhatItCannotDo) {
    std::filesystem::create_directories(kDir);
    struct Case {
        std::string file;
        std::string input;
        std::string message;
    };
    // A target in a folder that does not exist, a target that is itself a folder, and a sheet
    // asked for together with an input script. The script's path names this source file, which
    // exists, so that refusal cannot be due to a missing script.
    const std::vector<Case> cases = {
        {(kDir / "no-such-folder" / "sheet.png").string(), "", "cannot write"},
        {kDir.string(), "", "it is a folder"},
        {(kDir / "scripted.png").string(), std::string(SANDART_TEST_SOURCE_DIR) + "/app/ContactSheetTest.cpp",
         "give no --input"},
    };
    for (const Case& c : cases) {
        App::RunOptions options;
        options.contactSheet = c.file;
        options.inputScript = c.input;
        // GoogleTest allows one stderr capture at a time, so each round must end its own with
        // GetCapturedStderr before the next begins.
        testing::internal::CaptureStderr();
        EXPECT_EQ(App::Run(options), 1) << c.file;
        EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr(c.message)) << c.file;
        // The folder used as a target exists anyway, so only the other paths can show that nothing
        // was written.
        if (c.file != kDir.string()) {
            EXPECT_FALSE(std::filesystem::exists(c.file)) << c.file;
        }
    }
}

}  // namespace
