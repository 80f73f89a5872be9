#include "client/net/qv_platform_data_mgr.h"

#include <array>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>

#include "client/core/qv_app_state.h"
#include "client/core/qv_utils.h"
#include "client/net/qv_android_sdk_mgr.h"
#include "client/net/qv_login_window.h"
#include "client/net/qv_sdk_mgr.h"
#include "client/net/qv_sdk_settings.h"
#include "platform/engine/log.h"
#include "platform/settings/settings_store.h"

std::unique_ptr<QVPlatformDataMgr> QVPlatformDataMgr::m_self;

namespace {

constexpr std::array<int32_t, 73> kPlatformIds{
    1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 1012, 1013, 1014, 1015,
    1016, 1017, 1018, 1019, 1020, 1021, 1022, 1023, 1024, 1025, 1026, 1027, 1028, 1029, 1030,
    1031, 1032, 1033, 1034, 1035, 1036, 1037, 1038, 1039, 1040, 1041, 1042, 1043, 1044, 1045,
    1046, 1047, 1048, 1049, 1050, 1060, 1061, 1200, 1201, 1501, 1502, 1503, 1504, 1505, 1801,
    1802, 1820, 2001, 2002, 2003, 2004, 2005, 2006, 2007, 2008, 2009, 2010, 2011};

std::string_view Trim(std::string_view text) {
  const char* ws = " \t\r\n\v\f";
  size_t b = text.find_first_not_of(ws);
  if (b == std::string_view::npos) return {};
  size_t e = text.find_last_not_of(ws);
  return text.substr(b, e - b + 1);
}

std::string UnescapeLineBreaks(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += value[i];
    }
  }
  return out;
}

using KeyValues = std::map<std::string, std::string, std::less<>>;

KeyValues SplitLines(std::string_view data) {
  KeyValues values;
  size_t i = 0;
  while (i < data.size()) {
    while (i < data.size() && static_cast<unsigned char>(data[i]) < 32) ++i;
    if (i >= data.size()) break;
    size_t end = data.find_first_of("\r\n", i);
    if (end == std::string_view::npos) end = data.size();
    std::string_view line = data.substr(i, end - i);
    i = end;
    if (line.starts_with("//")) continue;
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    std::string_view key = line.substr(0, eq);
    std::string_view value = line.substr(eq + 1);
    if (key.empty() || value.empty()) continue;  // not two parts
    values[std::string(Trim(key))] = UnescapeLineBreaks(Trim(value));
  }
  return values;
}

// Applies the keys to the record. "Required" keys keep the default when
// missing (and are reported); "keep" keys keep it silently; the others take
// the value given for a missing key.
class Reader {
 public:
  explicit Reader(const KeyValues& values) : values_(values) {}

  const std::string* Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
  }
  void Required(std::string_view key, std::string& field) {
    if (const auto* v = Need(key)) field = *v;
  }
  void Required(std::string_view key, bool& field) {
    if (const auto* v = Need(key)) field = QVUtils::ParseBool(*v);
  }
  void Keep(std::string_view key, std::string& field) {
    if (const auto* v = Find(key)) field = *v;
  }
  void Keep(std::string_view key, bool& field) {
    if (const auto* v = Find(key)) field = QVUtils::ParseBool(*v);
  }
  void Keep(std::string_view key, int32_t& field) {
    if (const auto* v = Find(key)) field = QVUtils::ParseInt(*v);
  }
  void Or(std::string_view key, std::string& field, std::string missing) {
    const auto* v = Find(key);
    field = v ? *v : std::move(missing);
  }
  void Or(std::string_view key, bool& field, bool missing) {
    const auto* v = Find(key);
    field = v ? QVUtils::ParseBool(*v) : missing;
  }
  void Or(std::string_view key, int32_t& field, int32_t missing) {
    const auto* v = Find(key);
    field = v ? QVUtils::ParseInt(*v) : missing;
  }
  const std::string* Need(std::string_view key) {
    const auto* v = Find(key);
    if (!v)
      engine::Debug::LogError("QVPlatformDataMgr: the platform configuration lacks the required key \"" +
                              std::string(key) + "\"; the build's default stays");
    return v;
  }

 private:
  const KeyValues& values_;
};

}  // namespace

bool IsKnownPlatformID(int32_t value) {
  for (int32_t id : kPlatformIds)
    if (id == value && id != static_cast<int32_t>(PlatformID::E_MAX)) return true;
  return false;
}

QVPlatformInfo::QVPlatformInfo()
    : m_domain(SdkSettings().defaultDomain),
      m_innerResEncryptKey(SdkSettings().innerResEncryptKey),
      m_innerZipFilePassword(SdkSettings().innerZipPassword) {}

QVPlatformDataMgr* QVPlatformDataMgr::SharedInstance() {
  if (!m_self) m_self = std::make_unique<QVPlatformDataMgr>();
  return m_self.get();
}

void QVPlatformDataMgr::DestroyInstance() { m_self.reset(); }

std::string QVPlatformDataMgr::GetSubPlatform() { return QVAndroidSdkMgr::SdkGetChannelId(); }

bool QVPlatformDataMgr::IsExistLogout() const {
  std::string sub = GetSubPlatform();
  for (const auto& channel : m_platformInfo.m_notExistLogoutChannelList)
    if (channel == sub) return false;
  return true;
}

