/*
 * Turns a JSON ad script into an AdScript value and refuses fields it does not know. Load reads
 * the file within a size limit and passes the text to Parse, which starts from the default script
 * and lets a Reader overwrite the parts that are present. The Reader's methods write through `out`
 * references and share one problem string: once it is set, later sections and list entries are
 * skipped, and Parse returns nullopt with that message.
 */
#include "platform/sdk/AdScript.h"

#include "platform/data/BoundedRead.h"
#include "platform/data/JsonSyntax.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <initializer_list>
#include <limits>

namespace Sdk {
namespace {

using Json = nlohmann::json;

constexpr Engine::FileLimit kFileLimit{std::size_t{1} << 20, "an ad script"};
// A day: longer than any ad, and far from the overflow of frame-time sums.
constexpr double kLongestWait = 86400.0;

struct EventName {
    AdScript::Event event;
    std::string_view name;
};
// Used in both directions, by ReadStep to read a name and by AdScriptEventName to give one. An
// event without a row here cannot be written in a script and is named "unknown".
constexpr EventName kEventNames[] = {
    {AdScript::Event::Opened, "opened"},           {AdScript::Event::Rewarded, "rewarded"},
    {AdScript::Event::Closed, "closed"},           {AdScript::Event::Clicked, "clicked"},
    {AdScript::Event::Available, "available"},     {AdScript::Event::Unavailable, "unavailable"},
};

// Walks the document; the first problem is kept with the path of the field it is in.
class Reader {
public:
    bool Failed() const { return !m_problem.empty(); }
    const std::string& Problem() const { return m_problem; }

    // Returns false so that a check can report and leave in one statement. Later calls do not
    // replace the stored text, and an empty path, which means the root, reads as "the script".
    bool Fail(const std::string& path, std::string problem) {
        if (!Failed()) m_problem = (path.empty() ? std::string("the script") : path) + ": " + std::move(problem);
        return false;
    }

    // An object whose members are all among `known`.
    bool Object(const Json& node, const std::string& path, std::initializer_list<std::string_view> known) {
        if (!node.is_object()) return Fail(path, "expected an object");
        // Unknown members are errors, so a misspelt field is reported and does not quietly leave a
        // default in place. A member "step" in the first interstitial show gives
        // "interstitial.shows[0].step: not a field here (after, fail, steps)".
        for (const auto& [key, value] : node.items()) {
            bool found = false;
            for (std::string_view name : known) found = found || key == name;
            if (!found) {
                std::string names;
                for (std::string_view name : known) names += (names.empty() ? "" : ", ") + std::string(name);
                return Fail(Join(path, key), "not a field here (" + names + ")");
            }
        }
        return true;
    }

    // Reads the optional "after" member. When it is absent `out` keeps the value the caller put
    // there; both bounds, 0 and 86400, are accepted, and a number written as a string is refused.
    void Seconds(const Json& node, const std::string& path, double& out) {
        if (!node.contains("after")) return;
        const Json& after = node["after"];
        if (!after.is_number() || !std::isfinite(after.get<double>()) || after.get<double>() < 0.0 ||
            after.get<double>() > kLongestWait) {
            Fail(path + ".after", fmt::format("expected seconds from 0 to {}, not {}", kLongestWait, after.dump()));
            return;
        }
        out = after.get<double>();
    }

    // Presence is what marks a failure, not the number: "fail": 0 sets the optional to 0, and
    // ReadShow still treats the entry as a failing show.
    void Code(const Json& node, const std::string& path, std::optional<int>& out) {
        if (!node.contains("fail")) return;
        const Json& fail = node["fail"];
        if (!fail.is_number_integer() || fail.get<long long>() < std::numeric_limits<int>::min() ||
            fail.get<long long>() > std::numeric_limits<int>::max()) {
            Fail(path + ".fail", "expected an integer error code, not " + fail.dump());
            return;
        }
        out = fail.get<int>();
    }

