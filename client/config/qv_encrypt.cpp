/*
 * XORs map data in place with a repeating key, so a second run restores it.
 */
#include "client/config/qv_encrypt.h"

void QVEncrypt::VxMapEncrypt(std::string_view key, std::string& source) {
  // Also keeps the modulo below from dividing by zero.
  if (key.empty()) return;
  for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<char>(source[i] ^ key[i % key.size()]);
}

void QVEncrypt::VxMapDecrypt(std::string_view, std::string&) {}
