/*
 * Drives the two-tab fight window, with friend invitations on one tab and arena rings on the
 * other, and the rows both tabs share. Create checks the player's level, opens the window and
 * fills the invitation rows from the store in QVInteractionDataMgr. Ring rows come from server
 * replies instead: OnEnable, the ring tab, paging and refresh ask for a list, and the handlers set
 * up in DeclareReplies write it into the rows. Taps on rows send their requests through the same
 * manager. Ring rows are hidden and reused rather than destroyed while the window lives.
 */
#include "client/social/interaction/qv_friend_fight_window.h"

#include <cmath>

#include "client/app/qv_ext_res_download.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_pvp_screens.h"
#include "client/core/qv_utils.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/social/interaction/qv_arena_handle_window.h"
#include "client/social/interaction/qv_interaction_data_mgr.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_waiting_window.h"
#include "client/ui/qv_window_asset.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/touch.h"

using QVNetworkProtocol::QVProtocol;
using uikit::Localization;
using GO = engine::GameObject;
using Mgr = QVInteractionDataMgr;

namespace {

// Message numbers to which DeclareReplies attaches its handlers; they have to match the server's.
enum : int32_t {
  E_SHIELD_INVITE_5233 = 5233,
  E_GET_RING_LIST_INFO_5250 = 5250,
  E_CHALLENGE_RING_5254 = 5254,
  E_QUICK_ENTER_RING_5255 = 5255,
  E_SRARCH_RING_5256 = 5256,
  E_RING_PLAYER_ENTER_5257 = 5257,
  E_RING_UPDATE_5258 = 5258,
};
// Create turns away players below this level: 11 gets the popup, 12 gets the window.
constexpr int32_t kFriendFightLevel = 12;

using qvui::OnClick;
using qvui::Child;
using qvui::Part;
using qvui::Show;
using qvui::SetText;
// Null stands for an empty handle as well as an object without the row component, so callers test
// a row's usability with this one call.
QVFriendFightItem* ItemOf(const engine::Handle<GO>& h) { return h ? h->GetComponent<QVFriendFightItem>() : nullptr; }
// The button at `path` with its click bound (a missing one is logged).
engine::Handle<uikit::UIButton> BindButton(GO* root, std::string_view path, const char* owner, std::function<void()> fn) {
  OnClick(root, path, owner, std::move(fn));
  return engine::Handle<uikit::UIButton>(qvui::Get<uikit::UIButton>(root, path));
}

}  // namespace

// ---- rows ----

QVFriendFightItem* QVFriendFightItem::Create(GO* parent) {
  GO* go = qvui::InstantiateAsset(kAsset, "QVFriendFightItem", parent);
  if (!go) return nullptr;
  // A row component already on the layout is kept and one is added otherwise, so null means that
  // the asset could not be made.
  auto* item = go->GetComponent<QVFriendFightItem>();
  return item ? item : go->AddComponent<QVFriendFightItem>();
}

QVFriendFightItem* QVFriendFightItem::CreateFriendFight(GO* parent, const protocol::FriendFightMsg& fight) {
  QVFriendFightItem* item = Create(parent);
  if (item) item->ShowOrUpdateFriendFight(fight);
  return item;
}

QVFriendFightItem* QVFriendFightItem::CreateArenaFight(GO* parent, const protocol::Ring& ring) {
  QVFriendFightItem* item = Create(parent);
  if (item) item->ShowOrUpdateRingFight(ring);
  return item;
}

