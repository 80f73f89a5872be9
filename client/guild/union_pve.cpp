// Guild boss list, boss window, reward preview, battle hand-over and the
// result page.
#include "client/guild/union_pve.h"

#include <algorithm>

#include <fmt/format.h>

#include "client/battle/state/qv_battle_creature_source.h"
#include "client/battle/qv_battle_manager.h"
#include "client/battle/rules/qv_battle_team_source.h"
#include "client/battle_ui/qv_battle_result_panel.h"
#include "client/battle_ui/qv_battle_screen.h"
#include "client/battle_ui/qv_battle_ui_ctrl.h"
#include "client/config/qv_vip_local_data_mgr.h"
#include "client/core/qv_avatar_mgr.h"
#include "client/core/qv_file_utils.h"
#include "client/core/qv_macro.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/qv_ui_character_slot.h"
#include "client/creatures/screens/qv_character_small_widgets.h"
#include "client/creatures/screens/qv_enter_game_ui_mgr.h"
#include "client/guild/union_data_logic.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/player/qv_player.h"
#include "client/player/qv_user_data_mgr.h"
#include "client/ui/formationinfo.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_window_asset.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

using qvguild::ProtocolId;
using qvguild::Rsp;
using uikit::Localization;
using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ToInt;

namespace {

constexpr int32_t kGuildBossPriceKind = 21;

void Relay(engine::GameObject* grid) {
  if (auto* g = grid ? grid->GetComponent<uikit::UIGrid>() : nullptr) g->Reposition();
}

}  // namespace

// Looks the boss up in the config table by id; the first match wins. The pointer leads into that
// table, is not owned, and is null without a config or a row, so callers test it.
const LocalDataProto::QVLocalGuildPveData* UnionPveRow(int32_t bossId) {
  const auto* elf = qvguild::ElfCenter();
  if (!elf) return nullptr;
  for (const auto& row : elf->m_guildPveDataList)
    if (row.m_guildBossId == bossId) return &row;
  return nullptr;
}

// The full health of a boss fight is the sum over the enemies in m_bossListId, each turned into a
// card and run through the creature source's stat calculation. Enemies without a config row or
// stats add nothing; a null row gives 0. SendUnionPbData sends the result to the server.
int32_t UnionPveHpMax(const LocalDataProto::QVLocalGuildPveData* row) {
  if (!row) return 0;
  const QVBattleCreatureSource& source = QVBattleCreatureSource::Current();
  const QVBattleTeamSource& teams = QVBattleTeamSource::Current();
  int64_t total = 0;
  for (int32_t enemyId : row->m_bossListId) {
    const LocalDataProto::QVLocalEnemyInfo* enemy = teams.GetLocalEnemyInfo(enemyId);
    if (!enemy) continue;
    LocalDataProto::QVLocalWaveInfo_EnemyInfo desc;
    desc.m_id = enemyId;
    desc.m_personalityId = 0;
    desc.m_personalAbility.emplace();
    desc.m_localEnemyInfo.emplace(*enemy);
    const protocol::Card card = teams.CreateCardInfo(desc);
    if (auto stats = source.GetCharacterAbility(card, *enemy)) total += stats->m_hp;
  }
  // Summed in 64 bits and cut to the int32 range: two enemies of 1,500,000,000 make 3,000,000,000,
  // returned as 2,147,483,647.
  return static_cast<int32_t>(std::clamp<int64_t>(total, 0, INT32_MAX));
}

// ---- boss entry ----

