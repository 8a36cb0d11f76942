#pragma once
// The frames of an autoplayed run that its contact sheet shows, read from the run's trace
// events as they are written: for each level, the start screen on its last frame, each
// chapter half-way between its "chapter_open" and "chapter_close" and at the close, and the
// end screen on its last frame. A stretch still open when the run stops is left out.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace App {

class ContactSheetPlan {
public:
    struct Picture {
        long long frame = 0;
        std::vector<std::string> label;  // two lines: level and what, then when
        friend bool operator==(const Picture&, const Picture&) = default;
    };
    struct Level {
        std::string title;
        std::vector<Picture> pictures;  // in frame order
        friend bool operator==(const Level&, const Level&) = default;
    };

    // Each trace event of the run, in order.
    void Add(const nlohmann::json& event);

    const std::vector<Level>& Levels() const { return m_levels; }
    std::vector<long long> Frames() const;  // of every picture, in order

    friend bool operator==(const ContactSheetPlan& a, const ContactSheetPlan& b) { return a.m_levels == b.m_levels; }

private:
    struct OpenChapter {
        long long index = 0;
        std::string kind;
        long long frame = 0;
    };

    // Labelled "L<number> <what>" over "<when><frame>".
    void AddPicture(long long frame, std::string_view what, std::string_view when);

    std::vector<Level> m_levels;
    int m_number = 0;  // of the level now, as the player sees it
    int m_startedNumber = 0;  // from the last "game_start_level"
    std::optional<long long> m_startShown;  // the frame a start screen appeared
    std::optional<long long> m_endShown;
    std::optional<OpenChapter> m_chapter;
};

}  // namespace App
