#pragma once
// The channel's platform configuration: `key = value` lines read once at
// start-up into QVPlatformInfo, answering which channel this is, the account
// server, which buttons to show, the review switches, the packaged resources
// and the game version. On a phone build the text comes from the channel SDK;
// otherwise from a file of the package. The zip password and the resource
// key it carries are never logged. Main thread only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

enum class PlatformID : int32_t {
  E_UC = 1001, E_YING_YONG_BAO = 1002, E_360 = 1003, E_LIE_BAO = 1004, E_BAIDU = 1005,
  E_HUA_WEI = 1006, E_XIAO_MI = 1007, E_KU_PAI = 1008, E_OPPO = 1009, E_VIVO = 1010,
  E_LENOVO = 1011, E_QIAN_BAO = 1012, E_JIN_LI = 1013, E_XY = 1014, E_ZHUO_YI = 1015,
  E_WAN_DOU_JIA = 1016, E_MU_ZHI_WAN = 1017, E_CHONG_CHONG = 1018, E_JIN_RI_TOU_TIAO = 1019,
  E_PPTV = 1020, E_SOU_GOU = 1021, E_MEI_ZU = 1022, E_7659 = 1023, E_GUO_PAN = 1024,
  E_4399 = 1025, E_91WAN = 1026, E_KUAI_FA = 1027, E_KAO_PU = 1028, E_HU_PU = 1029,
  E_LE_HI_HI = 1030, E_MU_MA_YI = 1031, E_WO_NIU = 1032, E_XIONG_MAO_WAN = 1033,
  E_07073 = 1034, E_DANG_LE = 1035, E_AN_ZHI = 1036, E_YOU_KU = 1037, E_HAI_MA_WAN = 1038,
  E_YOU_LONG = 1039, E_PAO_JIAO_WANG = 1040, E_JI_FENG = 1041, E_HUA_SHUO = 1042,
  E_HTC = 1043, E_YOU_XIN = 1044, E_LIU_LIAN = 1045, E_YING_YONG_HUI = 1046,
  E_TONG_BU_LV = 1047, E_LIU_LIAN_GZBNS = 1048, E_AN_QU = 1049, E_17173 = 1050,
  E_TOB_REL = 1060, E_TOBREL_YIJIE = 1061, E_PENG_YOU_WAN = 1200, E_MO_GE = 1201,
  E_QUELDA = 1501, E_QUELDA_KE_XING = 1502, E_QUELDA_XIANG_TONG = 1503,
  E_QUELDA_MAN_LE = 1504, E_QUELDA_YOU_YAO_QI = 1505, E_TOBREL_PAPA = 1801,
  E_TOBREL_GUANWANG_3 = 1802, E_ZHUO_DONG = 1820, E_IOS_APPSTORE = 2001,
  E_IOS_AI_SI = 2002, E_IOS_HAI_MA = 2003, E_IOS_XY = 2004, E_IOS_PP = 2005,
  E_IOS_TONG_BU_TUI = 2006, E_IOS_7659 = 2007, E_IOS_LE8 = 2008, E_IOS_TOB_REL = 2009,
  E_IOS_TOB_REL_GUAN_WANG = 2010, E_MAX = 2011,
};

// Whether `value` names a channel (E_MAX excluded).
bool IsKnownPlatformID(int32_t value);

struct QVPlatformInfo {
  QVPlatformInfo();  // the build's defaults (QVSdkSettings)

  std::string m_name = "Quelda";
  PlatformID m_id = PlatformID::E_QUELDA;
  bool m_is3rdUserSystem = false;
  bool m_isShowCustomServer = true;
  bool m_isSetAccessToken = false;
  bool m_isSubmitDataWhenLogout = false;
  std::string m_domain;
  std::vector<std::string> m_notExistLogoutChannelList;
  std::string m_goodIdPlatform = "normal";
  bool m_isSmallPackage = false;
  bool m_isResSwitchBySDK = false;
  bool m_isShowBbsBtn = false;
  bool m_isShowRechargeBtn = true;
  bool m_checkServerSwitchOnLaunch = false;
  std::string m_adPlatform;
  std::string m_icpName;
  std::string m_adSubPlatform;
  std::string m_adVersion;
  int32_t m_reviewUiType = 0;
  std::string m_reviewModelMale = "VX_Hero_Male_003";
  std::string m_reviewModelFemale = "VX_Hero_Female_003";
  bool m_showUserCenter = false;
  bool m_isDoubleModels = false;
  bool m_showPrivacy = true;
  int32_t m_privacyType = 0;
  bool m_fullScreen = false;
  bool m_openWebviewGame = false;
  bool m_useSingleGame = true;
  bool m_isAgeTip16 = false;
  std::string m_innerResName = "InnerRes.zip";
  std::string m_gameVersion = "2.2.2";
  std::string m_innerResEncryptKey;  // secret
  std::string m_innerLoginBg = "inner_login_bg";
  int32_t m_innerResZipCount = 1;
  std::string m_innerZipFilePassword;  // secret
  std::string m_locale = "zh_CN";
  bool m_isMultiLang = false;
};

