/*
 * Runs the prepare window from opening to closing, together with the level entries in its row.
 * Opening sends the sweep-count request and fills the row; the reply reaches TakeSweepInfo, which
 * computes the sweeps left and then taps the first or the assigned entry. That tap goes through
 * SelectLevel, where the entry works out the runs left and writes them into the window, and
 * SetBuyNpcState turns them into button captions. The buttons later decide from this stored state,
 * so the sweeps left have to be known before a level's runs are computed. Replies are heard while
 * the window is enabled, and counts are reread from the data store on re-enabling.
 */
#include "client/pve/qv_instance_prepare_window.h"

#include <algorithm>

#include "client/battle/qv_battle_manager.h"
#include "client/config/qv_vip_local_data_mgr.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_screens.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/screens/qv_creature_widget_kinds.h"
#include "client/creatures/screens/qv_ui_character_slot_family.h"
#include "client/items_ui/qv_backpack_window.h"
#include "client/items_ui/qv_show_item_info_window.h"
#include "client/net/http_mgr.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/pve/qv_instance_data_mgr.h"
#include "client/pve/qv_pve_prepare_window.h"
#include "client/pve/qv_pve_widgets.h"
#include "client/pve/qv_sweep.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_ui_widget_kinds.h"
#include "client/ui/qv_window_asset.h"
#include "client/ui/qv_window_id.h"
#include "client/world/qv_scene_data_mgr.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using uikit::Localization;

// These numbers both send the requests and key the reply handlers in DeclareReplies, so a request
// and its handlers have to share one constant.
constexpr std::int32_t E_BUY_NPC_TIMES_1204 = 1204;
constexpr std::int32_t E_GET_SWEEP_MSG_1212 = 1212;
constexpr std::int32_t E_START_SWEEP_MSG_1213 = 1213;
// Drop ids that SelectLevel picks out of a drop list: the amounts of the first two go into labels,
// and the third is claimed without being shown in a label.
constexpr std::int32_t kGold = 100000001;
constexpr std::int32_t kExp = 100000004;
constexpr std::int32_t kHiddenDrop = 100000005;
// Empty cells laid out behind the enemy icons and, separately, behind the drop icons.
constexpr int kBackdropCells = 6;
constexpr const char* kOwner = "QVInstancePrepareWindow";
constexpr const char* kEnemySlotAsset = "Characters/UICharacterEnemySlot";

QVInstanceDataMgr& Store() { return *QVInstanceDataMgr::SharedInstance(); }
QVSceneDataMgr& Scene() { return *QVSceneDataMgr::SharedInstance(); }
std::int32_t PlayerAp() { return QVPlayer::sharedInstance()->GetAp(); }

// Two lookups: the player's VIP level gives a privilege id, and that id with the kind gives the
// count. It is read afresh on each call, so a higher VIP level counts from the next refresh.
std::int32_t VipRow(std::int32_t kind) {
  QVVipLocalDataMgr* vip = QVVipLocalDataMgr::GetInstance();
  return vip->RefreshNum(vip->VipPrivilegeId(QVPlayer::sharedInstance()->GetVipLv()), kind);
}

// Accepts a null object or one without a box collider and then does nothing. With its collider off
// a widget takes no taps.
void SetCollider(engine::GameObject* go, bool on) {
  if (auto* box = go ? go->GetComponent<uikit::BoxCollider>() : nullptr) box->set_enabled(on);
}

void DestroyChildren(engine::GameObject* go) {
  // The list is copied first, so destroying a child cannot disturb the loop.
  const std::vector<engine::GameObject*> children = go->children();
  for (engine::GameObject* child : children) engine::Destroy(child);
}

}  // namespace

QVInstancePrepareWindow* QVInstancePrepareWindow::m_self = nullptr;

// ---- rules ----

std::int32_t QVInstancePrepareWindow::VipSweepAllowance() { return VipRow(QVVipLocalDataMgr::E_WIPE); }
std::int32_t QVInstancePrepareWindow::VipBuyAllowance() { return VipRow(QVVipLocalDataMgr::E_VX_HARD_NPC_TIMES); }

std::int32_t QVInstancePrepareWindow::SweepsPossible(std::int32_t limit, std::int32_t bought, std::int32_t made,
                                                     std::int32_t sweepsLeft) {
  // A limit of 3 with 1 bought and 2 made gives 3 * 2 - 2 = 4. A limit of -1 with nothing bought
  // gives exactly -1, the mark of a level without a daily limit; 25 sweeps left then return 10,
  // and 7 return 7.
  const std::int32_t allowed = limit * (1 + bought);
  if (allowed == -1) return sweepsLeft > 9 ? 10 : sweepsLeft;
  return allowed - made;
}

// ---- opening ----

