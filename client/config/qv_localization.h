#pragma once
// The client's two kinds of localised text: the UI toolkit's text table,
// filled from the localisation file of the platform's locale, and the
// all-languages table that translates text keys stored in config tables
// (multi-language builds). Also the list of languages the client offers.
// Everything but the component's callbacks is class-wide. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "generated/config/records.h"
#include "platform/engine/component.h"

// A language file packaged with the component.
struct QVTextAsset {
  std::string name;
  std::string bytes;
};

class QVLocalization : public engine::Component {
 public:
  static constexpr std::string_view kAllLanguagesFile = "/Xml/RC2/AllLanguages.pb";
  static constexpr std::string_view kLanguageListFile = "/Xml/Characters/Data/Lang.cfg";

  std::string m_currLanguage;
  std::vector<QVTextAsset> m_languages;

  static QVLocalization* m_self;
  // The all-languages table: per text key, its translations by locale
  // column (0 "zh_CN", 1 "en_US", 2 "kr").
  static std::shared_ptr<const LocalDataProto::QVLocalAllLanguages> m_allLanguageInfos;
  static std::vector<std::vector<std::string>> m_languageList;

  // The platform's locale.
  static std::string GetLocale();

  // The packaged language asset of that name; none when there is none.
  std::optional<std::string> LoadFunction(std::string_view language) const;

  // Selects the UI toolkit's language (and remembers it on the component).
  static void SetCurrLanguage(const std::string& name);

  // Reads the all-languages table into a new table and keeps it only when it
  // decoded: on failure the previous table stays and QVConfigLoadError (file
  // named) is thrown.
  static void LoadAllLanguageInfos();
  // Registers and selects the UI text table of the locale ("Chinese" in
  // review mode; a missing file is logged and the language stays), then
  // rereads the language list; a missing list throws QVConfigLoadError and
  // keeps the list it had.
  static void UpdateLanguage();

  // The translation of a config text key for the current locale; the key
  // itself without a table, a row, a known locale, or a text in the row's
  // column (logged).
  static std::string GetLangText(std::string_view key);

  static const std::vector<std::vector<std::string>>& GetLanguageList() { return m_languageList; }
  static bool IsLanguageExistByFlag(std::string_view flag);
  static bool IsLanguageExistByName(std::string_view name);

  // Forgets the tables and the list (tests).
  static void ResetForTests();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};
