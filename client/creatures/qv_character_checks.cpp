// Readiness checks, red dots, the summon scan and restoring a creature.
#include <algorithm>

#include "client/battle/state/qv_skill_data_mgr.h"
#include "client/config/qv_vip_local_data_mgr.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/qv_character_red_point_data_mgr.h"
#include "client/creatures/qv_teams_data.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/player/qv_player.h"
#include "platform/engine/log.h"

// Answers yes-or-no questions about the player's creatures by joining each owned card with its
// species row, its skill rows and the items and gold held. Red-dot checks build on each other: the
// per-card checks feed one card-level answer, and the heroes button combines that with the bond
// and summon checks, stopping at the first yes. They recompute from current state on each call and
// cache nothing. Two methods do write: the summon scan grows the list of summonable species and
// may raise the static flag defined here, and the recover method edits the owned card in place.
bool QVCharacterDataMgr::m_staHaveNewSummonCharacter = false;

namespace {

constexpr int32_t kBondUpgradeItem = 110000021;

int32_t Gold() { return QVPlayer::sharedInstance()->GetGold(); }
int32_t Held(int32_t itemId) { return QVItemDataMgr::SharedInstance()->GetBackpackItemAmount(itemId); }

const LocalDataProto::QVLocalActiveSkillInfo* ActiveSkill(int32_t skillId) {
  return QVSkillDataMgr::SharedInstance()->GetActiveSkillInfo(skillId);
}

}  // namespace

// Drops skills that are not in use, then sorts by order. The stable sort keeps list order between
// equal values. The result holds copies, so editing it does not change the card.
std::vector<protocol::Skill> QVCharacterDataMgr::SortSkill(const std::vector<protocol::Skill>& skills) {
  std::vector<protocol::Skill> used;
  for (const protocol::Skill& s : skills) {
    if (s.using_) used.push_back(s);
  }
  std::stable_sort(used.begin(), used.end(),
                   [](const protocol::Skill& a, const protocol::Skill& b) { return a.order < b.order; });
  return used;
}

// Any skill below its maximum ends the check, and the last skill in order must equal its maximum
// exactly. With maxima 10 and 15, PP of 10 and 15 passes while 10 and 14 fails. A card with no
// skill in use is not full.
bool QVCharacterDataMgr::IsSkillPPMax(const Card& card) const {
  const std::vector<protocol::Skill> used = SortSkill(card.skills);
  for (size_t i = 0; i < used.size(); ++i) {
    const auto* row = ActiveSkill(used[i].skillId);
    // A skill without its row has no known maximum: never counted as full.
    if (!row || used[i].pp < row->m_ppVal) return false;
    if (i + 1 == used.size()) return used[i].pp == row->m_ppVal;
  }
  return false;
}

// Each card needs full HP, no buff left and full PP, so a single buff on a healthy team already
// gives false. An empty list also gives false.
bool QVCharacterDataMgr::IsPveStateMax(const CardList& cards) const {
  for (size_t i = 0; i < cards.size(); ++i) {
    const Card& c = *cards[i];
    const SpeciesInfo* species = GetLocalCharacter(c.cardId);
    const int32_t maxHp = species ? GetCharacterAbility(c, *species).m_hp : 0;
    if (c.hp < maxHp || !c.buff.empty() || !IsSkillPPMax(c)) return false;
    if (i + 1 == cards.size()) return c.hp == maxHp;
  }
  return false;
}

// Slots are numbered from 1. Empty slots, ids of zero or less and ids with no owned card are
// skipped, so only the cards found decide the answer.
bool QVCharacterDataMgr::IsPveStateMax() const {
  const QVTeamsData::TeamInfo& team = QVTeamsData::SharedInstance()->GetPveTeamInfo();
  CardList cards;
  for (int32_t k = 1; k <= team.SlotCount(); ++k) {
    auto it = team.m_heroList.find(k);
    if (it == team.m_heroList.end() || it->second <= 0) continue;
    if (CardPtr card = GetPbCard(it->second)) cards.push_back(std::move(card));
  }
  return !cards.empty() && IsPveStateMax(cards);
}

// The allowance is read for the VIP level at the time of the call. The difference is not clamped,
// so it goes below zero when more recoveries were used than that level allows.
int32_t QVCharacterDataMgr::GetRemainPetRecoverTimes() const {
  const int32_t allowed = QVVipLocalDataMgr::GetInstance()->GetVxRecoveryTimes(QVPlayer::sharedInstance()->GetVipLv());
  return allowed - QVCharacterRecoverData::GetInstance()->m_useRecoverTimes;
}

