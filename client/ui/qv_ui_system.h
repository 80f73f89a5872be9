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

#include "client/config/qv_data_holders.h"
#include "client/core/qv_date_time.h"
#include "client/config/qv_data_holders.h"
#include "client/config/qv_text_tables.h"
#include "client/core/qv_singleton.h"
#include "client/net/qv_protocol.h"
#include "client/ui/qv_ui_config_tables.h"
#include "platform/engine/camera.h"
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
  // What the UI system asks of features built elsewhere (the player's level
  // and currencies are the player view's); any may be empty (an empty action
  // does nothing).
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
  // second manager for a name is refused (logged) and nullptr returned. A
  // feature's manager takes the place of the placeholder that Init put under
  // its name while the feature was missing.
  template <class T, class... A>
  T* CreateUIMgr(A&&... args) {
    auto mgr = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = mgr.get();
    return RegisterUIMgr(std::move(mgr)) ? raw : nullptr;
  }
  bool RegisterUIMgr(std::unique_ptr<QVBaseUIMgr> mgr);
  QVBaseUIMgr* GetUIMgr(std::string_view uiName) const;
  // Takes back the manager under the name (a feature's placeholder returns
  // once Init has made the placeholders); an unknown name does nothing.
  void RemoveUIMgr(std::string_view uiName);

  // Whether the manager under the name is Init's stand-in for a missing feature.
  bool IsPlaceholderMgr(std::string_view uiName) const;
  // Whether the UI of that name is a feature's, opened and closed by its manager.
  static bool IsFeatureUI(std::string_view uiName);

  bool IsOpening(std::string_view uiName) const;
  bool IsOpened(std::string_view uiName) const;

  // ---- helpers of the feature screens ----
  // Tweens: each replaces the object's tween of its kind with a new one and
  // plays it forward once; a kind text other than the one named, or a
  // missing object, does nothing.
  static void AddTweenSprint(std::string_view kind, engine::GameObject* go, float time);     // scale 0 -> 1
  static void AddTweenScale(std::string_view kind, engine::GameObject* go, float time);      // scale 1.5 -> 1
  static void AddTweenSprintNew(engine::GameObject* go, float time, engine::Vector3 from, engine::Vector3 to);
  static void AddNewTweenSprint(std::string_view kind, engine::GameObject* go, float time);  // fade out
  // "TweenHeight": height 40 -> height; "TweenColor": alpha 1 <-> 0.5 every
  // 2 s without end (the time is not used).
  static void AddTweenSprintHeight(std::string_view kind, engine::GameObject* go, int height, float time);
  static void AddTweenSprintColor(engine::GameObject* go, uikit::Color from, uikit::Color to, float time);
  static void AddTweenSprintPos(engine::GameObject* go, engine::Vector3 from, engine::Vector3 to, float time);

  // Scroll views from the templates of styles 1 (vertical), 2 (horizontal)
  // and 3 (vertical with a drag label), placed under `parent` with the clip
  // region and grid settings; the map or list gets the instance. Another
  // style is logged and makes nothing.
  using ObjectMap = std::map<int, engine::Handle<engine::GameObject>>;
  engine::GameObject* AddScrollView(int style, engine::GameObject* parent, engine::Vector3 position,
                                    uikit::ClipRegion clip, engine::Vector3 gridPosition, int perLine,
                                    float cellWidth, float cellHeight, ObjectMap& slots, int slotNumber);
  void AddScrollView(int style, engine::GameObject* parent, engine::Vector3 position, uikit::ClipRegion clip,
                     engine::Vector3 gridPosition, int perLine, float cellWidth, float cellHeight, ObjectMap& slots);
  void AddScrollView_new(int style, engine::GameObject* parent, engine::Vector3 position, uikit::ClipRegion clip,
                         engine::Vector3 gridPosition, int perLine, float cellWidth, float cellHeight,
                         std::vector<engine::Handle<engine::GameObject>>& list);
  // An instance of a list template under `parent` at `position`, its panel
  // clipped to `clip`; null (logged) when the template is missing.
  static engine::GameObject* PlaceTemplate(const char* asset, engine::GameObject* parent, engine::Vector3 position,
                                           uikit::ClipRegion clip);
  // A table view (style 1, horizontal).
  engine::GameObject* AddUITable(int style, engine::GameObject* parent, engine::Vector3 position,
                                 uikit::ClipRegion clip, engine::Vector3 tablePosition);

  // A downloaded texture by plain file name (no folder part), falling back
  // to the default banner when it is missing or the name is not plain.
  static void SetAbTxture(uikit::UITexture* texture, const std::string& name);
  static constexpr const char* kDefaultBannerTexture = "activity_banner_01.png";
  // The camera renders into a new width x height picture that the widget shows.
  static void DelayShowTex(uikit::UITexture* texture, engine::Camera* camera, int width, int height);
  // A trainer model (the default one for an empty name) under `parent`.
  static engine::GameObject* GetPlayerAvacter(const std::string& modelName, engine::GameObject* parent);
  static constexpr const char* kDefaultTrainerModel = "avatar_trainer";
  // Asks the server for one feature's recharge state (kinds 1 to 6); the
  // shared reply handler takes the reply. Other kinds send nothing.
  static void SetResp(int kind, int unused1 = 0, int unused2 = 0);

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

  // The shared reply table, listening from Init for the life of the process:
  // mirrors the replies of teams, training, bonds, activities, mall, guild
  // and mail into the UI data store, sets the main city's red dots and shows
  // the server's text of a refusal. The areas that keep a part of these
  // replies take it through their routes, which the application manager
  // runs first. Runs the table's entry for one frame.
  void OnSystemShopResp(const QVNetworkProtocol::QVProtocol::RspMsgCntx& rsp);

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
  // The nineteen feature managers that Init creates, in its order.
  QVBaseUIMgr *m_QVShopMgr = nullptr, *m_QVLotteryResultMgr = nullptr, *m_QVRegnMgr = nullptr,
              *m_QVLightTowerMgr = nullptr, *m_QVMailboxMgr = nullptr, *m_QVLightTempleMgr = nullptr,
              *m_QVActivityMgr = nullptr, *m_QVActivityIngMgr = nullptr, *m_QVArenaMgr = nullptr,
              *m_QVArenaChartMgr = nullptr, *m_ElfCenterMgr = nullptr, *m_QVFourkingsMgr = nullptr,
              *m_QVEnterGameUIMgr = nullptr, *m_QVArenaRewardMgr = nullptr, *m_QVGuildMgr = nullptr,
              *m_QVGuildRankMgr = nullptr, *m_QVluckWheelMgr = nullptr, *m_QVShowElfMgr = nullptr,
              *m_QVGuildApplicationMgr = nullptr;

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
  Rengn m_Rengn;
  // The light tower's repair state, counted down by its window.
  LightTower m_LightTower;
  bool m_bEnterStar = false, m_bEnterGet = false;

 private:
  friend class QVSingleton<QVUISystem>;
  QVUISystem() = default;

  void ReplaceTip(engine::GameObject* tip);
  void CreateFeatureMgrs();
  void SyncFeatureMgrFields();
  engine::GameObject* UIParent();

  std::vector<std::unique_ptr<QVBaseUIMgr>> ownedMgrs_;
  bool subscribed_ = false;
  bool placeholdersMade_ = false;
};
