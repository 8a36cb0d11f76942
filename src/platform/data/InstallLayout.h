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
    // The install's root: the running executable's folder's parent. Empty with `error` when
    // /proc cannot say.
    static std::filesystem::path Prefix(std::error_code& error);
    // The content folder of this executable: share/sandart under its prefix when there is
    // one, else the source tree's.
    static std::filesystem::path ContentFolder();
};

}  // namespace Engine