bool QVPlatformDataMgr::IsFakeModel() const {
  return m_platformInfo.m_isDoubleModels && !QVLoginWindow::m_staIsOldAccount;
}

bool QVPlatformDataMgr::UseSingleGame() const {
  return m_platformInfo.m_useSingleGame && QVAppState::IsApCheck();
}

const std::string& QVPlatformDataMgr::GetLanguageLocale() {
  if (m_platformInfo.m_locale.empty()) m_platformInfo.m_locale = "en_US";
  return m_platformInfo.m_locale;
}

void QVPlatformDataMgr::SetLanguageLocale(const std::string& lang) {
  m_platformInfo.m_locale = lang;
  engine::SettingsStore::Shared().SetString(kLocaleFlagKey, lang);
}

void QVPlatformDataMgr::ReadLanguageLocale() {
  const auto& store = engine::SettingsStore::Shared();
  if (store.HasKey(kLocaleFlagKey)) m_platformInfo.m_locale = store.GetString(kLocaleFlagKey);
}

void QVPlatformDataMgr::LoadConfig(const std::filesystem::path& packageFile) {
  if (QVAndroidSdkMgr::IsOnDevice()) {
    ParseConfig(QVSdkMgr::GetPlatformData());
    return;
  }
  if (!packageFile.empty()) {
    engine::Debug::Trace("xml file = " + packageFile.string());
    std::ifstream in(packageFile, std::ios::binary);
    if (in) {
      std::ostringstream text;
      text << in.rdbuf();
      m_data = text.str();
    } else {
      engine::Debug::LogError("QVPlatformDataMgr: cannot read the platform configuration " + packageFile.string() +
                              "; the build's defaults stay");
    }
  }
  if (!m_data.empty()) ParseConfig(m_data);
  ReadLanguageLocale();
}

void QVPlatformDataMgr::ParseConfig(std::string_view data) {
  if (data.empty()) return;
  const KeyValues values = SplitLines(data);
  Reader r(values);
  QVPlatformInfo& p = m_platformInfo;

  r.Required("name", p.m_name);
  if (const auto* v = r.Need("id")) {
    int32_t id = QVUtils::ParseInt(*v);
    if (!IsKnownPlatformID(id))
      engine::Debug::LogWarning("QVPlatformDataMgr: unknown channel id " + std::to_string(id));
    p.m_id = static_cast<PlatformID>(id);
  }
  r.Required("3rdUserSystem", p.m_is3rdUserSystem);
  r.Required("showCustomServer", p.m_isShowCustomServer);
  r.Required("setAccessToken", p.m_isSetAccessToken);
  r.Required("submitDataWhenLogout", p.m_isSubmitDataWhenLogout);
  r.Required("domain", p.m_domain);
  if (const auto* v = r.Find("notExistLogoutChannel")) {
    std::string_view rest = *v;
    while (true) {
      size_t comma = rest.find(',');
      std::string_view entry = rest.substr(0, comma);
      if (!entry.empty()) p.m_notExistLogoutChannelList.emplace_back(entry);
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
  }
  r.Keep("goodIdPlatform", p.m_goodIdPlatform);
  r.Or("smallPackage", p.m_isSmallPackage, false);
  r.Keep("resSwitchBySDK", p.m_isResSwitchBySDK);
  r.Keep("showBBS", p.m_isShowBbsBtn);
  r.Keep("showRechargeBtn", p.m_isShowRechargeBtn);
  r.Or("CheckServerSwitchOnLaunch", p.m_checkServerSwitchOnLaunch, false);
  r.Keep("adPlatform", p.m_adPlatform);
  r.Or("icpName", p.m_icpName, "");
  r.Keep("adSubPlatform", p.m_adSubPlatform);
  r.Keep("adVersion", p.m_adVersion);
  r.Keep("ReviewUI", p.m_reviewUiType);
  r.Keep("ReviewModelMale", p.m_reviewModelMale);
  r.Keep("ReviewModelFemale", p.m_reviewModelFemale);
  r.Keep("ShowUserCenter", p.m_showUserCenter);
  r.Keep("isDoubleModels", p.m_isDoubleModels);
  r.Or("showPrivacy", p.m_showPrivacy, false);
  r.Or("privacyType", p.m_privacyType, 0);
  r.Or("fullScreen", p.m_fullScreen, false);
  r.Or("openWebviewGame", p.m_openWebviewGame, false);
  r.Or("useSingleGame", p.m_useSingleGame, false);
  r.Or("isAgeTip16", p.m_isAgeTip16, false);
  r.Keep("InnerResName", p.m_innerResName);
  r.Keep("GameVersion", p.m_gameVersion);
  r.Or("InnerResEncryptKey", p.m_innerResEncryptKey, "");
  r.Keep("InnerLoginBg", p.m_innerLoginBg);
  r.Keep("InnerZipCount", p.m_innerResZipCount);
  r.Or("InnerResPassword", p.m_innerZipFilePassword, "");

  engine::Debug::Log("QVPlatformDataMgr: channel " + p.m_name + ", id " +
                     std::to_string(static_cast<int32_t>(p.m_id)) + ", game version " + p.m_gameVersion);
}