    // A list of at least one entry, each read by `entry`; absent: `out` keeps its default.
    template <class T, class F>
    void List(const Json& node, const char* key, const std::string& path, std::vector<T>& out, F entry) {
        if (Failed() || !node.contains(key)) return;
        const Json& list = node[key];
        const std::string at = Join(path, key);
        if (!list.is_array() || list.empty()) {
            Fail(at, "expected a list of at least one entry");
            return;
        }
        // Entries go into a local list, and `out` is replaced only when every one was read. A
        // script's list therefore takes the place of the default entries and is not appended to
        // them. The loop stops at the first bad entry, whose index is already in the path, as in
        // "rewarded.shows[1].steps[0]".
        std::vector<T> read;
        for (std::size_t i = 0; i < list.size() && !Failed(); ++i) {
            T value{};
            entry(list[i], fmt::format("{}[{}]", at, i), value);
            read.push_back(std::move(value));
        }
        if (!Failed()) out = std::move(read);
    }

    void ReadLoad(const Json& node, const std::string& path, AdScript::LoadEntry& out) {
        if (!Object(node, path, {"after", "fail"})) return;
        Seconds(node, path, out.after);
        Code(node, path, out.fail);
    }

    void ReadShow(const Json& node, const std::string& path, bool rewarded, AdScript::ShowEntry& out) {
        if (!Object(node, path, {"after", "fail", "steps"})) return;
        Seconds(node, path, out.after);
        Code(node, path, out.fail);
        if (Failed()) return;
        // The two sides are equal when both members are present or when both are missing, so this
        // one comparison refuses a show with two outcomes and a show with none.
        if (out.fail.has_value() == node.contains("steps")) {
            Fail(path, "needs either \"fail\" (a show that fails) or \"steps\" (a show that plays)");
            return;
        }
        if (out.fail) return;
        // For a failing show "after" has been read above and stays; for a playing one it is
        // refused, because each step carries its own "after".
        if (node.contains("after")) {
            Fail(path + ".after", "a show that plays times its steps instead");
            return;
        }
        List(node, "steps", path, out.steps, [&](const Json& step, const std::string& at, AdScript::Step& value) {
            ReadStep(step, at, rewarded, value);
        });
    }

    void ReadStep(const Json& node, const std::string& path, bool rewarded, AdScript::Step& out) {
        if (!Object(node, path, {"after", "event"})) return;
        Seconds(node, path, out.after);
        if (Failed()) return;
        // A missing or non-string event leaves `name` empty, which matches no row of the table, so
        // it falls through to the error at the end along with misspelt names. The pointer stays
        // null only when the member is missing, and the message then says "nothing".
        const Json* event = node.contains("event") ? &node["event"] : nullptr;
        const std::string name = event != nullptr && event->is_string() ? event->get<std::string>() : std::string();
        for (const EventName& known : kEventNames) {
            if (known.name != name) continue;
            // The name is valid but the ad kind may not be: "rewarded" in an interstitial step
            // gets this specific message, not the list of accepted names.
            const bool rewardedOnly = known.event == AdScript::Event::Rewarded || known.event == AdScript::Event::Available ||
                                      known.event == AdScript::Event::Unavailable;
            if (rewardedOnly && !rewarded) {
                Fail(path + ".event", "\"" + name + "\" belongs to rewarded videos only");
                return;
            }
            out.event = known.event;
            return;
        }
        Fail(path + ".event", "expected one of opened, closed, clicked (and for rewarded videos rewarded, available, "
                              "unavailable), not " + (event != nullptr ? event->dump() : std::string("nothing")));
    }

