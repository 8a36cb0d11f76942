/*
 * Follows the /proc/self/exe link and drops its last two parts, so /opt/game/bin/sandart gives
 * /opt/game; content falls back to the compiled-in folder when share/sandart is not found there.
 */
#include "platform/data/InstallLayout.h"

namespace Engine {

std::filesystem::path InstallLayout::Prefix(std::error_code& error) {
    return std::filesystem::read_symlink("/proc/self/exe", error).parent_path().parent_path();
}

std::filesystem::path InstallLayout::ContentFolder() {
    std::error_code error;
    const std::filesystem::path installed = Prefix(error) / "share" / "sandart";
    if (!error && std::filesystem::is_directory(installed, error)) return installed;
    // A build folder's executable: the developer's source tree.
    return SANDART_ASSETS_DIR;
}

}  // namespace Engine
