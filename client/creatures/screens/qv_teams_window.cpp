/*
 * Builds the editor's slot grid from the owned creatures and takes edits through the save that
 * precedes closing or starting a battle. Awake resolves the layout, then fills and sorts
 * m_characterSlotList, which sorting, filtering and the static lookups through m_self share. A
 * close or start press records its intent in m_isClosed or m_isGoToBattle; if Teams() sends a
 * save, the 1502 handlers registered in OnEnable read that intent and finish the job. A start
 * request raises m_starting, which TakeStart must consume before LaunchBattle runs.
 * StartWithInstance has to store the battle before a start can go out.
 */
#include "client/creatures/screens/qv_teams_window.h"

#include <algorithm>
#include <cstdio>

#include "client/core/qv_macro.h"
#include "client/creatures/qv_teams_data.h"
#include "client/creatures/screens/qv_creature_widget_kinds.h"
#include "client/creatures/screens/qv_ui_character_slot_family.h"
#include "client/creatures/screens/qv_ui_character_sort_btn_list.h"
#include "client/creatures/screens/qv_ui_hero_teams_panel.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "client/net/qv_statistics_sdk.h"
#include "client/player/qv_player.h"
#include "client/ui/qv_combat_power_window.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_window_asset.h"
#include "client/ui/qv_window_id.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::QVProtocol;
using QVNetworkProtocol::ToInt;

namespace {

QVTeamsData& Teams() { return *QVTeamsData::SharedInstance(); }
QVCharacterDataMgr& Mgr() { return *QVCharacterDataMgr::SharedInstance(); }

// Pads the number to three digits, so text order matches number order up to 999: Numbered("slot",
// 7) gives "slot007".
std::string Numbered(const char* word, size_t n) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s%03zu", word, n);
  return buf;
}

// Must name the same kinds that StartBattleReq starts with the PvE team. If the two lists drift
// apart, the window shows one team and checks another.
bool IsLevelKind(QVInstanceType t) {
  return t == QVInstanceType::E_TYPE_NORMAL || t == QVInstanceType::E_TYPE_DRAGON_CORRIDOR ||
         t == QVInstanceType::E_STAR_PALACE;
}

// A control the layout lacks is skipped, so a missing button costs only its own action. The
// wrapper drops the clicked object, which the handlers here don't need.
void OnClick(const engine::Handle<engine::GameObject>& go, std::function<void()> fn) {
  if (go) qvui::OnClick(go.Get(), [fn = std::move(fn)](engine::GameObject*) { fn(); });
}

}  // namespace

QVTeamsWindow* QVTeamsWindow::m_self = nullptr;

QVTeamsWindow* QVTeamsWindow::Create() { return Create(std::nullopt); }

QVTeamsWindow* QVTeamsWindow::Create(std::optional<QVInstanceItem::Info> instance) {
  QVCreatureWidgetKinds::Register();
  auto* wnd = qvui::OpenStackWindow<QVTeamsWindow>(kAsset, QVWindowID::E_WINDOW_ID_TEAMS, "QVTeamsWindow");
  if (!wnd) return nullptr;
  // Runs after the window is open because it works on the toggles, panels and start button that
  // Awake looks up.
  if (instance) wnd->StartWithInstance(*instance);
  return wnd;
}

QVTeamsWindow* QVTeamsWindow::Create(const protocol::Formation& formation, const std::vector<protocol::Card>& enemies,
                                     const LocalDataProto::QVLocalChapterInfo* chapter, QVInstanceType type,
                                     int64_t targetId) {
  QVInstanceItem::Info info;
  info.m_type = type;
  info.m_targetId = targetId;
  info.m_formation = formation;
  info.m_enemyList = enemies;
  // A chapter whose m_battleMap is "forest" gives "forest_01". The null test comes first because
  // the chapter is optional, and the list holds one name in either case.
  info.m_mapIdNameList = {chapter ? chapter->m_battleMap + "_01" : std::string(QVInstanceItem::kServerBattleMap)};
  return Create(std::move(info));
}

