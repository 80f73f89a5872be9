/*
 * Runs the quarterly pass window: reward pages, task pages, a reward preview and two shop panels,
 * drawn from one pass record held by the local activity data manager. Server replies land in
 * handlers that replace or patch that record and then redraw the widgets from it. Reward cells,
 * columns, pages, task rows and buy buttons carry their data in their object names, which click
 * and refresh code parses back, so a name is state and not decoration. Shops and task rows talk
 * back to the window through an integer broadcast. Orders pass through the window, which holds
 * back a new one while a paid one waits for the server's credit.
 */
#include "client/activities/qv_quarterly_pass.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "client/activities/qv_local_activity_data_mgr.h"
#include "client/app/qv_app_manager.h"
#include "client/shop/qv_shop_money.h"
#include "client/ui/qv_widget_paths.h"
#include "client/core/qv_avatar_mgr.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_pvp_screens.h"
#include "client/core/qv_string_utils.h"
#include "client/core/qv_utils.h"
#include "client/creatures/growth/qv_get_character_window.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/net/qv_android_sdk_mgr.h"
#include "client/player/qv_player.h"
#include "client/player/qv_task_data_mgr.h"
#include "client/protocol/codec.h"
#include "client/pve/qv_animal_trial.h"
#include "client/pve/qv_champion_load_mgr.h"
#include "client/pve/qv_pve_prepare_window.h"
#include "client/shop/qv_risker_shop.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "client/ui/qv_window_asset.h"
#include "client/ui/qv_window_id.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_layout.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::QVProtocol;
using GO = engine::GameObject;

constexpr int Id(ProtocolId id) { return static_cast<int>(id); }
constexpr int kInfo = Id(ProtocolId::E_PASS_MSG_252070);
constexpr int kClaimAll = Id(ProtocolId::E_PASS_MSG_252071);
constexpr int kMall = Id(ProtocolId::E_PASS_MSG_252072);
constexpr int kBought = Id(ProtocolId::E_PASS_MSG_252073);
constexpr int kTaskClaim = Id(ProtocolId::E_COMPLETE_TASK_8002);
constexpr int kBuyGold = Id(ProtocolId::E_BUY_GOLD_1224);
constexpr int kCards = Id(ProtocolId::E_GET_CHARACTER_LIST_1401);
// Cost types that tell the two goods lists apart: they go out in the mall request and come back on
// each goods entry, where the reply handler sorts by them.
constexpr int kPassCost = 9, kExpCost = 10;
// Levels on one reward page. Page count, the size of the last page and the level number in a
// column's name all derive from it.
constexpr int kPerPage = 7;

std::optional<protocol::BattlePassInfoSC>& Pass() { return QVLocalActivityDataMgr::Instance()->battlePassInfo(); }
// Points into the shared record, so the pointer must not be kept across a reply: OnNETWORKResp
// assigns a whole new record. Null until a reply with an info part has arrived, which callers have
// to test.
protocol::BattlePassInfo* Info() {
  auto& pass = Pass();
  return pass && pass->info ? &*pass->info : nullptr;
}

void SetLabel(GO* root, std::string_view path, std::string text) { qvui::SetText(root, path, std::move(text)); }

void SendInfo() { HttpMgr::HttpCmdWaitingRequest(kInfo, int32_t{0}); }

void AskMall(int costType) {
  protocol::BattlePassMallInfoCS ask;
  ask.costType = costType;
  HttpMgr::HttpCmdRequest(kMall, ask, false);
}

// Experience needed for pass level `level`: the first matching row, else 0.
int getMaxExp(int level) {
  // A result of 0 also covers a level with no row, so a caller that divides by it must check
  // first, as SetWebData does.
  for (const auto& row : QVUIDataMgr::Tables()->m_QVSendInfo->m_QuarterlyPasslList)
    if (row.m_levelId == level) return row.m_levelExp;
  return 0;
}

// Pads one digit for the clock: 7 gives "07", 12 gives "12".
std::string TwoDigits(int v) { return v < 10 ? "0" + std::to_string(v) : std::to_string(v); }

// Shows an item in a slot widget. An item missing from the local tables empties the slot rather
// than leaving the previous one in it, and a missing amount hides the number instead of showing 0.
void FillSlot(GO* slotGo, int itemId, std::optional<int> amount) {
  auto* slot = slotGo ? slotGo->GetComponent<QVRegnRun>() : nullptr;
  if (!slot) return;
  if (!QVItemDataMgr::GetLocalItemInfo(itemId)) {
    slot->Clear();
    return;
  }
  slot->Create(itemId);
  if (amount) slot->SetAmountLabelText(*amount);
  slot->HideAmountLabel(!amount);
}

// The first reward of a track with that level and item.
protocol::BattlePassReward* FindReward(protocol::BattlePassInfo& info, int track, int level, int itemId) {
  auto& list = track != 0 ? info.passRewards : info.rewards;
  // The state is left out of the match on purpose of use: callers look a reward up by the old cell
  // name in order to read or change its state.
  auto it = std::find_if(list.begin(), list.end(), [&](const protocol::BattlePassReward& r) {
    return r.level == level && r.item && r.item->itemId == itemId;
  });
  return it == list.end() ? nullptr : &*it;
}

bool TaskClaimable(const protocol::TaskData& t, int groupStage, int currentStage) {
  // State 0 means not collected yet. A goal of 0 marks a task without a usable target, which would
  // otherwise count as finished at progress 0. Groups of a later stage than the current one do not
  // count even when their progress is full.
  const int goal = QVPassTaskGoal(t);
  return t.state == 0 && goal >= 1 && t.progress >= goal && groupStage <= currentStage;
}

void CenterOn(GO* container, GO* page) {
  if (auto* center = container ? container->GetComponent<uikit::UICenterOnChild>() : nullptr) center->CenterOn(page);
}

std::vector<std::string> SplitOn(std::string_view text, char separator) {
  std::vector<std::string> parts;
  size_t from = 0;
  // Empty parts are kept and the result has at least one part: "a++b" gives "a", "" and "b", and a
  // text without the separator comes back whole.
  for (;;) {
    const size_t at = text.find(separator, from);
    parts.emplace_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
    if (at == std::string_view::npos) return parts;
    from = at + 1;
  }
}

// Reaches GetQuarterlyData while the window is subscribed: 1 returns to the main view, 2 returns
// and asks for new pass data, 3 has the tasks reloaded when the window is next enabled.
void Talk(int value) { events::Messenger::Broadcast<int>(QVMacro::CAST_SHOW_QUARTERLY_COIN, value); }

}  // namespace

// Builds the name of a reward cell. Item 501 at level 12 on the pass track, ready to collect, with
// index 0, gives "501+12+1+1+0". QVPassParseKey reads the fields back by position, so both must
// change together.
std::string QVPassCellKey(int itemId, int level, int track, int state, int index) {
  return fmt::format("{}+{}+{}+{}+{}", itemId, level, track, state, index);
}

// Returns item, level, track, state and index in that order. Fewer than five parts is no key;
// parts after the fifth are ignored.
std::optional<std::array<int, 5>> QVPassParseKey(const std::string& key) {
  const std::vector<std::string> parts = SplitOn(key, '+');
  if (parts.size() < 5) return std::nullopt;
  std::array<int, 5> out{};
  for (size_t i = 0; i < 5; ++i) out[i] = QVUtils::ParseInt(parts[i]);
  return out;
}

// The target field wins, then targetId; 0 tells callers that the task has no goal to measure
// against.
int QVPassTaskGoal(const protocol::TaskData& t) { return t.target >= 1 ? t.target : t.targetId >= 1 ? t.targetId : 0; }

QVPassGoods QVPassGoods::From(const protocol::MallPageModel& m) {
  QVPassGoods g;
  g.mallGoodsId = m.mallGoodsId;
  g.orderId = m.orderId;
  g.titleContent = m.titleContent.value_or("");
  g.costCount = m.costCount;
  g.dropId = m.dropId;
  return g;
}

// ---- window ----

engine::Handle<QVQuarterlyPass> QVQuarterlyPass::s_instance;

