#pragma once
// The current runtime's preference store. Without a data folder nothing is stored: reads
// give the defaults and writes are dropped with one warning.

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace Engine {

class PlayerPrefs {
public:
    static void SetInt(std::string_view key, int value);
    // Several integers in one commit: a killed process leaves all of them or none.
    static void SetInts(std::initializer_list<std::pair<std::string_view, int>> values);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string defaultValue = "");
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static void Save();  // every write is already on disk; folds the log into the file
};

}  // namespace Engine