QVInstancePrepareWindow* QVInstancePrepareWindow::Open() {
  qvui::RegisterWidgetKinds();
  auto* wnd = qvui::OpenStackWindow<QVInstancePrepareWindow>(kAsset, QVWindowID::E_WINDOW_ID_INSTANCE_PVE_PREPARE, kOwner);
  if (!wnd) return nullptr;
  // The reply to this request makes the first selection, in TakeSweepInfo. Without it no level
  // would be picked until the player taps one.
  wnd->ReceiveSweep();
  wnd->m_lastAccountLv = QVPlayer::sharedInstance()->GetLv();
  return wnd;
}

QVInstancePrepareWindow* QVInstancePrepareWindow::Create(const LocalDataProto::QVLocalVXAreaInfo& area) {
  QVInstancePrepareWindow* wnd = Open();
  if (wnd) wnd->Show(area);
  return wnd;
}

QVInstancePrepareWindow* QVInstancePrepareWindow::Create(const LocalDataProto::QVLocalNpc& npc) {
  QVInstancePrepareWindow* wnd = Open();
  if (wnd) wnd->Show(npc);
  return wnd;
}

void QVInstancePrepareWindow::Awake() {
  // Gives the method the name under which FillEntries schedules it with Invoke; the two strings
  // have to match.
  BindMethod("DelayReposition", &QVInstancePrepareWindow::DelayReposition);
  engine::GameObject* r = gameObject();
  m_enemySlot = qvui::Child(r, "LevelRow/EnemySlot", kOwner);
  // The slot is a template that FillEntries copies, so it is hidden itself.
  if (m_enemySlot) m_enemySlot->SetActive(false);
  m_scrollView = qvui::Part<uikit::UIPanel>(r, "LevelRow", kOwner);
  m_npcItemNode = qvui::Part<uikit::UIGrid>(r, "LevelRow/Grid", kOwner);
  m_closeBtn = qvui::Child(r, "CloseBtn", kOwner);
  m_enemyNode = qvui::Part<uikit::UIGrid>(r, "EnemyNode", kOwner);
  m_dropNode = qvui::Part<uikit::UIGrid>(r, "DropNode", kOwner);
  m_emptyItemNode = qvui::Part<uikit::UIGrid>(r, "EmptyItemNode", kOwner);
  m_emptyPetNode = qvui::Part<uikit::UIGrid>(r, "EmptyPetNode", kOwner);
  m_emptyPetItem = qvui::Child(r, "EmptyPetItem", kOwner);
  if (m_emptyPetItem) m_emptyPetItem->SetActive(false);
  m_expendApLabel = qvui::Part<uikit::UILabel>(r, "ExpendApLabel", kOwner);
  m_getGoldLabel = qvui::Part<uikit::UILabel>(r, "GoldLabel", kOwner);
  m_getExpLabel = qvui::Part<uikit::UILabel>(r, "ExpLabel", kOwner);
  m_sweepNumLabel = qvui::Part<uikit::UILabel>(r, "SweepNumLabel", kOwner);
  m_leftTurnBtn = qvui::Child(r, "LeftTurnBtn", kOwner);
  m_rightTurnBtn = qvui::Child(r, "RightTurnBtn", kOwner);
  m_challengeNpcBtn = qvui::Child(r, "ChallengeBtn", kOwner);
  m_sweepBtn = qvui::Child(r, "SweepBtn", kOwner);
  m_sweepMoreBtn = qvui::Child(r, "SweepMoreBtn", kOwner);
  m_sweepMoreLabel = qvui::Part<uikit::UILabel>(r, "SweepMoreBtn/Label", kOwner);
  m_npcPortrait = qvui::Part<uikit::UISprite>(r, "NpcPortrait", kOwner);
  m_self = this;
}

void QVInstancePrepareWindow::Start() {
  m_self = this;
  qvui::OnClick(m_closeBtn.Get(), [this] { CloseListen(); });
  qvui::OnClick(m_leftTurnBtn.Get(), [this] { LeftTurnListen(); });
  qvui::OnClick(m_rightTurnBtn.Get(), [this] { RightTurnListn(); });
  qvui::OnClick(m_challengeNpcBtn.Get(), [this] { ChallengeNpcListen(); });
  qvui::OnClick(m_sweepBtn.Get(), [this] { SweepbtnListen(); });
  qvui::OnClick(m_sweepMoreBtn.Get(), [this] { sweepMoreListen(); });
}

void QVInstancePrepareWindow::OnEnable() {
  // Handlers are declared before listening starts. OnDisable stops the table again, so replies are
  // handled only while the window is enabled.
  DeclareReplies();
  m_replies.Listen(this);
  // Added on each enabling and cleared in OnDisable, so a second enabling does not leave the page
  // handler registered twice.
  if (m_npcItemNode)
    if (auto* centre = m_npcItemNode->gameObject()->GetComponent<uikit::UICenterOnChild>())
      centre->onCenter.Add([this](engine::GameObject* go) { PageOnCenter(go); });
  // Puts the row back on the page it showed before the window was disabled.
  GotoPage(m_currPageIndex);
  // Back from a battle: the selected level's counts as the store has them now.
  if (m_challengeNpcId != 0) {
    for (const auto& h : m_npcItemList)
      if (auto* entry = h ? h->GetComponent<QVPveEnemySlot>() : nullptr) entry->RefreshPassState();
    // Comes before SetSweepMoreNum, which reads m_sweepNum to cap the count on the button.
    RefreshSweepsLeft();
    if (QVPveEnemySlot* entry = EntryOf(m_challengeNpcId)) entry->SetSweepMoreNum(m_challengeNpcId);
  }
}

