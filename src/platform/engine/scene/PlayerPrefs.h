#pragma once
// The current runtime's preference store. Without a data folder nothing is stored: reads
// give the defaults and writes are dropped with one warning. With a data folder whose store
// did not open, the same, but the runtime has said so already.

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
    static void Save();  // writes what a failed write kept back; folds the log into the file
    // Why what is set does not reach the disk: the store did not open, or its last write failed
    // (a full disk: the values are kept for the run and written with the next write that
    // succeeds). Empty while it does, and in a run without a data folder, which saves nothing
    // by design.
    static std::string UnsavedReason();
};

}  // namespace Engine