void QVFriendFightItem::Awake() {
  GO* r = gameObject();
  const char* owner = "QVFriendFightItem";
  nameLabel = Part<uikit::UILabel>(r, "Name", owner);
  levelLabel = Part<uikit::UILabel>(r, "Level", owner);
  vipLvLabel = Part<uikit::UILabel>(r, "Vip", owner);
  fightingNum = Part<uikit::UILabel>(r, "Fighting", owner);
  headSprite = Part<uikit::UISprite>(r, "Head", owner);
  desLabel = Part<uikit::UILabel>(r, "Des", owner);
  // One layout serves both kinds of row: invitations use BtnGroup, whose State_ children SetState
  // switches, and rings use ArenaInfo.
  btnGroupGo = Child(r, "BtnGroup", owner);
  arenaInfoGo = Child(r, "ArenaInfo", owner);
  arenaNmaeLabel = Part<uikit::UILabel>(r, "ArenaInfo/Name", owner);
  limitLevelLabel = Part<uikit::UILabel>(r, "ArenaInfo/Limit", owner);
  arenaNumber = Part<uikit::UILabel>(r, "ArenaInfo/Number", owner);
  lockGo = Child(r, "ArenaInfo/Lock", owner);
  acceptBtn = BindButton(r, "BtnGroup/State_0/AcceptBtn", owner, [this] { OnClickAccept(); });
  refuseBtn = BindButton(r, "BtnGroup/State_0/RefuseBtn", owner, [this] { OnClickRefuse(); });
  interactionVsBtn = BindButton(r, "BtnGroup/State_1/InviteBtn", owner, [this] { OnClickInteractionVs(); });
  enterBtn = BindButton(r, "ArenaInfo/EnterBtn", owner, [this] { OnClickEnterArena(); });
}

void QVFriendFightItem::InitPlayerInfo(const std::string& name, int32_t level, int32_t vip, int32_t fighting,
                                       const std::string& icon) {
  // The name is escaped so that markup codes inside it show as plain text instead of changing the
  // label.
  SetText(nameLabel, uikit::EscapeMarkup(name));
  SetText(levelLabel, Localization::Format("LEVEL", level));
  SetText(vipLvLabel, std::to_string(vip));
  SetText(fightingNum, std::to_string(fighting));
  if (headSprite) headSprite->set_spriteName(icon);
}

void QVFriendFightItem::ShowOrUpdateFriendFight(const protocol::FriendFightMsg& fight) {
  // Stored before SetState runs, because state 0 reads lastTime from it and the button handlers
  // take their ids from it.
  m_FriendFightInfo = fight;
  InitPlayerInfo(fight.name.value_or(""), fight.level, fight.vipLevel, fight.fightingCapacity,
                 fight.iconUrl.value_or(""));
  SetState(fight.status);
}

void QVFriendFightItem::SetState(int32_t state) {
  GO* group = btnGroupGo.Get();
  if (!group) return;
  for (GO* c : group->children()) c->SetActive(false);
  // States above 6 share the State_6 group, so 9 shows State_6. A state without a matching child
  // leaves the whole group hidden and the timer untouched.
  GO* shown = group->Find("State_" + std::to_string(std::min(state, 6)));
  if (!shown) return;
  shown->SetActive(true);
  if (state < 0) return;
  switch (state) {
    case 0:
      // Repeated state 0 updates keep the first time base, so the count-down does not jump back.
      // OnDisable clears the flag, so the first state 0 update after a hide takes a new lastTime
      // and base.
      if (!m_IsCreate) {
        m_IsCreate = true;
        m_Timer = m_FriendFightInfo ? static_cast<int32_t>(m_FriendFightInfo->lastTime) : 0;
        m_lastRealTime = engine::Time::realtimeSinceStartup();
        m_counting = true;
        // An inactive row just keeps the base and m_counting; OnEnable starts the routine from
        // them once the row is shown.
        if (gameObject()->activeInHierarchy()) StartCountDown();
      }
      return;
    case 2:
    case 3:
      return;
    case 5:
      OverTime();
      return;
    default:  // 1, 4, 6 and above
      m_counting = false;
      StopCoroutine("CountDown");
      SetText(desLabel, "");
      return;
  }
}

void QVFriendFightItem::StartCountDown() {
  // Stopping first keeps a single count-down per row, whether the start comes from SetState or
  // from OnEnable.
  StopCoroutine("CountDown");
  StartCoroutine("CountDown", CountDown());
}

engine::Routine QVFriendFightItem::CountDown() {
  co_await engine::NextFrame();  // the first step a frame after the base
  for (;;) {
    m_elapsedTime = engine::Time::realtimeSinceStartup() - m_lastRealTime;
    const float rest = static_cast<float>(m_Timer) - m_elapsedTime;
    // With m_Timer 30, 0.5 s elapsed shows 29 and 30.5 s still shows 0; the timeout text comes at
    // 31 s.
    if (rest <= -1.0f) {  // below 0 once truncated toward zero
      OverTime();
      co_return;
    }
    SetText(desLabel, Localization::Format("INVITE_COUNTDOWN", static_cast<int>(rest) % 60));
    co_await engine::NextFrame();
  }
}