void QVInstancePrepareWindow::OnDisable() {
  m_replies.Stop();
  if (m_npcItemNode)
    if (auto* centre = m_npcItemNode->gameObject()->GetComponent<uikit::UICenterOnChild>()) centre->onCenter.Clear();
}

void QVInstancePrepareWindow::OnDestroy() {
  // Clears the pointer only if it still points here, so destroying an old window does not wipe out
  // a newer one that has already registered itself.
  if (m_self == this) m_self = nullptr;
}

void QVInstancePrepareWindow::ReceiveSweep() { HttpMgr::HttpCmdRequest(E_GET_SWEEP_MSG_1212, 0, true); }

void QVInstancePrepareWindow::Show(const LocalDataProto::QVLocalVXAreaInfo& area) {
  m_createType = E_FIRST_NPC;
  m_areaInfo = area;
  FillEntries();
}

// Opens the chapter the level belongs to and remembers the level, so that TakeSweepInfo selects it
// in place of the first entry.
void QVInstancePrepareWindow::Show(const LocalDataProto::QVLocalNpc& npc) {
  m_createType = E_ASSIGN_NPC;
  m_assignNpcInfo = npc;
  if (const auto* area = Scene().GetAreaInfo(npc.m_areaId))
    m_areaInfo = *area;
  else
    engine::Debug::LogWarning(std::string(kOwner) + ": no area " + std::to_string(npc.m_areaId) + " for the level");
  // Set even when the area record was not found, because FillEntries needs just this id to list
  // the chapter's levels.
  m_areaInfo.m_id = npc.m_areaId;
  FillEntries();
}

// Rebuilds the whole row. An entry gets its position in the chapter list as its page index, so one
// page is one entry.
void QVInstancePrepareWindow::FillEntries() {
  qvui::DestroyAllLater(m_npcItemList);
  const auto npcs = Scene().GetChapterNpcList(m_areaInfo.m_id);
  if (m_npcItemNode) {
    for (std::size_t i = 0; i < npcs.size(); ++i) {
      engine::GameObject* go = qvui::CopyUnder(m_enemySlot.Get(), m_npcItemNode->gameObject(), std::to_string(i));
      if (!go) break;
      m_npcItemList.emplace_back(go);
      auto* entry = go->AddComponent<QVPveEnemySlot>();
      // Set before the entry can be tapped: without a window, OnClick and SetSweepMoreNum return
      // early.
      entry->m_prePareWindow = this;
      entry->Create(npcs[i], static_cast<std::int32_t>(i));
    }
  }
  if (!m_npcItemList.empty()) {
    m_activePageCount = static_cast<std::int32_t>(m_npcItemList.size());
    // With five entries or fewer the row does not snap to a centred entry, and further down both
    // arrows are greyed.
    if (m_npcItemList.size() <= 5)
      if (auto* centre = m_npcItemNode->gameObject()->GetComponent<uikit::UICenterOnChild>()) centre->set_enabled(false);
    // The grid is laid out 0.01 s later, not in this call.
    Invoke("DelayReposition", 0.01f);
  }
  if (npcs.size() <= 5) {
    for (auto* arrow : {m_leftTurnBtn.Get(), m_rightTurnBtn.Get()})
      if (auto* sprite = arrow ? arrow->GetComponent<uikit::UISprite>() : nullptr) sprite->SetGray();
  }
}

void QVInstancePrepareWindow::DelayReposition() {
  if (m_npcItemNode) m_npcItemNode->Reposition();
}

QVPveEnemySlot* QVInstancePrepareWindow::EntryOf(std::int32_t npcId) const {
  for (const auto& h : m_npcItemList)
    if (auto* entry = h ? h->GetComponent<QVPveEnemySlot>() : nullptr; entry && entry->m_localNpc.m_id == npcId)
      return entry;
  return nullptr;
}

// ---- paging ----

void QVInstancePrepareWindow::GotoPage(std::int32_t page) {
  // Stored before the scroll view is tested, so the page is remembered even if the view is
  // missing.
  m_currPageIndex = page;
  if (!m_scrollView) return;
  // The panel moves left and its clip region moves right by the same distance, so the visible
  // opening stays in place while the entries slide under it. Page 2 gives a clip offset of 300 and
  // a local x of -300.
  m_scrollView->clipOffset.x = kPageWidth * static_cast<float>(page);
  m_scrollView->gameObject()->transform().localPosition.x = -kPageWidth * static_cast<float>(page);
}

