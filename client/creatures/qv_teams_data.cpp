/*
 * Keeps the player's teams in memory and moves them between the server's text, a confirmed copy
 * and an edit copy. SetTeams passes server strings to ParseFormationInfo, which writes both
 * copies, while player edits touch the edit copy alone. CheckAndSendUpdateFormationReq packs the
 * records whose two copies differ, and UpdateAllRealData copies the edits over the confirmed side
 * once a save is accepted. Membership, head counts and card lists read the confirmed copy; packing
 * and combat power read the edit copy. Creature records are looked up by serial id in the
 * character data manager.
 */
#include "client/creatures/qv_teams_data.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "client/core/qv_macro.h"
#include "client/core/qv_utils.h"
#include "client/protocol/codec.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"

namespace {

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;

// The outer pointer is allocated once and never deleted, so no destructor runs at program exit.
// The inner one can still be emptied by ResetForTests and is rebuilt by the next SharedInstance
// call.
std::unique_ptr<QVTeamsData>& Slot() {
  static auto* slot = new std::unique_ptr<QVTeamsData>();
  return *slot;
}

QVCharacterDataMgr& Cards() { return *QVCharacterDataMgr::SharedInstance(); }

// The non-empty comma-separated entries of a formation string, read as
// serial ids (an entry that is not a number reads 0, an empty slot).
std::vector<int64_t> ReadEntries(std::string_view info) {
  std::vector<int64_t> ids;
  while (!info.empty()) {
    const size_t comma = info.find(',');
    const std::string_view entry = info.substr(0, comma);
    // An empty entry takes up no slot: "101,,205" yields two ids, so 205 ends up in slot 2. The
    // same skip lets a string with a trailing comma, such as "7,8,", read as just 7 and 8.
    if (!entry.empty()) ids.push_back(QVUtils::ParseLong(entry));
    if (comma == std::string_view::npos) break;
    info.remove_prefix(comma + 1);
  }
  return ids;
}

// Reads a slot without creating it. Indexing the map with [] would insert a missing key, and in
// m_heroList that would raise SlotCount, which is the map's size.
int64_t SlotOf(const std::map<int32_t, int64_t>& slots, int32_t k) {
  auto it = slots.find(k);
  return it == slots.end() ? 0 : it->second;
}

// Slots 1 to 6 of the server copy hold exactly this serial id.
bool InFirstSix(const QVTeamsData::TeamInfo& team, int64_t serialId) {
  for (int32_t k = 1; k <= 6; ++k) {
    auto it = team.m_heroList.find(k);
    if (it != team.m_heroList.end() && it->second == serialId) return true;
  }
  return false;
}

// Counts positive ids in the confirmed copy without asking whether the player owns the creature,
// so the result can be larger than the size of GetCardList.
int32_t HeroAmount(const QVTeamsData::TeamInfo& team) {
  int32_t amount = 0;
  for (int32_t k = 1; k <= team.SlotCount(); ++k) amount += SlotOf(team.m_heroList, k) > 0;
  return amount;
}

}  // namespace

QVTeamsData::TeamType QVTeamsData::m_currSelectedTeamType = QVTeamsData::E_TYPE_PVE;

// ---- one team ----

QVTeamsData::TeamInfo::TeamInfo(TeamType type) : m_teamType(type) {
  for (int32_t k = 1; k <= 6; ++k) {
    m_heroList[k] = 0;
    m_cacheList[k] = 0;
  }
}

// Takes the other team's edit copy, not its confirmed one, and leaves m_heroList alone, so this
// team then counts as changed wherever the two differ.
void QVTeamsData::TeamInfo::SetCacheData(const TeamInfo& other) {
  for (int32_t k = 1; k <= other.SlotCount(); ++k) m_cacheList[k] = SlotOf(other.m_cacheList, k);
}

bool QVTeamsData::TeamInfo::IsChanged() const {
  for (int32_t k = 1; k <= SlotCount(); ++k) {
    if (SlotOf(m_heroList, k) != SlotOf(m_cacheList, k)) return true;
  }
  return false;
}

