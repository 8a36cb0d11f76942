/*
 * Makes a uniquely named folder under the system's temporary directory, lets a test fill it with
 * asset files and a catalog.json, and deletes the whole tree when the object goes out of scope.
 * Files and catalogue may be written in any order, since both go straight to disk, and the root
 * path is then handed to the code under test. The object must outlive whatever still reads from
 * the folder.
 */
#pragma once
// A throwaway assets folder for one test: files are written into it, and it is removed after.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace AssetsTest {

// A GUID made from a small number: Guid(7) is "000...07".
inline std::string Guid(int n) {
    // 32 hex digits plus the terminator. The number is printed in hex, so Guid(10) ends in "0a".
    char text[33];
    std::snprintf(text, sizeof text, "%032x", n);
    return text;
}

struct EntrySpec {
    std::string guid;
    std::string address;
    std::string type;
    std::string path;
    std::vector<std::string> labels;
};

class TempAssets {
public:
    TempAssets() {
        // The counter separates instances within one process, the process id separates test
        // processes running together, and the random number avoids a folder left by an earlier
        // run.
        static int counter = 0;
        m_root = std::filesystem::temp_directory_path() /
                 ("sandart-assets-" + std::to_string(getpid()) + "-" + std::to_string(++counter) + "-" +
                  std::to_string(std::random_device{}()));
        std::filesystem::create_directories(m_root);
    }
    ~TempAssets() {
        // The error_code overload reports failure without throwing, as an exception leaving a
        // destructor would end the test program.
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }
    // A copy would share the folder, and the first of the two destroyed would delete it under the
    // other.
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    const std::filesystem::path& Root() const { return m_root; }

    void Write(const std::string& relative, const std::string& text) const {
        const std::filesystem::path file = m_root / relative;
        std::filesystem::create_directories(file.parent_path());
        // Binary mode keeps PNG bytes unchanged. The temporary stream closes at the end of the
        // statement, so the file is complete on return.
        std::ofstream(file, std::ios::binary) << text;
    }

    // Strings are pasted in without escaping, so they must hold no quotes or backslashes.
    void WriteCatalog(const std::vector<EntrySpec>& entries) const {
        std::string text = "{ \"schema\": 1, \"assets\": [\n";
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const EntrySpec& e = entries[i];
            std::string labels;
            for (const auto& l : e.labels) labels += (labels.empty() ? "\"" : ", \"") + l + "\"";
            text += "  { \"guid\": \"" + e.guid + "\", \"address\": \"" + e.address + "\", \"type\": \"" + e.type +
                    "\", \"path\": \"" + e.path + "\", \"labels\": [" + labels + "] }" +
                    (i + 1 < entries.size() ? ",\n" : "\n");
        }
        Write("catalog.json", text + "] }\n");
    }

private:
    std::filesystem::path m_root;
};

}  // namespace AssetsTest
