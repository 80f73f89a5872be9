/*
 * Awake wires the seats by position, 1 to 4. F_SetBattlePos then ties a battle index to a seat: it
 * colours the seat's marker and files its label under that index. F_SetRank shows the board and
 * writes places through this second map, so an index must be seated before its rank can appear,
 * and hiding the board empties the map again. Two messenger events switch markers by creature, and
 * the set of departed seats keeps a later HP bar event from relighting one.
 */
#include "client/pvp/realtime/royal/qv_ui_royal_rank.h"

#include <fmt/format.h>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/state/qv_battle_player_entity.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/core/qv_macro.h"
#include "client/ui/qv_ui_anim_helpers.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"

namespace {

using events::Messenger;

engine::Handle<QVUIRoyalRank>& Current() {
  static engine::Handle<QVUIRoyalRank> current;
  return current;
}

}  // namespace

void QVUIRoyalRank::RegisterKind() {
  engine::ComponentRegistry::Register<QVUIRoyalRank>("QVUIRoyalRank", [](QVUIRoyalRank& rank, const nlohmann::json& p) {
    rank.v_transPath = p.value("trans", std::string());
  });
}

QVUIRoyalRank* QVUIRoyalRank::Instance() { return Current().Get(); }

// Red, blue, green and yellow for battle indices 1 to 4; white for any other value.
uikit::Color QVUIRoyalRank::MarkerColour(std::int32_t battleIndex) {
  switch (battleIndex) {
    case 1: return {1, 0, 0, 1};
    case 2: return {0, 0, 1, 1};
    case 3: return {0, 1, 0, 1};
    case 4: return {1, 0.92157f, 0.015686f, 1};
    default: return uikit::Color::white();
  }
}

void QVUIRoyalRank::Awake() {
  engine::GameObject* self = gameObject();
  for (int seat = 1; seat <= kSeats; ++seat) {
    const std::string node = "Sprite_" + std::to_string(seat);
    // A part that is not found still gets its map entry, holding an empty handle. Users of these
    // maps therefore test the handle as well as the lookup.
    m_RankDic[seat] = qvui::Part<uikit::UILabel>(self, node + "/Label");
    m_RankBGDic[seat] = qvui::Part<uikit::UISprite>(self, node);
    m_RankTBGDic[seat] = qvui::Part<uikit::UITexture>(self, node + "/Texture");
    if (!m_RankTBGDic[seat]) engine::Debug::LogWarning("QVUIRoyalRank: no marker at " + node + "/Texture");
  }
  // A copy of the board finds its own nodes, never the original's.
  m_Trans = v_transPath == "." ? self : v_transPath.empty() ? nullptr : self->Find(v_transPath);
  // A seat left over in this set would make OnShowHPBG refuse to light its marker.
  m_departedSeats.clear();
  Current() = this;
  // The fade works on a panel; a board laid out without one gets its own.
  if (!self->GetComponent<uikit::UIPanel>()) self->AddComponent<uikit::UIPanel>();
  // Must run before the seats are taken at the end of Awake, because hiding clears
  // m_BattlePosLabelDic and would drop them.
  F_SetVisible(false);
  Messenger::AddListener(QVMacro::E_ROYAL_PLAYER_OFFLINE, this, &QVUIRoyalRank::OnOffLinePlayer);
  Messenger::AddListener(QVMacro::CST_BATTLE_SHOW_HP_BAR, this, &QVUIRoyalRank::OnShowHPBG);
  // The seats show their colour markers and, once the server ranks them,
  // their places; no seat backgrounds.
  for (auto& [seat, label] : m_RankDic)
    if (label) label->set_text("");
  for (auto& [seat, background] : m_RankBGDic)
    if (background) background->set_enabled(false);
  // The controller of the same root may have built its sides before this
  // board woke: take their seats now.
  for (const QVBattlePlayerEntity* side : QVBattleDataMgr::SharedInstance()->GetPlayerEntityList())
    if (side) F_SetBattlePos(side->m_posIndex, side->GetBattleIndex());
}

void QVUIRoyalRank::OnDestroy() {
  Messenger::RemoveListener(QVMacro::E_ROYAL_PLAYER_OFFLINE, this, &QVUIRoyalRank::OnOffLinePlayer);
  Messenger::RemoveListener(QVMacro::CST_BATTLE_SHOW_HP_BAR, this, &QVUIRoyalRank::OnShowHPBG);
  // If another board has registered itself since, its entry stays.
  if (Current().Get() == this) Current() = nullptr;
}

