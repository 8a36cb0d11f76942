#pragma once
// What the scripted ad agent answers, read from a JSON ad script (the format is in
// docs/CONTENT.md, "Ad scripts"). The n-th load or show request of a kind takes the n-th
// entry of its list; past the end the last entry repeats. A script that does not read is
// refused whole with one message naming the file and the field (or the line of a syntax error).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Sdk {

struct AdScript {
    enum class Event { Opened, Rewarded, Closed, Clicked, Available, Unavailable };

    struct Step {
        double after = 0.0;  // seconds after the step before (the first: after the show call)
        Event event = Event::Opened;
    };
    struct LoadEntry {
        double after = 0.0;       // seconds until the answer
        std::optional<int> fail;  // the load-failed code; none: ready (loaded)
    };
    struct ShowEntry {
        double after = 0.0;       // a failure: seconds until it is reported
        std::optional<int> fail;  // the show-failed code; none: the steps play
        std::vector<Step> steps;
    };
    struct Kind {
        std::vector<LoadEntry> loads;
        std::vector<ShowEntry> shows;
    };

    Kind interstitial;
    Kind rewarded;                  // rewarded videos are not loaded: their loads stay empty
    bool rewardedAvailable = true;  // announced once the agent is initialised
    std::vector<LoadEntry> bannerLoads;
    std::vector<double> bannerClicks;  // seconds after each display of the banner

    // Every list at its default: loads ready at once, an interstitial opened then closed a
    // second later, a rewarded video opened, rewarded a second later and closed.
    AdScript();

    static std::optional<AdScript> Load(const std::filesystem::path& file, std::string& error);
    static std::optional<AdScript> Parse(std::string_view text, std::string_view fileName, std::string& error);
};

std::string_view AdScriptEventName(AdScript::Event event);

}  // namespace Sdk