QVQuarterlyPass* QVQuarterlyPass::CreatWindow() {
  return qvui::OpenStackWindow<QVQuarterlyPass>(kAsset, QVWindowID::E_WINDOW_ID_QUARTERLYPASS, "QVQuarterlyPass");
}

GO* QVQuarterlyPass::At(std::string_view path) const { return qvui::At(gameObject(), path); }

// Publishes the instance the shop panels order through, wires the buttons and adds the panel
// components the layout does not already carry. The lookups before AddComponent keep a panel from
// getting a second component that would handle its clicks twice.
void QVQuarterlyPass::Awake() {
  s_instance = this;
  qvui::OnClick(At("RuleBtn"), [this](GO*) { qvui::Show(gameObject(), "RulePanel", true); });
  qvui::OnClick(At("RulePanel/CloseBtn"), [this](GO*) { qvui::Show(gameObject(), "RulePanel", false); });
  qvui::OnClick(At("CloseBtn"), [this](GO*) { OnClickClose(); });
  qvui::OnClick(At("Main/RewardTab"), [this](GO*) { ShowTab(true); });
  qvui::OnClick(At("Main/TaskTab"), [this](GO*) { ShowTab(false); });
  qvui::OnClick(At("Main/Rewards/LeftBtn"), [this](GO*) { OnClickPageLeft(); });
  qvui::OnClick(At("Main/Rewards/RightBtn"), [this](GO*) { OnClickPageRight(); });
  qvui::OnClick(At("Main/Tasks/LeftBtn"), [this](GO*) { OnClickTaskLeft(); });
  qvui::OnClick(At("Main/Tasks/RightBtn"), [this](GO*) { OnClickTaskRight(); });
  qvui::OnClick(At("Main/Rewards/GetAllBtn"), [this](GO*) { OnClickGetAll(); });
  qvui::OnClick(At("Main/Rewards/PassShopBtn"), [this](GO*) { OnClickPassShop(); });
  qvui::OnClick(At("Main/Rewards/ExpShopBtn"), [this](GO*) { OnClickExpShop(); });
  if (GO* shop = At("PassShop"); shop && !shop->GetComponent<QVQuarterlyPassShop>()) shop->AddComponent<QVQuarterlyPassShop>();
  if (GO* shop = At("ExpShop"); shop && !shop->GetComponent<QVQuarterlyExpShop>()) shop->AddComponent<QVQuarterlyExpShop>();
  if (GO* show = At("Main/Rewards/ItemShow"); show && !show->GetComponent<QVTreasureItemShow>())
    show->AddComponent<QVTreasureItemShow>();
  if (GO* show = At("Main/Rewards/PetShow"); show && !show->GetComponent<QVComePetShow>()) show->AddComponent<QVComePetShow>();
  // Zeros stand in the clock until CountDown has pass data to show.
  SetLabel(gameObject(), "Main/Time", uikit::Localization::Format("ACTIVITY_TITLE_1053", "0", "00", "00", "00"));
  qvui::Gray(gameObject(), "Main/Rewards/GetAllBtn/No/Bg");
  if (QVAppManager::IsApCheck()) qvui::Show(gameObject(), "RuleBtn", false);
  SnapToPages("Main/Rewards/Scroller", false);
  SnapToPages("Main/Tasks/Scroller", true);
  // Payment reports are listened to from Awake to OnDestroy, unlike the replies, which follow
  // OnEnable and OnDisable. A report that arrives while the window is disabled therefore still
  // updates the order flags.
  events::Messenger::AddListener<>(QVMacro::CST_3RD_PARTY_CHARGING_SUCC, this, [this] { OnPaymentReported(); });
  events::Messenger::AddListener<>(QVMacro::CST_3RD_PARTY_CHARGING_FAIL, this, [this] { m_orderStarted = false; });
}

// A drag of a page scroller ends on the page nearest its centre, and the
// page label then reads that page, as the arrows would leave it; a task
// page the arrows cannot reach yet is not stopped at.
void QVQuarterlyPass::SnapToPages(std::string_view scroller, bool tasks) {
  auto* view = qvui::Get<uikit::UIScrollView>(gameObject(), scroller);
  auto* center = qvui::Get<uikit::UICenterOnChild>(gameObject(), std::string(scroller) + "/Pages");
  if (!view || !center) return;
  // Ending a drag only asks for recentring; the page number and label change in the onCenter
  // handler below, once the centred page is known.
  view->onDragFinished.Add([center] { center->Recenter(); });
  center->onCenter.Add([this, center, tasks](GO* page) {
    // Pages are named by their number, so the name is the page index. A missing page reads as 0
    // and falls outside both ranges.
    const int n = page ? QVUtils::ParseInt(page->name()) : 0;
    if (tasks) {
      if (n < 1 || n > m_maxTaskPage) {
        // Goes back to the last accepted task page. The comparison avoids asking to centre on the
        // very page that was just refused.
        if (GO* kept = m_taskCentered.Get(); kept && kept != page) center->CenterOn(kept);
        return;
      }
      m_nowTaskPage = n;
      m_taskCentered = page;
      SetLabel(gameObject(), "Main/Tasks/TaskTip", uikit::Localization::Format("ACTIVITY_TITLE_1115", m_nowTaskPage));
    } else if (n >= 1 && n <= m_maxLvPage) {
      // The number and the centred page are stored together, so that the arrows step on from where
      // the drag ended.
      m_nowPage = n;
      m_rewardCentered = page;
      SetLabel(gameObject(), "Main/Rewards/PageLabel", fmt::format("{}/{}", m_nowPage, m_maxLvPage));
    }
  });
}

void QVQuarterlyPass::Start() {
  // The goods are asked for here rather than in OnEnable because the reply handler appends to the
  // shop lists without clearing them: a repeated request would list the goods twice.
  AskMall(kPassCost);
  AskMall(kExpCost);
  SendInfo();
}

void QVQuarterlyPass::OnEnable() {
  // Stops a countdown that may still be running first. Two of them would each take a second off
  // the shared remaining time, and the clock would run at double speed.
  StopCoroutine("CountDown");
  StartCoroutine("CountDown", CountDown());
  // Set by GetQuarterlyData when a task row sent the player to another screen. Progress may have
  // changed there, so the tasks are fetched again on return.
  if (m_taskGobackPass) {
    m_taskGobackPass = false;
    UpDataTask();
  }
  // Pairs with OnDisable: the flag keeps repeated enables from registering the handlers twice.
  if (!subscribed_) {
    DeclareReplies();
    events::Messenger::AddListener<int>(QVMacro::CAST_SHOW_QUARTERLY_COIN, this, [this](int d) { GetQuarterlyData(d); });
    subscribed_ = true;
  }
}

void QVQuarterlyPass::OnDisable() {
  // Makes a second call harmless, which OnDestroy relies on when the window was already disabled.
  if (!subscribed_) return;
  m_replies.Stop();
  events::Messenger::RemoveListener<int>(QVMacro::CAST_SHOW_QUARTERLY_COIN, this);
  subscribed_ = false;
}

void QVQuarterlyPass::OnDestroy() {
  OnDisable();
  events::Messenger::RemoveListener<>(QVMacro::CST_3RD_PARTY_CHARGING_SUCC, this);
  events::Messenger::RemoveListener<>(QVMacro::CST_3RD_PARTY_CHARGING_FAIL, this);
}

void QVQuarterlyPass::OnPaymentReported() {
  // The charging broadcast carries no order details, so a report is taken as this window's only if
  // StartOrder ran before it. Success then turns the started order into one that waits for credit.
  if (!m_orderStarted) return;
  m_orderStarted = false;
  m_awaitingCredit = true;
}

// Both shops order through here, which gives them one shared lock. False means nothing was
// ordered, and the shop then keeps its own mark at 1. The lock opens when a purchase state message
// or new pass data arrives.
bool QVQuarterlyPass::StartOrder(const QVPassGoods& goods) {
  if (m_awaitingCredit) {
    engine::Debug::LogWarning("QVQuarterlyPass: a paid order waits for the server's credit; goods " +
                              std::to_string(goods.mallGoodsId) + " is not ordered again");
    return false;
  }
  // Set before the SDK call, so that a result reported during the call is still recognised as
  // belonging to this order.
  m_orderStarted = true;
  QVAndroidSdkMgr::GetOrderId(goods.mallGoodsId, goods.costCount, goods.titleContent, "");
  return true;
}

