/*
 * Looks up one lobby board's widgets by path when constructed, then fills, blanks and animates
 * them on request. The team overload of F_SetPlayerInfo passes its first player's fields to the
 * other overload and its cards to SetVX; F_SetVX starts from id strings instead, and both end in
 * SetCard. The children hanging under the three places are the only record of which places are
 * filled, so clearing and counting read the scene itself. Widget pointers are tested before use,
 * so a board that lacks a node still shows the rest.
 */
#include "client/pvp/realtime/royal/qv_ui_royal_match.h"

#include <memory>

#include <fmt/format.h>

#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/screens/qv_enter_game_ui_mgr.h"
#include "client/creatures/screens/qv_ui_character_slot_family.h"
#include "client/core/qv_utils.h"
#include "client/pvp/realtime/qv_real_pvp_boards.h"
#include "client/pvp/realtime/royal/qv_royal_lobby_rules.h"
#include "client/ui/formationinfo.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_widget.h"

namespace {

constexpr const char* kOwner = "QVUIRoyalMatch";

// A null root ends like a missing node: a warning and a null result, which the caller has to test.
engine::GameObject* NodeAt(engine::GameObject* root, const std::string& path) {
  engine::GameObject* go = root ? root->Find(path) : nullptr;
  if (!go) engine::Debug::LogWarning(fmt::format("{}: the board has no \"{}\"", kOwner, path));
  return go;
}

void SetText(uikit::UILabel* label, std::string text) {
  if (label) label->set_text(std::move(text));
}
void SetSprite(uikit::UISprite* sprite, std::string name) {
  if (sprite) sprite->set_spriteName(std::move(name));
}
void SetActive(engine::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

}  // namespace

QVUIRoyalMatch::QVUIRoyalMatch(engine::GameObject* board) : m_selfObj(board) {
  m_playerIcon = qvui::Get<uikit::UISprite>(board, "Player/Sprite_player", kOwner);
  m_dan = qvui::Get<uikit::UITexture>(board, "Player/Sprite_dan", kOwner);
  m_playerName = qvui::Get<uikit::UILabel>(board, "Player/Label_name", kOwner);
  m_matchTipsLabel = qvui::Get<uikit::UILabel>(board, "Player/Label_Tips", kOwner);
  m_serverLabel = qvui::Get<uikit::UILabel>(board, "Player/Info/Label_server", kOwner);
  m_rankingLabel = qvui::Get<uikit::UILabel>(board, "Player/Info/Label_ranking", kOwner);
  m_intergralLabel = qvui::Get<uikit::UILabel>(board, "Player/Info/Label_integral", kOwner);
  m_bg_0 = qvui::Get<uikit::UISprite>(board, "bg/Sprite_bg", kOwner);
  m_bg_1 = qvui::Get<uikit::UISprite>(board, "bg/Sprite_bg (1)", kOwner);
  m_bg_2 = qvui::Get<uikit::UISprite>(board, "bg/Sprite_bg (2)", kOwner);
  // The array index equals the number in the node's name: place 1 binds VX/Entity_1/Icon and
  // VX/Entity_1/Sprite_Tips.
  for (int i = 0; i < kPlaces; ++i) {
    m_vxPos[static_cast<size_t>(i)] = NodeAt(board, fmt::format("VX/Entity_{}/Icon", i));
    m_matchIconTips[static_cast<size_t>(i)] = NodeAt(board, fmt::format("VX/Entity_{}/Sprite_Tips", i));
  }
  m_adjuBtn = NodeAt(board, "VX/Button");
  // The handler keeps a bare this, so the object must stay alive and at its address for as long as
  // the button can be clicked.
  if (m_adjuBtn) qvui::OnClick(m_adjuBtn, [this](engine::GameObject*) { OnClickAdjustment(); });
}

// Leaves the background colours, the searching tips and the adjustment button as they are.
void QVUIRoyalMatch::F_Init() {
  SetText(m_serverLabel, "");
  SetText(m_rankingLabel, "");
  SetText(m_intergralLabel, "");
  SetText(m_playerName, "");
  if (m_dan) m_dan->mainTexture.clear();
  SetSprite(m_playerIcon, "");
  DeleteVXPos();
}

// Takes child 0 until none is left. This relies on DestroyImmediate detaching the child at once;
// with a deferred destroy childCount would not fall and the loop would not end.
void QVUIRoyalMatch::DeleteVXPos() {
  for (engine::GameObject* place : m_vxPos) {
    if (!place) continue;
    while (place->childCount() > 0) engine::DestroyImmediate(place->GetChild(0));
  }
}

void QVUIRoyalMatch::F_SetPlayerInfo(const std::string& portrait, const std::string& name, const std::string& server,
                                     int32_t rank, int32_t score, int32_t level, int32_t battleIndex) {
  SetSprite(m_playerIcon, portrait);
  // Names and server texts come from the server: shown as text, never markup.
  SetText(m_playerName, uikit::EscapeMarkup(name));
  SetText(m_serverLabel, uikit::EscapeMarkup(server));
  SetText(m_rankingLabel, qvrtpvp::RankingText(rank));
  SetText(m_intergralLabel, std::to_string(score));
  SetDan(level);
  // Looked up last because a missing colour set returns early; the texts and the badge are already
  // written by then.
  const auto colours = QVRoyalLobbyRules::BoardColourSet(battleIndex);
  if (!colours) return;  // logged; the colours stay
  SetSprite(m_bg_0, colours->bg);
  SetSprite(m_bg_1, colours->down);
  SetSprite(m_bg_2, colours->top);
}

void QVUIRoyalMatch::F_SetPlayerInfo(const protocol::PVPTeam& team) {
  if (team.players.empty()) {
    engine::Debug::LogWarning(fmt::format("{}: a team without players leaves its board empty", kOwner));
    F_Init();
    return;
  }
  const protocol::PVPPlayer& p = team.players.front();
  // An absent portrait or name becomes an empty string, and the server is shown by its id in
  // digits.
  F_SetPlayerInfo(p.iconUrl.value_or(std::string()), p.name.value_or(std::string()), std::to_string(p.serverId),
                  p.ranking, p.score, p.pvpLevel, p.battleIndex);
  SetVX(p.defCards);
}

// The level picks the texture by number: 3 gives real_pvp_icon_3, while 0 or less is raised to 1.
// There is no upper limit here. The flag for the logged error is static, so all boards share it.
void QVUIRoyalMatch::SetDan(int32_t level) {
  if (level < 1) {
    // Every board and every season line repaints the badge: the fault is told once.
    static bool told = false;
    if (!told)
      engine::Debug::LogError(fmt::format("{}: frame {} level {} below 1; shown as 1", kOwner, engine::Time::frameCount(), level));
    told = true;
    level = 1;
  }
  if (m_dan) m_dan->mainTexture = fmt::format("Texture/RealPvp/real_pvp_icon_{}", level);
}

// Clears first, so a team of one leaves nothing of an earlier team of three. With five cards,
// indexes 0 to 2 are placed and the other two only count in the warning.
void QVUIRoyalMatch::SetVX(const std::vector<protocol::Card>& cards) {
  DeleteVXPos();
  if (cards.size() > kPlaces)
    engine::Debug::LogWarning(fmt::format("{}: a team of {} creatures; the first {} are shown", kOwner, cards.size(), kPlaces));
  for (size_t k = 0; k < cards.size() && k < kPlaces; ++k) SetCard(cards[k], static_cast<int>(k));
}

// Adds to the place without emptying it, so callers run DeleteVXPos first. Returns null for a
// place outside 0 to 2, for a place the board lacks, or when no slot could be created.
engine::GameObject* QVUIRoyalMatch::SetCard(const protocol::Card& card, int place) {
  if (place < 0 || place >= kPlaces || !m_vxPos[static_cast<size_t>(place)]) return nullptr;
  engine::GameObject* slot =
      QVUICharacterReviewSlot::CreateByCardInfo(std::make_shared<protocol::Card>(card), true, m_vxPos[static_cast<size_t>(place)]);
  if (!slot) return nullptr;
  slot->transform().localPosition = {0, 0, 0};
  slot->transform().localScale = {kSlotScale, kSlotScale, kSlotScale};
  // A collider that is already there is reused, so the slot does not gain a second one; its size
  // is set either way.
  auto* box = slot->GetComponent<uikit::BoxCollider>();
  if (!box) box = slot->AddComponent<uikit::BoxCollider>();
  box->size = {120, 110, 1};
  QVUICharacterReviewSlot::RaiseQualityLook(slot);
  if (auto* cs = slot->GetComponent<QVUICharacterBaseSlot>()) cs->SetStatusSprite("");
  slot->set_name(std::to_string(card.id));
  return slot;
}

// An entry's position is its place, and a skipped entry leaves a gap instead of moving the others
// up: "5", "0", "9" with 5 and 9 owned fills places 0 and 2.
void QVUIRoyalMatch::F_SetVX(const std::vector<std::string>& team) {
  DeleteVXPos();
  QVCharacterDataMgr* own = QVCharacterDataMgr::SharedInstance();
  for (size_t i = 0; i < team.size() && i < kPlaces; ++i) {
    const int64_t id = QVUtils::ParseLong(team[i]);
    if (id <= 0) continue;
    if (auto card = own->GetPbCard(id))
      SetCard(*card, static_cast<int>(i));
    else
      engine::Debug::LogWarning(fmt::format("{}: the team names creature {}, which the player does not own", kOwner, id));
  }
}

// The local player's board only hides its adjustment button while matching; its searching tips are
// not touched on this path.
void QVUIRoyalMatch::F_SetMatching(bool matching, bool isLocalPlayer) {
  if (isLocalPlayer) {
    SetActive(m_adjuBtn, !matching);
    return;
  }
  F_MacthingState(matching);
}

void QVUIRoyalMatch::F_MacthingState(bool matching) {
  SetActive(m_matchTipsLabel ? m_matchTipsLabel->gameObject() : nullptr, matching);
  for (engine::GameObject* tip : m_matchIconTips) SetActive(tip, matching);
  // Restarting at 0 makes the first F_Update of a new search show one dot. The label keeps its
  // earlier text until that tick.
  if (matching) m_TimeTick = 0;
}

// A place counts once however many children it has, so the result runs from 0 to 3.
int QVUIRoyalMatch::F_GetUpTeamTotal() const {
  int filled = 0;
  for (engine::GameObject* place : m_vxPos)
    if (place && place->childCount() > 0) ++filled;
  return filled;
}

void QVUIRoyalMatch::F_Update() {
  // Successive ticks show 1, 2, 3 and 0 dots, then start over.
  m_TimeTick = (m_TimeTick + 1) % 4;
  SetText(m_matchTipsLabel, uikit::Localization::Get("ROYAL_MATCHING") + std::string(static_cast<size_t>(m_TimeTick), '.'));
}

void QVUIRoyalMatch::OnClickAdjustment() {
  QVEnterGameUIMgr::OpenGoGameUI(GOGAME_ATTACK, GOGAMEOPEN_YES, FORMATION_PVP_ROYAL_SD,
                                        uikit::Localization::Get("ROYAL_TEAM_TITLE"));
}