void QVUIRoyalRank::F_SetVisible(bool visible) {
  engine::GameObject* self = gameObject();
  uikit::UIPanel* panel = self->GetComponent<uikit::UIPanel>();
  if (visible) {
    // Every round shows the board again: a fade toward the alpha it has
    // already would run the other way.
    if (panel && panel->alpha < 1 && !self->GetComponent<ToolkitPanelTweenAlpha>())
      ToolkitPanelTweenAlpha::AlphaTo(self, 1, kFadeInSeconds);
    return;
  }
  // The fade goes first; one still running would raise the alpha again after it is set to 0.
  ToolkitPanelTweenAlpha::DestroyTweenAlpha(self);
  if (panel) panel->alpha = 0;
  m_BattlePosLabelDic.clear();
}

void QVUIRoyalRank::F_SetBattlePos(std::int32_t posIndex, std::int32_t battleIndex) {
  // The first seat given to a battle index wins until the board is hidden; a repeat changes
  // neither label, colour nor yaw.
  if (m_BattlePosLabelDic.contains(battleIndex)) {
    engine::Debug::LogError(fmt::format("QVUIRoyalRank: battle index {} has a seat already; position {} ignored",
                                        battleIndex, posIndex));
    return;
  }
  const auto label = m_RankDic.find(posIndex);
  // An unknown position still books the index, with an empty label. F_SetRank then logs and skips
  // it, and a second call for the same index is refused.
  m_BattlePosLabelDic[battleIndex] = label == m_RankDic.end() ? engine::Handle<uikit::UILabel>() : label->second;
  if (const auto marker = m_RankTBGDic.find(posIndex); marker != m_RankTBGDic.end() && marker->second)
    marker->second->color = MarkerColour(battleIndex);
  else
    engine::Debug::LogWarning(fmt::format("QVUIRoyalRank: no seat {} for battle index {}", posIndex, battleIndex));
  // Seat 1 decides the turn: battle index 1 gives yaw 0, index 2 gives 90 and index 4 gives 270.
  if (posIndex == 1 && m_Trans) m_Trans->transform().SetLocalEulerAngles({0, BoardYaw(battleIndex), 0});
}

void QVUIRoyalRank::F_SetRank(const protocol::PVPBattleScoreRankingsSC& rankings) {
  F_SetVisible(true);
  for (const protocol::PVPBattleScoreRank& rank : rankings.rankings) {
    const auto seat = m_BattlePosLabelDic.find(rank.battleIndex);
    // Either the index was never seated or its seat has no label. The remaining rankings are still
    // written.
    if (seat == m_BattlePosLabelDic.end() || !seat->second) {
      engine::Debug::LogWarning(fmt::format("QVUIRoyalRank: no seat for battle index {}", rank.battleIndex));
      continue;
    }
    seat->second->set_text(std::to_string(rank.ranking));
  }
}

int QVUIRoyalRank::SeatOf(const QVCharacterEntity* creature) {
  const QVBattlePlayerEntity* side = creature ? creature->GetPlayerEntity() : nullptr;
  // 0 stands for no seat. The maps start at 1, so SetMarker finds nothing for it and does nothing.
  return side ? side->m_posIndex : 0;
}

void QVUIRoyalRank::SetMarker(int seat, bool on) {
  const auto marker = m_RankTBGDic.find(seat);
  if (marker != m_RankTBGDic.end() && marker->second) marker->second->gameObject()->SetActive(on);
}

void QVUIRoyalRank::OnOffLinePlayer(QVCharacterEntity* creature) {
  const int seat = SeatOf(creature);
  // Recorded as well as switched off, since a later HP bar event for the same side would otherwise
  // turn the marker on again.
  m_departedSeats.insert(seat);
  SetMarker(seat, false);
}

void QVUIRoyalRank::OnShowHPBG(QVCharacterEntity* creature, bool visible) {
  const int seat = SeatOf(creature);
  // A side that left stays out, whatever its creatures' bars do.
  if (visible && m_departedSeats.contains(seat)) return;
  SetMarker(seat, visible);
}
