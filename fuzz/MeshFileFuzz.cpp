// A mesh file's text, read; a mesh that reads is written and must read back.
#include "platform/data/Debug.h"
#include "platform/engine/graphics/Mesh.h"
#include "platform/engine/graphics/MeshFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Engine::Debug::SetConsoleEnabled(false);
    std::string error;
    auto mesh = Engine::MeshFile::Read(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json", error);
    if (!mesh) return 0;
    std::string written;
    if (!Engine::MeshFile::Write(*mesh, written, error)) return 0;  // a value that is not finite
    if (!Engine::MeshFile::Read(written, "written.json", error)) std::abort();
    return 0;
}
