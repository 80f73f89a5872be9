#pragma once
// The localisation table: dictionaries of texts by key, registered by
// language name, one of them current. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/uikit/text_format.h"
#include "platform/uikit/ui_types.h"

namespace uikit {

class Localization {
 public:
  using Dictionary = std::map<std::string, std::string, std::less<>>;
  // The bytes of a language's file by language name; nothing when it has none.
  using LoadFunction = std::function<std::optional<std::string>(std::string_view language)>;

  // The key-value text format: one entry per line, split at the first "=";
  // the key is trimmed of white space, the value is everything after the
  // "=" up to the line break ("\n" or "\r\n"), its spaces kept but for one
  // blank after a padded "=" ("KEY = value"); lines without "=" or with an
  // empty key are skipped; a later line with the same key wins. A leading
  // UTF-8 byte-order mark is ignored.
  static Dictionary ReadDictionary(std::string_view bytes);

  // Registers (or replaces) a language's dictionary. When it is the current
  // language the new texts show at once.
  static void Set(std::string language, Dictionary dictionary);
  static void SetLoadFunction(LoadFunction loader);

  static const std::string& language();
  // Selects a registered language, else asks the load function for its
  // bytes. A language that cannot be found is logged; the current one stays.
  static void set_language(std::string_view language);
  static bool HasLanguage(std::string_view language);

  // The text of the key in the current language; the key itself when the
  // table has no such text.
  static std::string Get(std::string_view key);
  static bool Exists(std::string_view key);
  // Every text of the current language by key (empty without one).
  static const Dictionary& Texts();
  // Get(key) filled with the arguments (text_format.h).
  template <class... A>
  static std::string Format(std::string_view key, const A&... args) {
    return uikit::Format(Get(key), args...);
  }

  // Called after each change of the current texts (language switch or a
  // new dictionary for it), e.g. to refresh localised labels.
  static Callbacks<>& onLocalize();

  // Moves on with every change of a dictionary or of the current language:
  // a caller that set texts can tell whether they are still the ones it set.
  static std::uint64_t Revision();

  // Forgets every language, the loader and the callbacks (for tests).
  static void Reset();
};

}  // namespace uikit