void QVFriendFightItem::OverTime() {
  // Reached from the count-down's own end and from state 5. Clearing m_counting keeps OnEnable
  // from restarting a finished count-down.
  m_counting = false;
  StopCoroutine("CountDown");
  SetText(desLabel, Localization::Get("INVITE_HAS_TIMED_OUT"));
}

void QVFriendFightItem::OnEnable() {
  // Time spent hidden (another tab) counts: the same base goes on.
  if (m_lastRealTime > 0 && m_counting) StartCountDown();
}

void QVFriendFightItem::OnDisable() {
  StopCoroutine("CountDown");
  m_IsCreate = false;
}

void QVFriendFightItem::HandleMessage(uint32_t replyType) {
  // A row that shows a ring holds no invitation, so there is nothing to answer.
  if (!m_FriendFightInfo) return;
  Mgr::SendFriendFightReplyMessage(m_FriendFightInfo->indexId, Mgr::OtherParty(*m_FriendFightInfo),
                                   static_cast<Mgr::ReplyType>(replyType));
}

void QVFriendFightItem::OnClickAccept() { HandleMessage(Mgr::Accept); }
void QVFriendFightItem::OnClickRefuse() { HandleMessage(Mgr::Refuse); }

void QVFriendFightItem::OnClickInteractionVs() {
  if (!m_FriendFightInfo) return;
  // The opponent's id is taken before the window closes, because this row belongs to that window.
  // If the player was the one invited, the inviter is challenged, and the other way round.
  const int32_t other = m_FriendFightInfo->defendId == QVPlayer::sharedInstance()->GetId()
                            ? m_FriendFightInfo->attackeId
                            : m_FriendFightInfo->defendId;
  QVUIWindowMgr::CloseWindow(QVFriendFightWindow::kWindowId);
  Mgr::SendFriendFightMessage(other);
}

void QVFriendFightItem::ShowOrUpdateRingFight(const protocol::Ring& ring) {
  m_RingFight = ring;
  if (ring.playerInfo)
    InitPlayerInfo(ring.playerInfo->name.value_or(""), ring.playerInfo->level, ring.playerInfo->vipLevel,
                   ring.playerInfo->fightingCapacity, ring.playerInfo->iconUrl.value_or(""));
  SetText(arenaNmaeLabel, uikit::EscapeMarkup(ring.ringName.value_or("")));
  qvui::Show(arenaInfoGo, true);
  SetText(limitLevelLabel, Localization::Format("LIMIT_LEVEL", ring.levelLimitMin, ring.levelLimitMax));
  SetText(arenaNumber, Localization::Format("ARENA_NUMBER", ring.ringId));
  qvui::Show(lockGo, ring.mlock);
  // The row may be a reused one that InitRingFight or RemoveRingFight has hidden, so filling it
  // also shows it.
  gameObject()->SetActive(true);
}

void QVFriendFightItem::OnClickEnterArena() {
  if (!m_RingFight) return;
  // A locked ring goes through the Enter dialog first; an open one is entered at once with an
  // empty string in place of what the dialog would supply.
  if (m_RingFight->mlock)
    QVArenaHandleWindow::Create(QVArenaHandleWindow::HandleType::Enter, m_RingFight->ringId, true);
  else
    Mgr::SendEnterArenaMessage(m_RingFight->ringId, "");
}

// ---- window ----

QVFriendFightWindow* QVFriendFightWindow::Create() {
  // Callers have to expect null: here for too low a level, and from _Create when resources are
  // still to be downloaded or the window cannot be opened.
  if (QVPlayer::sharedInstance()->GetLv() < kFriendFightLevel) {
    QVPopupWindow::ShowPopupWindow(Localization::Get("CANT_PRIVATE_FIGHT_TIP"));
    return nullptr;
  }
  QVFriendFightWindow* wnd = _Create();
  if (wnd) wnd->Show();
  return wnd;
}

