// The player's bonds and the queue of newly formed ones to announce.

#include "client/config/qv_config_load.h"
#include "client/config/skill_lookup.h"
#include "client/creatures/qv_character_data_mgr.h"

namespace {

using LocalDataProto::QVLocalCombineSkillInfo;

// The species row of the last listed partner species that the player owns.
const LocalDataProto::QVLocalCharacterInfo* OwnedPartner(
    const QVCharacterDataMgr& mgr, const std::vector<QVLocalCombineSkillInfo::CharacterInfo>& partners) {
  // Walks from the back, so the first hit is the last listed. An owned partner without a species
  // row is passed over and the search goes on.
  for (auto it = partners.rbegin(); it != partners.rend(); ++it) {
    if (!mgr.GetPbCardByPetId(it->m_id)) continue;
    if (const auto* row = mgr.GetLocalCharacter(it->m_id)) return row;
  }
  return nullptr;
}

}  // namespace

// Merges the received bonds into the held list. Groups missing from the message stay as they are,
// and held records are updated in place, so other holders of the same shared record see the new
// values.
void QVCharacterDataMgr::UpdateFetterIntimacyList(const protocol::CombineSkillInfosSC& msg) {
  std::vector<int32_t> newGroups;
  for (const protocol::CombineSkillInfo& received : msg.csinfos) {
    auto held = std::find_if(m_fetterIntimacyList.begin(), m_fetterIntimacyList.end(),
                             [&](const auto& r) { return r->groupId == received.groupId; });
    if (held != m_fetterIntimacyList.end()) {
      (*held)->value = received.value;
      (*held)->level = received.level;
    } else {
      // Stored at once, so a second entry for the same group in this message finds it and updates
      // it instead of being announced twice.
      m_fetterIntimacyList.push_back(std::make_shared<protocol::CombineSkillInfo>(received));
      newGroups.push_back(received.groupId);
    }
  }
  // The first message after a clear is the starting state, not news: its bonds are stored but none
  // are queued.
  if (m_isFirstFetterDataComing) {
    m_isFirstFetterDataComing = false;
    return;
  }
  const auto& skills = QVConfigTables::Instance().skills;
  if (!skills) return;
  for (int32_t groupId : newGroups) {
    const QVLocalCombineSkillInfo* skill = ConfigLookup::FindCombineSkillByGroup(*skills, groupId);
    if (skill == nullptr) continue;
    // Either partner may be nullptr here, when the player owns none of the species listed on that
    // side.
    m_newFetterComingList.push_back({skill, OwnedPartner(*this, skill->m_firstCharacterInfoList),
                                     OwnedPartner(*this, skill->m_secondCharacterInfoList)});
  }
}

bool QVCharacterDataMgr::IsFetterIntimacyFull(int32_t groupId) const {
  for (const auto& r : m_fetterIntimacyList) {
    if (r->groupId == groupId && r->value < 100) return false;
  }
  return true;
}

// Level 0 means that no record is held for the group.
int32_t QVCharacterDataMgr::GetFetterSkillLv(int32_t groupId) const {
  for (const auto& r : m_fetterIntimacyList) {
    if (r->groupId == groupId) return r->level;
  }
  return 0;
}

void QVCharacterDataMgr::ClearServerData() {
  ClearPbCharacterList();
  ClearFetterIntimacyList();
  // The summonable list stays: the next scan records nothing new for it.
  m_isFirstCheckSummonCharacter = true;
}

void QVCharacterDataMgr::ClearFetterIntimacyList() {
  m_fetterIntimacyList.clear();
  // Must go together with emptying the list. Otherwise every bond in the next message would look
  // new and be announced.
  m_isFirstFetterDataComing = true;
  m_newFetterComingList = std::vector<QVNewFetterComingInfo>();
}
