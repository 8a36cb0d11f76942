#pragma once
// The shipped content the UI manager needs (its installer, its template and the panel
// controller with its clips), copied into a throwaway assets folder with their catalogue
// entries, and any more shipped entries the test names by address.

#include "platform/assets/TempAssets.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace UiTesting {

struct ShippedUi {
    std::vector<AssetsTest::EntrySpec> entries;
    std::string installer;  // the GUID of the UI installer's template
};

inline ShippedUi CopyShippedUi(AssetsTest::TempAssets& assets, const std::vector<std::string>& moreAddresses = {}) {
    std::ifstream in(std::filesystem::path(SANDART_ASSETS_DIR) / "catalog.json");
    const nlohmann::json catalog = nlohmann::json::parse(in);
    ShippedUi shipped;
    for (const auto& entry : catalog["assets"]) {
        const std::string path = entry["path"];
        const std::string address = entry["address"];
        const bool more = std::find(moreAddresses.begin(), moreAddresses.end(), address) != moreAddresses.end();
        if (!more && !path.starts_with("animations/ui_panel") && address != "UI/UIManager" && address != "Installer/UiInstaller") {
            continue;
        }
        if (address == "Installer/UiInstaller") shipped.installer = entry["guid"];
        std::ifstream file(std::filesystem::path(SANDART_ASSETS_DIR) / path, std::ios::binary);
        assets.Write(path, std::string(std::istreambuf_iterator<char>(file), {}));
        shipped.entries.push_back({entry["guid"], address, entry["type"], path});
    }
    return shipped;
}

}  // namespace UiTesting