void QVTeamsWindow::Awake() {
  engine::GameObject* r = gameObject();
  m_closeBtn = r->Find("CloseBtn");
  m_startBattleBtn = r->Find("StartBattleBtn");
  m_heroesGrid = qvui::Get<uikit::UIGrid>(r, "SlotListPanel/HeroesGrid");
  m_slotBarGrid = qvui::Get<uikit::UIGrid>(r, "SlotListPanel/SlotBarGrid");
  m_slotBarGO = r->Find("SlotBarGO");
  m_slotListPanelCS = qvui::Get<uikit::UIPanel>(r, "SlotListPanel");
  m_sortMethodBtn = r->Find("SortMethodBtn");
  m_sortBtnListParent = r->Find("SortBtnListParent");
  m_typeAllToggle = qvui::Get<uikit::UIToggle>(r, "TypeToggles/All");
  m_typePhysicalToggle = qvui::Get<uikit::UIToggle>(r, "TypeToggles/Physical");
  m_typeMagicalToggle = qvui::Get<uikit::UIToggle>(r, "TypeToggles/Magical");
  m_typeDefenceToggle = qvui::Get<uikit::UIToggle>(r, "TypeToggles/Defence");
  m_typeSpecialToggle = qvui::Get<uikit::UIToggle>(r, "TypeToggles/Special");
  m_usePveFormationToggle = qvui::Get<uikit::UIToggle>(r, "UsePveFormationToggle");
  m_pveTeamToggle = qvui::Get<uikit::UIToggle>(r, "HeroTeamsPanel/PveToggle");
  m_pvpTeamToggle = qvui::Get<uikit::UIToggle>(r, "HeroTeamsPanel/PvpToggle");
  m_defenceTeamToggle = qvui::Get<uikit::UIToggle>(r, "HeroTeamsPanel/DefenceToggle");
  m_pveTeamsPanel = r->Find("HeroTeamsPanel/PveSlots");
  m_pvpTeamsPanel = r->Find("HeroTeamsPanel/PvpSlots");
  m_defenceTeamsPanel = r->Find("HeroTeamsPanel/DefenceSlots");
  // Only logs: Awake carries on, and later uses of these handles test them first.
  if (!m_heroesGrid || !m_slotBarGrid || !m_slotBarGO || !m_closeBtn)
    engine::Debug::LogError("QVTeamsWindow: the layout lacks the grid, its bars or the close button");

  OnClick(m_closeBtn, [this] { CloseWindow(); });
  OnClick(m_startBattleBtn, [this] { StartBattleBtnEvent(); });
  OnClick(m_sortMethodBtn, [this] {
    // The sort list is created further down in Awake, so the handle is tested at click time, not
    // when the handler is set.
    if (m_sorBtnListCS) m_sorBtnListCS->OnFoldEvent();
  });
  using Attr = QVCharacterDataMgr::AttrType;
  // E_MAX stands for no filter: FilterByType shows every slot for it.
  const std::pair<engine::Handle<uikit::UIToggle>*, Attr> filters[] = {
      {&m_typeAllToggle, Attr::E_MAX},
      {&m_typePhysicalToggle, Attr::E_TYPE_PHYSICAL_ATK},
      {&m_typeMagicalToggle, Attr::E_TYPE_MAGICAL_ATK},
      {&m_typeDefenceToggle, Attr::E_TYPE_DEFENCE},
      {&m_typeSpecialToggle, Attr::E_TYPE_SPECIAL}};
  for (auto [toggle, type] : filters) {
    if (!*toggle) continue;
    uikit::UIToggle* t = toggle->Get();
    t->onChange.Add([this, t, type = type] {
      // The value test ignores a toggle being switched off, so moving from one type to another
      // filters once, for the new type. Changes that arrive while the window is inactive are
      // ignored too.
      if (t->value() && isActiveAndEnabled()) FilterByType(type);
    });
  }
  if (m_usePveFormationToggle) m_usePveFormationToggle->onChange.Add([this] { UsePveFormationOnToggle(); });

  m_sorBtnListCS = QVUICharacterSortBtnList::Create(
      m_sortBtnListParent ? m_sortBtnListParent.Get() : r, {143, -110, 0}, [this] { SortByQuality(); },
      [this] { SortByLv(); }, [this] { SortByStar(); });
  FillGrid();
  // Must follow FillGrid, since it orders the slots listed there. Its renaming replaces the
  // provisional names FillGrid gave them.
  SortByQuality();

  // From here FindHeroById and UnMarkAllHero work, with the slot list already filled, before the
  // teams panel component is fetched or added.
  m_self = this;
  // Remembers the unscrolled state of the list, which FilterByType puts back after each filter
  // change.
  if (m_slotListPanelCS) {
    m_slotListPanelPos = m_slotListPanelCS->transform().localPosition;
    m_slotListPanelClipOffset = m_slotListPanelCS->clipOffset;
    m_slotListPanelClipRange = m_slotListPanelCS->baseClipRegion;
  }
  if (engine::GameObject* p = r->Find("HeroTeamsPanel")) {
    m_teamSlotPanel = p->GetComponent<QVUIHeroTeamsPanel>();
    // The layout may carry the panel component itself; it is added only when absent, so there is
    // one panel either way.
    if (!m_teamSlotPanel) m_teamSlotPanel = p->AddComponent<QVUIHeroTeamsPanel>();
  } else {
    engine::Debug::LogError("QVTeamsWindow: the layout has no heroes' teams panel");
  }
  if (m_usePveFormationToggle) m_usePveFormationToggle->Set(Teams().m_isUsePveFormation, false);
}

