/*
 * Finds the game's data files, reads them and decodes them into text, table bytes, CSV rows or
 * textures. Most reads go through GetFilePath, which prefers the data folder and otherwise names a
 * path inside the package. Text and tables are then xored with the keys from SetTableKeys, so the
 * keys must be set before the first encrypted file is read. Pictures keep their encoded bytes, and
 * only their headers are parsed here for the size.
 */
#include "client/core/qv_file_utils.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>

#include "client/core/qv_app_state.h"
#include "client/core/qv_platform_view.h"
#include "platform/engine/file_answers.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/uikit/ui_widget.h"

namespace {

// Created on first use and never freed; it holds default keys until SetTableKeys succeeds.
QVTableKeys& Keys() {
  static auto* keys = new QVTableKeys();
  return *keys;
}

// The key repeats over the bytes. It is laid out once as a block of whole
// key copies, and the bytes are xored block by block: no division per byte,
// and the inner loop is one the compiler vectorises.
void Xor(std::string& bytes, const std::string& key) {
  // An empty key leaves the bytes as they are; without this test the division below would be by
  // zero.
  if (key.empty() || bytes.empty()) return;
  constexpr size_t kBlock = 512;
  // A 5-byte key gives 102 copies, a pattern of 510 bytes; a key of 512 bytes or more is used as
  // one copy.
  const size_t copies = key.size() >= kBlock ? 1 : kBlock / key.size();
  std::string pattern;
  pattern.reserve(copies * key.size());
  for (size_t i = 0; i < copies; ++i) pattern += key;
  const auto* k = reinterpret_cast<const unsigned char*>(pattern.data());
  auto* p = reinterpret_cast<unsigned char*>(bytes.data());
  // The pattern's length is a multiple of the key's, so each block starts again at the key's first
  // byte. Only the last block can be shorter.
  for (size_t at = 0, n = bytes.size(); at < n; at += pattern.size()) {
    const size_t len = std::min(pattern.size(), n - at);
    unsigned char* out = p + at;
    for (size_t j = 0; j < len; ++j) out[j] ^= k[j];
  }
}

// With is_transparent here and equal_to<> in the map, find takes a string_view without building a
// std::string.
struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// The search resumes behind the inserted text, so a `to` that contains `from` is not replaced
// again. `from` must not be empty: it would match everywhere and the loop would not end.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace

// Both keys are needed; when either is empty the keys set before stay in force.
void QVFileUtils::SetTableKeys(QVTableKeys keys) {
  if (keys.textKeyPhrase.empty() || keys.tableFileKey.empty()) {
    engine::Debug::LogError("QVFileUtils: empty table key refused");
    return;
  }
  Keys() = std::move(keys);
}

const QVTableKeys& QVFileUtils::TableKeys() { return Keys(); }

std::string QVFileUtils::GetFilePath(std::string_view fileName, std::string_view, bool) {
  // Asked for every model a battle makes. Whether the data folder holds a
  // name is kept while the file answers it rests on stay (their generation),
  // and the data folder and review mode are those it was asked with.
  struct Kept {
    std::uint64_t generation = 0;
    std::string dataPath;
    bool apCheck = false;
    std::unordered_map<std::string, std::string, StringHash, std::equal_to<>> inData;  // "": not there
  };
  static auto* kept = new Kept();
  const std::uint64_t generation = engine::FileAnswers::Generation();
  const bool apCheck = QVAppState::IsApCheck();
  if (QVAppState::mStaDataPath.empty()) QVAppState::GetDataPath();
  // One changed condition makes all kept answers stale, so the whole map is dropped.
  if (kept->generation != generation || kept->apCheck != apCheck || kept->dataPath != QVAppState::mStaDataPath) {
    kept->inData.clear();
    kept->generation = generation;
    kept->apCheck = apCheck;
    kept->dataPath = QVAppState::mStaDataPath;
  }
  auto it = kept->inData.find(fileName);
  if (it == kept->inData.end()) {
    std::string path = QVAppState::GetDataPath();
    // In this mode a name such as "/x_RC2" is looked up as "/x_RC3". The map key and the package
    // path below keep the name as asked.
    if (apCheck && fileName.find("RC2") != std::string_view::npos)
      path += ReplaceAll(std::string(fileName), "RC2", "RC3");
    else
      path += fileName;
    // An emptied path is kept as well, so a file that is missing from the data folder is not
    // looked for again on each call.
    if (!engine::Resources::IsFile(path)) path.clear();
    // An answer asked while the file answers were dropped is not kept.
    if (engine::FileAnswers::Generation() != generation) {
      // A path just found is still good for this call; a missing one leaves `it` at the end and
      // falls through to the package path.
      if (!path.empty()) return path;
    } else {
      it = kept->inData.emplace(std::string(fileName), std::move(path)).first;
    }
  }
  if (it != kept->inData.end() && !it->second.empty()) return it->second;
  // The package path is returned without checking that the file exists, so the reader has to
  // handle a failed read. No separator is added, which is why names begin with a slash.
  std::string path = QVAppState::GetInnerDataPath();
  path.append("!assets").append(fileName);
  return path;
}

std::string QVFileUtils::GetAbFilePath(std::string_view subPath, bool) {
  constexpr std::string_view kFolder = "/AssetBundles/";
  std::string name;
  name.reserve(kFolder.size() + subPath.size());
  name.append(kFolder).append(subPath);
  return GetFilePath(name);
}

std::optional<std::string> QVFileUtils::ReadFileBytes(std::string_view fileName) {
  return engine::Resources::ReadFile(GetFilePath(fileName));
}

std::optional<std::string> QVFileUtils::ReadXmlFile(std::string_view fileName, bool needDecrypt) {
  std::optional<std::string> bytes = ReadFileBytes(fileName);
  if (!bytes) return std::nullopt;
  return ReadXmlFile(std::move(*bytes), needDecrypt);
}

// Decrypts first, because the search for line breaks needs the plain text. A backslash followed by
// n becomes one newline, so four bytes of a, backslash, n, b come out as three. With needDecrypt
// false the bytes return unchanged, such pairs included.
std::string QVFileUtils::ReadXmlFile(std::string bytes, bool needDecrypt) {
  if (!needDecrypt) return bytes;
  DecryptTextData(bytes);
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    // The length test keeps a lone backslash at the very end as it is.
    if (bytes[i] == '\\' && i + 1 < bytes.size() && bytes[i + 1] == 'n') {
      out.push_back('\n');
      ++i;
    } else {
      out.push_back(bytes[i]);
    }
  }
  return out;
}

