/*
 * Keeps the player's team line-ups as text and tells which creatures stand in them. The setters
 * store the raw text with its formation type through Store and do not parse it. The text is split
 * and checked when a question is asked, by FilledSlots with ParseSerialId. An answer therefore
 * follows the latest text, and a malformed slot is logged on each read instead of when it is
 * stored. CardsOf goes one step further and looks the ids up in the creature view.
 */
#include "client/ui/qv_ui_data_mgr.h"

#include <algorithm>
#include <charconv>

#include "client/core/qv_creature_view.h"
#include "client/ui/qv_ui_data_internal.h"
#include "platform/engine/log.h"

namespace qvui {

std::optional<int64_t> ParseSerialId(std::string_view text) {
  int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character that is no digit, so "12x" parses 12 but leaves ptr
  // short of end and is refused. A number too large for 64 bits sets ec.
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

std::vector<int64_t> FilledSlots(const Formationinfo& formation, std::string_view what) {
  std::vector<int64_t> ids;
  for (std::string_view entry : formation.Entries()) {
    // Empty slots are dropped, not kept as gaps: entries 5, 0, 7 give ids 5 and 7, so an index in
    // the result is not a slot number.
    if (entry.empty() || entry == "0") continue;
    if (auto id = ParseSerialId(entry)) {
      ids.push_back(*id);
    } else {
      engine::Debug::LogWarning("QVUIDataMgr: " + std::string(what) + " formation \"" + formation.m_FormationInfo +
                                "\" has a slot that is no serial id; skipped");
    }
  }
  return ids;
}

}  // namespace qvui

namespace {

void Store(Formationinfo& into, Formationtype type, const std::string& info) {
  into.m_FormationType = type;
  into.m_FormationInfo = info;
}

}  // namespace

void QVUIDataMgr::SetFormationPVE(const std::string& info) { Store(m_FormationPVE, FORMATION_PVE, info); }
void QVUIDataMgr::SetFormationPVP(const std::string& info) { Store(m_FormationPVP, FORMATION_PVP, info); }
void QVUIDataMgr::SetFormationPVP2(const std::string& info) { Store(m_FormationPVP2, FORMATION_PVP2, info); }
void QVUIDataMgr::SetDaoGuanFormationPVP(const std::string& info, int type) {
  // Any other type is ignored and leaves the stored line-up as it was.
  if (type == FORMATION_PVP_ROAD_MUSEUM) Store(m_FormationPVP_ROADMUSEUM, FORMATION_PVP_ROAD_MUSEUM, info);
}
void QVUIDataMgr::SetFormationFightLeague(const std::string& info) {
  Store(m_Formation_FightLeague, FORMATION_PVP_FIGHELEAGUE, info);
}
void QVUIDataMgr::SetFormationAnimat(const std::string& info) { Store(m_Formation_Animat, FORMATION_PVP_ANIMAT, info); }
void QVUIDataMgr::F_SetRoyalTeam(const std::string& info) { Store(m_FormationPVP_Royal, FORMATION_PVP_ROYAL, info); }
void QVUIDataMgr::F_SetRoyalSDTeam(const std::string& info) {
  Store(m_FormationPVP_Royal_SD, FORMATION_PVP_ROYAL_SD, info);
}
void QVUIDataMgr::F_SetTeamPVP(const std::string& info) { Store(m_Formation_TEAM_PVP, FORMATION_PVP_TEAM_PVP, info); }
void QVUIDataMgr::SetFormationSend(const std::string& info) { Store(m_Send_Task, FORMATION_SEND_TASK, info); }
void QVUIDataMgr::SetUnionPveFormation(const std::string& info) {
  Store(m_unionPveFormation, UNION_PVE_FORMATION, info);
}
void QVUIDataMgr::F_SetMineTeam(const std::string& info) { Store(m_Fourmation_Mine, FORMATION_MINE, info); }

bool QVUIDataMgr::IsFourmation_Mine(int64_t serialId) const {
  const std::vector<int64_t> ids = qvui::FilledSlots(m_Fourmation_Mine, "mine");
  return std::find(ids.begin(), ids.end(), serialId) != ids.end();
}

QVUIDataMgr::CardSlots QVUIDataMgr::CardsOf(const Formationinfo& formation) {
  CardSlots cards;
  const std::vector<int64_t> ids = qvui::FilledSlots(formation, "team");
  if (ids.empty()) return cards;
  for (int64_t id : ids) {
    const protocol::Card* card = QVCreatureView::Get().Card(id);
    // An id without a card keeps its place as nullopt, so the result lines up with FilledSlots.
    // Found cards are copied, so the result does not point into the creature view.
    cards.push_back(card ? std::optional<protocol::Card>(*card) : std::nullopt);
  }
  return cards;
}

std::vector<int64_t> QVUIDataMgr::GetPVPPetList() const { return qvui::FilledSlots(m_FormationPVP, "arena"); }

// Asks the m_sendCards list, not the line-up text that SetFormationSend stores.
bool QVUIDataMgr::GetIsSendTask(int64_t serialId) const {
  return std::find(m_sendCards.begin(), m_sendCards.end(), serialId) != m_sendCards.end();
}

void QVUIDataMgr::ResetForTests() { *this = QVUIDataMgr(); }