namespace {

// The quality-up equipment places a card has not filled, with their item ids.
template <class Visit>
bool AnyOpenPlace(const QVCharacterDataMgr& mgr, const LocalDataProto::QVLocalCharacterInfo& species,
                  const protocol::Card& card, Visit visit) {
  // The species' upgrade condition gives the equipment list. Without one there is no place to
  // fill, so the callers answer false.
  const auto* list = mgr.GetLocalCharacterEquipList(species.m_upgradeCond);
  if (!list) return false;
  for (size_t n = 0; n < list->size(); ++n) {
    const int32_t itemId = (*list)[n].m_id;
    // Places count from 1 while the list counts from 0: the first entry belongs to place 1. The
    // order of the configured list therefore decides which place an item goes to.
    const int32_t pos = static_cast<int32_t>(n) + 1;
    // Both the item and its place must match. The right item worn in another place leaves this one
    // open.
    const bool filled = std::any_of(card.equipments.begin(), card.equipments.end(), [&](const protocol::Equipment& e) {
      return e.itemId > 0 && e.itemId == itemId && e.pos == pos;
    });
    // A visitor that returns false only rejects this item, and the walk goes on to the next open
    // place.
    if (!filled && visit(itemId)) return true;
  }
  return false;
}

}  // namespace

// Yes when some open place has its item in the backpack and the card has reached that item's
// level. With a required level of 20, a card at level 19 does not count. An item without a local
// row is passed over.
bool QVCharacterDataMgr::CheckIfHaveEquipmentToUse(const SpeciesInfo& species, const Card& card) const {
  return AnyOpenPlace(*this, species, card, [&](int32_t itemId) {
    if (!QVItemDataMgr::SharedInstance()->CheckIfContainPbItem(itemId)) return false;
    const auto* info = QVItemDataMgr::GetLocalItemInfo(itemId);
    return info && card.level >= info->m_requireLv;
  });
}

bool QVCharacterDataMgr::CheckIfHaveEquipmentToUse(const Card& card) const {
  const SpeciesInfo* s = GetLocalCharacter(card.cardId);
  return s && CheckIfHaveEquipmentToUse(*s, card);
}

// Unlike the check for usable equipment, this one does not compare the card's level with the
// item's requirement.
bool QVCharacterDataMgr::CheckIfHaveEquipmentToSynthesis(const SpeciesInfo& species, const Card& card) const {
  return AnyOpenPlace(*this, species, card, [](int32_t itemId) { return QVItemDataMgr::CheckIfCanBeForged(itemId); });
}

bool QVCharacterDataMgr::CheckIfHaveEquipmentToSynthesis(const Card& card) const {
  const SpeciesInfo* s = GetLocalCharacter(card.cardId);
  return s && CheckIfHaveEquipmentToSynthesis(*s, card);
}

bool QVCharacterDataMgr::CheckIfCanTransfer(const SpeciesInfo& species, const Card& card) const {
  // A superior id below 1 means there is no next form. The equipment count must equal the constant
  // exactly, so a partly equipped card stops here.
  if (species.m_superiorId < 1 || static_cast<int>(card.equipments.size()) != CST_MAX_EQUIPMENT_AMOUNT) return false;
  const auto* cond = GetCharacterUpgradeCond(species.m_upgradeCond);
  if (!cond) {
    engine::Debug::LogError("CheckIfCanTransfer, can not found the condition info, name=" + species.m_name);
    return false;
  }
  if (card.level < cond->m_needLv || card.strengthenLevel < cond->m_needImproveLv) return false;
  if (cond->m_equipmentList.empty()) return true;
  // The first configured entry sets the strengthen level for all equipment. If it asks for 3 and
  // the card wears levels 3, 4 and 2, the 2 blocks the transfer.
  const int32_t need = cond->m_equipmentList.front().m_level;
  return std::none_of(card.equipments.begin(), card.equipments.end(),
                      [need](const protocol::Equipment& e) { return e.strengthenLevel < need; });
}

bool QVCharacterDataMgr::CheckIfCanTransfer(const Card& card) const {
  const SpeciesInfo* s = GetLocalCharacter(card.cardId);
  return s && CheckIfCanTransfer(*s, card);
}

// One affordable bond is enough. Costs are looked up by the bond's current level, and null bonds,
// bonds at the maximum level and levels without a cost row are skipped.
bool QVCharacterDataMgr::CheckIfFetterNeedShowRedPoint() const {
  const QVSkillDataMgr& skills = *QVSkillDataMgr::SharedInstance();
  const int32_t maxLv = skills.GetMaxCombineSkillLevel();
  for (const auto& bond : m_fetterIntimacyList) {
    if (!bond || bond->level >= maxLv) continue;
    const auto* row = skills.GetCombineSkillUpgradeInfo(bond->level);
    if (!row) continue;
    // An item cost below 1 means that only gold is needed.
    const bool items = row->m_itemCost < 1 || Held(kBondUpgradeItem) >= row->m_itemCost;
    if (items && row->m_goldCost <= Gold()) return true;
  }
  return false;
}