// Binds each protocol id to its handler. OnEnable calls it once per subscription, and OnDisable
// stops the whole set.
void QVQuarterlyPass::DeclareReplies() {
  // An error body of the gold or card pushes is no answer of this window's.
  const auto quiet = [](const Rsp&) {};
  m_replies.On<protocol::BattlePassInfoSC>(kInfo, [this](const protocol::BattlePassInfoSC& msg) { OnNETWORKResp(msg); })
      .OnDone(kClaimAll,
              [this] {
                // Comes before the button and red mark updates, because those look for rewards
                // still in state 1 in the shared record, and MarkClaimed is what moves them to 2.
                MarkClaimed();
                // The rewards came in the same reply: the preview's owned count reads them now.
                if (auto* show = qvui::Get<QVTreasureItemShow>(gameObject(), "Main/Rewards/ItemShow"); show && show->m_itemId != 0)
                  show->UpItemData();
                getCanGetReard();
                SetCityMainPassRedShow();
                QVPopupWindow::ShowPopupWindow(qvui::T("UNION_TIP52"));
              })
      .On<protocol::BattlePassMallInfoSC>(kMall,
                                          [this](const protocol::BattlePassMallInfoSC& msg) {
                                            // Both shop requests are answered under the same id,
                                            // so the entry's own cost type decides the list.
                                            // Entries of other cost types are dropped.
                                            for (const protocol::MallPageModel& m : msg.pageList) {
                                              if (m.costType == kPassCost)
                                                m_passShopData.push_back(QVPassGoods::From(m));
                                              else if (m.costType == kExpCost)
                                                m_expShopData.push_back(QVPassGoods::From(m));
                                            }
                                          })
      .On<protocol::BattlePassStateSC>(kBought,
                                       [this](const protocol::BattlePassStateSC& msg) {
                                         // Released before the purchase flag is tested, so a state
                                         // message for something other than the pass also ends the
                                         // wait.
                                         m_awaitingCredit = false;
                                         if (!msg.isBuyPass) return;
                                         // Written into the shared record at once, so that
                                         // OnClickPassShop and the pass shop's OnBuy refuse a
                                         // second purchase without waiting for new pass data.
                                         if (protocol::BattlePassInfo* info = Info()) info->isBuyPass = true;
                                         QVPopupWindow::ShowPopupWindow(qvui::T("ACTIVITY_TITLE_1125"));
                                       })
      .OnDone(kTaskClaim,
              [this] {
                // The claim reply is not used to patch the task; the new states come with the pass
                // data this asks for, and the rows are rebuilt from them.
                UpDataTask();
                QVPopupWindow::ShowPopupWindow(qvui::T("UNION_TIP52"));
              })
      .OnDone(
          kBuyGold, [this] { UpDataTask(); }, quiet)
      .On<protocol::GetCardsSC>(
          kCards, [](const protocol::GetCardsSC& msg) { ShowNewCard(msg); }, quiet)
      .Listen(this);
}

void QVQuarterlyPass::OnNETWORKResp(const protocol::BattlePassInfoSC& msg) {
  // Stored first, since SetWebData and MakeTask take no argument and read the shared record.
  Pass() = msg;
  m_awaitingCredit = false;
  SetWebData();
  // MakeTask destroys and rebuilds the task pages, so it runs only when the flag was raised, as
  // UpDataTask does before it sends its request.
  if (m_isUpDataTaskUI) {
    MakeTask();
    m_isUpDataTaskUI = false;
  }
}

void QVQuarterlyPass::ShowNewCard(const protocol::GetCardsSC& msg) {
  // The same message also serves for card lists that add nothing, which need no window. When
  // several cards come at once, the first one is shown.
  if (!msg.isAdd || msg.cards.empty()) return;
  const protocol::Card& card = msg.cards.front();
  auto* creatures = QVCharacterDataMgr::SharedInstance();
  const auto* species = creatures->GetLocalCharacter(static_cast<int64_t>(card.id));
  // Needs both the species from the local tables and the card in the player's own data; if either
  // is absent nothing opens.
  if (!species || !creatures->GetPbCard(card.id)) return;
  QVGetCharacterWindow::Create(card, species->m_name, nullptr, nullptr);
}

// Redraws everything that depends on the pass record except the task pages: labels, experience
// bar, red marks and reward cells. The paging numbers come first because the page label and
// BuildRewardPages use them.
void QVQuarterlyPass::SetWebData() {
  auto& pass = Pass();
  if (!pass) return;
  const int maxLevel = pass->maxLevel;
  // Rounds up: 30 levels give (30 + 6) / 7 = 5 pages, and the remainder 30 % 7 = 2 is the size of
  // the last one. A remainder of 0, as with 28 levels, means that the last page is full.
  m_maxLvPage = maxLevel > 0 ? (maxLevel + kPerPage - 1) / kPerPage : 0;
  m_lastPageNum = maxLevel > 0 ? maxLevel % kPerPage : 0;
  GO* root = gameObject();
  if (protocol::BattlePassInfo* info = Info()) {
    const std::string tip = qvui::T(info->isBuyPass ? "ACTIVITY_TITLE_500" : "UN_FINISH");
    SetLabel(root, "Main/Rewards/ActiviteTip", "(" + tip + ")");
    SetLabel(root, "Main/Tasks/TaskPassTip", tip);
    const uikit::Color effect = info->isBuyPass ? uikit::Color{58 / 255.0f, 174 / 255.0f, 158 / 255.0f, 1}
                                                : uikit::Color{192 / 255.0f, 96 / 255.0f, 65 / 255.0f, 1};
    for (const char* path : {"Main/Rewards/ActiviteTip", "Main/Tasks/TaskPassTip"})
      if (uikit::UILabel* l = qvui::LabelAt(root, path)) l->effectColor = effect;
    SetLabel(root, "Main/Rewards/Des", uikit::EscapeMarkup(pass->tips.value_or("")));
    SetLabel(root, "Main/Rewards/NowLv", std::to_string(info->level));
    SetLabel(root, "Main/Tasks/TaskLv", std::to_string(info->level));
    SetLabel(root, "Main/Rewards/PageLabel", fmt::format("{}/{}", m_nowPage, m_maxLvPage));
    SetLabel(root, "Main/Rewards/NowLvText", uikit::Localization::Format("LEVEL", std::to_string(info->level)));
    // Stays at 1 for a player at the top level, whose branch below does not touch it.
    float bar = 1;
    if (info->level < maxLevel) {
      // A row holds the experience needed to reach its level, so the next level's row is read: at
      // level 3 that is row 4. With 150 of 600 experience the bar becomes 150 * 100 / 600 * 0.01 =
      // 0.25.
      const int need = getMaxExp(info->level + 1);
      SetLabel(root, "Main/Rewards/NextLvText", uikit::Localization::Format("LEVEL", info->level + 1));
      SetLabel(root, "Main/Rewards/ExpShow", fmt::format("{}/{}", info->exp, need));
      SetLabel(root, "Main/Tasks/TaskNowExp", std::to_string(info->exp));
      SetLabel(root, "Main/Tasks/TaskNextExp", std::to_string(need));
      SetLabel(root, "Main/Rewards/OtherExp", "");
      // A need of 0 has no fraction: the bar shows 0.
      bar = need > 0 ? static_cast<float>(info->exp * 100.0 / need * 0.01) : 0.0f;
    } else {
      // There is no next level here, so the row of the current level is shown as filled, for
      // example "600/600".
      const int top = getMaxExp(info->level);
      SetLabel(root, "Main/Rewards/NextLvText", uikit::Localization::Format("LEVEL", maxLevel));
      SetLabel(root, "Main/Rewards/ExpShow", fmt::format("{}/{}", top, top));
      SetLabel(root, "Main/Tasks/TaskNowExp", std::to_string(top));
      SetLabel(root, "Main/Tasks/TaskNextExp", std::to_string(top));
    }
    GO* barGo = At("Main/Rewards/ExpBar");
    if (auto* progress = barGo ? barGo->GetComponent<uikit::UIProgressBar>() : nullptr) progress->set_value(bar);
    getCanGetReard();
    qvui::Show(root, "Main/TaskTab/Red", AnyTaskClaimable());
    SetCityMainPassRedShow();
  }
  // The first good build clears m_makeData, and later replies update the existing cells, which
  // keeps the player's page and picked reward. If a build stops early for want of data or
  // templates, the flag stays set and the next reply tries again.
  if (m_makeData) BuildRewardPages();
  else RefreshRewardPages();
}

