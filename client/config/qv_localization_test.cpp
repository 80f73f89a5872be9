/*
 * Exercises the class-wide language state: config texts looked up by locale column, failed
 * reloads, the toolkit's text table with the language list, and languages packaged with a
 * component. Each test sets the locale on a fake platform, puts files or assets in place, runs a
 * loader and checks what lookups then return. Two helpers encode table rows by hand, so no packed
 * file is needed. The tables are static and outlive a test, so the fixture resets them before and
 * after.
 */
#include "client/config/qv_localization.h"

#include <gtest/gtest.h>

#include "client/config/qv_config_load_error.h"
#include "client/config/qv_config_load_test_support.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/uikit/localization.h"
#include "testkit/fake_providers.h"

namespace {

// Encodes one length-delimited field: a tag byte, the body's length as a varint, then the body.
// Field 1 gives tag 0x0A and field 2 gives 0x12. The tag is a single byte, so the field number
// must be 15 or below.
std::string Delimited(int field, const std::string& body) {
  std::string out(1, static_cast<char>(field << 3 | 2));
  size_t n = body.size();
  // Seven bits go out at a time, lowest first, with 0x80 marking that more follow: a 200-byte body
  // gets the length bytes 0xC8 0x01.
  while (n >= 0x80) {
    out.push_back(static_cast<char>(0x80 | (n & 0x7F)));
    n >>= 7;
  }
  out.push_back(static_cast<char>(n));
  return out + body;
}

// Puts the key in field 1 and one field 2 per locale column, in column order, then wraps it all as
// a field 1 of the root. Each result is a complete root field, so rows joined with + form a table.
std::string Row(const std::string& key, std::initializer_list<std::string> values) {
  std::string body = Delimited(1, key);
  for (const std::string& v : values) body += Delimited(2, v);
  return Delimited(1, body);
}

class Localization : public ConfigDataFolder {
 protected:
  void SetUp() override {
    ConfigDataFolder::SetUp();
    QVLocalization::ResetForTests();
  }
  void TearDown() override {
    QVLocalization::ResetForTests();
    ConfigDataFolder::TearDown();
  }
  // Takes effect at the next lookup without a reload, since GetLangText picks the column from the
  // locale of the moment.
  void Locale(std::string locale) { platform_.locale = std::move(locale); }
  testkit::FakePlatformView platform_;
};

TEST_F(Localization, ConfigTextsByLocaleColumn) {
  Locale("en_US");
  EXPECT_EQ(QVLocalization::GetLangText("k1"), "k1");  // no table yet

  // The trailing 0x10 0x05 is field 2 holding the varint 5, which lands in m_langTypeIdx.
  WriteTable("/Xml/RC2/AllLanguages.pb", Row("k1", {"zh", "en", "kr"}) + Row("k1", {"zh2", "en2", "kr2"}) +
                                             Row("short", {"only"}) + "\x10\x05");
  QVLocalization::LoadAllLanguageInfos();
  ASSERT_TRUE(QVLocalization::m_allLanguageInfos);
  EXPECT_EQ(QVLocalization::m_allLanguageInfos->m_langTypeIdx, std::vector<int>{5});

  struct Case {
    const char* locale;
    const char* key;
    const char* text;
  };
  const Case cases[] = {
      {"zh_CN", "k1", "zh"}, {"en_US", "k1", "en"}, {"kr", "k1", "kr"},  // first row wins
      {"fr", "k1", "k1"},    {"", "k1", "k1"},      {"en_US", "none", "none"},
  };
  for (const Case& c : cases) {
    Locale(c.locale);
    EXPECT_EQ(QVLocalization::GetLangText(c.key), c.text) << c.locale;
  }

  Locale("en_US");
  engine::LogCapture log;
  // en_US needs column 1, but this row ends at column 0, so the key comes back and a warning names
  // it.
  EXPECT_EQ(QVLocalization::GetLangText("short"), "short");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "short"));
  EXPECT_EQ(QVLocalization::GetLangText("short").size(), 5u);
}

