#pragma once
// The named UI system: UIs opened and closed by UI name ("Windows/" + name is
// the asset, the name is also the object's name under the UI parent and the
// key of its UI manager). Names with a window id are pushed on the window
// stack too. Also the shared helper operations of the feature screens. Main
// thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/core/qv_date_time.h"
#include "client/config/qv_data_holders.h"
#include "client/config/qv_text_tables.h"
#include "client/core/qv_singleton.h"
#include "client/net/qv_protocol.h"
#include "client/ui/qv_ui_config_tables.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_atlas.h"
#include "platform/uikit/ui_widget.h"

// Base of the managers behind named UIs. The UI system calls Init then Open
// when it shows the manager's UI, Open when it re-opens it and Close when it
// deletes or hides it.
class QVBaseUIMgr {
 public:
  explicit QVBaseUIMgr(std::string uiName) : m_uiName(std::move(uiName)) {}
  virtual ~QVBaseUIMgr() = default;
  QVBaseUIMgr(const QVBaseUIMgr&) = delete;
  QVBaseUIMgr& operator=(const QVBaseUIMgr&) = delete;

  virtual void Init() {}
  virtual void Open() {}
  virtual void Reset() {}
  virtual void Destroy() {}
  virtual void Close() {}

  const std::string& uiName() const { return m_uiName; }

 private:
  std::string m_uiName;
};

using BuyGetMoneyBack = std::function<void()>;

// The player's VIP level as the UI keeps it.
struct Vip {
  int vipLv = 0;
  float vipRate = 0;
  int vipNeedCrystal = 0;
};

class QVUISystem : public QVSingleton<QVUISystem> {
 public:
  // What the UI system asks of features built elsewhere; any may be empty
  // (an empty currency or level reads 0, an empty action does nothing).
  struct Hooks {
    std::function<int()> playerLevel;
    std::function<int64_t()> playerGold;
    std::function<int64_t()> playerCrystal;
    std::function<void()> openBuyGold;       // the buy-gold dialog
    std::function<void()> shopGoldGet;       // the open shop's gold tab
    std::function<void()> shopDiamondGet;    // the open shop's diamond tab
    std::function<bool()> shopFunctionOff;   // the server switched the shop off
    std::function<void()> clearRedPoints;    // the main city's red dots
  };
  static void SetHooks(Hooks hooks);
  static Hooks& hooks();

  // The window id of a UI name; nothing for names without one.
  static std::optional<int> WindowIdOf(std::string_view uiName);

  // Start-up, with the window root's child root.
  void Init(engine::GameObject* childRoot);
  void ShowUI(const std::string& uiName);
  void DelUI(const std::string& uiName);
  void OpenUI(const std::string& uiName);
  void CloseUI(const std::string& uiName);
  void CloseAllUI() { BackStart(); }
  void BackStart();
  void ResetData();
  engine::GameObject* LoadUIPrefab(const std::string& uiName);
  static engine::GameObject* InstantiateObject(const engine::GameObject* asset, engine::GameObject* parent);
  // The UI config tables (and the loads of the features that hang on them).
  void LoadXmlData();
  void LoadXmlData(const QVUIConfigTables::TextSource& source);
  int IsFirstRecharge() const { return m_isFirstRecharge; }

  // Registers a manager under its UI name and keeps it for the process; a
  // second manager for a name is refused (logged) and nullptr returned.
  template <class T, class... A>
  T* CreateUIMgr(A&&... args) {
    auto mgr = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = mgr.get();
    return RegisterUIMgr(std::move(mgr)) ? raw : nullptr;
  }
  bool RegisterUIMgr(std::unique_ptr<QVBaseUIMgr> mgr);
  QVBaseUIMgr* GetUIMgr(std::string_view uiName) const;

  bool IsOpening(std::string_view uiName) const;
  bool IsOpened(std::string_view uiName) const;

  // ---- helpers of the feature screens ----
  void SetTip(const std::string& text);
  void SetTipNew(const std::string& text, int tipWidth, int width, int height, bool withTitle);
  void OnClickCloseTip(engine::GameObject* clicked);

