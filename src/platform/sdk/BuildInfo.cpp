/*
 * Finds the build id by walking the ELF notes that the running program has in memory, so the
 * executable's file is not opened; the version is a constant fixed when the program is built.
 */
#include "platform/sdk/BuildInfo.h"

#include <elf.h>
#include <link.h>

#include <cstring>

namespace Sdk {
namespace {

// The GNU build id of the executable (the first object dl_iterate_phdr names) into `found`.
int FindBuildId(dl_phdr_info* info, std::size_t, void* found) {
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type != PT_NOTE) continue;
        // p_vaddr is relative to the load address, so dlpi_addr is added to get the real address
        // in a position-independent executable.
        const char* at = reinterpret_cast<const char*>(info->dlpi_addr + header.p_vaddr);
        const char* end = at + header.p_memsz;
        while (at + sizeof(ElfW(Nhdr)) <= end) {
            const auto* note = reinterpret_cast<const ElfW(Nhdr)*>(at);
            const char* name = at + sizeof(ElfW(Nhdr));
            // Name and descriptor are each padded to 4 bytes: a name of 5 bytes takes (5 + 3) & ~3
            // = 8.
            const char* desc = name + ((note->n_namesz + 3) & ~3u);
            if (note->n_type == NT_GNU_BUILD_ID && note->n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
                static constexpr char kHex[] = "0123456789abcdef";
                std::string& hex = *static_cast<std::string*>(found);
                hex.clear();
                for (std::size_t b = 0; b < note->n_descsz; ++b) {
                    const auto byte = static_cast<unsigned char>(desc[b]);
                    // The high half goes first: the byte 0x3f adds "3f", so an id of 20 bytes
                    // becomes 40 characters.
                    hex += kHex[byte >> 4];
                    hex += kHex[byte & 0x0f];
                }
                return 1;
            }
            at = desc + ((note->n_descsz + 3) & ~3u);
        }
    }
    return 1;  // the executable only
}

}  // namespace

const char* BuildInfo::Version() { return SANDART_VERSION; }

std::string BuildInfo::BuildId() {
    std::string id = "unknown";
    dl_iterate_phdr(FindBuildId, &id);
    return id;
}

}  // namespace Sdk