// Looks through the tasks of all groups with the same test a reward mark needs: finished, not
// collected, and in a group whose stage has been reached. It changes nothing on screen.
bool QVQuarterlyPass::AnyTaskClaimable() const {
  const auto& pass = Pass();
  if (!pass) return false;
  for (const protocol::BattlePassTaskInfo& group : pass->taskInfos)
    for (const protocol::TaskData& t : group.tasks)
      if (TaskClaimable(t, group.missionDate, pass->missionDate)) return true;
  return false;
}

// Besides answering, it switches the two faces of the collect button, so calling it also refreshes
// that button. Without pass info the button is left as it is.
bool QVQuarterlyPass::getCanGetReard() {
  protocol::BattlePassInfo* info = Info();
  if (!info) return false;
  auto due = [](const std::vector<protocol::BattlePassReward>& list) {
    // State 1 is ready to collect. A reward without an item is passed over, matching AddCell,
    // which makes no cell for it; otherwise the button could light up with nothing to see.
    return std::any_of(list.begin(), list.end(),
                       [](const protocol::BattlePassReward& r) { return r.state == 1 && r.item && r.item->itemId != 0; });
  };
  const bool can = due(info->rewards) || due(info->passRewards);
  qvui::Show(gameObject(), "Main/Rewards/GetAllBtn/Yes", can);
  qvui::Show(gameObject(), "Main/Rewards/GetAllBtn/No", !can);
  return can;
}

// Tells listeners outside the window whether the pass has anything to collect, counting both the
// reward tracks and the tasks.
void QVQuarterlyPass::SetCityMainPassRedShow() {
  const bool rewards = getCanGetReard();
  events::Messenger::Broadcast<bool>(QVMacro::CAST_SHOW_QUARTERLY_RED, rewards || AnyTaskClaimable());
}

// Builds in two passes: first the pages with their level columns, then the reward cells in each
// column. Old objects are destroyed immediately, so none with the same names remain beside the new
// ones, and the handles are tested because a cell may already be gone.
void QVQuarterlyPass::BuildRewardPages() {
  for (auto& h : m_allItemObj)
    if (h) engine::DestroyImmediate(h.Get());
  for (auto& h : m_centerObj)
    if (h) engine::DestroyImmediate(h.Get());
  m_allItemObj.clear();
  m_centerObj.clear();
  m_showItemList.clear();
  protocol::BattlePassInfo* info = Info();
  if (!info) return;
  GO* pageAsset = At("Main/Rewards/PageTemplate");
  GO* columnAsset = At("Main/Rewards/ColumnTemplate");
  GO* container = At("Main/Rewards/Scroller/Pages");
  if (!pageAsset || !columnAsset || !container)
    return engine::Debug::LogError("QVQuarterlyPass: the layout has no page, column or page container");
  for (int p = 1; p <= m_maxLvPage; ++p) {
    GO* page = QVUISystem::InstantiateObject(pageAsset, container);
    // Pages sit 800 units apart, so page 3 is at x = 1600.
    page->transform().localPosition = engine::Vector3{800.0f * static_cast<float>(p - 1), 180, 0};
    page->set_name(std::to_string(p));
    page->SetActive(true);
    m_centerObj.emplace_back(page);
    // A remainder of 0 must not be taken as a page with no columns; it means seven.
    const int columns = p == m_maxLvPage && m_lastPageNum != 0 ? m_lastPageNum : kPerPage;
    for (int k = 0; k < columns; ++k) {
      GO* column = QVUISystem::InstantiateObject(columnAsset, page);
      // Seven columns run from x = -270 to x = 270 in steps of 90, which centres a full page. A
      // short last page fills from the left.
      column->transform().localPosition = engine::Vector3{90.0f * static_cast<float>(k) - 270, 0, 0};
      // The name is the level: the third column of page 3 is 7 * 2 + 1 + 2 = 17. The loop below
      // and RefreshRewardPages parse it back.
      column->set_name(std::to_string(kPerPage * (p - 1) + 1 + k));
      column->SetActive(true);
      m_showItemList.emplace_back(column);
    }
  }
  for (auto& h : m_showItemList) {
    GO* column = h.Get();
    const int level = QVUtils::ParseInt(column->name());
    // A level without rewards still reads its level, and so do its empty
    // marks, which otherwise read as the window's own words.
    const std::string lv = uikit::Localization::Format("LEVEL", level);
    SetLabel(column, "Lv", lv);
    for (const char* mark : {"NoPassNullTip", "PassNullTip"}) SetLabel(column, mark, lv + " " + qvui::TextAt(column, mark));
    // Marks levels the player has not reached yet; RefreshRewardPages repeats this test as the
    // level rises.
    qvui::Show(column, "NoLvTip", info->level < level);
    auto* page = column->GetComponent<QVQuarterlyPageItem>();
    if (!page) page = column->AddComponent<QVQuarterlyPageItem>();
    // Rewards are matched by level over the whole list, so the lists need not be sorted. Several
    // rewards of one level keep the list's order within their track.
    for (const protocol::BattlePassReward& r : info->rewards)
      if (r.level == level) page->AddCell(r, 0);
    for (const protocol::BattlePassReward& r : info->passRewards)
      if (r.level == level) page->AddCell(r, 1);
    m_allItemObj.insert(m_allItemObj.end(), page->GetItemList().begin(), page->GetItemList().end());
  }
  // Cells are wired after the collecting loop, and the first one is then picked as if clicked, so
  // that the preview is not empty.
  for (auto& h : m_allItemObj) qvui::OnClick(h.Get(), [this](GO* cell) { OnClickItemShowBtn(cell); });
  // The first cell is picked as if clicked, so that the preview is not empty.
  if (!m_allItemObj.empty()) OnClickItemShowBtn(m_allItemObj.front().Get());
  SetLabel(gameObject(), "Main/Tasks/TaskTip_", uikit::Localization::Format("ACTIVITY_TITLE_1116", Pass()->missionDate));
  // Reached only after a full build; the early returns above leave the flag set.
  m_makeData = false;
}

// Fills the slot and shows the tick when the reward was already collected.
void QVQuarterlyPassItem::InitData(int itemId, int count, bool claimed) {
  FillSlot(qvui::At(gameObject(), "Item"), itemId, count);
  qvui::Show(gameObject(), "HasRewardTip", claimed);
}

namespace {
// The words under a reward cell: its level and whether it is collected,
// ready to collect or not yet open (the tick alone says only the first); a
// pass-track reward not open while the pass is not bought waits for the pass.
void ShowCellState(GO* cell, int level, int track, int state) {
  // A collected or ready state is tested before the missing pass. With the pass not bought, an
  // unopened reward on track 1 therefore reads as needing the pass, while one on track 0 reads as
  // locked.
  const protocol::BattlePassInfo* info = Info();
  const bool needsPass = track != 0 && info && !info->isBuyPass;
  const char* key = state == 2   ? "HAD_RECEIVED"
                    : state == 1 ? "PASS_REWARD_READY"
                    : needsPass  ? "PASS_REWARD_NEEDS_PASS"
                                 : "PASS_REWARD_LOCKED";
  SetLabel(cell, "State", uikit::Localization::Format("LEVEL", level) + " " + uikit::Localization::Get(key));
}
}  // namespace