    // Reads the "interstitial" or "rewarded" section, with `key` choosing both the accepted fields
    // and the Kind that is filled. An absent section leaves the script's defaults alone.
    void ReadKind(const Json& root, const char* key, AdScript& script) {
        if (Failed() || !root.contains(key)) return;
        const Json& node = root[key];
        const bool rewarded = std::string_view(key) == "rewarded";
        const std::string path = key;
        if (rewarded) {
            if (!Object(node, path, {"available", "shows"})) return;
            if (node.contains("available")) {
                if (!node["available"].is_boolean()) {
                    Fail(path + ".available", "expected true or false");
                    return;
                }
                script.rewardedAvailable = node["available"].get<bool>();
            }
        } else if (!Object(node, path, {"loads", "shows"})) {
            return;
        }
        AdScript::Kind& kind = rewarded ? script.rewarded : script.interstitial;
        // Has an effect for interstitials only: Object has already refused "loads" in a rewarded
        // section, so there List finds no such key and returns.
        List(node, "loads", path, kind.loads,
             [&](const Json& entry, const std::string& at, AdScript::LoadEntry& value) { ReadLoad(entry, at, value); });
        List(node, "shows", path, kind.shows, [&](const Json& entry, const std::string& at, AdScript::ShowEntry& value) {
            ReadShow(entry, at, rewarded, value);
        });
    }

    void ReadBanner(const Json& root, AdScript& script) {
        if (Failed() || !root.contains("banner")) return;
        const Json& node = root["banner"];
        if (!Object(node, "banner", {"loads", "clicks"})) return;
        List(node, "loads", "banner", script.bannerLoads,
             [&](const Json& entry, const std::string& at, AdScript::LoadEntry& value) { ReadLoad(entry, at, value); });
        List(node, "clicks", "banner", script.bannerClicks, [&](const Json& entry, const std::string& at, double& value) {
            // A click is a bare number, not an object. Wrapping it as {"after": entry} lets
            // Seconds apply the same type and range checks as for the other waits.
            const Json wrapped = {{"after", entry}};
            Seconds(wrapped, at, value);
        });
    }

private:
    // The root's path is empty, so its members are named "banner" and not ".banner".
    static std::string Join(const std::string& path, std::string_view key) {
        return path.empty() ? std::string(key) : path + "." + std::string(key);
    }

    std::string m_problem;
};

}  // namespace

std::string_view AdScriptEventName(AdScript::Event event) {
    for (const EventName& known : kEventNames) {
        if (known.event == event) return known.name;
    }
    return "unknown";
}

// The script in force where a file says nothing: Parse starts from these values, so the text {}
// yields exactly this. An interstitial opens and then closes with a wait of 1.0; a rewarded video
// has its reward between the two. Rewarded loads start empty, and no script can fill them.
AdScript::AdScript()
    : interstitial{{LoadEntry{}}, {ShowEntry{0.0, std::nullopt, {{0.0, Event::Opened}, {1.0, Event::Closed}}}}},
      rewarded{{}, {ShowEntry{0.0, std::nullopt, {{0.0, Event::Opened}, {1.0, Event::Rewarded}, {0.0, Event::Closed}}}}},
      bannerLoads{LoadEntry{}} {}

// A failed read returns before Parse runs, so `error` is then whatever ReadBounded put there,
// without the "ad script" prefix that Parse adds.
std::optional<AdScript> AdScript::Load(const std::filesystem::path& file, std::string& error) {
    std::string text;
    if (!Engine::ReadBounded(file, file.string(), kFileLimit, text, error)) return std::nullopt;
    return Parse(text, file.string(), error);
}

std::optional<AdScript> AdScript::Parse(std::string_view text, std::string_view fileName, std::string& error) {
    Json root;
    if (std::string problem; !Engine::ParseJson(text, root, problem)) {
        error = fmt::format("ad script {}: {}", fileName, problem);
        return std::nullopt;
    }
    // The Reader writes straight into this local, so a problem found halfway leaves it partly
    // changed. It is returned only when nothing failed; the caller gets a whole script or none.
    AdScript script;
    Reader reader;
    if (reader.Object(root, "", {"interstitial", "rewarded", "banner"})) {
        reader.ReadKind(root, "interstitial", script);
        reader.ReadKind(root, "rewarded", script);
        reader.ReadBanner(root, script);
    }
    if (reader.Failed()) {
        error = fmt::format("ad script {}: {}", fileName, reader.Problem());
        return std::nullopt;
    }
    return script;
}

}  // namespace Sdk
