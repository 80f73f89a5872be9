#pragma once
// The ongoing-activities window ("QVActivityIng", window 108): the running
// activities of the chosen tab (0 ongoing, 1 recharge) as rows on the left,
// the chosen activity's panel on the right (a go-to, a single reward or a
// list of reward tiers; the loop recharge has its own panel), red tips where
// something can be claimed, and the claims, points exchanges and the fund
// purchase with their replies. The records outlive the window: the UI
// system's reply handler fills the list records too. Main thread only.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "client/config/qv_data_holders.h"
#include "client/net/qv_protocol.h"
#include "client/ui/qv_reply_table.h"
#include "client/ui/qv_ui_system.h"
#include "generated/protocol/messages.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_widget.h"

// Bindings to the children of the open window object.
struct QVActivityIng {
  static constexpr const char* UIName = "QVActivityIng";
  explicit QVActivityIng(engine::GameObject* root);
  // Forgets the bindings: the window is about to go.
  void SetUIData();

  engine::Handle<engine::GameObject> m_root;
  engine::Handle<engine::GameObject> m_CloseButton;
  engine::Handle<engine::GameObject> m_ShowScreenList;  // the rows' grid
  engine::Handle<uikit::UIPanel> m_ShowScreenPanelList;
  engine::Handle<engine::GameObject> m_ShowScrollViewList;
  std::array<engine::Handle<engine::GameObject>, 1> m_ActivityIngObj;  // "ActivityShow"
  std::array<engine::Handle<uikit::UILabel>, 2> m_ActivityIngLabel;    // [1]: the tab title
  engine::Handle<uikit::UISprite> m_TitleName;
  engine::Handle<engine::GameObject> m_ShowScrollViewVertical;
};

class QVActivityIngMgr : public QVBaseUIMgr {
 public:
  using Rsp = QVNetworkProtocol::QVProtocol::RspMsgCntx;
  using ObjectMap = std::map<int, engine::Handle<engine::GameObject>>;
  static constexpr const char* kUIName = "QVActivityIng";
  static constexpr const char* kRowAsset = "Windows/QVActivityIngList";
  static constexpr const char* kPanelAsset = "Windows/QVActivityIngShow";
  static constexpr const char* kTierAsset = "Windows/QVActivityIngGet";
  static constexpr const char* kIconAsset = "Windows/QVItemIcon";
  static constexpr const char* kRedTipAsset = "Windows/QVRedTip";
  static constexpr const char* kScrollAsset = "Windows/QVScrollViewVertical";
  // The price of a fund in diamonds, whatever its panel shows.
  static constexpr int kFundPrice = 1000;
  static constexpr int kVipRowId = 180000051;
  static constexpr int kBottomFocusId = 180000046;
  // The loop-recharge claim sent last from its panel: activity and tier, 0
  // once its reply is taken.
  static int& awlyersActivity();
  static int& awlyersNum();

  QVActivityIngMgr() : QVBaseUIMgr(kUIName) {}
  ~QVActivityIngMgr() override;
  // The registered manager, or null while the activities area is not installed.
  static QVActivityIngMgr* Instance();

  void Init() override;
  // The window went (also by the return to the start): replies stop reaching it.
  void Close() override;

  // ---- list and red tips ----
  void SetActivityList();
  void SetActivityRedTip();
  void InitShowDate();
  void ClearDictionaryDate();
  void CloseActivityIngUI();

  // ---- panel ----
  // The panel of the activity with that row number (from 1) in tab `Style`.
  void SetActivityShow(int Style, int Style1);

  // ---- taps ----
  void OnClickActivityList(engine::GameObject* row);
  void OnClickGoToDrag();
  void OnClickGoToStar();
  void OnClickGoToContest();
  void OnClickGoToShop();
  void OnClickGoToVip();
  void OnClickGoToMap();
  void OnClickCloseButton();
  void OnClickGetRewardButton(engine::GameObject* button);
  void OnClickBuyJiJin(engine::GameObject* box);
  void BuyJiJin();

  // ---- replies ----
  // Kind 3: the claim 6505 (activity, 1-based tier); kind 2: the states
  // 6506. Both with the waiting window; other kinds send nothing.
  void SetResp(int kind, int data1 = 0, int data2 = 0);

  std::unique_ptr<QVActivityIng> m_QVActivityIng;
  ObjectMap m_DicCardIcon;         // list rows by row number
  std::map<int64_t, protocol::Card> m_DicCard;
  ObjectMap m_DicCardShow;         // the shown panel (key 0)
  ObjectMap m_DicCardScrollView;   // the panel's scroll view (key 0)
  std::map<int, ActivityIngXml_1> m_ActivityIngXml_1;
  std::map<int, ActivityIngXml_3> m_ActivityIngXml_3;
  bool m_bRendShow = true;
  int ActivityId = 0;
  int ActivityIdNum = 0;
  engine::Handle<engine::GameObject> ActivityIdGetButton;
  ObjectMap m_DicCardRedTipList;     // row tips by activity id
  ObjectMap m_DicCardRedTipShow;     // tier tips by 0-based tier
  ObjectMap m_DicCardRedTipListNew;  // kind-14 row tips by activity id
  int m_JiJinId = 0;
  int m_BuyJiJinId = 0;
  int m_maxNum = 0;
  bool m_JiJinGo = false;
  bool m_bCanGetRward = true;
  int64_t m_PetId = 0;
  engine::Handle<engine::GameObject> m_loopChargingPanel;
  int m_ActivityLastNum = 0;

 private:
  engine::GameObject* Root() const { return m_QVActivityIng ? m_QVActivityIng->m_root.Get() : nullptr; }
  engine::GameObject* Panel() const;
  engine::GameObject* ScrollView() const;
  void AddRowTip(engine::GameObject* row, ObjectMap& into, int key);
  engine::GameObject* AddTierTip(engine::GameObject* parent, engine::Vector3 position, int key);
  // The rows showing the activity.
  std::vector<engine::GameObject*> RowsOf(int activityId) const;
  // Drops the row's tip; with no row tip left, the city's activity dot goes out.
  void RemoveRowTip(int activityId, bool bothTabs = true);
  void CloseCityDot(bool bothTabs);
  void EndClaim();
  void Subscribe(bool on);

  void BuildGoToPanel(engine::GameObject* panel, const ActivityIngXml_1& row);
  void BuildSingleRewardPanel(engine::GameObject* panel, const ActivityIngXml_1& row, const engine::GameObject* icon,
                              const engine::GameObject* tip);
  void BuildTierPanel(engine::GameObject* panel, const ActivityIngXml_1& row, int Style1,
                      const engine::GameObject* tierAsset, const engine::GameObject* icon,
                      const engine::GameObject* tip);
  void BuildTierRow(engine::GameObject* panel, const ActivityIngXml_1& row, const ActivityIngXml_3& state, int i,
                    const engine::GameObject* tierAsset, const engine::GameObject* icon,
                    const engine::GameObject* tip);
  void Place(float y, float clip);
  void FocusRow(int i, int variant, int activityId);

  void DeclareReplies();
  // The activity list (6502) and the claim states (6506).
  void OnActivityIngResp(const protocol::GetActivityListSC& msg);
  void OnActivityIngResp(const protocol::GetActivityStateSC& msg);
  void OnClaimReply();
  // A body that does not decode still ends the claim.
  void OnExchangeReply(const Rsp& rsp);
  void OnFundReply();
  void OnNewCreatures(const protocol::GetCardsSC& msg);

  QVReplyTable m_replies{"QVActivityIngMgr"};
  bool fundInFlight_ = false;
};
