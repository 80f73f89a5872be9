#pragma once
// Digests as text: lower-case hexadecimal, two digits a byte, as asset names,
// signatures and checksums are written.

#include <cstddef>
#include <string>
#include <string_view>

namespace digest {

std::string LowerHex(const unsigned char* bytes, std::size_t size);
// The MD5 of the text's bytes as 32 digits; empty when the crypto library
// offers no MD5.
std::string Md5Hex(std::string_view text);

}  // namespace digest