// Makes one slot for each owned card that is not improvement material, then the background bars
// behind the rows. Without the slot asset neither is made, and the list stays empty.
void QVTeamsWindow::FillGrid() {
  if (!m_heroesGrid) return;
  engine::GameObject* tpl = engine::Resources::Load(kStorageSlotAsset);
  if (!tpl) {
    engine::Debug::LogError(std::string("QVTeamsWindow: asset ") + kStorageSlotAsset + " is missing");
    return;
  }
  const auto& owned = Mgr().GetPbCharacterList();
  for (size_t i = 0; i < owned.size(); ++i) {
    const auto& card = owned[i];
    if (!card || Mgr().IsImprMat(card.get())) continue;
    engine::GameObject* go = engine::Instantiate(tpl, m_heroesGrid->gameObject());
    go->set_name(Numbered("slot", i));
    go->transform().localPosition = {0, 0, 0};
    go->transform().localScale = engine::Vector3::one();
    auto* slot = go->GetComponent<QVUICharacterBaseSlot>();
    if (!slot) continue;
    slot->Create(card);
    // This is the position in the owned list, not in the grid, so skipped material leaves gaps in
    // the numbering.
    slot->m_slotIndex = static_cast<int32_t>(i);
    m_characterSlotList.emplace_back(slot);
  }
  m_heroesGrid->Reposition();

  if (!m_slotBarGrid || !m_slotBarGO) return;
  // Rounds up to rows of four, with at least four: 17 cards give (17 + 3) / 4 = 5, and an empty
  // list gives 4. FilterByType only switches these bars on and off, so enough must exist here for
  // the unfiltered grid; slots never outnumber owned cards.
  const size_t rows = std::max<size_t>(4, (owned.size() + 3) / 4);
  for (size_t n = 0; n < rows; ++n) {
    engine::GameObject* bar = engine::Instantiate(m_slotBarGO.Get(), m_slotBarGrid->gameObject());
    bar->set_name(Numbered("bar", n));
    bar->transform().localPosition = {0, 0, 0};
    bar->transform().localScale = engine::Vector3::one();
    bar->SetActive(true);
    // Every second bar turns white, starting with the first, which gives the rows alternating
    // stripes.
    if (n % 2 == 0) {
      if (auto* w = bar->GetComponent<uikit::UIWidget>()) w->color = uikit::Color::white();
    }
    m_slotsBarGoList.emplace_back(bar);
  }
  m_slotBarGrid->Reposition();
}