QVFriendFightWindow* QVFriendFightWindow::_Create() {
  // When the level calls for a download, the window stays closed and the battle scene is told to
  // close instead.
  if (QVExternalResDownloadDataMgr::SharedInstance()->CheckIfNeedDownloadByLv()) {
    events::Messenger::Broadcast<>(QVMacro::CST_BATTLE_CLOSE_SCENE);
    return nullptr;
  }
  return qvui::OpenStackWindow<QVFriendFightWindow>(kAsset, kWindowId, "QVFriendFightWindow");
}

QVFriendFightWindow* QVFriendFightWindow::CtrateRingWindow() {
  // Create has already shown the invitation tab, so if OnClickArenaFight finds the ring tab
  // locked, the window simply stays there.
  QVFriendFightWindow* wnd = Create();
  if (wnd) wnd->OnClickArenaFight();
  return wnd;
}

void QVFriendFightWindow::Awake() {
  GO* r = gameObject();
  const char* owner = "QVFriendFightWindow";
  friendFightGrid = Child(r, "FriendFightPanel/Grid", owner);
  ringFightGrid = Child(r, "ArenaFightPanel/Grid", owner);
  showNoFight = Child(r, "FriendFightPanel/NoFight", owner);
  shieldInviteToggle = Part<uikit::UIToggle>(r, "FriendFightPanel/ShieldToggle", owner);
  titleLabel = Part<uikit::UILabel>(r, "Title", owner);
  friendFightCheck = Child(r, "FriendFightBtn/Check", owner);
  friendFightBg = Child(r, "FriendFightBtn/Bg", owner);
  friendFightPanel = Child(r, "FriendFightPanel", owner);
  arenaFightCheck = Child(r, "ArenaFightBtn/Check", owner);
  arenaFightBg = Child(r, "ArenaFightBtn/Bg", owner);
  arenaFightPanel = Child(r, "ArenaFightPanel", owner);
  pageGo = Child(r, "Page", owner);
  pageLabel = Part<uikit::UILabel>(r, "Page/Label", owner);
  refreshBtn = Child(r, "ArenaFightPanel/RefreshBtn", owner);
  refreshLabel = Part<uikit::UILabel>(r, "ArenaFightPanel/RefreshBtn/Label", owner);
  refreshSprite = Part<uikit::UISprite>(r, "ArenaFightPanel/RefreshBtn/Sprite", owner);
  // Binding the routine to its name lets SetRefreshState start it with the name alone.
  BindRoutine("RefreshCooling", &QVFriendFightWindow::RefreshCooling);
  // Set up at creation, so a caller can pick the ring tab right after.
  OnClick(r, "CloseBtn", owner, [this] { OnclickClose(); });
  friendFightCheckBtn = BindButton(r, "FriendFightBtn", owner, [this] { OnClickFriendFight(); });
  arenaFightCheckBtn = BindButton(r, "ArenaFightBtn", owner, [this] { OnClickArenaFight(); });
  prevPageBtn = BindButton(r, "Page/PrevBtn", owner, [this] { OnClickPrevPageBtn(); });
  nextPageBtn = BindButton(r, "Page/NextBtn", owner, [this] { OnClickNextPageBtn(); });
  OnClick(r, "ArenaFightPanel/RefreshBtn", owner, [this] { OnClickRefreshBtn(); });
  if (refreshBtn) refreshCollider = engine::Handle<uikit::BoxCollider>(refreshBtn->GetComponent<uikit::BoxCollider>());
  createArenaFightBtn = BindButton(r, "ArenaFightPanel/CreateBtn", owner, [this] { OnClickCreateFight(); });
  seachArenaFightBtn = BindButton(r, "ArenaFightPanel/SearchBtn", owner, [this] { OnClickSearchFight(); });
  quickEnterBtn = BindButton(r, "ArenaFightPanel/QuickBtn", owner, [this] { OnClickQuickEnter(); });
  if (shieldInviteToggle) {
    // The stored value goes in before the listener is added, so setting up the toggle does not
    // send a shield request.
    shieldInviteToggle->set_value(Mgr::SharedInstance()->shieldInvite);
    shieldInviteToggle->onChange.Add([this] {
      // m_settingToggle marks changes made by the code itself; just the player's own taps reach
      // the server.
      if (!m_settingToggle) OnToggleValueChange();
    });
  }
  OnClickFriendFight();
}