void UnionPveItem::Show(const protocol::AllianceDungeonInfo& info, engine::GameObject* parent) {
  engine::GameObject* go = gameObject();
  m_currPbInfo = info;
  m_transformParent = parent;
  // Show runs again at each redraw, so the click is bound once; the handler reads m_currPbInfo at
  // the time of the click and needs no new binding.
  if (!m_wired) {
    m_wired = true;
    qvui::OnClick(go, "ChallengeBtn", [this](engine::GameObject*) { ChallengeBtnListen(); });
  }
  const LocalDataProto::QVLocalGuildPveData* row = UnionPveRow(info.dungeonId);
  if (row) {
    qvui::SetText(go, "NameLabel", row->m_boosName);
    if (!row->m_bossListId.empty()) {
      // The first enemy stands for the whole boss: slot, level, elements and the model of the boss
      // window come from it. The other ids count in UnionPveHpMax.
      const auto* enemy = QVCharacterDataMgr::SharedInstance()->GetLocalEnemyInfo(row->m_bossListId.front());
      QVUICharacterBaseSlot* slot = qvui::Part<QVUICharacterBaseSlot>(go, "CharacterSlot").Get();
      if (enemy) {
        if (slot) slot->Create(*enemy);
        qvui::SetText(go, "LvLabel", std::to_string(enemy->m_lv));
        m_showPetId = enemy->m_petId;
        SetPropertyItem(enemy->m_petId);
      }
      LoadRewardItem(*row);
      // The entry's own level label says it; the slot's would repeat it.
      if (slot) {
        slot->HideLvLabel(true);
        slot->HideRankIcon(true);
      }
    }
    // Entries are reused, so one that was locked before needs its button back; the locked branch
    // below hides it again and must run after this.
    qvui::Show(go, "ChallengeBtn", true);
  }
  // 0 locked, 1 open, anything else killed.
  qvui::Show(go, "UnLockState", info.type == 0);
  // The widget names do not follow the states: UnLockState is on while the boss is locked and
  // holds the level needed, LockState is on once it is killed.
  qvui::Show(go, "LockState", info.type != 0 && info.type != 1);
  if (info.type == 0) {
    qvui::SetText(go, "UnLockState/Label", Localization::Format("UNION_TIP58", row ? row->m_unLockGuildLv : 0));
    qvui::Show(go, "ChallengeBtn", false);
  } else if (info.type != 1) {
    qvui::SetText(go, "LockState/Label", Localization::Get("UNION_TIP60"));
  }
}

// An element below 0 means the species has none in that place, and its badge is hidden. Element 3
// would give the text key ELEMENT_TYPE_EX_3 and the sprite element_type_3.
void UnionPveItem::SetPropertyItem(int32_t speciesId) {
  QVCharacterDataMgr* chars = QVCharacterDataMgr::SharedInstance();
  const int32_t elements[] = {chars->GetCharacterElement1(speciesId), chars->GetCharacterElement2(speciesId)};
  engine::GameObject* grid = qvui::Child(gameObject(), "PropertyGrid", "guild");
  for (int i = 0; i < 2; ++i) {
    engine::GameObject* badge = qvui::Child(grid, "Property" + std::to_string(i + 1), "guild");
    if (!badge) continue;
    badge->SetActive(elements[i] >= 0);
    if (elements[i] < 0) continue;
    auto* item = badge->GetComponent<QVCharacterPropertyItem>();
    if (!item) item = badge->AddComponent<QVCharacterPropertyItem>();
    item->Create(Localization::Get("ELEMENT_TYPE_EX_" + std::to_string(elements[i])),
                 "element_type_" + std::to_string(elements[i]));
  }
  // Without a second element the first badge is set on the grid's origin by hand; otherwise the
  // grid lays the badges out.
  if (elements[1] < 0) {
    if (engine::GameObject* first = qvui::Child(grid, "Property1", "guild")) first->transform().localPosition = {0, 0, 0};
  } else {
    Relay(grid);
  }
}

void UnionPveItem::LoadRewardItem(const LocalDataProto::QVLocalGuildPveData& row) {
  engine::GameObject* grid = qvui::Child(gameObject(), "RewardItemNode", "guild");
  if (!grid || grid->childCount() > 0) return;  // filled once per entry
  qvguild::FillDrop(grid, row.m_bossRewardShow, true);  // a preview: no amounts
}

void UnionPveItem::ChallengeBtnListen() {
  // Locked bosses open no window. Killed ones do, because the reset is offered there.
  if (m_currPbInfo.type == 0) return;
  UnionPveInstanceWindow::Create(m_currPbInfo, m_transformParent.Get(), m_showPetId);
}

// ---- boss list ----

UnionPvePanel* UnionPvePanel::Current() {
  // Found by path at each call rather than kept, so callers get null once the guild window or the
  // panel is gone and must test for it.
  QVUISystem* ui = QVUISystem::Instance();
  engine::GameObject* window = ui->parentTran ? ui->parentTran->FindChild("QVGuild") : nullptr;
  engine::GameObject* panel = window ? window->Find("Body/YesGuildPart2/PvePanel") : nullptr;
  return panel ? panel->GetComponent<UnionPvePanel>() : nullptr;
}

