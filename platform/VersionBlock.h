#pragma once

// The fixed file version block. Each executable defines rendaloFileVersionBlock once, in a
// source that rendalo_add_version_block generates from that executable's version; the version
// reader (VersionInfo.h) finds it in a file by its marker.
#include <cstdint>

// Marker, then the file version as its most and least significant halves (little-endian).
#define RENDALO_VERSION_BLOCK_MARKER                                                               \
    0xBD, 0x04, 0xEF, 0xFE, 'R', 'N', 'D', 'L', '-', 'F', 'I', 'L', 'E', 'V', 'E', 'R'

#if defined(__GNUC__) || defined(__clang__)
#define RENDALO_VERSION_BLOCK_USED __attribute__((used))
#else
#define RENDALO_VERSION_BLOCK_USED
#endif

extern "C" {
struct RendaloFileVersionBlock {
    unsigned char marker[16];
    std::uint32_t versionMS;
    std::uint32_t versionLS;
};

extern const RendaloFileVersionBlock rendaloFileVersionBlock;
}