TEST_F(Localization, AFailedReloadKeepsThePreviousTable) {
  Locale("en_US");
  WriteTable("/Xml/RC2/AllLanguages.pb", Row("k", {"a", "b"}));
  QVLocalization::LoadAllLanguageInfos();

  // The first announces a 9-byte row with only two bytes behind it; the second is field 1 with
  // wire type 7, which the encoding does not define.
  for (const char* corrupt : {"\x0a\x09\x0a\x01", "\x0f"}) {  // cut short; a bad wire type
    WriteTable("/Xml/RC2/AllLanguages.pb", corrupt);
    try {
      QVLocalization::LoadAllLanguageInfos();
      ADD_FAILURE() << "no error";
    } catch (const QVConfigLoadError& e) {
      EXPECT_EQ(e.fileName(), "/Xml/RC2/AllLanguages.pb");
    }
    EXPECT_EQ(QVLocalization::GetLangText("k"), "b");
  }
  Remove("/Xml/RC2/AllLanguages.pb");
  EXPECT_THROW(QVLocalization::LoadAllLanguageInfos(), QVConfigLoadError);
  EXPECT_EQ(QVLocalization::GetLangText("k"), "b");

  WriteTable("/Xml/RC2/AllLanguages.pb", "");  // an empty table decodes to no rows
  // Decoding no bytes counts as success, so this load does replace the table, unlike the failures
  // above.
  QVLocalization::LoadAllLanguageInfos();
  EXPECT_EQ(QVLocalization::GetLangText("k"), "k");
}

TEST_F(Localization, UpdateLanguageRegistersTheLocaleTable) {
  engine::GameObject* go = engine::GameObject::Create("Localization");
  QVLocalization* component = go->AddComponent<QVLocalization>();
  EXPECT_EQ(QVLocalization::m_self, component);

  Locale("en_US");
  // Only the first = splits a line and the spaces around it are dropped, so TIP reads as a=b.
  WriteRaw("/Xml/RC2/Localization_en_US.rc2", "TIP = a=b\nTITLE=Hello\n");
  WriteRaw("/Xml/Characters/Data/Lang.cfg", "zh_CN,中文\n\nen_US,English,\nxx,Missing\n");
  QVLocalization::UpdateLanguage();
  EXPECT_EQ(uikit::Localization::language(), "Localization_en_US");
  EXPECT_EQ(component->m_currLanguage, "Localization_en_US");
  EXPECT_EQ(uikit::Localization::Get("TIP"), "a=b");
  // The blank line makes no row: four lines give three.
  ASSERT_EQ(QVLocalization::GetLanguageList().size(), 3u);
  // The zh_CN and xx rows are listed too, yet their names give false; en_US is the only locale
  // whose text table this test has written so far.
  EXPECT_TRUE(QVLocalization::IsLanguageExistByName("English"));
  EXPECT_FALSE(QVLocalization::IsLanguageExistByName("中文"));
  EXPECT_FALSE(QVLocalization::IsLanguageExistByName("Missing"));
  EXPECT_FALSE(QVLocalization::IsLanguageExistByName("nobody"));

  // A missing table is logged and the language stays; a missing list stops
  // the step and the list stays.
  Locale("kr");
  Remove("/Xml/Characters/Data/Lang.cfg");
  engine::LogCapture log;
  EXPECT_THROW(QVLocalization::UpdateLanguage(), QVConfigLoadError);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "本地化文本不存在, path="));
  EXPECT_TRUE(log.Contains("Localization_kr.rc2"));
  EXPECT_EQ(uikit::Localization::language(), "Localization_en_US");
  EXPECT_EQ(QVLocalization::GetLanguageList().size(), 3u);

  // Review mode reads "Chinese" whatever the locale (from the review folder).
  platform_.resNeedSwitch = true;
  platform_.reviewUiType = 1;
  QVAppState::SetForApCheck(true);
  WriteRaw("/Xml/RC3/Chinese.rc2", "TIP=审\n");
  // The list was removed above, and UpdateLanguage would throw without one. The single row
  // replaces the three held before.
  WriteRaw("/Xml/Characters/Data/Lang.cfg", "zh_CN,中文\n");
  QVLocalization::UpdateLanguage();
  EXPECT_EQ(uikit::Localization::language(), "Chinese");
  EXPECT_EQ(uikit::Localization::Get("TIP"), "审");
  EXPECT_EQ(QVLocalization::GetLanguageList().size(), 1u);

  engine::DestroyImmediate(go);
  EXPECT_EQ(QVLocalization::m_self, nullptr);
}

TEST_F(Localization, PackagedLanguagesFeedTheToolkit) {
  engine::GameObject* go = engine::GameObject::Create("Localization");
  QVLocalization* component = go->AddComponent<QVLocalization>();
  // Both fields are set before the first frame because Start reads them then. English stands
  // second, so getting A=2 shows that the asset is chosen by name.
  component->m_languages = {{"Other", "A=1\n"}, {"English", "A=2\n"}};
  component->m_currLanguage = "English";
  engine::Engine::RunFrame();  // Start selects the initial language
  EXPECT_EQ(uikit::Localization::language(), "English");
  EXPECT_EQ(uikit::Localization::Get("A"), "2");
  EXPECT_EQ(component->LoadFunction("none"), std::nullopt);
  engine::DestroyImmediate(go);
}

}  // namespace