void UnionPvePanel::OnEnable() {
  if (m_live) return;
  m_live = true;
  m_replies
      .On<protocol::AllianceDungeonOpenSC>(ProtocolId::E_UNION_OPEN_PVE_MSG_9037,
                                           [this](const protocol::AllianceDungeonOpenSC& msg) { SetUnionPvePbData(msg); })
      .Listen(this);
  // The boss window sends both messages: one names the boss that was reset, the other asks for the
  // list again after the window is shown anew.
  events::Messenger::AddListener(QVMacro::Msg_Reset_PveItem, this, &UnionPvePanel::UpdateUnionPveMsg);
  events::Messenger::AddListener<>(QVMacro::Msg_Update_Union_Pve_Data, this, [this] { UnionPveBtnListen(); });
}

void UnionPvePanel::OnDestroy() {
  if (!m_live) return;
  m_replies.Stop();
  events::Messenger::RemoveListener(QVMacro::Msg_Reset_PveItem, this, &UnionPvePanel::UpdateUnionPveMsg);
  events::Messenger::RemoveListener<>(QVMacro::Msg_Update_Union_Pve_Data, this);
}

void UnionPvePanel::UnionPveBtnListen() { HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_UNION_OPEN_PVE_MSG_9037), 0, false); }

void UnionPvePanel::SortUnionPlayerItem(std::vector<protocol::AllianceDungeonInfo>& list) {
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.dungeonId < b.dungeonId; });
}

// Returns the list's own record, not a copy, so a type written by the boss window is what the next
// Redraw shows. The pointer holds until SetUnionPvePbData replaces the list.
protocol::AllianceDungeonInfo* UnionPvePanel::Record(int32_t bossId) {
  for (auto& info : m_currPbInfo.allianceDungeonInfo)
    if (info.dungeonId == bossId) return &info;
  return nullptr;
}

void UnionPvePanel::SetUnionPvePbData(const protocol::AllianceDungeonOpenSC& msg) {
  if (msg.allianceDungeonInfo.empty()) return;  // the entries stay as they were
  m_currPbInfo = msg;
  // Redraw pairs entry i with record i, so sorting by id fixes the order on screen; records with
  // equal ids keep the order they arrived in.
  SortUnionPlayerItem(m_currPbInfo.allianceDungeonInfo);
  Redraw();
}

void UnionPvePanel::Redraw() {
  engine::GameObject* grid = qvui::Child(gameObject(), "Grid", "guild");
  if (!grid) return;
  const auto& bosses = m_currPbInfo.allianceDungeonInfo;
  // A list of another length than before: entries are added or hidden to match.
  for (size_t i = 0; i < bosses.size(); ++i) {
    // An entry is placed when the list grows past the known ones or when an earlier entry has been
    // destroyed; the latter is put back at the same index, which keeps entry and record in step.
    if (i >= m_pveItemList.size() || !m_pveItemList[i]) {
      engine::GameObject* entry = qvui::PlaceAsset("Windows/UnionPveItem", "guild", grid, std::to_string(i + 1));
      if (!entry) return;
      entry->transform().localPosition = {0, 0, 0};
      if (!entry->GetComponent<UnionPveItem>()) entry->AddComponent<UnionPveItem>();
      if (i < m_pveItemList.size()) m_pveItemList[i] = entry;
      else m_pveItemList.push_back(entry);
    }
    engine::GameObject* entry = m_pveItemList[i].Get();
    entry->SetActive(true);
    entry->GetComponent<UnionPveItem>()->Show(bosses[i], gameObject());
  }
  // Surplus entries are kept hidden for reuse: going from three bosses to two hides the third, and
  // a later list of three shows it again.
  for (size_t i = bosses.size(); i < m_pveItemList.size(); ++i)
    if (m_pveItemList[i]) m_pveItemList[i]->SetActive(false);
  Relay(grid);
}

void UnionPvePanel::UpdateUnionPveMsg(int32_t bossId) {
  if (protocol::AllianceDungeonInfo* info = Record(bossId)) info->type = 1;
  Redraw();
}

// ---- boss window ----

UnionPveInstanceWindow* UnionPveInstanceWindow::Create(const protocol::AllianceDungeonInfo& info,
                                                       engine::GameObject* parent, int32_t showPetId) {
  engine::GameObject* go = qvui::PlaceAsset("Windows/UnionPveInstanceWindow", "guild", parent, "UnionPveInstanceWindow");
  if (!go) return nullptr;
  go->transform().localPosition = {0, 5, 0};
  go->transform().localScale = {1, 1, 1};
  auto* window = go->GetComponent<UnionPveInstanceWindow>();
  if (!window) window = go->AddComponent<UnionPveInstanceWindow>();
  window->Wire();
  window->SendUnionPbData(info, showPetId);
  return window;
}