// Numbers the slots in two passes with one running counter, so members of the selected team come
// first and each group keeps its sorted order. If the sort gave 103, 102, 101 and 101 is on the
// team, then 101 becomes slot000, 103 slot001 and 102 slot002.
void QVTeamsWindow::RenameSlots() {
  size_t n = 0;
  for (const auto& s : m_characterSlotList)
    if (s && Teams().IsInCurrSelectedFormation(s->GetItemSerId())) s->gameObject()->set_name(Numbered("slot", n++));
  for (const auto& s : m_characterSlotList)
    if (s && !Teams().IsInCurrSelectedFormation(s->GetItemSerId())) s->gameObject()->set_name(Numbered("slot", n++));
  // Comes last, so that the layout is done with the new names in place.
  if (m_heroesGrid) m_heroesGrid->Reposition();
}

// The data manager's sorters work on plain pointers, so the handles are unpacked, sorted and
// packed again. Handles whose slot is gone are dropped on the way, which shortens the list.
template <class Sort>
static void SortHandles(std::vector<engine::Handle<QVUICharacterBaseSlot>>& list, Sort sort) {
  std::vector<QVUICharacterBaseSlot*> raw;
  for (const auto& h : list)
    if (h) raw.push_back(h.Get());
  sort(raw);
  list.assign(raw.begin(), raw.end());
}

void QVTeamsWindow::SortByQuality() {
  SortHandles(m_characterSlotList, [](auto& v) { QVCharacterDataMgr::SortSlotByQuality(v); });
  RenameSlots();
}
void QVTeamsWindow::SortByLv() {
  SortHandles(m_characterSlotList, [](auto& v) { QVCharacterDataMgr::SortSlotByLv(v); });
  RenameSlots();
}
void QVTeamsWindow::SortByStar() {
  SortHandles(m_characterSlotList, [](auto& v) { QVCharacterDataMgr::SortSlotByStarLv(v); });
  RenameSlots();
}

void QVTeamsWindow::FilterByType(QVCharacterDataMgr::AttrType attrType) {
  size_t shown = 0;
  for (const auto& s : m_characterSlotList) {
    if (!s) continue;
    const bool show = attrType == QVCharacterDataMgr::AttrType::E_MAX || s->GetAttrType() == static_cast<int32_t>(attrType);
    s->gameObject()->SetActive(show);
    // The bool adds 1 for a shown slot and 0 for a hidden one.
    shown += show;
  }
  if (m_heroesGrid) m_heroesGrid->Reposition();
  // Same rounding as in FillGrid, but over the shown slots: 5 shown would need 2 bars and get the
  // minimum of 4.
  const size_t bars = std::max<size_t>(4, (shown + 3) / 4);
  for (size_t i = 0; i < m_slotsBarGoList.size(); ++i)
    if (m_slotsBarGoList[i]) m_slotsBarGoList[i]->SetActive(i < bars);
  // Position, clip offset and clip region go back together, as they describe one scroll state. A
  // filter that shortens the list would otherwise leave the view scrolled past its end.
  if (m_slotListPanelCS) {
    m_slotListPanelCS->transform().localPosition = m_slotListPanelPos;
    m_slotListPanelCS->clipOffset = m_slotListPanelClipOffset;
    m_slotListPanelCS->baseClipRegion = m_slotListPanelClipRange;
  }
}

// Returns null when no window is up or no slot has the id. Slots hidden by a filter are still
// found, since they stay in the list.
QVUICharacterBaseSlot* QVTeamsWindow::FindHeroById(int64_t serialId) {
  if (!m_self) return nullptr;
  for (const auto& s : m_self->m_characterSlotList)
    if (s && s->GetItemSerId() == serialId) return s.Get();
  return nullptr;
}

void QVTeamsWindow::UnMarkAllHero() {
  if (!m_self) return;
  for (const auto& s : m_self->m_characterSlotList)
    if (s) s->GreyIconSet(false);
}