void QVInstancePrepareWindow::PageOnCenter(engine::GameObject* centered) {
  // After a drag the arrows carry on from the entry that came to rest in the centre, not from the
  // page last set by GotoPage.
  if (auto* entry = centered ? centered->GetComponent<QVPveEnemySlot>() : nullptr) m_currPageIndex = entry->m_pageIndex;
}

void QVInstancePrepareWindow::LeftTurnListen() {
  // Within 50 units of the start, a third of a page, the row counts as being at its left end. Page
  // 1 rests at x = -150 and passes this test.
  if (!m_scrollView || m_scrollView->gameObject()->transform().localPosition.x >= -50) return;
  const std::int32_t page = m_currPageIndex - 1;
  GotoPage(page >= 0 ? page : 0);
}

void QVInstancePrepareWindow::RightTurnListn() {
  const std::int32_t page = m_currPageIndex + 1;
  // Stays on the last entry: with 8 entries, going right from page 7 asks for 8 and gets 7. With
  // no entries the result is page 0.
  GotoPage(page < m_activePageCount ? page : std::max(0, m_activePageCount - 1));
}

// ---- the selected level ----

void QVInstancePrepareWindow::SetButtonText(engine::GameObject* button, const std::string& key) {
  qvui::SetText(button, "Label", Localization::Get(key));
}

void QVInstancePrepareWindow::RefreshSweepsLeft() {
  // An allowance of 20 with 5 used leaves 15. The used count comes from the last sweep-info reply,
  // the allowance from the current VIP level.
  m_sweepNum = VipSweepAllowance() - m_vipUseNum;
  if (m_sweepNumLabel) m_sweepNumLabel->set_text(Localization::Format("SWEEP_TIME_LEFT", m_sweepNum));
}

// Makes the entry's level the current one and redraws all that depends on it. The level id and
// record are stored early because the SetSweepMoreNum call near the end leads to SetBuyNpcState,
// which reads both.
void QVInstancePrepareWindow::SelectLevel(QVPveEnemySlot& entry) {
  const LocalDataProto::QVLocalNpc& npc = entry.m_localNpc;
  // The icons of the level selected before are dropped first, so they do not mix with the new
  // ones.
  qvui::DestroyAllLater(m_enemySlotList);
  qvui::DestroyAllLater(m_dropItemList);
  if (m_npcPortrait) m_npcPortrait->set_spriteName(npc.m_NpcResName);
  m_challengeNpcId = npc.m_id;
  // The window keeps its own copy of the record, so the buttons do not depend on the entry staying
  // alive.
  m_challengelocalNpc = npc;
  if (const std::vector<std::int32_t>* pets = Scene().GetNpcPetList(npc.m_petListId); pets && m_enemyNode) {
    QVCreatureWidgetKinds::Register();
    for (std::int32_t enemyId : *pets) {
      const auto* enemy = QVCharacterDataMgr::SharedInstance()->GetLocalEnemyInfo(enemyId);
      if (!enemy) {
        // An enemy without a record costs just its own icon; the rest are still built. A failed
        // asset ends the loop instead, since all the icons use the same asset.
        engine::Debug::LogWarning(std::string(kOwner) + ": enemy " + std::to_string(enemyId) + " has no record; no icon");
        continue;
      }
      engine::GameObject* icon =
          qvui::InstantiateAsset(kEnemySlotAsset, "QVUICharacterEnemySlot", m_enemyNode->gameObject());
      if (!icon) break;
      icon->set_name(std::to_string(enemyId));
      icon->transform().localPosition = {0, 0, 0};
      icon->transform().localScale = {1, 1, 1};
      if (auto* slot = icon->GetComponent<QVUICharacterEnemySlot>()) slot->Create(*enemy);
      m_enemySlotList.emplace_back(icon);
    }
    m_enemyNode->Reposition();
  }
  // Reset first, because the drop callback writes a label only if the list holds that id.
  // Otherwise a level without gold would keep showing the previous level's amount.
  if (m_getGoldLabel) m_getGoldLabel->set_text("0");
  if (m_getExpLabel) m_getExpLabel->set_text("0");
  m_dropItemList = qvpve::AddDropIcons(npc.m_dropListId, m_dropNode.Get(), [this](std::int32_t id, std::int32_t amount, engine::GameObject*) {
    if (id == kGold && m_getGoldLabel) m_getGoldLabel->set_text(std::to_string(amount));
    if (id == kExp && m_getExpLabel) m_getExpLabel->set_text(std::to_string(amount));
    // True marks the id as dealt with here; other drops return false.
    return id == kGold || id == kExp || id == kHiddenDrop;
  });
  if (m_emptyPetNode) {
    DestroyChildren(m_emptyPetNode->gameObject());
    for (int i = 0; i < kBackdropCells; ++i) qvui::CopyUnder(m_emptyPetItem.Get(), m_emptyPetNode->gameObject(), std::to_string(i));
    m_emptyPetNode->Reposition();
  }
  if (m_emptyItemNode) {
    DestroyChildren(m_emptyItemNode->gameObject());
    for (int i = 0; i < kBackdropCells; ++i)
      if (QVUIBackpackSlot* cell = QVUIBackpackSlot::Create(nullptr, i, m_emptyItemNode->gameObject()))
        SetCollider(cell->gameObject(), false);
    m_emptyItemNode->Reposition();
  }
  if (m_expendApLabel) m_expendApLabel->set_text(Localization::Format("USE_AP_TITLE", npc.m_apCost));
  m_needApNum = npc.m_apCost;
  // Works out the runs left and sets the captions for the new level, replacing what the previous
  // level left in m_sweepMoreNum.
  entry.SetSweepMoreNum(npc.m_id);
  // Received by the enabled entries, which turn their check mark on or off by comparing this id
  // with their own.
  events::Messenger::Broadcast<std::int32_t>(QVMacro::CST_CLICK_NPC, npc.m_id);
}

