/*
 * Answers questions about the device and the language from the DeviceState held by the current
 * Runtime; the screen, application and quality functions keep nothing themselves, so they must run
 * while a Runtime is current. Pausing is not a plain field write: it goes through
 * Runtime::SetPaused, which raises the component callbacks. Languages are translated between enum,
 * name and code by scanning one constant table. Reachability combines the device's offline flag
 * with a fresh read of the routing table.
 */
#include "platform/engine/scene/Application.h"

#include "platform/engine/scene/Runtime.h"

#include <array>
#include <cctype>
#include <charconv>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

namespace Engine {
namespace {

// The views point at string literals, so the names and codes handed out stay valid for the whole
// run.
struct LanguageEntry {
    SystemLanguage language;
    std::string_view name;
    std::string_view code;  // ISO 639-1
};

// Unknown has to stay last, because EntryOf falls back to the final row. The array size is written
// out, so a new language needs both a row and a higher count; a count raised alone would leave a
// blank row at the end and break that fallback.
constexpr std::array<LanguageEntry, 44> kLanguages = {{
    {SystemLanguage::Afrikaans, "Afrikaans", "af"}, {SystemLanguage::Arabic, "Arabic", "ar"},
    {SystemLanguage::Basque, "Basque", "eu"}, {SystemLanguage::Belarusian, "Belarusian", "be"},
    {SystemLanguage::Bulgarian, "Bulgarian", "bg"}, {SystemLanguage::Catalan, "Catalan", "ca"},
    {SystemLanguage::Chinese, "Chinese", "zh"}, {SystemLanguage::Czech, "Czech", "cs"},
    {SystemLanguage::Danish, "Danish", "da"}, {SystemLanguage::Dutch, "Dutch", "nl"},
    {SystemLanguage::English, "English", "en"}, {SystemLanguage::Estonian, "Estonian", "et"},
    {SystemLanguage::Faroese, "Faroese", "fo"}, {SystemLanguage::Finnish, "Finnish", "fi"},
    {SystemLanguage::French, "French", "fr"}, {SystemLanguage::German, "German", "de"},
    {SystemLanguage::Greek, "Greek", "el"}, {SystemLanguage::Hebrew, "Hebrew", "he"},
    {SystemLanguage::Hungarian, "Hungarian", "hu"}, {SystemLanguage::Icelandic, "Icelandic", "is"},
    {SystemLanguage::Indonesian, "Indonesian", "id"}, {SystemLanguage::Italian, "Italian", "it"},
    {SystemLanguage::Japanese, "Japanese", "ja"}, {SystemLanguage::Korean, "Korean", "ko"},
    {SystemLanguage::Latvian, "Latvian", "lv"}, {SystemLanguage::Lithuanian, "Lithuanian", "lt"},
    {SystemLanguage::Norwegian, "Norwegian", "nb"}, {SystemLanguage::Polish, "Polish", "pl"},
    {SystemLanguage::Portuguese, "Portuguese", "pt"}, {SystemLanguage::Romanian, "Romanian", "ro"},
    {SystemLanguage::Russian, "Russian", "ru"}, {SystemLanguage::SerboCroatian, "SerboCroatian", "sh"},
    {SystemLanguage::Slovak, "Slovak", "sk"}, {SystemLanguage::Slovenian, "Slovenian", "sl"},
    {SystemLanguage::Spanish, "Spanish", "es"}, {SystemLanguage::Swedish, "Swedish", "sv"},
    {SystemLanguage::Thai, "Thai", "th"}, {SystemLanguage::Turkish, "Turkish", "tr"},
    {SystemLanguage::Ukrainian, "Ukrainian", "uk"}, {SystemLanguage::Vietnamese, "Vietnamese", "vi"},
    {SystemLanguage::ChineseSimplified, "ChineseSimplified", "zh_CN"},
    {SystemLanguage::ChineseTraditional, "ChineseTraditional", "zh_TW"},
    {SystemLanguage::Hindi, "Hindi", "hi"}, {SystemLanguage::Unknown, "Unknown", ""},
}};

const LanguageEntry& EntryOf(SystemLanguage language) {
    for (const auto& e : kLanguages) {
        if (e.language == language) return e;
    }
    return kLanguages.back();  // Unknown
}

// A default route that is up: destination 0.0.0.0 with the RTF_UP flag (the kernel's table:
// a header line, then "Iface Destination Gateway Flags ..." with hexadecimal fields).
bool HasDefaultRoute(const std::filesystem::path& table) {
    std::ifstream in(table);
    std::string line;
    if (!std::getline(in, line)) return false;  // no header: no table
    constexpr unsigned long kRouteUp = 0x1;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string iface, destination, gateway, flags;
        if (!(fields >> iface >> destination >> gateway >> flags)) continue;
        if (destination != "00000000") continue;
        unsigned long value = 0;
        // from_chars takes bare hexadecimal digits: "0003" reads as 3, whose lowest bit is set, so
        // the route counts as up, while "0002" does not. Characters left over after the digits
        // reject the line too.
        const auto [end, error] = std::from_chars(flags.data(), flags.data() + flags.size(), value, 16);
        if (error == std::errc() && end == flags.data() + flags.size() && (value & kRouteUp) != 0) return true;
    }
    return false;
}

}  // namespace