// Packs the edit copy, since this is what a save proposes to the server. Empty slots are written
// as "0" to keep the later ids in position: one edit in slot 3 gives "0,0,4518,0,0,0".
protocol::Formation QVTeamsData::TeamInfo::PackData() const {
  protocol::Formation formation;
  formation.type = m_teamType;
  std::string info;
  for (int32_t k = 1; k <= SlotCount(); ++k) {
    if (k > 1) info += ",";
    info += std::to_string(SlotOf(m_cacheList, k));
  }
  formation.info = std::move(info);
  return formation;
}

// Packs the given cards instead of the record's own slots; only the type comes from the record.
// There are always six entries: missing or null cards become "0" and cards past the sixth are
// dropped. A comma follows the last entry too, which ReadEntries skips when reading.
protocol::Formation QVTeamsData::TeamInfo::PackData(const std::vector<QVCharacterDataMgr::CardPtr>& cards) const {
  protocol::Formation formation;
  formation.type = m_teamType;
  std::string info;
  for (size_t i = 0; i < 6; ++i) {
    info += i < cards.size() && cards[i] ? std::to_string(cards[i]->id) : "0";
    info += ",";
  }
  formation.info = std::move(info);
  return formation;
}

// Confirms the edits by copying them over m_heroList, after which IsChanged is false. The PvE team
// broadcasts even when nothing differed, so listeners must not take the event as proof of a
// change.
void QVTeamsData::TeamInfo::UpdateRealData() {
  for (int32_t k = 1; k <= SlotCount(); ++k) m_heroList[k] = SlotOf(m_cacheList, k);
  if (m_teamType == E_TYPE_PVE) events::Messenger::Broadcast<>(QVMacro::CST_UPDATE_TEAM_FORMATION);
}

QVCharacterDataMgr::CardList QVTeamsData::TeamInfo::GetCardList() const {
  QVCharacterDataMgr::CardList cards;
  for (int32_t k = 1; k <= SlotCount(); ++k) {
    const int64_t id = SlotOf(m_heroList, k);
    // Empty slots and ids without a card record are skipped, so a position in the returned list is
    // not a slot number.
    if (id == 0) continue;
    if (auto card = Cards().GetPbCard(id)) cards.push_back(std::move(card));
  }
  return cards;
}

// ---- the holder ----

QVTeamsData* QVTeamsData::SharedInstance() {
  if (!Slot()) Slot() = std::make_unique<QVTeamsData>();
  return Slot().get();
}

// The selected team type is static and outlives the instance, so it has to be put back separately.
void QVTeamsData::ResetForTests() {
  Slot().reset();
  m_currSelectedTeamType = E_TYPE_PVE;
}

// Writes from slot 1 up to the last entry; slots the string does not reach keep their values, so
// "10" read over "1,2" leaves 10 and 2. A null or empty string changes nothing. Pending edits in
// the slots written are lost. A seventh entry adds a key to m_heroList and so raises SlotCount to
// 7.
void QVTeamsData::ParseFormationInfo(TeamInfo& team, const std::string* info) const {
  if (info == nullptr || info->empty()) return;
  const std::vector<int64_t> ids = ReadEntries(*info);
  for (size_t i = 0; i < ids.size(); ++i) {
    const int32_t slot = static_cast<int32_t>(i) + 1;
    team.m_heroList[slot] = ids[i];
    team.m_cacheList[slot] = ids[i];
  }
}

// Formations are applied in message order, so a later one of the same type writes over the earlier
// one slot by slot. An unknown type is logged and the rest are still read. Even a message without
// formations clears m_isFirstInit and replaces the sharing flag.
void QVTeamsData::SetTeams(const protocol::GetFormationsSC& msg) {
  for (const protocol::Formation& f : msg.formations) {
    switch (f.type) {
      case 1: ParseFormationInfo(m_pveTeamInfo, f.info); break;
      case 2: ParseFormationInfo(m_pvpTeamInfo, f.info); break;
      case 3: ParseFormationInfo(m_realPvpTeamInfo, f.info); break;
      case 4: ParseFormationInfo(m_championTeamInfo, f.info); break;
      case 5: ParseFormationInfo(m_roadMuseumPvpTeamInfo, f.info); break;
      case E_TYPE_MINE:
        QVUIDataMgr::Instance()->F_SetMineTeam(f.info.value_or(""));
        break;
      // Fight league, animal trial, the royal battles, team PvP and PvE and
      // the guild's PvE: the UI data store keeps these from the same message.
      case 7:
      case 8:
      case E_TYPE_RoYAL:
      case E_TYPE_TEAM_PVP:
      case E_TYPE_TEAM_PVE:
      case E_TYPE_RoYAL_SD:
      case 25: break;
      default: engine::Debug::LogError("Unknow team type " + std::to_string(f.type)); break;
    }
  }
  m_isFirstInit = false;
  m_isUsePveFormation = msg.usePVEFormation;
}