// Makes one reward cell in this level's column, track 0 in one container and any other track in
// the second. It returns null and adds nothing if the reward has no item, in which case the column
// keeps its empty mark.
GO* QVQuarterlyPageItem::AddCell(const protocol::BattlePassReward& r, int track) {
  GO* column = gameObject();
  const int itemId = r.item ? r.item->itemId : 0;
  if (itemId == 0) return nullptr;
  GO* cellAsset = qvui::At(column, "Cell");
  GO* parent = qvui::At(column, track == 0 ? "NoPassTran" : "PassTran");
  if (!cellAsset || !parent) return nullptr;
  // Created under its container before it is placed, because the offset counts the container's
  // children with this one included: in an empty container the first cell lands at 0 and the
  // second at -60.
  GO* cell = QVUISystem::InstantiateObject(cellAsset, parent);
  SetLabel(column, "Lv", uikit::Localization::Format("LEVEL", r.level));
  cell->SetActive(true);
  cell->transform().localScale = engine::Vector3{0.55f, 0.55f, 1};
  // Cells of one track stack downwards.
  cell->transform().localPosition = engine::Vector3{0, -60.0f * static_cast<float>(parent->children().size() - 1), 0};
  // Each track has its own empty mark, and one reward is enough to hide it.
  qvui::Show(column, track == 0 ? "NoPassNullTip" : "PassNullTip", false);
  // From here on the name is the cell's record: clicks, refreshes and claims read item, level,
  // track and state from it.
  cell->set_name(QVPassCellKey(itemId, r.level, track, r.state, r.index));
  auto* item = cell->GetComponent<QVQuarterlyPassItem>();
  (item ? item : cell->AddComponent<QVQuarterlyPassItem>())->InitData(itemId, r.item->itemCount, r.state == 2);
  ShowCellState(cell, r.level, track, r.state);
  m_itemObj.emplace_back(cell);
  return cell;
}

// Brings existing cells in line with a new pass record without rebuilding them. Item, level, track
// and index are carried over from the old name; the state alone is taken from the data.
void QVQuarterlyPass::RefreshRewardPages() {
  protocol::BattlePassInfo* info = Info();
  if (!info) return;
  for (auto& h : m_allItemObj) {
    GO* cell = h.Get();
    auto key = cell ? QVPassParseKey(cell->name()) : std::nullopt;
    // A cell that is gone, or whose name is no full key, is skipped and keeps what it shows.
    if (!key) continue;
    const auto [itemId, level, track, state, index] = *key;
    if (const protocol::BattlePassReward* r = FindReward(*info, track, level, itemId)) {
      cell->set_name(QVPassCellKey(itemId, level, track, r->state, index));
      ShowCellState(cell, level, track, r->state);
    }
  }
  for (auto& h : m_showItemList)
    if (GO* column = h.Get()) qvui::Show(column, "NoLvTip", info->level < QVUtils::ParseInt(column->name()));
  // Picks the same cell again so that the preview shows fresh numbers. With no cell picked the
  // call returns at once.
  OnClickItemShowBtn(m_nowClickItem.Get());
}

// Applies a collect-all reply locally, since that reply is handled without a new pass record.
// Cells in state 1 get the tick, and their state becomes 2 in the record, in the name and in the
// words below.
void QVQuarterlyPass::MarkClaimed() {
  protocol::BattlePassInfo* info = Info();
  for (auto& h : m_allItemObj) {
    GO* cell = h.Get();
    auto key = cell ? QVPassParseKey(cell->name()) : std::nullopt;
    // The fourth field of the name is the state. Locked and already collected cells are left
    // alone.
    if (!key || (*key)[3] != 1) continue;
    const auto [itemId, level, track, state, index] = *key;
    qvui::Show(cell, "HasRewardTip", true);
    protocol::BattlePassReward* r = info ? FindReward(*info, track, level, itemId) : nullptr;
    if (!r) continue;
    r->state = 2;
    // For example "501+12+1+1+0" becomes "501+12+1+2+0", so a second run would skip this cell.
    cell->set_name(QVPassCellKey(itemId, level, track, 2, index));
    ShowCellState(cell, level, track, 2);
  }
}

// Runs the clock from the remaining seconds in the shared record, which a new server reply
// corrects by replacing them.
engine::Routine QVQuarterlyPass::CountDown() {
  while (!Pass()) co_await engine::WaitForSeconds(1);
  for (;;) {
    auto& pass = Pass();
    // The record can be absent again at a later turn, so each turn tests it instead of trusting
    // the wait at the top.
    if (!pass) {
      co_await engine::WaitForSeconds(1);
      continue;
    }
    if (pass->remainTime < 1) {
      pass->remainTime = 0;
      SetLabel(gameObject(), "Main/Time", uikit::Localization::Format("ACTIVITY_TITLE_1053", "0", "00", "00", "00"));
    } else {
      // Hours are the total less those in full days: 93784 seconds give 1 day, 26 - 24 = 2 hours,
      // 184 / 60 = 3 minutes and 4 seconds, shown as 1, 02, 03, 04.
      const int t = pass->remainTime;
      const int days = t / 86400;
      const int hours = t / 3600 - days * 24;
      SetLabel(gameObject(), "Main/Time",
               uikit::Localization::Format("ACTIVITY_TITLE_1053", std::to_string(days), TwoDigits(hours),
                                           TwoDigits((t % 3600) / 60), TwoDigits(t % 60)));
    }
    co_await engine::WaitForSeconds(1);
    // Fetched anew after the wait, because a reply may have replaced the record in that second.
    // The check on zero keeps the count from going negative.
    if (auto& now = Pass(); now && now->remainTime > 0) now->remainTime -= 1;
  }
}

void QVQuarterlyPass::OnClickPageLeft() {
  // Pages count from 1, so page 1 has nothing to its left.
  if (m_nowPage < 2) return;
  --m_nowPage;
  ShowRewardPage();
}

void QVQuarterlyPass::OnClickPageRight() {
  // Also covers the time before the first reply if no pages are known yet, when there is nothing
  // to move to.
  if (m_nowPage >= m_maxLvPage) return;
  ++m_nowPage;
  ShowRewardPage();
}

// The page label and the scroller centred on the page now shown.
void QVQuarterlyPass::ShowRewardPage() {
  SetLabel(gameObject(), "Main/Rewards/PageLabel", fmt::format("{}/{}", m_nowPage, m_maxLvPage));
  for (auto& h : m_centerObj)
    if (h && h->name() == std::to_string(m_nowPage)) {
      // Remembers the page the arrows chose, just as the drag handler does for a page reached by
      // dragging.
      m_rewardCentered = h.Get();
      CenterOn(At("Main/Rewards/Scroller/Pages"), h.Get());
    }
}

void QVQuarterlyPass::OnClickGetAll() { HttpMgr::HttpCmdWaitingRequest(kClaimAll, int32_t{0}); }

void QVQuarterlyPass::OnClickClose() { QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_QUARTERLYPASS); }

// Switches visibility only; neither tab asks for data when it is opened.
void QVQuarterlyPass::ShowTab(bool rewards) {
  qvui::Show(gameObject(), "Main/Rewards", rewards);
  qvui::Show(gameObject(), "Main/Tasks", !rewards);
}

void QVQuarterlyPass::OnClickPassShop() {
  protocol::BattlePassInfo* info = Info();
  // Without pass info it is unknown whether the pass is already owned, so the shop does not open.
  if (!info) return;
  if (info->isBuyPass) return QVPopupWindow::ShowPopupWindow(qvui::T("ACTIVITY_TITLE_1120"));
  m_quarterlyPassStyle = QuarterlyPassStyle::PASS_SHOP;
  SetAllUIShow();
}

void QVQuarterlyPass::OnClickExpShop() {
  m_quarterlyPassStyle = QuarterlyPassStyle::EXP_SHOP;
  SetAllUIShow();
}

// Shows the one panel that fits the current style; a style other than the main view or the pass
// shop leads to the experience shop. The shops get their goods each time they open, so they show
// whatever the mall replies have brought by then.
void QVQuarterlyPass::SetAllUIShow() {
  GO* root = gameObject();
  const auto style = m_quarterlyPassStyle;
  qvui::Show(root, "Main", style == QuarterlyPassStyle::PASS_MAIN);
  // A shop panel reads its own title, and its Close leads back to the pass.
  qvui::Show(root, "Title", style == QuarterlyPassStyle::PASS_MAIN);
  qvui::Show(root, "CloseBtn", style == QuarterlyPassStyle::PASS_MAIN);
  qvui::Show(root, "PassShop", style == QuarterlyPassStyle::PASS_SHOP);
  qvui::Show(root, "ExpShop", style != QuarterlyPassStyle::PASS_MAIN && style != QuarterlyPassStyle::PASS_SHOP);
  if (style == QuarterlyPassStyle::PASS_SHOP) {
    if (auto* shop = At("PassShop")->GetComponent<QVQuarterlyPassShop>()) shop->InitData(m_passShopData);
  } else if (style != QuarterlyPassStyle::PASS_MAIN) {
    if (auto* shop = At("ExpShop")->GetComponent<QVQuarterlyExpShop>()) shop->InitData(m_expShopData);
  }
}

