#pragma once
// Test fixtures: an archive whose entry announces another size than it holds,
// as a hostile package would. Header-only, for the tests of every layer that
// reads archives.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace qvzip::fixture {

// Rewrites the uncompressed size that `archive` announces for `entry`, in its
// local header and its central directory record alike (so the archive still
// opens as consistent). The archive is returned unchanged when the entry is
// not found.
inline std::string WithDeclaredSize(std::string archive, std::string_view entry, uint32_t size) {
  auto u16 = [&](size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(archive[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(archive[at + 1])) << 8;
  };
  auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) archive[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  const std::string_view central("PK\1\2", 4);
  for (size_t at = archive.find(central); at != std::string::npos && at + 46 <= archive.size();
       at = archive.find(central, at + 4)) {
    const size_t nameLen = u16(at + 28);
    if (at + 46 + nameLen > archive.size() || std::string_view(archive).substr(at + 46, nameLen) != entry)
      continue;
    put32(at + 24, size);
    const size_t local = u32(at + 42);
    if (local + 30 <= archive.size() && archive.compare(local, 4, "PK\3\4", 4) == 0) put32(local + 22, size);
    break;
  }
  return archive;
}

}  // namespace qvzip::fixture
