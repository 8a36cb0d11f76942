/*
 * Works as a small state machine over trace events: a created level becomes the last entry, and
 * screen and chapter events remember a starting frame until a later event turns it into pictures
 * of that entry. Events must therefore arrive in the order they happened.
 */
#include "app/ContactSheetPlan.h"

#include <fmt/format.h>

#include <algorithm>

namespace App {

void ContactSheetPlan::Add(const nlohmann::json& event) {
    const std::string type = event.value("type", "");
    const long long frame = event.value("frame", 0LL);
    if (type == "analytics" && event.value("name", "") == "game_start_level") {
        // The level about to be created is the one this event counts.
        m_startedNumber = event.contains("parameters") ? event["parameters"].value("level_number", 0) : 0;
    } else if (type == "level_created") {
        // Without a positive announced number the count goes on from the previous level, starting
        // at 1.
        m_number = m_startedNumber > 0 ? m_startedNumber : m_number + 1;
        m_levels.push_back({fmt::format("Level {} ({})", m_number, event.value("template", "")), {}});
        // A chapter the previous level left open must not be closed into this one.
        m_chapter.reset();
    } else if (type == "hud_screen") {
        const std::string screen = event.value("screen", "");
        // An end screen lasts until the next screen shows; its last frame has it settled.
        if (m_endShown) {
            // Shown at 500 and replaced at 560, it is pictured at 559; max covers a replacement in
            // the same frame.
            AddPicture(std::max(*m_endShown, frame - 1), "end screen", "frame ");
            m_endShown.reset();
        }
        if (screen == "start") {
            m_startShown = frame;
        } else if (screen == "play" && m_startShown) {
            AddPicture(std::max(*m_startShown, frame - 1), "start", "frame ");
            m_startShown.reset();
        } else if (screen == "end") {
            m_endShown = frame;
        }
    } else if (type == "chapter_open") {
        m_chapter = OpenChapter{event.value("index", 0LL), event.value("kind", ""), frame};
    } else if (type == "chapter_close" && m_chapter && m_chapter->index == event.value("index", -1LL)) {
        // Opened at 100 and closed at 201, a chapter gives frames 150 and 200.
        const std::string name = fmt::format("ch{} {}", m_chapter->index, m_chapter->kind);
        AddPicture((m_chapter->frame + frame) / 2, name, "middle f");
        // The closing frame already shows the next chapter; the one before is this one's last.
        AddPicture(std::max(m_chapter->frame, frame - 1), name, "end f");
        m_chapter.reset();
    }
}

void ContactSheetPlan::AddPicture(long long frame, std::string_view what, std::string_view when) {
    // Pictures due before the first level have no row and are dropped.
    if (m_levels.empty()) return;
    m_levels.back().pictures.push_back({frame, {fmt::format("L{} {}", m_number, what), fmt::format("{}{}", when, frame)}});
}

// Repeated frames stay in, one per picture.
std::vector<long long> ContactSheetPlan::Frames() const {
    std::vector<long long> frames;
    for (const Level& level : m_levels) {
        for (const Picture& picture : level.pictures) frames.push_back(picture.frame);
    }
    return frames;
}

}  // namespace App