// Switching off only stores the flag and leaves the PvP team as it is. Switching on copies the PvE
// team over it, redraws the PvP row and reports a change in power.
void QVTeamsWindow::UsePveFormationOnToggle() {
  if (!m_usePveFormationToggle || !isActiveAndEnabled()) return;
  const bool on = m_usePveFormationToggle->value();
  Teams().m_isUsePveFormation = on;
  if (!on) return;
  const int32_t type = static_cast<int32_t>(QVTeamsData::m_currSelectedTeamType);
  // Must be read before the copy overwrites the PvP team, or both values would be equal and the
  // power window would not appear.
  const int32_t before = Teams().GetTeamsCombatPower(type);
  Teams().UpdatePvpCacheDataByPve();
  if (m_teamSlotPanel) m_teamSlotPanel->UpdatePvpTeamSlots();
  const int32_t after = Teams().GetTeamsCombatPower(type);
  if (before != after) QVCombatPowerUpdateWindow::Create(before, after);
}

void QVTeamsWindow::StartWithInstance(const QVInstanceItem::Info& instance) {
  m_currSelectedInstance = instance;
  // The battle fixes which team is used, so the player is not offered a switch to another row.
  for (auto* t : {&m_pveTeamToggle, &m_pvpTeamToggle, &m_defenceTeamToggle})
    if (*t) (*t)->gameObject()->SetActive(false);
  if (m_startBattleBtn) m_startBattleBtn->SetActive(true);
  auto show = [](engine::Handle<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
  };
  if (IsLevelKind(instance.m_type)) {
    show(m_pvpTeamsPanel, false);
    show(m_defenceTeamsPanel, false);
    // The selected type is static, so it outlives this window; RenameSlots and the power
    // comparison depend on it.
    QVTeamsData::m_currSelectedTeamType = QVTeamsData::E_TYPE_PVE;
  } else {
    show(m_pvpTeamsPanel, true);
    show(m_defenceTeamsPanel, false);
    show(m_pveTeamsPanel, false);
    QVTeamsData::m_currSelectedTeamType = QVTeamsData::E_TYPE_PVP;
  }
}

// Ignored while a save or start is out. If there is an edit to save, the window stays until the
// 1502 reply; otherwise it closes at once.
void QVTeamsWindow::CloseWindow() {
  if (m_saving || m_starting) return;
  m_isClosed = true;
  if (Teams().CheckAndSendUpdateFormationReq())
    m_saving = true;
  else
    QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_TEAMS);
}

void QVTeamsWindow::StartBattleBtnEvent() {
  if (m_saving || m_starting) return;
  // Read by the 1502 success handler, which goes on to StartBattleReq. Without a save to wait for,
  // that call is made directly.
  m_isGoToBattle = true;
  if (Teams().CheckAndSendUpdateFormationReq())
    m_saving = true;
  else
    StartBattleReq();
}