std::string_view LanguageName(SystemLanguage language) { return EntryOf(language).name; }

// The match is exact and case sensitive: "French" is found, "french" gives Unknown.
SystemLanguage LanguageFromName(std::string_view name) {
    for (const auto& e : kLanguages) {
        if (e.name == name) return e.language;
    }
    return SystemLanguage::Unknown;
}

std::string_view LanguageCode(SystemLanguage language) { return EntryOf(language).code; }

SystemLanguage LanguageFromLocale(std::string_view locale) {
    // "zh_CN.UTF-8" -> "zh_CN" first, then "zh".
    std::string_view region = locale.substr(0, locale.find_first_of(".@"));
    // Without a separator find returns npos and substr keeps the whole text, so a bare "de" passes
    // both cuts unchanged. "pt_BR.UTF-8" gives region "pt_BR" and language "pt".
    std::string_view language = region.substr(0, region.find('_'));
    for (const auto& e : kLanguages) {
        if (!e.code.empty() && e.code == region) return e.language;
    }
    // This has to be a second pass: tested in one loop, "zh_CN" would stop at the earlier plain
    // "zh" row and come out as Chinese. A region without its own row, such as "pt_BR", is settled
    // here.
    for (const auto& e : kLanguages) {
        if (!e.code.empty() && e.code == language) return e.language;
    }
    // The table lists Norwegian only as "nb", so these two codes are mapped by hand.
    if (language == "nn" || language == "no") return SystemLanguage::Norwegian;
    return SystemLanguage::Unknown;
}

int Screen::Width() { return Runtime::Current().GetDevice().screenWidth; }
int Screen::Height() { return Runtime::Current().GetDevice().screenHeight; }
float Screen::Dpi() { return Runtime::Current().GetDevice().dpi; }
Rect Screen::SafeArea() { return Runtime::Current().GetDevice().safeArea; }
ScreenOrientation Screen::Orientation() { return Runtime::Current().GetDevice().orientation; }
void Screen::SetOrientation(ScreenOrientation o) { Runtime::Current().GetDevice().orientation = o; }

SystemLanguage Application::GetSystemLanguage() { return Runtime::Current().GetDevice().language; }
std::string_view Application::Platform() { return Runtime::Current().GetDevice().platform; }
int Application::TargetFrameRate() { return Runtime::Current().GetDevice().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { Runtime::Current().GetDevice().targetFrameRate = fps; }
const std::filesystem::path& Application::PersistentDataPath() { return Runtime::Current().GetDevice().dataPath; }
const std::filesystem::path& Application::AssetsPath() { return Runtime::Current().GetDevice().assetsPath; }
// Only raises a flag; the call returns and the current frame carries on.
void Application::Quit() { Runtime::Current().GetDevice().quitRequested = true; }
bool Application::IsPaused() { return Runtime::Current().GetDevice().paused; }
void Application::SetPaused(bool paused) { Runtime::Current().SetPaused(paused); }
bool Application::IsInBackground() { return Runtime::Current().GetDevice().background; }
void Application::SetInBackground(bool background) {
    // Written before the pause change, so a component told through OnApplicationPause already
    // reads the new value from IsInBackground.
    Runtime::Current().GetDevice().background = background;
    Runtime::Current().SetPaused(background);
}
NetworkReachability Application::InternetReachability() {
    const DeviceState& device = Runtime::Current().GetDevice();
    // The offline flag is tested first, so an offline device never opens the file.
    if (device.offline || !HasDefaultRoute(device.routeTable)) return NetworkReachability::NotReachable;
    return NetworkReachability::ReachableViaLocalAreaNetwork;
}

int QualitySettings::VSyncCount() { return Runtime::Current().GetDevice().vSyncCount; }
void QualitySettings::SetVSyncCount(int count) { Runtime::Current().GetDevice().vSyncCount = count; }

}  // namespace Engine