void QVTeamsData::UpdateCacheData(int32_t teamType, int32_t slot, int64_t serialId) {
  switch (teamType) {
    case E_TYPE_PVE:
      m_pveTeamInfo.UpdateCacheData(slot, serialId);
      // Sharing copies the whole PvE edit copy, not just the edited slot, so any separate pending
      // PvP edit is replaced.
      if (m_isUsePveFormation) m_pvpTeamInfo.SetCacheData(m_pveTeamInfo);
      break;
    case E_TYPE_PVP: m_pvpTeamInfo.UpdateCacheData(slot, serialId); break;
    case E_TYPE_DEFENCE: m_defenceTeamInfo.UpdateCacheData(slot, serialId); break;
    case E_TYPE_ROAD_MUSEUM_PVP: m_roadMuseumPvpTeamInfo.UpdateCacheData(slot, serialId); break;
    default: break;
  }
}

void QVTeamsData::UpdatePvpCacheDataByPve() {
  for (int32_t k = 1; k <= 6; ++k) m_pvpTeamInfo.m_cacheList[k] = SlotOf(m_pveTeamInfo.m_cacheList, k);
}

// Returns false without sending when no edit copy differs; the sharing flag travels only along
// with a changed team. True means the request was handed over, not that it was accepted: the
// records stay changed until UpdateRealData runs, so a refused save can be sent again by calling
// this once more.
bool QVTeamsData::CheckAndSendUpdateFormationReq() {
  protocol::UpdateFormationCS msg;
  for (const TeamInfo* team : {&m_pveTeamInfo, &m_pvpTeamInfo, &m_defenceTeamInfo, &m_roadMuseumPvpTeamInfo}) {
    if (team->IsChanged()) msg.formations.push_back(team->PackData());
  }
  if (msg.formations.empty()) return false;
  msg.usePVEFormation = m_isUsePveFormation;
  QVNetworkProtocol::HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_UPDATE_FORMATION_1502), msg, true);
  return true;
}

void QVTeamsData::UpdateAllRealData() {
  for (TeamInfo* team :
       {&m_pveTeamInfo, &m_pvpTeamInfo, &m_defenceTeamInfo, &m_championTeamInfo, &m_roadMuseumPvpTeamInfo})
    team->UpdateRealData();
}

// Answers no only when sharing is on and the PvP team is the selected one, and then also shows the
// player a popup, so it is not a silent query.
bool QVTeamsData::CheckIfCanModifyPvpFormation() const {
  if (m_isUsePveFormation && m_currSelectedTeamType == E_TYPE_PVP) {
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("FORMATION_TIP_1"));
    return false;
  }
  return true;
}

void QVTeamsData::SetCurrSelectedTeamType(int32_t instanceType) {
  const bool pvp =
      instanceType == kInstancePvp || instanceType == kInstancePlunder || instanceType == kInstancePlunderFightBack;
  m_currSelectedTeamType = pvp ? E_TYPE_PVP : E_TYPE_PVE;
}

QVCharacterDataMgr::CardList QVTeamsData::GetCardList(const protocol::Formation& formation) const {
  // A temporary record does the parsing, so no stored team is touched. Its type has no effect here
  // because GetCardList does not read it.
  TeamInfo team(E_TYPE_CHAMPION);
  ParseFormationInfo(team, formation.info);
  return team.GetCardList();
}

int32_t QVTeamsData::GetPveTeamHeroAmount() const { return HeroAmount(m_pveTeamInfo); }
int32_t QVTeamsData::GetPvpTeamHeroAmount() const { return HeroAmount(m_pvpTeamInfo); }
bool QVTeamsData::IsRealPvpFormationEmpty() const { return HeroAmount(m_realPvpTeamInfo) >= 1; }

