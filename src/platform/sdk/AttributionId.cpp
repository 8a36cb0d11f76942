/*
 * Reads the first line of the id file and returns it if it has a UUID's shape; otherwise makes an
 * id, tries to store it and returns it whether or not that worked.
 */
#include "platform/sdk/AttributionId.h"

#include "platform/data/Debug.h"
#include "platform/sdk/Uuid.h"

#include <cctype>
#include <fstream>
#include <system_error>

namespace Sdk {
namespace {

constexpr const char* kFileName = "attribution-id";

// Checks the shape only: groups of 8-4-4-4-12, so 32 hex digits and 4 dashes make 36 characters.
// Upper and lower case both pass.
bool IsUuid(const std::string& text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

}  // namespace

std::string InstallAttributionId(const std::filesystem::path& dataFolder) {
    const std::filesystem::path file = dataFolder / kFileName;
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        std::ifstream in(file);
        std::string stored;
        std::getline(in, stored);
        if (IsUuid(stored)) return stored;
        Engine::Debug::LogWarning("The attribution id in {} cannot be read; this install gets a new one", file.string());
    }
    const std::string id = RandomUuid();
    std::filesystem::create_directories(dataFolder, ec);
    // Written whole under another name first, so a killed launch never leaves half an id.
    const std::filesystem::path part = file.string() + ".part";
    {
        std::ofstream out(part, std::ios::trunc);
        out << id << '\n';
        out.flush();
        // A failed open, write or flush shows up here as a bad stream. With ec set the rename is
        // skipped, so a file already under the real name stays as it was.
        if (!out) ec = std::make_error_code(std::errc::io_error);
    }
    if (!ec) std::filesystem::rename(part, file, ec);
    if (ec) {
        Engine::Debug::LogError("Cannot store the attribution id in {}: {}; it holds for this launch only",
                                file.string(), ec.message());
    }
    return id;
}

}  // namespace Sdk