  static void SetTexture(uikit::UITexture* texture, const std::string& path, const std::string& name);
  static engine::GameObject* GetResourcesObj(const std::string& path, engine::GameObject* parent);
  static bool IsSpriteName(const uikit::UIAtlas* atlas, std::string_view name);

  // Part `position` (from 1) of the text split at "+", else the first part.
  static std::optional<std::string> GetString(const std::optional<std::string>& text, int position, int maximum);
  // The same split at `separator`; "1" when there are fewer than two parts.
  static std::optional<std::string> GetStrings(const std::optional<std::string>& text, int position, int maximum,
                                               char separator);
  // UTF-16 units above 127 and below 128 (the guild screens weigh names by them).
  static int GetHanNumFromString(std::string_view utf8);
  static int GetABCNumFromString(std::string_view utf8);
  // The local date and time of a server time stamp (ms since 1970 UTC).
  static QVDateTime ToDateTime(int64_t milliseconds);

  bool OpenRechargeGold(int64_t goldNeeded);
  bool OpenRechargeDiamond(int64_t diamondsNeeded);
  void GoToShopGold();
  void GoToShopDiamond();
  void GetBuyDiamond(int amount, const std::string& text);
  void GetBuyDiamondYes();

  // The shared reply handler, subscribed at Init for the life of the process:
  // mirrors the replies of teams, training, bonds, activities, mall, guild
  // and mail into the UI data store and sets the main city's red dots.
  void OnSystemShopResp(const QVNetworkProtocol::QVProtocol::RspMsgCntx& rsp);
  // Asks the server for one of the shared handler's replies (kinds 1 to 6).
  void SetResp(int kind, int = 0, int = 0);

  // For tests: forget every manager, object and flag.
  void ResetForTests();

  // ---- state ----
  std::map<std::string, QVBaseUIMgr*, std::less<>> uiMgrs;
  std::map<std::string, engine::Handle<engine::GameObject>, std::less<>> uiObjs;
  std::map<int, engine::Handle<engine::GameObject>> TipObj;
  std::vector<std::string> openedUI;
  std::vector<std::string> openingUI;
  engine::Handle<engine::GameObject> parentTran;
  engine::Handle<engine::GameObject> parentTranUp;

  bool m_bShowShopDate = true;
  bool m_isTopDiamond = false, m_isTopGlod = false, m_isTopMonthCards = false;
  bool m_bEnterDragon = false, m_bEnterShopVip = false;
  bool m_LightTempleEffects = false;
  bool m_isRedTip = true;
  bool m_isRedActivity = true;
  bool m_MailBoxRed = false;
  bool m_guildRed = false, m_PotentialRed = false, m_EquipMentRed = false;
  bool m_bIsPreserve = false;
  bool m_ActivityOverData = false;
  bool m_ChatShopingShow = false;
  bool m_bResp = false;
  std::array<engine::Handle<engine::GameObject>, 6> m_PointTran;
  BuyGetMoneyBack m_BuyGetMoneyBack;
  int m_GetBuyDiamondNum = 0;
  int m_MouthDay = 0, m_VipMouthDay = 0, m_MouthDayNum = 0, m_VipMouthDayNum = 0;
  int m_ActivityingStyle = 0;
  int m_ActivyDays = 0;
  int m_ActivityAllDayGetId = 0;
  int m_isFirstRecharge = 0;
  std::map<int, RengnXmlData> m_RengnXmlData;
  std::map<int, MallPageModel> m_ShopShowDate;
  std::map<int, MallExpendModel> m_ShopClickDate;
  Vip m_Vip;
  bool m_isRedActivity_1 = false;

 private:
  friend class QVSingleton<QVUISystem>;
  QVUISystem() = default;

  void ReplaceTip(engine::GameObject* tip);
  engine::GameObject* UIParent();

  std::vector<std::unique_ptr<QVBaseUIMgr>> ownedMgrs_;
  bool subscribed_ = false;
};