void UnionPveInstanceWindow::Wire() {
  if (m_wired) return;
  m_wired = true;
  engine::GameObject* go = gameObject();
  auto bind = [this, go](const char* path, void (UnionPveInstanceWindow::*fn)()) {
    qvui::OnClick(go, path, [this, fn](engine::GameObject*) { (this->*fn)(); });
  };
  bind("RefreshBtn", &UnionPveInstanceWindow::RefreshBtnListen);
  bind("ResetBtn", &UnionPveInstanceWindow::ResetBtnListen);
  bind("FormationBtn", &UnionPveInstanceWindow::FormationBtnListen);
  bind("EnterBattleBtn", &UnionPveInstanceWindow::EnterBattleBtnListen);
  bind("BuyTimesBtn", &UnionPveInstanceWindow::BuyTimesBtnListen);
  bind("RankRewardBtn", &UnionPveInstanceWindow::RankRewardBtnListen);
  bind("CloseBtn", &UnionPveInstanceWindow::CloseBtnListen);
  if (engine::GameObject* panel = qvui::Child(go, "RewardPanel", "guild")) {
    auto* reward = panel->GetComponent<UnionPveRewardPanel>();
    if (!reward) reward = panel->AddComponent<UnionPveRewardPanel>();
    qvui::OnClick(panel, "CloseBtn", [reward](engine::GameObject*) { reward->CloseBtnListen(); });
  }
}

// Prefers the list's live record, so that a new type set here shows in the list too, and falls
// back to the window's own copy when the list or the record is gone. Null before SendUnionPbData.
// Ask again after a new list has arrived, as the old pointer is void then.
protocol::AllianceDungeonInfo* UnionPveInstanceWindow::Boss() {
  if (!m_currPveItemPbInfo) return nullptr;
  if (UnionPvePanel* list = UnionPvePanel::Current())
    if (protocol::AllianceDungeonInfo* own = list->Record(m_currPveItemPbInfo->dungeonId)) return own;
  return &*m_currPveItemPbInfo;
}

void UnionPveInstanceWindow::OnEnable() {
  // Opening, refreshing and resetting all answer with the same message type. The id is captured so
  // that OnBoss can tell a reset from the others.
  for (ProtocolId id : {ProtocolId::E_UNION_OPEN_PVE_ITEM_9038, ProtocolId::E_UNION_UPDATE_SLIDER_9042,
                        ProtocolId::E_UNION_OPEN_PVE_RESET_9039})
    m_replies.On<protocol::AllianceDungeonBossSC>(
        id, [this, id](const protocol::AllianceDungeonBossSC& msg) { OnBoss(id, msg); });
  m_replies
      .On<protocol::AllianceDungeonAddNumSC>(ProtocolId::E_UNION_BUY_TIMES_9040,
                                             [this](const protocol::AllianceDungeonAddNumSC& msg) {
                                               if (!m_currPbBossInfo) return;
                                               m_currPbBossInfo->challengeNum = msg.challengeNum;
                                               // Counted here because only challengeNum is taken
                                               // from the reply; BuyTimesBtnListen prices the next
                                               // purchase from this count.
                                               m_currPbBossInfo->buyTimes += 1;
                                               qvui::SetText(gameObject(), "RemainTimesLabel",
                                                                Localization::Format("PVEGOLDOREXP22", msg.challengeNum));
                                             })
      .Listen(this);
  // Shown again (the guild window back after a battle): ask afresh.
  if (m_shownOnce && m_currPveItemPbInfo) {
    // Boss() cannot be null here, as it falls back to the copy just tested. The first showing
    // skips this branch, since Create sends that request itself.
    SendUnionPbData(*Boss(), m_showPetId);
    // The list may be out of date as well; UnionPvePanel answers this by asking for it again.
    events::Messenger::Broadcast<>(QVMacro::Msg_Update_Union_Pve_Data);
  }
  m_shownOnce = true;
}

void UnionPveInstanceWindow::OnDisable() {
  // OnEnable fills and starts the table at each showing, so it is stopped at each hiding.
  m_replies.Stop();
}

