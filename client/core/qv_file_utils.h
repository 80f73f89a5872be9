#pragma once
// Data files by name ("/Xml/RC2/trainingSys.rc2"): where they are, and reading
// them as bytes, scrambled text tables, scrambled config tables and
// comma-separated lists. A name is looked for in the data folder first, else
// in the package. In review mode the table folder "RC2" of the name becomes
// "RC3" (only in the name: the data folder's own path is never changed).
// Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/asset_bundle.h"

// The XOR keys of the table files. They must equal the keys the data tools
// scramble with (tools use the same defaults); never logged.
struct QVTableKeys {
  static constexpr std::string_view kDefaultTextKeyPhrase = "Quiet Vale Key";  // 14
  static constexpr std::string_view kDefaultTableFileKey = "QVTableKey013";    // 13

  std::string textKeyPhrase{kDefaultTextKeyPhrase};  // text tables (.rc2)
  std::string tableFileKey{kDefaultTableFileKey};    // config tables (.pb)
};

// A picture read from a file: where it came from, its PNG or JPEG bytes and
// whether it is made with 24-bit RGB pixels (".jpg" in the name) rather than
// 32-bit ARGB.
namespace uikit {
class UITexture;
}

struct QVFileTexture {
  std::string name;
  std::string bytes;
  bool rgb24 = false;
  // The picture's pixel size read from its PNG or JPEG header; 0 when the
  // header cannot be read.
  int width = 0;
  int height = 0;
  // Puts the picture on the widget with its pixel size, so a later
  // MakePixelPerfect sizes the widget to it.
  void ShowOn(uikit::UITexture& widget) const;
};

class QVFileUtils {
 public:
  using Rows = std::vector<std::vector<std::string>>;

  // Empty keys are refused (logged, keys kept).
  static void SetTableKeys(QVTableKeys keys);
  static const QVTableKeys& TableKeys();

  // Data folder + name when that file exists (with "RC2" in the name turned
  // into "RC3" in review mode), else the packaged form
  // "<package>!assets<name>" of the name as given. The two flags are ignored.
  static std::string GetFilePath(std::string_view fileName, std::string_view language = "",
                                 bool checkInnerPath = false);
  static std::string GetAbFilePath(std::string_view subPath, bool checkInnerPath = false);

  // All bytes of the file; nullopt when it is in neither place or unreadable.
  static std::optional<std::string> ReadFileBytes(std::string_view fileName);

  // A text table: unscrambled (when asked), each backslash-n pair turned into
  // a line feed. nullopt when the file cannot be read.
  static std::optional<std::string> ReadXmlFile(std::string_view fileName, bool needDecrypt = true);
  static std::string ReadXmlFile(std::string bytes, bool needDecrypt);

  // XOR with the repeating text key phrase, in place: scrambles and
  // unscrambles.
  static void DecryptTextData(std::string& bytes);
  // The same with the config-table key.
  static void DecryptTableData(std::string& bytes);
  // A config table's bytes, unscrambled, ready for the record decoder.
  static std::optional<std::string> ReadPbFileBytes(std::string_view fileName);

  // Appends the rows of a comma-separated file (a leading byte-order mark
  // skipped; lines end at LF, CR or CRLF; split at commas, empty cells
  // dropped; lines without cells skipped). False, with a logged error naming
  // the file, when it cannot be read.
  static bool ReadCSVFile(Rows& rows, std::string_view fileName);
  // The same over bytes in memory (a byte-order mark stays in the first cell).
  static bool ReadCSV(Rows& rows, std::string_view bytes);

  // Opens the bundle at GetFilePath(fileName); nullptr when it cannot.
  static std::shared_ptr<engine::AssetBundle> CreateAssetBundle(std::string_view fileName);

  // Data folder + "/AssetBundles/Textures/" + the name before its first dot.
  static std::string GetTextureFilePath(std::string_view fileName);
  static bool IsTextureFileExist(std::string_view fileName);

  // A picture of the texture folder by plain file name ("banner_01.png"): the
  // name before its first dot, with "_" and the platform's locale (empty:
  // "en_US") when asked,
  // read from "/AssetBundles/Textures/". Nothing when it cannot be read, or
  // (logged) when the name has a folder part, so a name from the server
  // never reads elsewhere.
  static std::optional<QVFileTexture> CreateTextureFromFile(std::string_view fileName, bool multiLanguage = false);
  // With `outerFirst` the downloaded copy of the texture folder first; else,
  // or when there is none, the platform's package asset of that base name.
  static std::optional<QVFileTexture> CreateInnerTextureFromFile(std::string_view fileName, bool outerFirst);
  // That picture on the texture widget of `at`; false, the widget unchanged,
  // when the object, its widget or the picture is missing.
  static bool ShowInnerPicture(engine::GameObject* at, std::string_view fileName, bool outerFirst);
};
