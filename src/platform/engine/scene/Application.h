#pragma once
// Device and application settings: screen size and safe area, orientation, language,
// target frame rate and vertical sync, the platform name, the data folder and whether the
// internet can be reached.
// The window backend keeps the screen values current; headless runs use the options.

#include "platform/math/Rect.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };
// How the device is held, as its sensors tell; the screen may not follow it.
enum class DeviceOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, FaceUp, FaceDown };

// Whether a request could leave the device; a guess from the routing table, not a probe.
enum class NetworkReachability { NotReachable, ReachableViaLocalAreaNetwork };

enum class SystemLanguage {
    Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch, English,
    Estonian, Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic, Indonesian, Italian,
    Japanese, Korean, Latvian, Lithuanian, Norwegian, Polish, Portuguese, Romanian, Russian, SerboCroatian,
    Slovak, Slovenian, Spanish, Swedish, Thai, Turkish, Ukrainian, Vietnamese, ChineseSimplified,
    ChineseTraditional, Hindi, Unknown
};

std::string_view LanguageName(SystemLanguage language);
// The inverse of LanguageName; Unknown for a name of none.
SystemLanguage LanguageFromName(std::string_view name);
// ISO 639-1 ("en"; "zh_CN" and "zh_TW" for the two Chinese scripts); empty for Unknown.
std::string_view LanguageCode(SystemLanguage language);
// From a locale such as "de_DE.UTF-8"; Unknown when it names no known language.
SystemLanguage LanguageFromLocale(std::string_view locale);

struct DeviceState {
    int screenWidth = 1080;
    int screenHeight = 1920;
    float dpi = 326.0f;
    Rect safeArea = Rect(0, 0, 1080, 1920);
    ScreenOrientation orientation = ScreenOrientation::Portrait;
    DeviceOrientation deviceOrientation = DeviceOrientation::Portrait;
    SystemLanguage language = SystemLanguage::English;
    int targetFrameRate = -1;  // -1: the platform default
    int vSyncCount = 1;
    std::string platform = "LinuxPlayer";
    std::filesystem::path dataPath;
    std::filesystem::path assetsPath;
    bool offline = false;  // the network reads as not reachable, whatever the routes say
    std::filesystem::path routeTable = "/proc/net/route";  // where the default route is looked for
    bool quitRequested = false;
    bool paused = false;
    bool background = false;  // paused by the window or a script's pause, not by an ad in front
};

class Screen {
public:
    static int Width();
    static int Height();
    static float Dpi();
    static Rect SafeArea();
    static ScreenOrientation Orientation();
    static void SetOrientation(ScreenOrientation orientation);
};

class Application {
public:
    static SystemLanguage GetSystemLanguage();
    static std::string_view Platform();
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    static const std::filesystem::path& PersistentDataPath();
    static const std::filesystem::path& AssetsPath();
    static void Quit();  // the runner stops after the current frame
    // The application is in the background (window minimised or unfocused, an ad playing).
    static bool IsPaused();
    // A change raises OnApplicationPause (Runtime::SetPaused); the frames go on.
    static void SetPaused(bool paused);
    // Paused because the window was minimised or lost focus (or a script's pause), and back;
    // an ad in front pauses without it.
    static bool IsInBackground();
    static void SetInBackground(bool background);
    // NotReachable when the device is offline or the route table has no default route that is
    // up (or cannot be read). Reads the table at each call.
    static NetworkReachability InternetReachability();
};

class QualitySettings {
public:
    static int VSyncCount();
    static void SetVSyncCount(int count);
};

}  // namespace Engine