bool QVCharacterDataMgr::CheckIfCharacterSkillCanUpgrade(const Card& card) const {
  for (const protocol::Skill& s : card.skills) {
    // A skill may not pass its card's level: on a level 10 card, a skill at 9 can rise and one at
    // 10 cannot.
    if (s.level >= card.level) continue;
    const auto* row = QVSkillDataMgr::SharedInstance()->GetSkillUpgradeCondInfo(s.level);
    // Entry 0 is the item cost and entry 1 the gold cost, so a shorter list must be skipped before
    // indexing.
    if (!row || row->m_costItemList.size() < 2) continue;
    const auto& item = row->m_costItemList[0];
    const auto& gold = row->m_costItemList[1];
    if (Gold() >= gold.m_itemCount && Held(item.m_itemId) >= item.m_itemCount) return true;
  }
  return false;
}

bool QVCharacterDataMgr::CheckIfCharacterNeedShowRedPonit(const Card& card) const {
  return CheckIfHaveEquipmentToUse(card) || CheckIfCanTransfer(card) || CheckIfHaveEquipmentToSynthesis(card) ||
         CheckIfCharacterSkillCanUpgrade(card);
}

// Several species rows can share one m_cid. Owning a card of any of them counts, which keeps the
// summon checks from offering a creature whose family is already owned.
bool QVCharacterDataMgr::IsCharacterExist(int32_t familyKey) const {
  for (const SpeciesInfo& row : GetLocalCharacterList()) {
    if (row.m_cid != familyKey) continue;
    for (const CardPtr& c : m_pbCharacterList) {
      if (c->cardId == row.m_id) return true;
    }
  }
  return false;
}

bool QVCharacterDataMgr::IsSummonCharacterExist(int32_t speciesId) const {
  return std::find(m_canSummonList.begin(), m_canSummonList.end(), speciesId) != m_canSummonList.end();
}

// Looks at the items held now and not at m_canSummonList, so the answer turns false once the items
// are spent.
bool QVCharacterDataMgr::CheckIfCharacterCanSummon() const {
  for (const SpeciesInfo& row : GetLocalCharacterList()) {
    if (row.m_summonItemId > 0 && !IsCharacterExist(row.m_cid) && Held(row.m_summonItemId) >= row.m_summonItemCount)
      return true;
  }
  return false;
}

void QVCharacterDataMgr::ProcessCharacterSummonList() {
  for (const SpeciesInfo& row : GetLocalCharacterList()) {
    // Species already listed are skipped, so a repeated scan neither duplicates them nor raises
    // the flag again for them.
    if (row.m_summonItemId <= 0 || IsCharacterExist(row.m_cid) || IsSummonCharacterExist(row.m_id)) continue;
    if (Held(row.m_summonItemId) < row.m_summonItemCount) continue;
    m_canSummonList.push_back(row.m_id);
    // The first scan fills the list silently, because what it finds was there from the start. Only
    // species added by later scans count as new.
    if (!m_isFirstCheckSummonCharacter) m_staHaveNewSummonCharacter = true;
  }
  m_isFirstCheckSummonCharacter = false;
}

bool QVCharacterDataMgr::CheckIfHeroesBtnNeedShowRedPoint() const {
  // With no creature owned the button shows no dot, even if one could be summoned.
  if (m_pbCharacterList.empty()) return false;
  if (CheckIfFetterNeedShowRedPoint()) return true;
  for (const CardPtr& c : m_pbCharacterList) {
    if (CheckIfCharacterNeedShowRedPonit(*c)) return true;
  }
  return CheckIfCharacterCanSummon();
}

void QVCharacterDataMgr::SetPbCardRecover(const Card& card) {
  const SpeciesInfo* species = GetLocalCharacter(card.cardId);
  // Maximum HP is computed from the card passed in but written to the owned card with the same id.
  // If the species is unknown, the passed card's own HP is used.
  const int32_t maxHp = species ? GetCharacterAbility(card, *species).m_hp : card.hp;
  CardPtr owned = GetPbCard(card.id);
  if (!owned) return;
  owned->hp = maxHp;
  for (protocol::Skill& s : owned->skills) {
    if (!s.using_) continue;
    // Without its row the skill keeps the PP it has.
    if (const auto* row = ActiveSkill(s.skillId)) s.pp = row->m_ppVal;
  }
  // IsPveStateMax rejects cards that carry a buff, so without this a recovered card would still
  // count as not full.
  owned->buff.clear();
}