void UnionPveInstanceWindow::SendUnionPbData(const protocol::AllianceDungeonInfo& info, int32_t showPetId) {
  m_showPetId = showPetId;
  // Kept before the answer comes: Boss(), the portrait and the other requests go by this id.
  m_currPveItemPbInfo = info;
  protocol::AllianceDungeonBossCS msg;
  msg.dungeonId = info.dungeonId;
  // The client works the full health out from its config and sends it along; 0 when the boss has
  // no row.
  msg.hpMax = UnionPveHpMax(UnionPveRow(info.dungeonId));
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_UNION_OPEN_PVE_ITEM_9038), msg, false);
}

void UnionPveInstanceWindow::SetUnionPvePbData(const protocol::AllianceDungeonBossSC& msg) {
  engine::GameObject* go = gameObject();
  // Hidden first because the window is redrawn in place; two tests below can show it again: a type
  // of 2, or a progress that has run out.
  qvui::Show(go, "KillState", false);
  m_currPbBossInfo = msg;
  localInfo = m_currPveItemPbInfo ? UnionPveRow(m_currPveItemPbInfo->dungeonId) : nullptr;
  if (localInfo) {
    qvui::SetText(go, "NameLabel", localInfo->m_boosName);
    engine::GameObject* portrait = qvui::Child(go, "Portrait", "guild");
    if (auto* tex = portrait ? portrait->GetComponent<uikit::UITexture>() : nullptr) {
      if (auto file = QVFileUtils::CreateTextureFromFile(localInfo->m_bossRes + ".png", false)) tex->mainTexture = file->name;
      else engine::Debug::LogWarning("guild boss: no picture " + localInfo->m_bossRes + ".png");
    }
  }
  protocol::AllianceDungeonInfo* boss = Boss();
  if (boss && boss->type == 2) qvui::Show(go, "KillState", true);
  float progress = m_currPbBossInfo->dungeonProgress;
  // A progress of 0 or less means the boss is dead. The stored value is set to exactly 0 and the
  // record to type 2, so EnterBattleBtnListen refuses a fight and ResetBtnListen allows a reset.
  if (progress <= 0) {
    engine::Debug::LogError("当前实际的进度是" + std::to_string(progress));
    progress = 0;
    m_currPbBossInfo->dungeonProgress = 0;
    qvui::Show(go, "KillState", true);
    if (boss) boss->type = 2;
  }
  // Progress is a percentage and the bar takes a fraction: 37.5 fills 0.375 and is labelled 37.5%.
  qvui::SetBar(go, "Slider", progress / 100.0f);
  qvui::SetText(go, "Slider/Label", fmt::format("{}", progress) + "%");
  qvui::SetText(go, "RemainTimesLabel", Localization::Format("PVEGOLDOREXP22", msg.challengeNum));
  qvui::SetText(go, "ActivenessLabel", Localization::Format("UNION_TIP65", msg.guildActive));
  SetRankItem(*m_currPbBossInfo);
  CreateAvatar(m_showPetId);
}

void UnionPveInstanceWindow::SetRankItem(const protocol::AllianceDungeonBossSC& msg) {
  engine::GameObject* go = gameObject();
  // Each boss reply brings the whole ranking, so the old rows go before new ones are placed or the
  // empty notice is shown.
  qvui::DestroyAllLater(m_rankRows);
  if (msg.allianceDungeonRank.empty()) {
    qvui::Show(go, "NullRankItemState", true);
    return;
  }
  qvui::Show(go, "NullRankItemState", false);
  engine::GameObject* grid = qvui::Child(go, "RankScroll/Grid", "guild");
  if (engine::GameObject* scroll = qvui::Child(go, "RankScroll", "guild")) scroll->transform().localPosition = {16, 6, 0};
  int key = 0;
  for (const auto& rank : msg.allianceDungeonRank) {
    engine::GameObject* row = qvui::PlaceAsset("Windows/UnionPveRankItem", "guild", grid, std::to_string(key + 1));
    if (!row) break;
    auto* item = row->GetComponent<UnionPveRankItem>();
    if (!item) item = row->AddComponent<UnionPveRankItem>();
    item->Show(rank);
    m_rankRows[key++] = row;
  }
  Relay(grid);
}

void UnionPveInstanceWindow::CreateAvatar(int32_t speciesId) {
  // CreateAvatar runs on each boss reply, so the former model is removed first; otherwise models
  // would pile up. An unknown species leaves the place empty.
  if (m_petShow) engine::Destroy(m_petShow.Get());
  m_petShow = nullptr;
  const auto* species = QVCharacterDataMgr::SharedInstance()->GetLocalCharacter(speciesId);
  if (!species) return;
  engine::GameObject* model =
      QVAvatarMgr::SharedInstance()->CreateUiAvatarWithAnimation(species->m_modelName, species->m_isFlash);
  if (!model) return;
  model->SetParent(qvui::Child(gameObject(), "PetShow", "guild"));
  model->transform().localScale = {100, 100, 100};
  m_petShow = model;
}

