#pragma once
// Scrambling of map files before they are written: XOR with the repeating
// table key (the same scrambling the table reader undoes).

#include <string>
#include <string_view>

class QVEncrypt {
 public:
  // XORs every byte of `source` in place with the key's bytes, the key
  // repeating from its start. An empty key leaves `source` unchanged.
  static void VxMapEncrypt(std::string_view key, std::string& source);
  // Does nothing: map files are read through the table reader, which
  // unscrambles by itself.
  static void VxMapDecrypt(std::string_view key, std::string& source);
};