// Receives the broadcasts from Talk. A shop's Close sends 1 if no order was started and 2 if one
// was; both lead back to the main view, and 2 also asks for data that may hold the purchase.
void QVQuarterlyPass::GetQuarterlyData(int data) {
  if (data == 3) {
    // Comes from a task row that is opening another screen. The view is left as it is, and the
    // reload waits for OnEnable.
    m_taskGobackPass = true;
    return;
  }
  m_quarterlyPassStyle = QuarterlyPassStyle::PASS_MAIN;
  SetAllUIShow();
  if (data == 2) SendInfo();
}

// ---- tasks ----

void QVQuarterlyPass::UpDataTask() {
  // Raised before the request, because the reply handler checks it to decide whether to rebuild
  // the task pages.
  m_isUpDataTaskUI = true;
  SendInfo();
}

// Rebuilds the task pages from the pass record in four steps: save the scroll positions, destroy
// the old views and pages, create one page with its rows per group, then limit the reachable pages
// and centre on the current one.
void QVQuarterlyPass::MakeTask() {
  auto& pass = Pass();
  if (!pass) return;
  // A rebuilt page keeps the scroll position the player left it at: taken
  // over from the views before their pages go.
  struct Scroll {
    engine::Vector3 position, gridPosition;
    uikit::Vector2 clipOffset;
  };
  // Keyed by the group's position in the list, the same index under which the new scroll view is
  // registered in m_TaskDic.
  std::map<int, Scroll> kept;
  for (auto& [index, h] : m_TaskDic)
    if (GO* old = h.Get()) {
      Scroll& k = kept[index];
      k.position = old->transform().localPosition;
      if (auto* panel = old->GetComponent<uikit::UIPanel>()) k.clipOffset = panel->clipOffset;
      if (GO* grid = old->FindChild("Grid")) k.gridPosition = grid->transform().localPosition;
      engine::DestroyImmediate(old);
    }
  m_TaskDic.clear();
  for (auto& h : m_taskObj)
    if (h) engine::DestroyImmediate(h.Get());
  m_taskObj.clear();
  m_maxTaskPage = 0;
  GO* pageAsset = At("Main/Tasks/PageTemplate");
  GO* rowAsset = At("Main/Tasks/RowTemplate");
  GO* container = At("Main/Tasks/Scroller/Pages");
  if (!pageAsset || !rowAsset || !container)
    return engine::Debug::LogError("QVQuarterlyPass: the layout has no task page, row or page container");
  auto* tasks = QVTaskDataMgr::SharedInstance();
  for (size_t i = 0; i < pass->taskInfos.size(); ++i) {
    const protocol::BattlePassTaskInfo& group = pass->taskInfos[i];
    const int index = static_cast<int>(i);
    // A group marked -1 gets no page and does not raise the page count.
    if (group.missionDate == -1) continue;
    ++m_maxTaskPage;
    GO* page = QVUISystem::InstantiateObject(pageAsset, container);
    page->transform().localPosition = engine::Vector3{1000.0f * static_cast<float>(index), 115, 0};
    // Named by stage number, which SetNowPage and the drag handler compare with the current page
    // number.
    page->set_name(std::to_string(group.missionDate));
    page->SetActive(true);
    m_taskObj.emplace_back(page);
    // Starting places for a group shown for the first time; a kept scroll position replaces all
    // three values together, since they describe one view.
    engine::Vector3 position{0, -90, 0}, gridPosition{0, 180, 0};
    uikit::Vector2 clipOffset{};
    if (auto it = kept.find(index); it != kept.end()) {
      position = it->second.position;
      gridPosition = it->second.gridPosition;
      clipOffset = it->second.clipOffset;
    }
    GO* view = QVUISystem::Instance()->AddScrollView(1, page, position, uikit::ClipRegion{0, 0, 900, 434}, gridPosition,
                                                     1, 170, 68, m_TaskDic, index);
    if (!view) continue;
    if (auto* panel = view->GetComponent<uikit::UIPanel>()) panel->clipOffset = clipOffset;
    GO* grid = view->FindChild("Grid");
    auto addRow = [&](const protocol::TaskData& t, int state, int goal) {
      GO* row = QVUISystem::InstantiateObject(rowAsset, grid);
      if (!row) return;
      // Stays hidden until InitData has filled it in and switches it on, so a row without a task
      // config is never seen.
      row->SetActive(false);
      QVQuarterlyTask* task = row->GetComponent<QVQuarterlyTask>();
      if (!task) task = row->AddComponent<QVQuarterlyTask>();
      if (const auto* config = tasks->GetTaskItemInfo(t.taskId)) task->InitData(t, config, state, goal);
      else engine::Debug::LogWarning("QVQuarterlyPass: no task config " + std::to_string(t.taskId) + "; no row");
    };
    const bool reached = group.missionDate <= pass->missionDate;
    // Rows are added in three passes to fix their order: finished tasks first, then those in
    // progress, then collected ones. A finished task in a group not reached yet goes in as 1, so
    // it shows progress instead of a claim button.
    for (const protocol::TaskData& t : group.tasks) {
      const int goal = QVPassTaskGoal(t);
      if (t.state == 0 && goal >= 1 && t.progress >= goal) addRow(t, reached ? 2 : 1, goal);
    }
    for (const protocol::TaskData& t : group.tasks) {
      const int goal = QVPassTaskGoal(t);
      // A task not collected and without a goal fits none of the three passes and gets no row.
      if (t.state == 0 && goal >= 1 && t.progress < goal) addRow(t, 1, goal);
    }
    for (const protocol::TaskData& t : group.tasks)
      if (t.state == 1) addRow(t, 3, QVPassTaskGoal(t));
    // Laid out once, after the last row is in place.
    if (auto* layout = grid ? grid->GetComponent<uikit::UIGrid>() : nullptr) layout->Reposition();
  }
  // Lets the player look one stage ahead: at stage 3 of 8 the limit is 4, while at stage 8 of 8 it
  // stays 8.
  if (pass->missionDate < m_maxTaskPage) m_maxTaskPage = pass->missionDate + 1;
  SetNowPage();
}

void QVQuarterlyPass::SetNowPage() {
  for (auto& h : m_taskObj)
    if (h && h->name() == std::to_string(m_nowTaskPage)) {
      m_taskCentered = h.Get();
      CenterOn(At("Main/Tasks/Scroller/Pages"), h.Get());
      SetLabel(gameObject(), "Main/Tasks/TaskTip", uikit::Localization::Format("ACTIVITY_TITLE_1115", m_nowTaskPage));
      return;
    }
}

void QVQuarterlyPass::OnClickTaskLeft() {
  if (m_nowTaskPage <= 1) return;
  --m_nowTaskPage;
  SetNowPage();
}

void QVQuarterlyPass::OnClickTaskRight() {
  if (m_nowTaskPage >= m_maxTaskPage) return;
  ++m_nowTaskPage;
  SetNowPage();
}

// ---- preview ----