// Rereads how often the selected level was bought and picks captions from the runs left. It relies
// on m_sweepMoreNum being up to date, so callers set that first.
void QVInstancePrepareWindow::SetBuyNpcState() {
  buyedNpcTimes = Store().GetLevelBuyTimes(m_challengeNpcId);
  m_remainNpcTimes = VipBuyAllowance() - buyedNpcTimes;
  // Without a positive daily limit nothing can be bought, so the captions are left alone.
  if (DailyLimit() < 1) return;
  if (m_sweepMoreNum != 0) {
    if (m_sweepMoreNum < 1) return;
    SetButtonText(m_challengeNpcBtn.Get(), "ARENA_TITLE_12");
    SetButtonText(m_sweepBtn.Get(), "SWEEP");
    // The button offers the smaller of the two counts: 4 runs left on the level and 3 sweeps left
    // today show 3.
    if (m_sweepMoreLabel)
      m_sweepMoreLabel->set_text(Localization::Format("SWEEP_NUM", std::min(m_sweepNum, m_sweepMoreNum)));
    return;
  }
  // No runs left. The buy caption also appears when no purchases remain, because the tap is then
  // answered in ChallengeNpcListen with a notice or the recharge question.
  if (m_remainNpcTimes >= 0) {
    SetButtonText(m_challengeNpcBtn.Get(), "BUY");
    SetButtonText(m_sweepBtn.Get(), "CANNOT_SWEEP");
    SetButtonText(m_sweepMoreBtn.Get(), "CANNOT_SWEEP");
  }
}

// ---- buttons ----

void QVInstancePrepareWindow::ChallengeNpcListen() {
  if (!m_challengelocalNpc) return;
  const std::int32_t limit = DailyLimit();
  auto challenge = [this] { QVBattleManager::OnNpcBattle(*m_challengelocalNpc); };
  if (limit < 0) {
    // Short stamina opens the stamina purchase here, while a level with a daily limit shows a
    // plain notice.
    if (PlayerAp() < m_needApNum)
      QVScreens::Get().ShowBuyAp();
    else
      challenge();
    return;
  }
  if (limit == 0) return;
  if (m_sweepMoreNum >= 1) {
    if (PlayerAp() < m_needApNum)
      QVPopupWindow::ShowPopupWindow(Localization::Get("NO_AP_NUM"));
    else
      challenge();
    return;
  }
  if (m_sweepMoreNum < 0) return;
  if (m_remainNpcTimes > 0) {
    // The price is that of the next purchase: after 2 purchases the third is looked up.
    const std::int32_t price = QVVipLocalDataMgr::GetInstance()->VipExpendPrice(buyedNpcTimes + 1,
                                                                                QVVipLocalDataMgr::E_VX_HARD_NPC_TIMES);
    // The question can outlive this window. The handle lets the callback find that out and do
    // nothing, where a captured raw pointer would dangle.
    engine::Handle<QVInstancePrepareWindow> self(this);
    QVQueryWindow::ShowQueryWindow(Localization::Get("CHALLENGE_TIMES_BUY"),
                                   Localization::Format("CHALLENGE_BUY_CONTENT", price, limit, m_remainNpcTimes),
                                   Localization::Get("BUY"), "", [self] {
                                     if (self) self->BuyNpcChallengeTimes();
                                   }, nullptr);
  } else if (m_remainNpcTimes == 0) {
    // At the highest VIP level recharging cannot raise the allowance, so the player is just told
    // that no purchases remain.
    if (QVPlayer::sharedInstance()->GetVipLv() >= QVVipLocalDataMgr::GetInstance()->GetMaxVipLv()) {
      QVPopupWindow::ShowPopupWindow(Localization::Get("AP_BUY_NO_BUY_TIME"));
    } else {
      engine::Handle<QVInstancePrepareWindow> self(this);
      QVQueryWindow::ShowQueryWindow(Localization::Get("TIP"), Localization::Get("CHALLENGE_BUY_RECHARGE_TIP"), "", "",
                                     [self] {
                                       if (self) self->GotoRechargeWindow();
                                     }, nullptr);
    }
  }
}