void UnionPveInstanceWindow::SendBossRequest(ProtocolId id) {
  // Nothing is sent until a boss has been set. Refresh, reset and buying go through here and
  // differ in the id alone.
  if (!m_currPveItemPbInfo) return;
  protocol::RefreshAllianceDungeonProCS msg;  // every one of these carries the boss id alone
  msg.dungeonId = m_currPveItemPbInfo->dungeonId;
  HttpMgr::HttpCmdRequest(ToInt(id), msg, false);
}

void UnionPveInstanceWindow::RefreshBtnListen() { SendBossRequest(ProtocolId::E_UNION_UPDATE_SLIDER_9042); }

void UnionPveInstanceWindow::ResetBtnListen() {
  const protocol::AllianceInfo& own = UnionDataLogic::Instance()->GetPlayerAllianceInfo();
  // Position 2 is the president, as in IsPresident; 1 may reset too, and the rest get a notice.
  if (own.postion != 2 && own.postion != 1) return QVPopupWindow::ShowPopupWindow(Localization::Get("UNION_TIP63"));
  // A reset needs a dead boss: 0.5 percent left is refused, 0 is accepted. Before the first boss
  // reply it is refused as well.
  if (!m_currPbBossInfo || m_currPbBossInfo->dungeonProgress > 0) return QVPopupWindow::ShowPopupWindow(Localization::Get("UNION_TIP73"));
  QVQueryWindow::ShowQueryWindow(Localization::Get("UNION_TIP53"),
                                 Localization::Format("UNION_TIP74", localInfo ? localInfo->m_costGuildActive : 0),
                                 Localization::Get("YES"), Localization::Get("NO"), [this] { ResetCallBack(); }, nullptr);
}

void UnionPveInstanceWindow::ResetCallBack() { SendBossRequest(ProtocolId::E_UNION_OPEN_PVE_RESET_9039); }

void UnionPveInstanceWindow::FormationBtnListen() {
  QVEnterGameUIMgr::OpenGoGameUI(GOGAME_DEFEND, GOGAMEOPEN_YES, UNION_PVE_FORMATION, std::nullopt);
}

void UnionPveInstanceWindow::EnterBattleBtnListen() {
  protocol::AllianceDungeonInfo* boss = Boss();
  if (!boss) return;
  const auto team = QVUIDataMgr::Instance()->GetUnionPveCardList();
  // The team is a list of slots that may be empty; one filled slot is enough. A list of no slots
  // is refused too, since none_of is true for it.
  if (std::none_of(team.begin(), team.end(), [](const auto& c) { return c.has_value(); }))
    return QVPopupWindow::ShowPopupWindow(Localization::Get("ACTIVITY_TITLE_320"));
  // No boss reply yet counts as no tries, so a battle cannot start on unknown numbers.
  const int32_t tries = m_currPbBossInfo ? m_currPbBossInfo->challengeNum : 0;
  // Used-up tries decide the text first: 0 tries on a killed boss gives UNION_TIP71, 2 tries on a
  // killed boss gives UNION_TIP72.
  if (tries < 1 || boss->type != 1)
    return QVPopupWindow::ShowPopupWindow(Localization::Get(tries <= 0 ? "UNION_TIP71" : "UNION_TIP72"));
  const LocalDataProto::QVLocalGuildPveData* row = UnionPveRow(boss->dungeonId);
  if (!row) {
    engine::Debug::LogError("guild boss " + std::to_string(boss->dungeonId) + " has no config row; no battle");
    return;
  }
  UnionDataLogic::Instance()->SetUnionPveBattleMaxTurnCount(row->m_guildBossId);
  QVBattleManager::OnUnionPveBattle(*row, UnionDataLogic::Instance()->GetUnionPveBattleMaxTurnCount());
}

void UnionPveInstanceWindow::BuyTimesBtnListen() {
  if (!m_currPbBossInfo) return;
  // Prices the coming purchase: with two bought already, it asks for the price of the third.
  const int32_t price =
      QVVipLocalDataMgr::GetInstance()->VipExpendPrice(m_currPbBossInfo->buyTimes + 1, kGuildBossPriceKind);
  if (price < 0) {
    // No price row for this purchase: nothing to offer.
    engine::Debug::LogError("guild boss: no price for purchase " + std::to_string(m_currPbBossInfo->buyTimes + 1));
    return;
  }
  QVQueryWindow::ShowQueryWindow(Localization::Get("UNION_TIP53"), Localization::Format("UNION_TIP64", price),
                                 Localization::Get("YES"), Localization::Get("NO"), [this] { BuyCallBack(); }, nullptr);
}