void QVFriendFightWindow::OnEnable() {
  events::Messenger::AddListener<protocol::FriendFightMsg>(
      QVMacro::CST_FRIEND_FIGHT_UPDATE, this, [this](const protocol::FriendFightMsg& f) { UpdateFriendFightItem(f); });
  // QVFriendFightTips listens to this event and stops its wiggle, so opening the window counts as
  // having seen the invitations.
  events::Messenger::Broadcast<>(QVMacro::CST_CLOSE_FIGHT_WINDOW);
  // The handlers are declared before listening starts, and the list is requested last, so its
  // reply finds them in place.
  DeclareReplies();
  m_replies.Listen(this);
  Mgr::SendGetRingListMessage(m_CurrentPage);
}

void QVFriendFightWindow::OnDisable() {
  events::Messenger::RemoveListener<protocol::FriendFightMsg>(QVMacro::CST_FRIEND_FIGHT_UPDATE, this);
  m_replies.Stop();
}

void QVFriendFightWindow::OnDestroy() {
  // The arena dialog is an object of its own and would outlive the window, so the one still held
  // is destroyed here.
  if (QVArenaHandleWindow* dialog = m_ArenaHandleWindow.Get()) engine::Destroy(dialog->gameObject());
  m_FriendFightItem.clear();
  m_ArenaFightItemList.clear();
  QVUIWindow::OnDestroy();
}

void QVFriendFightWindow::Relayout(const engine::Handle<GO>& grid) {
  if (GO* g = grid.Get())
    if (auto* layout = g->GetComponent<uikit::UIGrid>()) layout->Reposition();
}

void QVFriendFightWindow::ShowPageLabel(int32_t total) {
  SetText(pageLabel, std::to_string(m_CurrentPage) + "/" + std::to_string(total));
}

void QVFriendFightWindow::Show() {
  const auto& store = Mgr::SharedInstance()->friendFightDict();
  if (!store.empty()) {
    qvui::Show(showNoFight, false);
    // The store is walked from its last entry to its first, so the last one becomes the top row;
    // UpdateFriendFightItem likewise puts a new invitation on top.
    for (auto it = store.rbegin(); it != store.rend(); ++it) CreateFightItem(it->second);
    Relayout(friendFightGrid);
  } else {
    qvui::Show(showNoFight, true);
  }
  ShowPageLabel(m_TotalPage);
  events::Messenger::Broadcast<>(QVMacro::CST_CLOSE_FIGHT_WINDOW);
}

void QVFriendFightWindow::OnClickFriendFight() {
  // The open tab shows its Bg and the other tab its Check, so despite the name a visible Check
  // marks the tab that is not open. OnClickArenaFight sets the exact opposite.
  qvui::Show(arenaFightCheck, true);
  qvui::Show(friendFightBg, true);
  qvui::Show(friendFightPanel, true);
  qvui::Show(arenaFightBg, false);
  qvui::Show(arenaFightPanel, false);
  qvui::Show(friendFightCheck, false);
  // Paging applies to the ring list, so the page controls are hidden on this tab.
  qvui::Show(pageGo, false);
  SetText(titleLabel, Localization::Get("INVITE_TITLE"));
}

void QVFriendFightWindow::OnClickArenaFight() {
  // While the feature is locked, the tap changes nothing and sends nothing.
  if (!QVUIDataMgr::Instance()->GetIsLockActive(OPENUI_TZLT)) return;
  qvui::Show(arenaFightCheck, false);
  qvui::Show(friendFightBg, false);
  qvui::Show(friendFightPanel, false);
  qvui::Show(arenaFightBg, true);
  qvui::Show(arenaFightPanel, true);
  qvui::Show(friendFightCheck, true);
  qvui::Show(pageGo, true);
  SetText(titleLabel, Localization::Get("ARENA_FIGHT_TITLE"));
  Mgr::SendGetRingListMessage(1);
}