void QVFileUtils::DecryptTextData(std::string& bytes) { Xor(bytes, Keys().textKeyPhrase); }

void QVFileUtils::DecryptTableData(std::string& bytes) { Xor(bytes, Keys().tableFileKey); }

std::optional<std::string> QVFileUtils::ReadPbFileBytes(std::string_view fileName) {
  std::optional<std::string> bytes = ReadFileBytes(fileName);
  if (bytes) DecryptTableData(*bytes);
  return bytes;
}

// Appends to `rows` without clearing them. Empty cells are dropped, so "a,,b" gives the two cells
// a and b, and a cell's position need not be its column. Lines without any cell add no row, and
// quotes have no special meaning.
bool QVFileUtils::ReadCSV(Rows& rows, std::string_view bytes) {
  size_t at = 0;
  while (at < bytes.size()) {
    size_t end = bytes.find_first_of("\r\n", at);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(at, end - at);
    at = end + 1;
    // A CR directly followed by LF is one line end; either of them alone also ends a line.
    if (end < bytes.size() && bytes[end] == '\r' && at < bytes.size() && bytes[at] == '\n') ++at;
    std::vector<std::string> cells;
    size_t start = 0;
    while (start <= line.size()) {
      size_t comma = line.find(',', start);
      if (comma == std::string_view::npos) comma = line.size();
      if (comma > start) cells.emplace_back(line.substr(start, comma - start));
      // After the last cell this is one past the line's length, which ends the loop.
      start = comma + 1;
    }
    if (!cells.empty()) rows.push_back(std::move(cells));
  }
  return true;
}

bool QVFileUtils::ReadCSVFile(Rows& rows, std::string_view fileName) {
  std::optional<std::string> bytes = ReadFileBytes(fileName);
  if (!bytes) {
    engine::Debug::LogError(std::string(fileName) + ", the file cannot be read");
    return false;
  }
  std::string_view text = *bytes;
  // A UTF-8 byte order mark would otherwise become part of the first cell.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  return ReadCSV(rows, text);
}

std::shared_ptr<engine::AssetBundle> QVFileUtils::CreateAssetBundle(std::string_view fileName) {
  return engine::AssetBundle::LoadFromFile(GetFilePath(fileName));
}

// Cuts at the first dot, so "a.b.png" gives "a". The path is always in the data folder, without
// GetFilePath's package path.
std::string QVFileUtils::GetTextureFilePath(std::string_view fileName) {
  std::string_view base = fileName.substr(0, fileName.find('.'));
  return QVAppState::GetDataPath() + "/AssetBundles/Textures/" + std::string(base);
}