void UnionPveInstanceWindow::BuyCallBack() { SendBossRequest(ProtocolId::E_UNION_BUY_TIMES_9040); }

void UnionPveInstanceWindow::RankRewardBtnListen() {
  engine::GameObject* panel = qvui::Child(gameObject(), "RewardPanel", "guild");
  auto* reward = panel ? panel->GetComponent<UnionPveRewardPanel>() : nullptr;
  if (reward && Boss()) reward->Show(*Boss());
}

void UnionPveInstanceWindow::CloseBtnListen() {
  // Switching the window off first runs OnDisable, which stops the replies before the object is
  // destroyed.
  gameObject()->SetActive(false);
  engine::Destroy(gameObject());
}

void UnionPveInstanceWindow::OnBoss(ProtocolId id, const protocol::AllianceDungeonBossSC& msg) {
  // On a reset the boss is marked open before SetUnionPvePbData runs, as that reads the type to
  // decide on the kill mark. The broadcast updates and redraws the list; the line after it covers
  // the window's own copy when there is no list. If the reply still reports a progress of 0, the
  // type goes back to 2.
  if (id == ProtocolId::E_UNION_OPEN_PVE_RESET_9039 && m_currPveItemPbInfo) {
    events::Messenger::Broadcast<int32_t>(QVMacro::Msg_Reset_PveItem, m_currPveItemPbInfo->dungeonId);
    if (protocol::AllianceDungeonInfo* boss = Boss()) boss->type = 1;
  }
  SetUnionPvePbData(msg);
}

// ---- ranking and reward rows ----

void UnionPveRankItem::Show(const protocol::AllianceDungeonRank& rank) {
  engine::GameObject* go = gameObject();
  qvui::Show(go, "SortIcon", false);
  qvui::SetText(go, "SortLabel", std::to_string(rank.ranking));
  qvui::SetSprite(go, "Portrait", rank.iconUrl.value_or(""));
  // The name is typed by a player, so it goes in as plain text.
  qvui::SetPlainText(go, "NameLabel", rank.name);
  qvui::SetText(go, "LvLabel", Localization::Format("UNION_TIP21", rank.level));
  qvui::SetText(go, "HurtLabel", std::to_string(rank.hurtTotal));
  qvui::SetText(go, "FightLabel", std::to_string(rank.fightPower));
}

void UnionPveRewardItem::Show(const LocalDataProto::QVLocalGuildPveRewardData& row) {
  engine::GameObject* go = gameObject();
  qvui::Show(go, "SortIcon", false);
  // A range of one rank, such as 1 to 1, takes the text with a single number; 2 to 5 takes the one
  // with both ends.
  qvui::SetText(go, "SortLabel", row.m_rankRangeMax == row.m_rankRangeLess
                                        ? Localization::Format("ACTIVITY_TITLE_29", row.m_rankRangeLess)
                                        : Localization::Format("ACTIVITY_TITLE_30", row.m_rankRangeLess, row.m_rankRangeMax));
  qvguild::FillDrop(qvui::Child(go, "ItemNode", "guild"), row.m_rewardId, false);
}

