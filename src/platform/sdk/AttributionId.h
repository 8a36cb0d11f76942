#pragma once
// The install's attribution id: a random UUID made on the first launch and kept in the data
// folder (`attribution-id`), so every later launch reports the same one.

#include <filesystem>
#include <string>

namespace Sdk {

// The stored id, or a new one stored now. A missing or unreadable file (not a UUID) gets a new
// id, with a warning for one that was there; when it cannot be written, the id lasts the launch
// and an error says so.
std::string InstallAttributionId(const std::filesystem::path& dataFolder);

}  // namespace Sdk