// The flag set here is cleared by whatever answer arrives, so a refused purchase can be tried
// again.
void QVInstancePrepareWindow::BuyNpcChallengeTimes() {
  if (m_buying) return;  // a paid request goes out once
  m_buying = true;
  protocol::BuyLevelAttackTimesCS req;
  req.levelId = m_challengeNpcId;
  HttpMgr::HttpCmdRequest(E_BUY_NPC_TIMES_1204, req, true);
}

void QVInstancePrepareWindow::GotoRechargeWindow() {
  QVScreens::Get().GotoRecharge();
}

void QVInstancePrepareWindow::SweepbtnListen() {
  // Stamina is tested before runs, so a player short of both sees the stamina purchase first.
  if (PlayerAp() < m_needApNum) {
    QVScreens::Get().ShowBuyAp();
  } else if (m_sweepMoreNum < 1) {
    QVPopupWindow::ShowPopupWindow(Localization::Get("NO_SWEEP_TIME"));
  } else {
    SetSweep(1);
  }
}

void QVInstancePrepareWindow::sweepMoreListen() {
  // The count the button shows: the level's runs left, capped by the sweeps left.
  const std::int32_t runs = std::min(m_sweepMoreNum, m_sweepNum);
  // Three runs at 6 stamina need 18. With no runs the product is 0, so the stamina test lets it
  // through and the notice about missing sweeps appears.
  if (PlayerAp() < runs * m_needApNum) {
    QVScreens::Get().ShowBuyAp();
  } else if (runs < 1) {
    QVPopupWindow::ShowPopupWindow(Localization::Get("NO_SWEEP_TIME"));
  } else {
    SetSweep(runs);
  }
}

// One sweep may be open at a time; further calls are ignored until its answer arrives. Level and
// count are stored together because the player may select another level in the meantime, and the
// runs have to be credited to the level that was asked for.
void QVInstancePrepareWindow::SetSweep(std::int32_t n) {
  if (m_pendingSweep) return;
  m_sweepTimes = n;
  m_pendingSweep = std::make_pair(m_challengeNpcId, n);
  protocol::StartWipeCS req;
  req.levelId = m_challengeNpcId;
  req.n = n;
  HttpMgr::HttpCmdRequest(E_START_SWEEP_MSG_1213, req, true);
}

void QVInstancePrepareWindow::CloseListen() {
  // Back to the window the level was picked from.
  if (QVPvePrePareWindow* chapters = QVPvePrePareWindow::GetInstance()) {
    chapters->gameObject()->SetActive(true);
    chapters->Show(nullptr);
  } else if (QVShowItemInfoWindow* info = QVShowItemInfoWindow::GetInstance()) {
    info->gameObject()->SetActive(true);
  } else if (QVBackpackWindow* backpack = QVBackpackWindow::GetInstance()) {
    backpack->gameObject()->SetActive(true);
  }
  QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_INSTANCE_PVE_PREPARE);
}

// Ties each reply number to its effect on the window. For a sweep, the Always handler has to run
// before the typed one, since it moves the request from m_pendingSweep to m_answeredSweep, where
// the typed handler picks it up.
void QVInstancePrepareWindow::DeclareReplies() {
  m_replies.Always(E_BUY_NPC_TIMES_1204, [this] { m_buying = false; })
      .OnDone(E_BUY_NPC_TIMES_1204,
              [this] {
                // The store is told first, because SetBuyNpcState reads the purchase count back
                // from it.
                Store().BuyChallengeTimes(m_challengeNpcId);
                // A purchase is offered at zero runs left and adds one daily limit. With a limit
                // of 3, 1 bought and 6 made, 3 * 2 - 6 = 0 becomes 3 * 3 - 6 = 3.
                m_sweepMoreNum = DailyLimit();
                SetBuyNpcState();
              })
      // Any answer ends the sweep asked for.
      .Always(E_START_SWEEP_MSG_1213, [this] { m_answeredSweep = std::exchange(m_pendingSweep, std::nullopt); })
      .On<protocol::StartWipeSC>(E_START_SWEEP_MSG_1213,
                                 [this](const protocol::StartWipeSC& reply) {
                                   // The runs count once, on the level they were asked for.
                                   if (const auto swept = std::exchange(m_answeredSweep, std::nullopt))
                                     Store().AddChallengeNum(swept->first, swept->second);
                                   m_startWipe = reply;
                                   QVSweep::Create(reply, gameObject());
                                   // Both sweep buttons stay off while the results are shown;
                                   // ResetSweepButtons turns them back on.
                                   SetCollider(m_sweepBtn.Get(), false);
                                   SetCollider(m_sweepMoreBtn.Get(), false);
                                 })
      .On<protocol::WipeInfoSC>(E_GET_SWEEP_MSG_1212, [this](const protocol::WipeInfoSC& info) { TakeSweepInfo(info); });
}

