#pragma once
// Where the game's files lie, found from the executable so an installed tree can move:
//
//   <prefix>/bin/sandart
//   <prefix>/lib/libsandart_frontend.so   (the SDL frontend's module)
//   <prefix>/share/sandart/               (the content)
//
// A build folder keeps the module in lib/ beside the executable's folder too, but has no
// share/: its executable takes the source tree's content, the path the build compiled in.

#include <filesystem>
#include <system_error>

namespace Engine {

class InstallLayout {
public:
    // The folder of the running executable; empty with `error` when /proc cannot say.
    static std::filesystem::path ExecutableFolder(std::error_code& error);
    // The content folder of this executable: share/sandart beside its folder when there is
    // one, else the source tree's.
    static std::filesystem::path ContentFolder();
    // The install's root: the executable's folder's parent.
    static std::filesystem::path Prefix(std::error_code& error) { return ExecutableFolder(error).parent_path(); }
};

}  // namespace Engine