bool QVTeamsData::IsInPveFormation(int64_t serialId) const { return InFirstSix(m_pveTeamInfo, serialId); }
bool QVTeamsData::IsInPvpFormation(int64_t serialId) const { return InFirstSix(m_pvpTeamInfo, serialId); }
bool QVTeamsData::IsInDefenceFormation(int64_t serialId) const { return InFirstSix(m_defenceTeamInfo, serialId); }
bool QVTeamsData::IsInRoadMuseumFormation(int64_t serialId) const {
  return InFirstSix(m_roadMuseumPvpTeamInfo, serialId);
}

bool QVTeamsData::IsInFormation(int64_t serialId) const {
  return IsInPveFormation(serialId) || IsInPvpFormation(serialId) || IsInDefenceFormation(serialId) ||
         IsInRoadMuseumFormation(serialId);
}

bool QVTeamsData::IsInCurrSelectedFormation(int64_t serialId) const {
  switch (m_currSelectedTeamType) {
    case E_TYPE_PVE: return IsInPveFormation(serialId);
    case E_TYPE_PVP: return IsInPvpFormation(serialId);
    case E_TYPE_DEFENCE: return IsInDefenceFormation(serialId);
    case E_TYPE_ROAD_MUSEUM_PVP: return IsInRoadMuseumFormation(serialId);
    default: return false;
  }
}

// Usable means that at least one confirmed PvE creature with a card record has HP left; an empty
// team is not usable.
bool QVTeamsData::IsPveFormationUsable() const {
  for (const auto& card : m_pveTeamInfo.GetCardList()) {
    if (card->hp > 0) return true;
  }
  return false;
}

int32_t QVTeamsData::GetTeamsCombatPower(int32_t teamType) const {
  switch (teamType) {
    case E_TYPE_PVE: return GetTeamsCombatPower(m_pveTeamInfo);
    case E_TYPE_PVP: return GetTeamsCombatPower(m_pvpTeamInfo);
    case E_TYPE_DEFENCE: return GetTeamsCombatPower(m_defenceTeamInfo);
    case E_TYPE_ROAD_MUSEUM_PVP: return GetTeamsCombatPower(m_roadMuseumPvpTeamInfo);
    default: return 0;
  }
}

// Sums the edit copy, so the figure follows edits before they are saved. The sum is kept in 64
// bits and clamped at the end, so large values cannot wrap around.
int32_t QVTeamsData::GetTeamsCombatPower(const TeamInfo& team) const {
  int64_t sum = 0;
  for (int32_t k = 1; k <= team.SlotCount(); ++k) {
    const int64_t id = SlotOf(team.m_cacheList, k);
    if (id > 0) sum += Cards().GetCombatPowerValue(id);
  }
  return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

// Works out the power as if the given bonuses were gone by lowering the fields on the card record
// itself, asking for its power and restoring the fields. Nothing may leave the loop body between
// the change and the restore, or the creature would keep the lowered values.
int32_t QVTeamsData::GetPveTeamCombatPowerForSecret(const std::vector<int32_t>& bonuses) const {
  int64_t sum = 0;
  for (int32_t k = 1; k <= m_pveTeamInfo.SlotCount(); ++k) {
    const int64_t id = SlotOf(m_pveTeamInfo.m_cacheList, k);
    if (id < 1) continue;
    QVCharacterDataMgr::CardPtr card = Cards().GetPbCard(id);
    if (!card) continue;
    int32_t* fields[] = {&card->hpAddValue,          &card->physicalDamageAddValue, &card->physicalDefenceAddValue,
                         &card->specialDamageAddValue, &card->specialDefenceAddValue, &card->speedAddValue};
    int32_t saved[6];
    for (size_t i = 0; i < 6; ++i) {
      saved[i] = *fields[i];
      // Entry 0 of the bonuses is unused, so field i pairs with entry i + 1. With bonuses {0, 40,
      // 0, 0, 0, 0, 3}, HP loses 40 and speed loses 3. Entries that are missing, zero or negative
      // change nothing.
      const size_t entry = i + 1;
      if (entry < bonuses.size() && bonuses[entry] > 0)
        *fields[i] = static_cast<int32_t>(std::clamp<int64_t>(int64_t{saved[i]} - bonuses[entry], INT32_MIN, INT32_MAX));
    }
    sum += Cards().GetPetPowerNum(*card);
    for (size_t i = 0; i < 6; ++i) *fields[i] = saved[i];
  }
  return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}