void QVQuarterlyPass::OnClickItemShowBtn(GO* cell) {
  // Placeholder</thinking>The list above broke off with two placeholder lines (717 and 740), so
  // please use this complete one instead.
  if (!cell) return;
  auto key = QVPassParseKey(cell->name());
  // A name that is no full key still yields an item id from the part before its first plus sign,
  // or from the whole name if it has none.
  const int itemId = key ? (*key)[0] : QVUtils::ParseInt(cell->name().substr(0, cell->name().find('+')));
  if (itemId == 0) return;
  m_getRewardItemId = itemId;
  const auto* item = QVItemDataMgr::GetLocalItemInfo(itemId);
  if (!item) return;
  GO* itemShow = At("Main/Rewards/ItemShow");
  GO* petShow = At("Main/Rewards/PetShow");
  // Items of type 10 stand for a creature and are previewed as a model through their character id;
  // the rest use the item panel.
  const bool creature = item->m_type == 10;
  if (itemShow) itemShow->SetActive(!creature);
  if (petShow) petShow->SetActive(creature);
  if (creature) {
    if (auto* show = petShow ? petShow->GetComponent<QVComePetShow>() : nullptr) show->InitPetData(item->m_characterId);
  } else if (auto* show = itemShow ? itemShow->GetComponent<QVTreasureItemShow>() : nullptr) {
    show->InitData(itemId);
  }
  // Stored only once the item proved to be known, so that RefreshRewardPages picks a cell that can
  // be shown.
  m_nowClickItem = cell;
}

void QVTreasureItemShow::InitData(int itemId) {
  const auto* item = QVItemDataMgr::GetLocalItemInfo(itemId);
  if (!item) return;
  // Kept for UpItemData, which the collect-all handler calls on its own to update the owned count;
  // 0 there means that no item has been shown yet.
  m_itemId = itemId;
  FillSlot(qvui::At(gameObject(), "Item"), itemId, std::nullopt);
  SetLabel(gameObject(), "Name", QVUIDataMgr::GetItemNameColor(item));
  SetLabel(gameObject(), "Name1", uikit::EscapeMarkup(item->m_name) + ":");
  SetLabel(gameObject(), "Des", uikit::EscapeMarkup(item->m_desc));
  UpItemData();
}

void QVTreasureItemShow::UpItemData() {
  // A currency is a counter of the trainer's, not a backpack stack.
  if (QVPlayer::IsPlayerResource(m_itemId))
    return SetLabel(gameObject(), "Num", std::to_string(QVPlayer::sharedInstance()->GetResource(m_itemId)));
  // An item the player has no stack of counts as 0.
  auto owned = QVItemDataMgr::SharedInstance()->GetPbItemInfo(m_itemId);
  SetLabel(gameObject(), "Num", std::to_string(owned ? owned->itemCount : 0));
}

void QVComePetShow::Awake() {
  qvui::OnClick(qvui::At(gameObject(), "RaceBtn"), [](GO*) {});
  qvui::OnClick(qvui::At(gameObject(), "SkillBtn"), [](GO*) {});
}

// Previews a species as a level 1, one star card. An unknown species leaves the panel as it was.
void QVComePetShow::InitPetData(int speciesId) {
  const auto* species = QVCharacterDataMgr::SharedInstance()->GetLocalCharacter(speciesId);
  if (!species) return;
  m_showCard = protocol::Card();
  m_showCard.cardId = speciesId;
  m_showCard.level = 1;
  m_showCard.star = 1;
  GO* root = gameObject();
  SetLabel(root, "Lv", uikit::Localization::Format("LEVEL", m_showCard.level));
  SetLabel(root, "Name", uikit::EscapeMarkup(species->m_name));
  // The previous model goes first, otherwise the models of successive picks would stand in the
  // same place.
  for (auto& h : m_petObj)
    if (h) engine::DestroyImmediate(h.Get());
  m_petObj.clear();
  if (GO* model = QVAvatarMgr::SharedInstance()->CreateUiAvatarWithAnimation(species->m_modelName, species->m_isFlash)) {
    model->SetParent(root, false);
    model->transform().localScale = engine::Vector3{150, 150, 150};
    model->transform().localPosition = engine::Vector3{-420, -210, -1000};
    m_petObj.emplace_back(model);
  }
  // One type number picks both the picture and the word: type 4 uses "element_type_4" and
  // "ELEMENT_TYPE_EX_4".
  auto badge = [root](const char* name, int type) {
    qvui::Show(root, name, true);
    GO* go = qvui::At(root, std::string(name) + "/Bg");
    if (auto* sprite = go ? go->GetComponent<uikit::UISprite>() : nullptr)
      sprite->set_spriteName("element_type_" + std::to_string(type));
    SetLabel(root, std::string(name) + "/Label", qvui::T("ELEMENT_TYPE_EX_" + std::to_string(type)));
  };
  // Both badges are hidden first, so a species with one element does not keep the second badge of
  // the species shown before it.
  qvui::Show(root, "Element1", false);
  qvui::Show(root, "Element2", false);
  if (species->m_elementType1 > 0) badge("Element1", species->m_elementType1);
  const bool two = species->m_elementType2 >= 1;
  if (two) badge("Element2", species->m_elementType2);
  // A single badge sits in the middle at x = 0; with two, the first moves left to -60 to make
  // room.
  if (GO* first = qvui::At(root, "Element1")) first->transform().localPosition = engine::Vector3{two ? -60.0f : 0.0f, -60, 0};
}

// ---- task rows ----

int QVQuarterlyTask::KindOf(const LocalDataProto::QVLocalTaskInfo& config) {
  // The kind is the second field of the condition text: "1_38_5" gives 38. A text without an
  // underscore gives 0, which OnGo treats as having no destination.
  const std::vector<std::string> parts = SplitOn(config.conditionType, '_');
  return parts.size() < 2 ? 0 : QVUtils::ParseInt(parts[1]);
}

void QVQuarterlyTask::Awake() {
  qvui::OnClick(qvui::At(gameObject(), "GetBtn"), [this](GO*) { OnClaim(); });
  qvui::OnClick(qvui::At(gameObject(), "GoBtn"), [this](GO*) { OnGo(); });
  qvui::Gray(gameObject(), "NoRewardBtn/Bg");
}

// Fills a row for one of three states: 1 in progress, 2 ready to claim, 3 collected. Each state
// shows its own button, and the row is switched on last, when its contents are complete.
void QVQuarterlyTask::InitData(const protocol::TaskData& task, const LocalDataProto::QVLocalTaskInfo* config, int state,
                               int goal) {
  if (!config) return;
  m_localTaskInfo = config;
  GO* root = gameObject();
  // The task's own id, which OnClaim parses back and sends; the config was looked up by taskId
  // instead.
  root->set_name(std::to_string(task.id));
  qvui::Show(root, "GetBtn", state == 2);
  qvui::Show(root, "NoRewardBtn", state == 3);
  // Task kinds that get no Go button even while in progress.
  static constexpr int kNoGo[] = {19, 20, 22, 96, 97, 107, 115};
  const int kind = KindOf(*config);
  const bool go = state == 1 && !QVAppManager::IsApCheck() && std::find(std::begin(kNoGo), std::end(kNoGo), kind) == std::end(kNoGo);
  qvui::Show(root, "GoBtn", go);
  if (state == 1) SetLabel(root, "Progress", fmt::format("({}/{})", task.progress, goal));
  if (task.item && !task.item->rewardItems.empty()) SetLabel(root, "Exp", std::to_string(task.item->rewardItems[0].itemCount));
  SetLabel(root, "Des", uikit::EscapeMarkup(config->questDescription));
  root->SetActive(true);
}

void QVQuarterlyTask::OnClaim() {
  const int id = QVUtils::ParseInt(gameObject()->name());
  // A name that yields 0 holds no task id, so no request goes out.
  if (id == 0) return;
  protocol::CompleteTaskCS msg;
  msg.id = id;
  HttpMgr::HttpCmdWaitingRequest(kTaskClaim, msg);
}

