/*
 * Shared building blocks for the real-time PvP windows: team lists, avatars, card slots, score
 * lines and the answers of the battle connection. A battle is set up by EnsureChannel, then
 * AnswerChannelLogin, which requests the teams, then ReadTeams, whose result ForEachOpponent walks
 * to find whom to show. A refused login or unusable teams close the connection. The drawing
 * helpers accept missing widgets, so a window may lack some of them.
 */
#include "client/pvp/realtime/qv_real_pvp_boards.h"

#include <memory>

#include <fmt/format.h>

#include "client/creatures/qv_teams_data.h"
#include "client/creatures/qv_ui_character_slot.h"
#include "client/creatures/screens/qv_enter_game_ui_mgr.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/net/qv_login_window.h"
#include "client/net/tcp_lc_mgr.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/pvp/realtime/qv_real_pvp_data_mgr.h"
#include "client/ui/formationinfo.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/world/qv_entity_appearence.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

namespace qvrtpvp {

using L = uikit::Localization;

// Copies the cards out of their pointers and drops null entries, so gaps close up: A, null, B
// becomes A, B. An index in the result is therefore not a formation position.
std::vector<protocol::Card> Plain(const QVCharacterDataMgr::CardList& cards) {
  std::vector<protocol::Card> out;
  for (const auto& c : cards)
    if (c) out.push_back(*c);
  return out;
}

std::vector<protocol::Card> RealPvpTeam() { return Plain(QVTeamsData::SharedInstance()->GetRealPvpTeamCardList()); }

std::vector<protocol::Card> RoadMuseumTeam() {
  return Plain(QVTeamsData::SharedInstance()->GetRoadMuseumPvpTeamCardList());
}

namespace {

std::string ErrorText(const std::string& body) {
  protocol::ErrSC err;
  protocol::Decode(body, err);
  // The message is optional; an error without one gives an empty text.
  return err.msg.value_or(std::string());
}

}  // namespace

void EnsureChannel() {
  using QVNetworkProtocol::TcpLcMgr;
  // One channel object serves all callers, so a second call changes nothing.
  if (TcpLcMgr::m_self) return;
  engine::GameObject* go = engine::GameObject::Create("TcpLcMgr");
  // Keeps the channel object alive across scene changes, so the connection is not lost with the
  // scene that made it.
  engine::DontDestroyOnLoad(go);
  go->AddComponent<TcpLcMgr>();
}

// Takes a localization key, not finished text. onConfirm may be left empty when the tip is only to
// be read.
void TipQuery(const char* key, std::function<void()> onConfirm) {
  QVQueryWindow::ShowQueryWindow(L::Get("TIP"), L::Get(key), L::Get("CONFIRM"), "", std::move(onConfirm), nullptr, true);
}

void SetActive(engine::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

void SetText(uikit::UILabel* label, std::string text) {
  if (label) label->set_text(std::move(text));
}

// The caller's pointer is replaced in place. It is nulled as soon as the old avatar is destroyed,
// so a missing root or a failed creation leaves null and not a dangling pointer.
void MakeAvatar(engine::GameObject*& avatar, engine::GameObject* root, const std::string& modelName, bool isSelf) {
  if (avatar) {
    engine::Destroy(avatar);
    avatar = nullptr;
  }
  if (!root) return;
  QVEntityAppearence* trainer = QVEntityAppearence::CreateAppearence(modelName);
  if (!trainer) return;
  avatar = trainer->gameObject();
  // Parented first, because the position, scale and angles below are relative to root.
  avatar->SetParent(root, false);
  avatar->transform().localPosition = {0, -132, -170};
  avatar->transform().localScale = {170, 170, 170};
  // The two sides are turned by opposite angles, -20 for the own avatar and 20 for the other, so
  // they mirror each other.
  avatar->transform().SetLocalEulerAngles({0, isSelf ? -20.0f : 20.0f, 0});
}

// Slots are destroyed immediately so that the old ones are out of the grid before FillSlots adds
// new ones and lays it out. The clear then drops the dead pointers.
void DestroySlots(std::vector<engine::GameObject*>& slots) {
  for (engine::GameObject* slot : slots) engine::DestroyImmediate(slot);
  slots.clear();
}

// Rebuilds the row from scratch and makes kSlots attempts whatever the number of cards: with 3
// cards, indexes 0 to 2 get a card and the rest are created with a null one. Cards beyond kSlots
// are not shown. Without a grid the old slots are still removed and the list stays empty.
void FillSlots(std::vector<engine::GameObject*>& slots, engine::GameObject* grid, const std::vector<protocol::Card>& cards,
               std::initializer_list<engine::GameObject*> relayout) {
  DestroySlots(slots);
  if (!grid) return;
  for (int i = 0; i < kSlots; ++i) {
    std::shared_ptr<protocol::Card> card;
    // Each slot receives its own copy, so it does not depend on the lifetime of the caller's list.
    if (i < static_cast<int>(cards.size())) card = std::make_shared<protocol::Card>(cards[static_cast<size_t>(i)]);
    QVUICharacterBaseSlot* slot = QVUICharacterBaseSlot::Create(card, grid);
    // A slot that could not be made is skipped, so an index in slots can be lower than the number
    // in the object's name.
    if (!slot) continue;
    engine::GameObject* go = slot->gameObject();
    // Two digits keep the names in index order when sorted as text.
    go->set_name(fmt::format("slot_{:02d}", i));
    slot->m_longPressable = false;
    if (engine::GameObject* name = go->FindDeep("NameLabel")) name->SetActive(false);
    slots.push_back(go);
  }
  // Laid out only after the last slot exists; null entries and objects without a UIGrid are passed
  // over.
  for (engine::GameObject* g : relayout)
    if (auto* layout = g ? g->GetComponent<uikit::UIGrid>() : nullptr) layout->Reposition();
}

// A ranking of 0 or less means no place to show, and a localized text takes the number's place.
std::string RankingText(int32_t ranking) { return ranking > 0 ? std::to_string(ranking) : L::Get("ACTIVITY_TITLE_512"); }

void ShowScoreLine(const Board& board, int32_t score, const std::string& serverName, int32_t rank, int32_t winTime,
                   int32_t level, const std::string& name) {
  // Server and player names are escaped so that markup characters in them show as plain text and
  // cannot alter the label.
  SetText(board.infoLabel, L::Format("MY_SCORE_INFOS", uikit::EscapeMarkup(serverName), score, RankingText(rank), winTime));
  SetText(board.nameLabel, uikit::EscapeMarkup(name));
  // The level picks the texture by name: level 3 loads real_pvp_icon_3.
  if (board.levelIcon) board.levelIcon->mainTexture = fmt::format("Texture/RealPvp/real_pvp_icon_{}", level);
}

bool ShowOwnScoreLine(const Board& board) {
  const protocol::PVPBattleSC* infos = QVRealPvpDataMgr::SharedInstance()->GetInfos();
  // Until the data manager has the infos the board is left untouched, and false tells the caller
  // that nothing was drawn.
  if (!infos) return false;
  ShowScoreLine(board, infos->score, QVLoginWindow::serverName, infos->ranking, infos->winTimes, infos->level,
                QVPlayer::sharedInstance()->GetName());
  return true;
}

void ShowOpponentLine(const Board& board, const protocol::PVPPlayer& p) {
  ShowScoreLine(board, p.score, QVLoginWindow::GetSeverNameById(p.serverId), p.ranking, p.pvpWinStreak, p.pvpLevel,
                p.name.value_or(std::string()));
}

// True means the login was accepted and the teams were requested, not that they have arrived;
// ReadTeams handles their answer. On any other code the player is told and the connection is
// closed.
bool AnswerChannelLogin(int32_t retCode) {
  using QVNetworkProtocol::ProtocolId;
  using QVNetworkProtocol::TcpLcMgr;
  if (retCode == 0) {
    TcpLcMgr::SendCmdWaitingRequest(QVNetworkProtocol::ToInt(ProtocolId::E_REAL_PVP_TEAMS_INFO_10011), 0);
    return true;
  }
  TipQuery("REAL_PVP_LOGIN_FAILED");
  TcpLcMgr::CloseNetwork();
  return false;
}

std::optional<protocol::PVPGetBattleSC> ReadTeams(const QVNetworkProtocol::MsgNode& node, const char* owner) {
  using QVNetworkProtocol::TcpLcMgr;
  protocol::PVPGetBattleSC teams;
  // The code is checked before decoding as teams, because a refusal carries an error message in
  // the same field. That message goes to the player, while teams that do not decode are only
  // logged. Either way the connection is already closed when nullopt is returned.
  if (node.retCode != 0) {
    engine::Debug::LogError(fmt::format("{}: teams refused with code {}; the match is closed", owner, node.retCode));
    QVPopupWindow::ShowPopupWindow(ErrorText(node.msg));
    TcpLcMgr::CloseNetwork();
    return std::nullopt;
  }
  if (!protocol::Decode(node.msg, teams)) {
    engine::Debug::LogError(fmt::format("{}: teams that do not decode; the match is closed", owner));
    TcpLcMgr::CloseNetwork();
    return std::nullopt;
  }
  return teams;
}

// Hands over at most one player per team, the first whose id is not the own one. With own id 5 and
// teams {5} and {9, 11}, fn runs once, for 9.
void ForEachOpponent(const protocol::PVPGetBattleSC& teams, const std::function<void(const protocol::PVPPlayer&)>& fn) {
  const int32_t ownId = QVPlayer::sharedInstance()->GetId();
  for (const protocol::PVPTeam& team : teams.teams) {
    for (const protocol::PVPPlayer& p : team.players) {
      if (p.playerId == ownId) continue;
      fn(p);
      break;
    }
  }
}

void AnswerChannelNotice(const QVNetworkProtocol::MsgNode& node, std::function<void()> onLost) {
  using QVNetworkProtocol::ProtocolId;
  using QVNetworkProtocol::ToInt;
  if (node.msgType == ToInt(ProtocolId::E_REAL_PVP_ACTION_REQ_10013)) {
    // An accepted round action needs no reaction here.
    if (node.retCode == 0) return;
    const std::string text = ErrorText(node.msg);
    engine::Debug::LogError(fmt::format("the battle server refused a round action ({}): {}", node.retCode, text));
    // A refused action is only reported: the connection stays open and onLost is not run.
    QVPopupWindow::ShowPopupWindow(text);
    return;
  }
  // onLost travels with the tip as its confirm action, so the caller's clean-up waits until the
  // player has confirmed.
  if (node.msgType == ToInt(ProtocolId::E_TCL_LC_ERROR_444444)) TipQuery("SERVER_DISCONNECTED", std::move(onLost));
}

void OpenRealPvpFormation() {
  QVEnterGameUIMgr::OpenGoGameUI(GOGAME_DEFEND, GOGAMEOPEN_YES, FORMATION_PVP2, std::nullopt);
}

namespace {

// Sends the team of the formation type (1502, not waited for) and writes it
// into the team record.
void StoreTeam(int32_t type, QVTeamsData::TeamInfo& team, const std::string& info) {
  using QVNetworkProtocol::ProtocolId;
  protocol::UpdateFormationCS req;
  // A reference into the request, so filling it fills what is sent; adding another formation
  // before f is done could invalidate it.
  protocol::Formation& f = req.formations.emplace_back();
  f.type = type;
  f.info = info;
  QVNetworkProtocol::HttpMgr::HttpCmdWaitingRequest(QVNetworkProtocol::ToInt(ProtocolId::E_UPDATE_FORMATION_1502), req);
  // The local record takes the new team without looking at the server's answer, so the callers
  // below can return the new list at once.
  QVTeamsData::SharedInstance()->ParseFormationInfo(team, info);
}

}  // namespace

std::vector<protocol::Card> StoreRealPvpTeam(const std::string& info) {
  StoreTeam(QVTeamsData::E_TYPE_REAL_PVP, QVTeamsData::SharedInstance()->GetRealPvpTeamInfo(), info);
  // Read after the store, so the returned cards come from the record just parsed.
  return RealPvpTeam();
}

std::vector<protocol::Card> StoreRoadMuseumTeam(const std::string& info) {
  // The type and the record must name the same team, or the server and the local record would
  // drift apart.
  StoreTeam(QVTeamsData::E_TYPE_ROAD_MUSEUM_PVP, QVTeamsData::SharedInstance()->GetRoadMuseumPvpTeamInfo(), info);
  return RoadMuseumTeam();
}

}  // namespace qvrtpvp