// Order matters: the sweeps left are computed before the first entry is tapped, since that tap
// uses them to work out the level's runs.
void QVInstancePrepareWindow::TakeSweepInfo(const protocol::WipeInfoSC& info) {
  m_vipUseNum = info.wipeTimes;
  RefreshSweepsLeft();
  // Happens once per window. Later replies, for example after ReceiveSweep is called again, leave
  // the player's own selection as it is.
  if (isclickNpc) {
    QVPveEnemySlot* first = nullptr;
    if (m_createType == E_ASSIGN_NPC)
      first = m_assignNpcInfo ? EntryOf(m_assignNpcInfo->m_id) : nullptr;
    else if (!m_npcItemList.empty() && m_npcItemList.front())
      first = m_npcItemList.front()->GetComponent<QVPveEnemySlot>();
    // Takes the same path as a real tap, so a locked level shows its notice and is not selected.
    if (first) first->OnClick();
    isclickNpc = false;
  }
  // Each enabled entry hears this, and the one holding the selected level recomputes its runs.
  events::Messenger::Broadcast<std::int32_t>(QVMacro::CST_UPDATE_SWEEP_MORE_NUM, m_challengeNpcId);
}

void QVInstancePrepareWindow::ResetSweepButtons() {
  SetCollider(m_sweepBtn.Get(), true);
  SetCollider(m_sweepMoreBtn.Get(), true);
}

// ---- a level entry ----

void QVPveEnemySlot::Awake() {
  engine::GameObject* r = gameObject();
  m_starNode = qvui::Part<uikit::UIGrid>(r, "StarNode", "QVPveEnemySlot");
  m_starItem = qvui::Part<uikit::UISprite>(r, "StarItem", "QVPveEnemySlot");
  // Template for InstanceStar, kept hidden; the copies are what is shown.
  if (m_starItem) m_starItem->gameObject()->SetActive(false);
  m_nameLabel = qvui::Part<uikit::UILabel>(r, "NameLabel", "QVPveEnemySlot");
  m_portraitSp = qvui::Part<uikit::UISprite>(r, "Portrait", "QVPveEnemySlot");
  m_checkState = qvui::Child(r, "CheckState", "QVPveEnemySlot");
  if (m_checkState) m_checkState->SetActive(false);
}

void QVPveEnemySlot::Start() { qvui::OnClick(gameObject(), [this] { OnClick(); }); }

// Listeners are registered on enabling and removed on disabling, so a disabled entry misses
// broadcasts. The stars are therefore reread from the store here.
void QVPveEnemySlot::OnEnable() {
  events::Messenger::AddListener(QVMacro::CST_UPDATE_SWEEP_MORE_NUM, this, &QVPveEnemySlot::OnSweepMoreNum);
  events::Messenger::AddListener(QVMacro::CST_CLICK_NPC, this, &QVPveEnemySlot::OnClickNpc);
  UpdateStarsState();
}

void QVPveEnemySlot::OnDisable() {
  events::Messenger::RemoveListener(QVMacro::CST_UPDATE_SWEEP_MORE_NUM, this, &QVPveEnemySlot::OnSweepMoreNum);
  events::Messenger::RemoveListener(QVMacro::CST_CLICK_NPC, this, &QVPveEnemySlot::OnClickNpc);
}

void QVPveEnemySlot::OnSweepMoreNum(std::int32_t npcId) { SetSweepMoreNum(npcId); }

// Fills the entry and derives its state from the store. It can be called again for the same level,
// as RefreshPassState does, which is why the old stars are cleared first.
void QVPveEnemySlot::Create(const LocalDataProto::QVLocalNpc& npc, std::int32_t pos) {
  m_pageIndex = pos;
  m_localNpc = npc;
  if (m_nameLabel) m_nameLabel->set_text(npc.m_name);
  if (m_portraitSp) m_portraitSp->set_spriteName(npc.m_NpcResName);
  ClearStarList();
  const protocol::Level* level = Store().GetPbLevelInfo(npc.m_id);
  m_currLevel = level ? std::optional<protocol::Level>(*level) : std::nullopt;
  const std::int32_t stars = Store().GetLevelStarNum(npc.m_id);
  // A star count of -1 means the level is not open yet.
  if (stars == -1) {
    m_passType = LOCKED;
    if (m_portraitSp) m_portraitSp->SetGray();
  } else if (Store().IsPassLevel(npc.m_id)) {
    m_passType = PASSED;
    // Lit stars come first: with 2 stars, indices 0 and 1 are lit and the later ones dark. A level
    // that is open but not passed gets no star icons.
    for (std::int32_t k = 0; k < QVInstanceDataMgr::CST_MAX_STAR_NUM; ++k) InstanceStar(k < std::min(stars, 3));
    if (m_starNode) m_starNode->Reposition();
  } else {
    m_passType = UNPASS;
  }
}