QVFriendFightItem* QVFriendFightWindow::CreateFightItem(const protocol::FriendFightMsg& fight) {
  QVFriendFightItem* item = QVFriendFightItem::CreateFriendFight(friendFightGrid.Get(), fight);
  if (!item) return nullptr;
  item->gameObject()->set_name(std::to_string(fight.indexId));
  // UpdateFriendFightItem looks rows up by this indexId, so a later message for the same
  // invitation changes its row instead of adding another.
  m_FriendFightItem[fight.indexId] = engine::Handle<GO>(item->gameObject());
  qvui::Show(showNoFight, false);
  return item;
}

void QVFriendFightWindow::UpdateFriendFightItem(const protocol::FriendFightMsg& fight) {
  if (auto it = m_FriendFightItem.find(fight.indexId); it != m_FriendFightItem.end() && ItemOf(it->second)) {
    ItemOf(it->second)->ShowOrUpdateFriendFight(fight);
    return;
  }
  GO* grid = friendFightGrid.Get();
  if (!grid) return;
  const float pitch = grid->GetComponent<uikit::UIGrid>() ? grid->GetComponent<uikit::UIGrid>()->cellHeight : 0;
  // The existing rows move down before the new one is made, so that one is not shifted with them.
  // With a cellHeight of 120, rows at 0 and -120 go to -120 and -240, and the new row takes 0.
  for (GO* c : grid->children()) {
    auto p = c->transform().localPosition;
    c->transform().localPosition = {p.x, p.y - pitch, 0};
  }
  if (QVFriendFightItem* item = CreateFightItem(fight)) item->gameObject()->transform().localPosition = {0, 0, 0};
}

void QVFriendFightWindow::InitRingFight(const std::vector<protocol::Ring>& ringList) {
  if (ringList.empty()) {
    for (auto& h : m_ArenaFightItemList) qvui::Show(h, false);
    return;
  }
  for (size_t i = 0; i < ringList.size(); ++i) {
    // Rows are reused by position, whichever ring they showed before. With five rows and a list of
    // three, rows 0 to 2 are rewritten and 3 and 4 are hidden for a later page.
    if (i < m_ArenaFightItemList.size() && ItemOf(m_ArenaFightItemList[i]))
      ItemOf(m_ArenaFightItemList[i])->ShowOrUpdateRingFight(ringList[i]);
    else
      CreateRingFightItem(ringList[i]);
  }
  for (size_t i = ringList.size(); i < m_ArenaFightItemList.size(); ++i) qvui::Show(m_ArenaFightItemList[i], false);
  Relayout(ringFightGrid);
}

void QVFriendFightWindow::CreateRingFightItem(const protocol::Ring& ring) {
  // A ring that already has a row is updated there, so a repeated ringId does not produce a second
  // row.
  if (QVFriendFightItem* same = ContainsRing(ring.ringId)) return same->ShowOrUpdateRingFight(ring);
  QVFriendFightItem* item = QVFriendFightItem::CreateArenaFight(ringFightGrid.Get(), ring);
  if (!item) return;
  Relayout(ringFightGrid);
  m_ArenaFightItemList.emplace_back(item->gameObject());
}

QVFriendFightItem* QVFriendFightWindow::ContainsRing(int32_t ringId) const {
  // Hidden rows are searched too, since the list keeps them; empty handles are skipped.
  for (const auto& h : m_ArenaFightItemList)
    if (QVFriendFightItem* item = ItemOf(h); item && item->IsContains(ringId)) return item;
  return nullptr;
}

void QVFriendFightWindow::RemoveRingFight(QVFriendFightItem* item) {
  if (!item) return;
  // The row stays in m_ArenaFightItemList while hidden, which lets UpdateRingFightItemData give it
  // to the next new ring.
  item->gameObject()->SetActive(false);
  Relayout(ringFightGrid);
}