// Checks the team and the cost before sending. Refusals return with m_starting still false, so the
// button keeps working; m_starting goes up just before a request leaves.
void QVTeamsWindow::StartBattleReq() {
  if (!m_currSelectedInstance) {
    engine::Debug::LogError("QVTeamsWindow: start pressed without a battle");
    return;
  }
  const QVInstanceItem::Info& battle = *m_currSelectedInstance;
  const auto noHero = [] { QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("BATTLE_ERROR_NO_HERO")); };
  switch (battle.m_type) {
    case QVInstanceType::E_TYPE_NORMAL:
    case QVInstanceType::E_TYPE_DRAGON_CORRIDOR:
    case QVInstanceType::E_STAR_PALACE: {
      if (Teams().GetPveTeamHeroAmount() < 1) return noHero();
      // A battle without local level info costs 0 and passes the check. A cost of 6 is refused at
      // 5 AP but accepted at exactly 6.
      const int32_t cost = battle.m_localLevelInfo ? battle.m_localLevelInfo->m_apCost : 0;
      if (cost > QVPlayer::sharedInstance()->GetAp()) {
        events::Messenger::Broadcast<>(QVMacro::CST_SHOW_BUY_AP_WINDOW);
        return;
      }
      protocol::StartLevelCS start;
      start.levelId = battle.m_id;
      start.difficultyLevel = battle.m_Difficulty;
      m_starting = true;
      HttpMgr::HttpCmdWaitingRequest(ToInt(ProtocolId::E_START_BATTLE_1202), start);
      return;
    }
    case QVInstanceType::E_PVP:
    case QVInstanceType::E_PLUNDER: {
      if (Teams().GetPvpTeamHeroAmount() < 1) return noHero();
      const bool pvp = battle.m_type == QVInstanceType::E_PVP;
      m_starting = true;
      if (pvp) {
        protocol::StartChallengeCS start;
        start.targetId = static_cast<int32_t>(battle.m_targetId);
        HttpMgr::HttpCmdWaitingRequest(ToInt(ProtocolId::E_RECHARGE_ARENAS_MSG_1603), start);
      } else {
        protocol::StartPlunderCS start;
        start.targetId = static_cast<int32_t>(battle.m_targetId);
        HttpMgr::HttpCmdWaitingRequest(ToInt(ProtocolId::E_START_PLUNDER_MSG_1623), start);
      }
      return;
    }
    case QVInstanceType::E_PLUNDER_FIGHT_BACK:
      if (Teams().GetPvpTeamHeroAmount() < 1) return noHero();
      m_starting = true;
      // Unlike the arena and plunder starts, this one passes no target id.
      HttpMgr::HttpCmdWaitingRequest(ToInt(ProtocolId::E_PLUNDER_FIGHT_BACK_START_1632), 0);
      return;
    default:
      engine::Debug::LogError("Wrong instance type");
      return;
  }
}

void QVTeamsWindow::OnEnable() {
  // Drops the intent of an earlier showing, so a save reply cannot act on a press made before the
  // window was hidden.
  m_isClosed = false;
  m_isGoToBattle = false;
  // A start reply is ours only while this window's start is out.
  for (ProtocolId start : {ProtocolId::E_START_BATTLE_1202, ProtocolId::E_RECHARGE_ARENAS_MSG_1603,
                           ProtocolId::E_START_PLUNDER_MSG_1623, ProtocolId::E_PLUNDER_FIGHT_BACK_START_1632})
    m_replies.OnDone(
        start, [this] { if (TakeStart()) LaunchBattle(); },
        [this](const QVReplyTable::Frame& rsp) { if (TakeStart()) QVReplyTable::ShowRefusal(rsp); });
  // Runs for any outcome of the save, apart from the success and refusal handlers. If m_saving
  // stayed up, both close and start would be ignored from then on.
  m_replies.Always(ProtocolId::E_UPDATE_FORMATION_1502, [this] { m_saving = false; })
      .OnDone(
          ProtocolId::E_UPDATE_FORMATION_1502,
          [this] {
            // The close intent is tested first, so it wins when both flags are set.
            if (m_isClosed)
              QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_TEAMS);
            else if (m_isGoToBattle)
              StartBattleReq();
          },
          [this](const QVReplyTable::Frame& rsp) {
            QVReplyTable::ShowRefusal(rsp);
            // If it stayed set, a later start press would save and then close the window instead
            // of starting the battle.
            m_isClosed = false;
          })
      .Listen(this);
}

// The handlers capture this window, so they stop with it; OnEnable registers them afresh.
void QVTeamsWindow::OnDisable() { m_replies.Stop(); }

void QVTeamsWindow::OnDestroy() {
  // A newer window may have taken m_self in its own Awake before this one is destroyed, and its
  // pointer must survive.
  if (m_self == this) m_self = nullptr;
}

// Consumes the flag, so one request is answered once: a second start reply finds it down and is
// ignored.
bool QVTeamsWindow::TakeStart() {
  if (!m_starting) return false;  // another screen's start
  m_starting = false;
  return true;
}

void QVTeamsWindow::LaunchBattle() {
  if (!m_currSelectedInstance) return;
  // The launcher closes this window: keep what it needs first.
  QVInstanceItem::Info battle = *m_currSelectedInstance;
  // Reads the id before the next line moves the battle away.
  QVStatisticsSdk::LevelStart(battle.m_id);
  QVInstanceItem::GoBattle(std::move(battle));
}