namespace {

// Refuses empty names and names with a slash or backslash, since callers append the name to a
// fixed folder.
bool PlainTextureName(std::string_view fileName) {
  if (!fileName.empty() && fileName.find_first_of("/\\") == std::string_view::npos) return true;
  engine::Debug::LogWarning("QVFileUtils: texture name \"" + std::string(fileName) + "\" is not a plain file name");
  return false;
}

std::string_view BaseName(std::string_view fileName) { return fileName.substr(0, fileName.find('.')); }

// The caller makes sure that at + n lies within `b`; n may be at most 4. The bytes 01 02 give 258.
uint32_t BigEndian(std::string_view b, size_t at, size_t n) {
  uint32_t v = 0;
  for (size_t i = 0; i < n; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

// Width and height from a PNG's IHDR or a JPEG's first frame header; zeros
// when the bytes are neither or are cut short.
std::pair<int, int> PictureSize(std::string_view b) {
  constexpr std::string_view kPng = "\x89PNG\r\n\x1a\n";
  // The 24 bytes are the signature (8), the chunk's length and type (4 each), then width and
  // height (4 each).
  if (b.size() >= 24 && b.substr(0, 8) == kPng && b.substr(12, 4) == "IHDR") {
    const uint32_t w = BigEndian(b, 16, 4), h = BigEndian(b, 20, 4);
    if (w > 0 && h > 0 && w <= 0x7fffffff && h <= 0x7fffffff) return {static_cast<int>(w), static_cast<int>(h)};
    return {0, 0};
  }
  if (b.size() < 4 || static_cast<unsigned char>(b[0]) != 0xFF || static_cast<unsigned char>(b[1]) != 0xD8) return {0, 0};
  size_t at = 2;
  // Walks the JPEG segments; each step needs two marker bytes and two length bytes.
  while (at + 4 <= b.size()) {
    if (static_cast<unsigned char>(b[at]) != 0xFF) return {0, 0};
    const unsigned marker = static_cast<unsigned char>(b[at + 1]);
    if (marker == 0xFF) {  // fill byte
      // Moves by one byte only, so the last FF of a run is paired with the marker code after it.
      ++at;
      continue;
    }
    // These markers stand alone, with no length field to skip by.
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      at += 2;
      continue;
    }
    // The length counts its own two bytes but not the marker, so a length of 16 moves `at` on by
    // 18 below.
    const size_t length = BigEndian(b, at + 2, 2);
    if (length < 2) return {0, 0};
    // C4, C8 and CC lie in the range of the frame headers but are not frames.
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (at + 9 > b.size()) return {0, 0};
      // One precision byte follows the length, then the height, and the width after it.
      const int h = static_cast<int>(BigEndian(b, at + 5, 2)), w = static_cast<int>(BigEndian(b, at + 7, 2));
      return w > 0 && h > 0 ? std::pair{w, h} : std::pair{0, 0};
    }
    at += 2 + length;
  }
  return {0, 0};
}

QVFileTexture MakeTexture(std::string name, std::string bytes, std::string_view fileName) {
  // The size must be read before `bytes` is moved into the result.
  const auto [width, height] = PictureSize(bytes);
  // The JPEG flag comes from the name the caller asked for, as the path read has lost its
  // extension.
  return QVFileTexture{std::move(name), std::move(bytes), fileName.find(".jpg") != std::string_view::npos, width,
                       height};
}

}  // namespace

void QVFileTexture::ShowOn(uikit::UITexture& widget) const {
  widget.mainTexture = name;
  widget.textureWidth = width;
  widget.textureHeight = height;
}

std::optional<QVFileTexture> QVFileUtils::CreateTextureFromFile(std::string_view fileName, bool multiLanguage) {
  if (!PlainTextureName(fileName)) return std::nullopt;
  std::string base(BaseName(fileName));
  // A name such as ".png" has nothing before its first dot.
  if (base.empty() || base == "..") return std::nullopt;
  if (multiLanguage) {
    // The locale goes behind the base name: "title.png" with locale "xx" reads "title_xx".
    base += "_" + QVPlatformView::Get().AssetLocale();
  }
  const std::string path = "/AssetBundles/Textures/" + base;
  std::optional<std::string> bytes = ReadFileBytes(path);
  if (!bytes) return std::nullopt;
  return MakeTexture(path, std::move(*bytes), fileName);
}

std::optional<QVFileTexture> QVFileUtils::CreateInnerTextureFromFile(std::string_view fileName, bool outerFirst) {
  // The outer picture is asked for without a locale suffix; if it cannot be read, the package
  // asset of the bare base name is tried.
  if (outerFirst)
    if (auto outer = CreateTextureFromFile(fileName, false)) return outer;
  if (!PlainTextureName(fileName)) return std::nullopt;
  const std::string base(BaseName(fileName));
  std::optional<std::string> bytes = QVPlatformView::Get().PackageAsset(base);
  if (!bytes) return std::nullopt;
  return MakeTexture(base, std::move(*bytes), fileName);
}

// The widget is changed only once a picture has been read, so on false it keeps what it showed.
bool QVFileUtils::ShowInnerPicture(engine::GameObject* at, std::string_view fileName, bool outerFirst) {
  uikit::UITexture* widget = at ? at->GetComponent<uikit::UITexture>() : nullptr;
  if (!widget) return false;
  std::optional<QVFileTexture> picture = CreateInnerTextureFromFile(fileName, outerFirst);
  if (!picture) return false;
  picture->ShowOn(*widget);
  return true;
}

// Looks in the data folder only; CreateTextureFromFile may still find a picture by the package
// path when this is false.
bool QVFileUtils::IsTextureFileExist(std::string_view fileName) {
  return engine::Resources::IsFile(GetTextureFilePath(fileName));
}