void UnionPveRewardPanel::Show(const protocol::AllianceDungeonInfo& info) {
  engine::GameObject* go = gameObject();
  // Tested before SetActive changes it: only a real opening sends the hide message, so that it
  // pairs with the one CloseBtnListen sends.
  if (!go->activeSelf()) events::Messenger::Broadcast<bool>(QVMacro::CST_HIDE_CURRENCY_PANEL, true);
  go->SetActive(true);
  if (engine::GameObject* scroll = qvui::Child(go, "RankScroll", "guild")) scroll->transform().localPosition = {0, 19, 0};
  const LocalDataProto::QVLocalGuildPveData* row = UnionPveRow(info.dungeonId);
  if (!row) return;
  engine::GameObject* every = qvui::Child(go, "EveryTimeNode", "guild");
  qvui::ClearChildrenLater(every);
  qvguild::FillDrop(every, row->m_bossChallengeReward, false);
  // Collects the rank rewards of this boss's reward set in table order. The pointers lead into the
  // config table and are used within this call only.
  std::vector<const LocalDataProto::QVLocalGuildPveRewardData*> rows;
  if (const auto* elf = qvguild::ElfCenter())
    for (const auto& r : elf->m_guildPveRewardDataList)
      if (r.m_rankingRewardId == row->m_bossRankReward) rows.push_back(&r);
  if (rows.empty()) return;
  for (auto& old : m_rankRewardItemList)
    if (old) {
      old->SetActive(false);
      engine::Destroy(old.Get());
    }
  m_rankRewardItemList.clear();
  engine::GameObject* grid = qvui::Child(go, "RankScroll/Grid", "guild");
  for (size_t i = 0; i < rows.size(); ++i) {
    engine::GameObject* item = qvui::PlaceAsset("Windows/UnionPveRewardItem", "guild", grid, std::to_string(i + 1));
    if (!item) break;
    item->transform().localScale = {0.85f, 0.85f, 0.85f};
    auto* c = item->GetComponent<UnionPveRewardItem>();
    if (!c) c = item->AddComponent<UnionPveRewardItem>();
    c->Show(*rows[i]);
    m_rankRewardItemList.push_back(item);
  }
  Relay(grid);
}

void UnionPveRewardPanel::CloseBtnListen() {
  if (!gameObject()->activeSelf()) return;
  gameObject()->SetActive(false);
  events::Messenger::Broadcast<bool>(QVMacro::CST_HIDE_CURRENCY_PANEL, false);
}

// ---- result page ----

UnionPveResultPanel* UnionPveResultPanel::Find() {
  QVBattleResultPanel* result = QVBattleScreen::ResultPanel();
  engine::GameObject* host = result ? result->gameObject() : nullptr;
  if (!host) return nullptr;
  // The page is placed under the battle's result panel on first use and found there afterwards.
  // Null when there is no result panel or the asset cannot be placed.
  engine::GameObject* go = host->FindChild("UnionPveResultPanel");
  if (!go) go = qvui::PlaceAsset("Windows/UnionPveResultPanel", "guild", host, "UnionPveResultPanel");
  if (!go) return nullptr;
  auto* panel = go->GetComponent<UnionPveResultPanel>();
  if (!panel) {
    panel = go->AddComponent<UnionPveResultPanel>();
    qvui::OnClick(go, "CloseBtn", [panel](engine::GameObject*) { panel->CloseBtnListen(); });
  }
  return panel;
}

void UnionPveResultPanel::Show(const protocol::endAllianceFightSC& reply, int32_t hurt) {
  engine::GameObject* go = gameObject();
  go->SetActive(true);
  QVPlayer* player = QVPlayer::sharedInstance();
  // Level and experience come from QVPlayer as they stand now; the reply gives the ranking and the
  // items, and the damage is the caller's.
  const int32_t lv = player->GetLv();
  const int32_t need = QVUserDataMgr::SharedInstance()->GetLvNeedExp(lv);
  qvui::SetText(go, "PlayerLvLabel", std::to_string(lv));
  qvui::SetText(go, "PlayerExpLabel", std::to_string(player->GetCurrExp()) + "/" + std::to_string(need));
  qvui::SetPlainText(go, "PlayerNameLabel", std::string_view(player->GetName()));
  // 300 of 1200 experience fills 0.25; a need of 0 shows an empty bar instead of dividing by it.
  qvui::SetBar(go, "PlayerExpSlider", need > 0 ? static_cast<float>(player->GetCurrExp()) / static_cast<float>(need) : 0.0f);
  qvui::SetSprite(go, "PlayerPortrait", player->GetPortrait());
  qvui::SetText(go, "HurtLabel", Localization::Format("UNION_TIP79", hurt));
  qvui::SetText(go, "RankLabel", Localization::Format("UNION_TIP80", reply.ranking));
  engine::GameObject* grid = qvui::Child(go, "RewardItemNode", "guild");
  // Find returns the same page again, so the items of an earlier result are cleared first.
  qvui::ClearChildrenLater(grid);
  for (const auto& item : reply.itemsList) QVUIItemRewardSlot::Create(item.itemId, item.itemCount, grid);
  Relay(grid);
}

void UnionPveResultPanel::CloseBtnListen() {
  if (QVBattleUICtrl* ctrl = QVBattleUICtrl::SharedInstance()) ctrl->BackToCity();
  else engine::Debug::LogError("guild boss result: no battle screen to leave");
}