class QVPlatformDataMgr {
 public:
  static constexpr const char* kLocaleFlagKey = "LocaleFlag";

  QVPlatformDataMgr() = default;

  static QVPlatformDataMgr* SharedInstance();
  // Drops the shared instance; the next SharedInstance makes a fresh one.
  static void DestroyInstance();

  const QVPlatformInfo& Info() const { return m_platformInfo; }

  const std::string& GetName() const { return m_platformInfo.m_name; }
  PlatformID GetID() const { return m_platformInfo.m_id; }
  bool IsUse3rdUserSystem() const { return m_platformInfo.m_is3rdUserSystem; }
  bool IsShowCustomServer() const { return m_platformInfo.m_isShowCustomServer; }
  bool IsSetAccessToken() const { return m_platformInfo.m_isSetAccessToken; }
  bool IsSubmitDataWhenLogout() const { return m_platformInfo.m_isSubmitDataWhenLogout; }
  const std::string& GetGoodIdPlatform() const { return m_platformInfo.m_goodIdPlatform; }
  bool IsSmallPackage() const { return m_platformInfo.m_isSmallPackage; }
  bool IsResSwitchBySDK() const { return m_platformInfo.m_isResSwitchBySDK; }
  bool IsShowBbsBtn() const { return m_platformInfo.m_isShowBbsBtn; }
  bool IsShowRechargeBtn() const { return m_platformInfo.m_isShowRechargeBtn; }
  bool IsCheckServerSwitchOnLaunch() const { return m_platformInfo.m_checkServerSwitchOnLaunch; }
  const std::string& GetAdPlatform() const { return m_platformInfo.m_adPlatform; }
  const std::string& GetAdSubPlatform() const { return m_platformInfo.m_adSubPlatform; }
  const std::string& GetAdVersion() const { return m_platformInfo.m_adVersion; }
  const std::string& GetIcpName() const { return m_platformInfo.m_icpName; }
  int32_t GetReviewUiType() const { return m_platformInfo.m_reviewUiType; }
  const std::string& GetReviewModelMale() const { return m_platformInfo.m_reviewModelMale; }
  const std::string& GetReviewModelFemale() const { return m_platformInfo.m_reviewModelFemale; }
  bool IsShowUserCenter() const { return m_platformInfo.m_showUserCenter; }
  bool IsDoubleModels() const { return m_platformInfo.m_isDoubleModels; }
  bool IsMultiLang() const { return m_platformInfo.m_isMultiLang; }
  // No configuration key sets it: a build whose tables hold text keys does.
  void SetMultiLang(bool on) { m_platformInfo.m_isMultiLang = on; }
  int32_t GetPrivacyType() const { return m_platformInfo.m_privacyType; }
  bool IsFullScreen() const { return m_platformInfo.m_fullScreen; }
  bool ShowPrivacy() const { return m_platformInfo.m_showPrivacy; }
  const std::string& GetGameVersion() const { return m_platformInfo.m_gameVersion; }
  bool IsOpenWebviewGame() const { return m_platformInfo.m_openWebviewGame; }
  const std::string& GetInnerResName() const { return m_platformInfo.m_innerResName; }
  const std::string& GetInnerResEncKey() const { return m_platformInfo.m_innerResEncryptKey; }
  bool IsAgeTip16() const { return m_platformInfo.m_isAgeTip16; }
  const std::string& GetInnerLoginBgName() const { return m_platformInfo.m_innerLoginBg; }
  int32_t GetInnerZipCount() const { return m_platformInfo.m_innerResZipCount; }
  const std::string& GetInnerZipFilePassword() const { return m_platformInfo.m_innerZipFilePassword; }

  // m_domain + "/home/Code": the URL of every account-server request.
  std::string GetLoginUrl() const { return m_platformInfo.m_domain + "/home/Code"; }
  // The sub-channel id the channel SDK reports.
  static std::string GetSubPlatform();
  // False when the sub-channel is listed under "notExistLogoutChannel".
  bool IsExistLogout() const;
  // Double models, and the logged-in account is not an old one.
  bool IsFakeModel() const;
  // Single game, and review mode is on.
  bool UseSingleGame() const;
  // The locale; an empty one becomes "en_US" first.
  const std::string& GetLanguageLocale();
  static std::string GetOsName() { return "Android"; }

  void SetLanguageLocale(const std::string& lang);
  void ReadLanguageLocale();

  // At start-up, once the channel SDK is ready. Phone build: parses the SDK's
  // platform data (an empty answer keeps the defaults). Other platforms:
  // reads `packageFile` (a file of the package, never of the downloaded
  // folder; an empty path reads nothing), parses it when not empty, then
  // reads the stored language.
  void LoadConfig(const std::filesystem::path& packageFile = {});
  // Parses configuration text into the record. A required key that is
  // missing keeps the build's default and is logged as an error.
  void ParseConfig(std::string_view data);

 private:
  static std::unique_ptr<QVPlatformDataMgr> m_self;

  QVPlatformInfo m_platformInfo;
  std::string m_data;
};