void QVFriendFightWindow::UpdateRingFightItemData(const std::vector<protocol::Ring>& ringList) {
  for (const protocol::Ring& ring : ringList) {
    // A stat of 1 adds a ring, 2 rewrites the row that shows it, and other values take that row
    // away. Updates and removals for rings without a row are ignored.
    if (ring.stat != 1) {
      if (QVFriendFightItem* item = ContainsRing(ring.ringId)) {
        if (ring.stat == 2)
          item->ShowOrUpdateRingFight(ring);
        else
          RemoveRingFight(item);
      }
      continue;
    }
    // The test is on the row's own active flag, not on the hierarchy; with the ring tab closed,
    // the hierarchy would make every row look free.
    auto hidden = std::find_if(m_ArenaFightItemList.begin(), m_ArenaFightItemList.end(),
                               [](const engine::Handle<GO>& h) { return h && !h->activeSelf(); });
    // A hidden row is filled first. A new one is made only below m_MaxPage, the page size from the
    // last list reply: with a size of 6 and six rows showing, a seventh ring is dropped.
    if (hidden != m_ArenaFightItemList.end()) {
      ItemOf(*hidden)->ShowOrUpdateRingFight(ring);
      Relayout(ringFightGrid);
    } else if (static_cast<int32_t>(m_ArenaFightItemList.size()) < m_MaxPage) {
      CreateRingFightItem(ring);
    }
  }
}

void QVFriendFightWindow::OnClickPrevPageBtn() {
  // From page 3 this goes to 2 and asks for it; on page 1 it stays there and sends nothing.
  if (m_CurrentPage - 1 > 0) {
    --m_CurrentPage;
    Mgr::SendGetRingListMessage(m_CurrentPage);
  } else {
    m_CurrentPage = 1;
  }
}

void QVFriendFightWindow::OnClickNextPageBtn() {
  // The page number moves before the reply arrives, and the label follows when the list reply
  // calls ShowPageLabel. On page 3 of 3 nothing is sent.
  if (m_CurrentPage + 1 <= m_TotalPage) {
    ++m_CurrentPage;
    Mgr::SendGetRingListMessage(m_CurrentPage);
  } else {
    // No pages at all still keeps page 1: page 0 is never asked for.
    m_CurrentPage = std::max(m_TotalPage, 1);
  }
}

void QVFriendFightWindow::OnClickRefreshBtn() {
  Mgr::SendGetRingListMessage(m_CurrentPage);
  // The button locks as soon as the request is out, whatever the reply, so repeated taps cannot
  // flood the server.
  SetRefreshState(false);
}

void QVFriendFightWindow::SetRefreshState(bool isEnable) {
  // This and RefreshCooling work as a pair: false greys the button and starts the cooling, which
  // calls back with true at zero. Stopping the old routine first keeps two count-downs from
  // writing the same label.
  StopCoroutine("RefreshCooling");
  if (refreshSprite) {
    if (isEnable) {
      refreshSprite->ResetOriginAtlas();
      refreshSprite->color = uikit::Color::white();
    } else {
      refreshSprite->SetGray();
    }
  }
  // With its collider off, the button takes no taps while it cools.
  if (refreshCollider) refreshCollider->set_enabled(isEnable);
  if (!isEnable) StartCoroutine("RefreshCooling");
}

engine::Routine QVFriendFightWindow::RefreshCooling() {
  // The length in seconds comes from the localization table. A text of "5" shows 5 down to 1, one
  // second apart, and unlocks after 5 s; zero or less unlocks at once.
  int n = QVUtils::ParseInt(Localization::Get("REFRESH_TIME"));
  for (;;) {
    if (n <= 0) {
      SetRefreshState(true);
      SetText(refreshLabel, "");
      co_return;
    }
    SetText(refreshLabel, Localization::Format("REFRESH_COOLING", n));
    --n;
    co_await engine::WaitForSeconds(1.0f);
  }
}

void QVFriendFightWindow::OnClickCreateFight() {
  // The handle is kept so that the quick-join reply can close the dialog and OnDestroy can remove
  // it.
  m_ArenaHandleWindow = QVArenaHandleWindow::Create(QVArenaHandleWindow::HandleType::Create, 0, true);
}

void QVFriendFightWindow::OnClickSearchFight() {
  m_ArenaHandleWindow = QVArenaHandleWindow::Create(QVArenaHandleWindow::HandleType::Search, 0, true);
}

void QVFriendFightWindow::OnClickQuickEnter() {
  if (m_ArenaFightItemList.empty()) return QVPopupWindow::ShowPopupWindow(Localization::Get("NO_RING_ITEM"));
  Mgr::SendQuickJoinMessage();
}