// Takes the player to the screen where this kind of task is done. Some destinations have a level
// gate, which is tested before anything is closed or opened, so a refusal leaves the pass window
// as it was.
void QVQuarterlyTask::OnGo() {
  if (!m_localTaskInfo) return;
  const int kind = KindOf(*m_localTaskInfo);
  if (kind == 0) return;
  QVUIDataMgr* data = QVUIDataMgr::Instance();
  auto gate = [data](int system, const char* key) {
    if (data->GetActivityOpenLv(system)) return true;
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Format(key, data->GetActivityOpenLvNum(system)));
    return false;
  };
  auto openUI = [data](int id) {
    // Sent before the other screen opens, while the window is still there to note that its tasks
    // need reloading on return.
    Talk(3);
    data->OpenUI(id);
  };
  // The same notice for screens opened by a direct call instead of by an id.
  auto go = [](auto open) {
    Talk(3);
    open();
  };
  switch (kind) {
    case 9: return openUI(OPENUI_ELF_EXP);
    case 13: return openUI(OPENUI_FOURKINGS);
    case 14: return go([] { QVPvePrePareWindow::Create(nullptr); });
    case 15:
      if (!gate(OPENUI_GJZL, "ACTIVITY_TITLE_234")) return;
      // This destination is a scene of its own, so the pass window is closed rather than told to
      // reload later.
      QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_QUARTERLYPASS);
      QVUISystem::Instance()->BackStart();
      QVUISystem::Instance()->DelUI("QVHunt");
      QVChampionLoadMgr::EnterScene();
      return;
    case 16:
      if (gate(OPENUI_DZZX, "ACTIVITY_TITLE_220")) openUI(OPENUI_DZZX);
      return;
    case 38:
      if (gate(OPENUI_LMDS, "ACTIVITY_TITLE_222")) openUI(OPENUI_LMDS);
      return;
    case 39: return openUI(OPENUI_EGG);
    case 40: return openUI(OPENUI_GETGOLD);
    case 42: return go([] { QVRiskerShopWindow::Create(); });
    case 48: return openUI(OPENUI_ELF_GT);
    case 52:
      QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_QUARTERLYPASS);
      data->OpenUI(OPENUI_TASK_REWARD);
      return;
    case 99: return openUI(OPENUI_TASK_EVERYDAY);
    case 108:
      if (gate(OPENUI_SXDG, "ACTIVITY_TITLE_568")) go([] { QVPvpScreens::Get().OpenPvpScreen(QVPvpScreens::PvpScreen::Gym); });
      return;
    case 109:
      if (gate(OPENUI_ANIMALTRIAL, "ACTIVITY_TITLE_181")) go([] { MythicalAnimalTrial::CreatWindow(); });
      return;
    default: return;
  }
}

// ---- shops ----

void QVQuarterlyPassShop::Awake() {
  qvui::OnClick(qvui::At(gameObject(), "CloseBtn"), [this](GO*) { OnClose(); });
  qvui::OnClick(qvui::At(gameObject(), "BuyBtn"), [this](GO*) { OnBuy(); });
}

// Holds what Close will broadcast: 1 until an order is started, then 2. Resetting it on each
// opening keeps an earlier order from causing another request.
void QVQuarterlyPassShop::OnEnable() { m_isGoSdk = 1; }

void QVQuarterlyPassShop::Start() { qvui::LoadPicture(qvui::TextureAt(gameObject(), "Bg"), "quarterlyPass_bg_01.png"); }

void QVQuarterlyPassShop::InitData(const std::vector<QVPassGoods>& goods) {
  if (goods.empty()) return;
  // The pass shop sells one thing, so the first entry is used. An empty list leaves the earlier
  // goods and price in place.
  shopData = goods.front();
  SetLabel(gameObject(), "Price", uikit::Localization::Format("ACTIVITY_TITLE_773", shopui::Money(shopData.costCount)));
}

void QVQuarterlyPassShop::OnBuy() {
  // No goods have arrived yet, so there is nothing to order.
  if (shopData.mallGoodsId == 0) return;
  protocol::BattlePassInfo* info = Info();
  if (info && info->isBuyPass) return QVPopupWindow::ShowPopupWindow(qvui::T("ACTIVITY_TITLE_1120"));
  QVQuarterlyPass* window = QVQuarterlyPass::Instance();
  // A refused order leaves the mark at 1, and Close then asks for no new data.
  if (window && !window->StartOrder(shopData)) return;
  // With no window there are no order flags to keep, and the order goes to the SDK directly.
  if (!window) QVAndroidSdkMgr::GetOrderId(shopData.mallGoodsId, shopData.costCount, shopData.titleContent, "");
  m_isGoSdk = 2;
}

void QVQuarterlyPassShop::OnClose() { Talk(m_isGoSdk); }

void QVQuarterlyExpShop::Awake() {
  qvui::OnClick(qvui::At(gameObject(), "CloseBtn"), [this](GO*) { OnClose(); });
}

void QVQuarterlyExpShop::OnEnable() { m_isGoSdk = 1; }

void QVQuarterlyExpShopSan::InitData(const QVPassGoods& goods) {
  GO* card = gameObject();
  m_buyBrn = qvui::At(card, "BuyBtn");
  // The button's name becomes the goods id that OnBuy reads. After that the path "BuyBtn" no
  // longer finds it, so this runs once per new card.
  if (m_buyBrn) m_buyBrn->set_name(std::to_string(goods.mallGoodsId));
  SetLabel(card, "Price", uikit::Localization::Format("ACTIVITY_TITLE_773", shopui::Money(goods.costCount)));
  // The card shows the first entry of the goods' drop list with its amount; an unknown drop or
  // item leaves the slot untouched.
  if (const auto* drop = QVItemDataMgr::GetDropInfo(goods.dropId); drop && !drop->m_dropInfoList.empty()) {
    const auto& first = drop->m_dropInfoList.front();
    if (QVItemDataMgr::GetLocalItemInfo(first.m_itemId)) FillSlot(qvui::At(card, "Item"), first.m_itemId, first.m_amount);
  }
}

// Rebuilds the whole list at each opening. The goods are copied into a member because the buy
// handlers look them up later, after this call has returned.
void QVQuarterlyExpShop::InitData(const std::vector<QVPassGoods>& goods) {
  m_expShopData = goods;
  qvui::DestroyAll(m_shopDic);
  GO* root = gameObject();
  GO* view = QVUISystem::Instance()->AddScrollView(1, root, {20, -50, 0}, uikit::ClipRegion{0, -29, 750, 398}, {0, 80, 0},
                                                   3, 240, 180, m_shopDic, 0);
  GO* grid = view ? view->FindChild("Grid") : nullptr;
  GO* cardAsset = qvui::At(root, "Card");
  if (!grid || !cardAsset) return engine::Debug::LogError("QVQuarterlyExpShop: no grid or card template");
  // Walks the order numbers 1 to 19, which sorts the cards whatever order the goods came in. Gaps
  // are skipped, goods numbered outside the range get no card, and of two with the same number the
  // first is used.
  for (int n = 1; n <= 19; ++n) {
    auto it = std::find_if(m_expShopData.begin(), m_expShopData.end(), [n](const QVPassGoods& g) { return g.orderId == n; });
    if (it == m_expShopData.end()) continue;
    GO* card = QVUISystem::InstantiateObject(cardAsset, grid);
    card->set_name(std::to_string(n));
    card->SetActive(true);
    auto* san = card->GetComponent<QVQuarterlyExpShopSan>();
    if (!san) san = card->AddComponent<QVQuarterlyExpShopSan>();
    san->InitData(*it);
    // Wired after InitData, which is what finds the button that GetBuyBtn hands out.
    qvui::OnClick(san->GetBuyBtn(), [this](GO* b) { OnBuy(b); });
  }
  if (auto* layout = grid->GetComponent<uikit::UIGrid>()) layout->Reposition();
}

void QVQuarterlyExpShop::OnBuy(GO* button) {
  // A missing button or a name that is no number gives 0 and ends the purchase here.
  const int goodsId = button ? QVUtils::ParseInt(button->name()) : 0;
  if (goodsId == 0) return;
  // Looked up in the kept list by goods id, so price and title come from the server's entry and
  // not from the labels on the card.
  auto it = std::find_if(m_expShopData.begin(), m_expShopData.end(),
                         [goodsId](const QVPassGoods& g) { return g.mallGoodsId == goodsId; });
  if (it == m_expShopData.end()) return;
  QVQuarterlyPass* window = QVQuarterlyPass::Instance();
  if (window && !window->StartOrder(*it)) return;
  if (!window) QVAndroidSdkMgr::GetOrderId(it->mallGoodsId, it->costCount, it->titleContent, "");
  m_isGoSdk = 2;
}

void QVQuarterlyExpShop::OnClose() { Talk(m_isGoSdk); }