// A level won while the window was open passes at once and opens the next.
void QVPveEnemySlot::RefreshPassState() {
  const bool passed = Store().IsPassLevel(m_localNpc.m_id);
  const bool open = Store().GetLevelStarNum(m_localNpc.m_id) != -1;
  // Returns if both facts still match the stored state. An UNPASS entry whose level has since been
  // passed fails the first comparison and is rebuilt.
  if ((m_passType == PASSED) == passed && (m_passType == LOCKED) == !open) return;
  // Create can grey the portrait but does not undo it, so a level that has just opened would stay
  // grey without this.
  if (m_portraitSp && m_portraitSp->isGray()) m_portraitSp->ResetOriginAtlas();
  Create(m_localNpc, m_pageIndex);
}

void QVPveEnemySlot::InstanceStar(bool lit) {
  if (!m_starItem || !m_starNode) return;
  engine::GameObject* star = qvui::CopyUnder(m_starItem->gameObject(), m_starNode->gameObject(),
                                              "star" + std::to_string(m_npcStarList.size()));
  if (!star) return;
  if (auto* sprite = star->GetComponent<uikit::UISprite>()) sprite->set_spriteName(lit ? "star_01" : "star_05");
  m_npcStarList.emplace_back(star);
}

void QVPveEnemySlot::ClearStarList() { qvui::DestroyAllLater(m_npcStarList); }
void QVPveEnemySlot::ClearNpcPetList() {
  // The icons belong to the window, so this clears the enemies of the selected level, whichever
  // entry it is called on.
  if (m_prePareWindow) qvui::DestroyAllLater(m_prePareWindow->m_enemySlotList);
}

void QVPveEnemySlot::UpdateStarsState() {
  // There is nothing to repaint before Create has run or while the level is not passed, since no
  // star icons exist then.
  if (m_localNpc.m_id == 0 || !m_currLevel || m_npcStarList.empty()) return;
  const protocol::Level* level = Store().GetPbLevelInfo(m_currLevel->id);
  if (!level) return;
  m_currLevel = *level;
  // Repaints the existing icons from the current star count without creating any, so improving
  // from 1 star to 3 lights the second and third.
  for (std::size_t k = 0; k < m_npcStarList.size(); ++k)
    if (auto* sprite = m_npcStarList[k] ? m_npcStarList[k]->GetComponent<uikit::UISprite>() : nullptr)
      sprite->set_spriteName(static_cast<std::int32_t>(k) < level->star ? "star_01" : "star_05");
}

void QVPveEnemySlot::HideCheckActive(std::int32_t npcId) {
  // Shows as well as hides: the mark is on for the entry whose level was selected and off for the
  // others.
  if (m_checkState) m_checkState->SetActive(npcId == m_localNpc.m_id);
}

void QVPveEnemySlot::OnClick() {
  if (m_passType == LOCKED) {
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("NPC_LOCK"));
    return;
  }
  QVInstancePrepareWindow* wnd = m_prePareWindow.Get();
  // Tapping the level already selected does nothing, which avoids rebuilding its icons.
  if (!wnd || wnd->m_challengeNpcId == m_localNpc.m_id) return;
  wnd->SelectLevel(*this);
}

void QVPveEnemySlot::SetSweepMoreNum(std::int32_t npcId) {
  QVInstancePrepareWindow* wnd = m_prePareWindow.Get();
  // Broadcast ids reach the other entries too; only the one holding this level may write the
  // window's counts.
  if (!wnd || npcId != m_localNpc.m_id) return;
  const std::int32_t limit = m_localNpc.m_ChallengeTimesPerDay;
  const std::int32_t bought = Store().GetLevelBuyTimes(npcId);
  const std::int32_t made = Store().GetlevelChallengeNum(npcId);
  wnd->m_sweepMoreNum = QVInstancePrepareWindow::SweepsPossible(limit, bought, made, wnd->m_sweepNum);
  // Set before SetBuyNpcState, which replaces it with the caption for no sweeps when the runs are
  // used up.
  wnd->SetButtonText(wnd->m_sweepBtn.Get(), "SWEEP");
  // For a level without a daily limit the count is already the sweeps left capped at 10, and there
  // is nothing to buy, so it ends here.
  if (limit * (1 + bought) == -1) {
    if (wnd->m_sweepMoreLabel)
      wnd->m_sweepMoreLabel->set_text(uikit::Localization::Format("SWEEP_NUM", wnd->m_sweepMoreNum));
    return;
  }
  if (wnd->m_sweepMoreLabel)
    wnd->m_sweepMoreLabel->set_text(
        uikit::Localization::Format("SWEEP_NUM", std::min(wnd->m_sweepNum, wnd->m_sweepMoreNum)));
  wnd->SetBuyNpcState();
}
