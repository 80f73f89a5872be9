/*
 * Loads the language data and answers text lookups from it. One component registers itself as
 * m_self and supplies dictionary bytes to the toolkit on request, while the tables are static and
 * work without a component. LoadAllLanguageInfos fills the table that GetLangText searches, and
 * UpdateLanguage selects the toolkit dictionary and reads the language list. Each load replaces
 * its static table only after a successful read.
 */
#include "client/config/qv_localization.h"

#include "client/config/config_codec.h"
#include "client/config/qv_config_load_error.h"
#include "client/core/qv_app_state.h"
#include "client/core/qv_file_utils.h"
#include "client/core/qv_platform_view.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/uikit/localization.h"

QVLocalization* QVLocalization::m_self = nullptr;
std::shared_ptr<const LocalDataProto::QVLocalAllLanguages> QVLocalization::m_allLanguageInfos;
std::vector<std::vector<std::string>> QVLocalization::m_languageList;

namespace {

// The position of a locale's text within a row's m_values; -1 makes GetLangText fall back to the
// key.
int LocaleColumn(const std::string& locale) {
  if (locale == "zh_CN") return 0;
  if (locale == "en_US") return 1;
  if (locale == "kr") return 2;
  return -1;
}

}  // namespace

std::string QVLocalization::GetLocale() { return QVPlatformView::Get().LanguageLocale(); }

void QVLocalization::Awake() {
  // Looks up m_self at call time instead of capturing this, so after the component is destroyed
  // the callback returns nothing rather than using a dead object.
  uikit::Localization::SetLoadFunction([](std::string_view language) -> std::optional<std::string> {
    return m_self ? m_self->LoadFunction(language) : std::nullopt;
  });
  engine::DontDestroyOnLoad(gameObject());
  m_self = this;
}

// The initial language is set on the component after it is added, so it is
// selected once the component starts.
void QVLocalization::Start() {
  if (!m_currLanguage.empty() && uikit::Localization::language() != m_currLanguage)
    uikit::Localization::set_language(m_currLanguage);
}

void QVLocalization::OnDestroy() {
  // Clears only its own registration; a newer component that has taken over stays in place.
  if (m_self == this) m_self = nullptr;
}

std::optional<std::string> QVLocalization::LoadFunction(std::string_view language) const {
  for (const QVTextAsset& asset : m_languages)
    if (asset.name == language) return asset.bytes;
  return std::nullopt;
}

// Without a component the choice is not remembered in m_currLanguage, but the toolkit still
// switches.
void QVLocalization::SetCurrLanguage(const std::string& name) {
  if (m_self)
    m_self->m_currLanguage = name;
  else
    engine::Debug::LogWarning("QVLocalization: no component, language " + name + " set on the toolkit only");
  uikit::Localization::set_language(name);
}

void QVLocalization::LoadAllLanguageInfos() {
  const std::string file(kAllLanguagesFile);
  std::optional<std::string> bytes = QVFileUtils::ReadPbFileBytes(file);
  if (!bytes) throw QVConfigLoadError(file, "the file cannot be read");
  // Decoded into a new object, so a throw below leaves the previous table in use.
  auto fresh = std::make_shared<LocalDataProto::QVLocalAllLanguages>();
  std::string error;
  if (!LocalDataProto::Decode(*bytes, *fresh, &error, file))
    throw QVConfigLoadError(file, "the table does not decode: " + error);
  m_allLanguageInfos = std::move(fresh);
}

void QVLocalization::UpdateLanguage() {
  // Locale en_US gives "/Xml/RC2/Localization_en_US.rc2"; when IsApCheck() holds, the locale is
  // ignored and the file is "/Xml/RC2/Chinese.rc2".
  const std::string table = QVAppState::IsApCheck() ? std::string("Chinese")
                                                      : "Localization_" + GetLocale();
  const std::string fileName = "/Xml/RC2/" + table + ".rc2";
  const std::string path = QVFileUtils::GetFilePath(fileName);
  std::optional<std::string> text;
  if (engine::Resources::FileExists(path)) text = QVFileUtils::ReadXmlFile(std::string_view(fileName), false);
  if (text) {
    // The dictionary is registered before its name is selected, so the toolkit already has the
    // texts when it switches.
    uikit::Localization::Set(table, uikit::Localization::ReadDictionary(*text));
    SetCurrLanguage(table);
  } else {
    // A missing dictionary is only logged and the current language stays, whereas an unreadable
    // language list below throws and fails the step.
    engine::Debug::LogError("本地化文本不存在, path=" + path);
  }

  QVFileUtils::Rows rows;
  if (!QVFileUtils::ReadCSVFile(rows, kLanguageListFile))
    throw QVConfigLoadError(std::string(kLanguageListFile), "the language list cannot be read");
  m_languageList = std::move(rows);
}

std::string QVLocalization::GetLangText(std::string_view key) {
  // The local copy keeps this table alive during the search even if m_allLanguageInfos is
  // replaced.
  const std::shared_ptr<const LocalDataProto::QVLocalAllLanguages> table = m_allLanguageInfos;
  if (!table) return std::string(key);
  const int column = LocaleColumn(GetLocale());
  if (column < 0) return std::string(key);
  // The first row with the key decides, even if it lacks the wanted text. With locale kr (column
  // 2) and a row of two texts, the key itself is returned and a warning logged.
  for (const LocalDataProto::QVLocalAllLanguages::Info& row : table->m_langList) {
    if (row.m_key != key) continue;
    if (column < static_cast<int>(row.m_values.size())) return row.m_values[static_cast<size_t>(column)];
    engine::Debug::LogWarning("QVLocalization: text key " + std::string(key) + " has " +
                              std::to_string(row.m_values.size()) + " texts, none for column " +
                              std::to_string(column));
    return std::string(key);
  }
  return std::string(key);
}

bool QVLocalization::IsLanguageExistByFlag(std::string_view flag) {
  return engine::Resources::FileExists(
      QVFileUtils::GetFilePath("/Xml/RC2/Localization_" + std::string(flag) + ".rc2"));
}

bool QVLocalization::IsLanguageExistByName(std::string_view name) {
  // Rows hold the flag first and the name second, as in "en_US,English"; shorter rows are skipped.
  // The first matching name decides, by whether its dictionary file exists.
  for (const std::vector<std::string>& row : m_languageList)
    if (row.size() > 1 && row[1] == name) return IsLanguageExistByFlag(row[0]);
  return false;
}

// Leaves m_self alone, since the component clears that when it is destroyed.
void QVLocalization::ResetForTests() {
  m_allLanguageInfos.reset();
  m_languageList.clear();
}