void QVFriendFightWindow::OnToggleValueChange() {
  if (shieldInviteToggle) Mgr::SendShieldInviteMessage(shieldInviteToggle->value());
}

void QVFriendFightWindow::OnclickClose() {
  QVUIWindowMgr::CloseWindow(kWindowId);
  // Tells the invite button to put its wiggle back to rest.
  events::Messenger::Broadcast<>(QVMacro::CST_CLOSE_FIGHT_WINDOW);
}

void QVFriendFightWindow::DeclareReplies() {
  m_replies.OnDone(
      E_SHIELD_INVITE_5233, [] {},
      [this](const QVProtocol::RspMsgCntx& rsp) {
        // The store has put the shield back after a refusal; the toggle follows.
        if (shieldInviteToggle && shieldInviteToggle->value() != Mgr::SharedInstance()->shieldInvite) {
          // Without the flag, set_value would run the onChange listener and send the refused
          // setting's opposite as a fresh request. If a tap to true is refused, the store is false
          // again and the toggle returns to false quietly.
          m_settingToggle = true;
          shieldInviteToggle->set_value(Mgr::SharedInstance()->shieldInvite);
          m_settingToggle = false;
        }
        QVReplyTable::ShowRefusal(rsp);
      });
  m_replies.On<protocol::RingListInfoSC>(E_GET_RING_LIST_INFO_5250, [this](const protocol::RingListInfoSC& msg) {
    InitRingFight(msg.rings);
    m_TotalPage = msg.totalPage;
    // Kept for UpdateRingFightItemData, which uses it as the limit on rows.
    m_MaxPage = msg.perPageNum;
    // An empty list is shown as one page, so the label reads "1/1" rather than "1/0", while
    // m_TotalPage itself stays 0.
    ShowPageLabel(msg.totalPage == 0 ? 1 : msg.totalPage);
  });
  m_replies.On<protocol::ChallengeRingSC>(E_CHALLENGE_RING_5254, [](const protocol::ChallengeRingSC& msg) {
    QVWaitingWindow::ShowWaitingWindow(static_cast<float>(msg.time));
  });
  m_replies.On<protocol::QuickJoinRingSC>(E_QUICK_ENTER_RING_5255, [this](const protocol::QuickJoinRingSC& msg) {
    QVWaitingWindow::ShowWaitingWindow(static_cast<float>(msg.time));
    if (QVArenaHandleWindow* dialog = m_ArenaHandleWindow.Get()) dialog->CloseWindow();
  });
  m_replies.On<protocol::SearchRingSC>(E_SRARCH_RING_5256, [this](const protocol::SearchRingSC& msg) {
    // A found ring without a password is entered straight away; otherwise the Enter dialog opens
    // and takes over the handle from the search dialog.
    if (!msg.requiredPassword)
      Mgr::SendEnterArenaMessage(msg.ringId, "");
    else
      m_ArenaHandleWindow = QVArenaHandleWindow::Create(QVArenaHandleWindow::HandleType::Enter, msg.ringId, true);
  });
  m_replies.On<protocol::RingFightMsg>(E_RING_PLAYER_ENTER_5257, [](const protocol::RingFightMsg& msg) {
    // The dialog is reached through its static pointer, because one opened from a locked ring's
    // row is not stored in m_ArenaHandleWindow.
    if (QVArenaHandleWindow* dialog = QVArenaHandleWindow::m_self) dialog->CloseWindow();
    QVWaitingWindow::HideWaitingWindow();
    // The room gets null when the message has no pvpInfo. Otherwise the pointer leads into msg
    // itself, so it can be relied on just for the length of this handler.
    QVPvpScreens::Get().OpenRingPvpRoom(msg.pvpInfo ? &*msg.pvpInfo : nullptr, msg.ringName.value_or(""), msg.ringId,
                                     msg.opStatus);
  });
  // These are changes to single rings, not a whole page, so the page counts and label stay as they
  // are.
  m_replies.On<protocol::RingListInfoSC>(E_RING_UPDATE_5258, [this](const protocol::RingListInfoSC& msg) {
    UpdateRingFightItemData(msg.rings);
  });
}
