/*
 * Decides from a creature's record, the static tables and what the player owns whether a growth
 * step could be paid for right now. Each single rule tests its own gates first, such as level,
 * quality, star or reset count, then flattens the table's cost rows into id and amount pairs and
 * hands them to one shared affordability test. The list-item rule joins three of these rules, and
 * the team rule runs it over the filled PvE slots and stops at the first hit.
 */
#include "client/creatures/qv_character_red_point_data_mgr.h"

#include "client/core/qv_utils.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/qv_teams_data.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/player/qv_player.h"

namespace {

constexpr int32_t kGoldId = 100000001;
using Costs = std::vector<std::pair<int32_t, int32_t>>;

// The member pointers let one function serve row types that name their amount field differently,
// m_itemAmount or m_amount. Order and repeated ids are kept as the table has them.
template <class List, class Id, class Amount>
Costs CostsOf(const List& list, Id id, Amount amount) {
  Costs out;
  for (const auto& e : list) out.emplace_back(e.*id, e.*amount);
  return out;
}

QVCharacterDataMgr& Mgr() { return *QVCharacterDataMgr::SharedInstance(); }

// A species that is not in the table counts as an ordinary one, so the lower quality cap applies
// to it.
bool IsMega(const protocol::Card& card) {
  const auto* species = Mgr().GetLocalCharacter(card.cardId);
  return species && species->m_isMega == 1;
}

}  // namespace

QVCharacterRedPointDataMgr* QVCharacterRedPointDataMgr::GetInstance() {
  static QVCharacterRedPointDataMgr instance;
  return &instance;
}

QVCharacterRecoverData* QVCharacterRecoverData::GetInstance() {
  static QVCharacterRecoverData instance;
  return &instance;
}

int32_t QVCharacterRedPointDataMgr::OwnedAmount(int32_t itemId) {
  if (itemId == kGoldId) return QVPlayer::sharedInstance()->GetGold();
  return QVItemDataMgr::SharedInstance()->GetBackpackItemAmount(itemId);
}

bool QVCharacterRedPointDataMgr::IsAffordable(const Costs& costs) {
  if (costs.empty()) return false;
  for (const auto& [itemId, need] : costs) {
    const int32_t owned = OwnedAmount(itemId);
    // The test for 0 matters where the need is 0: without it, owning nothing of such an item would
    // pass.
    if (owned == 0 || owned < need) return false;
  }
  return true;
}

bool QVCharacterRedPointDataMgr::CheckUpgradeQualityRedPoint(const protocol::Card& card) const {
  const auto* list = Mgr().GetCharacterUpgradeExpendList(card.cardId, card.quality);
  if (!list) return false;
  // The last quality that can still rise is 14, or 20 for a mega form. An ordinary creature at 15
  // shows no dot even if the table has a row for 15.
  if (card.quality > (IsMega(card) ? 20 : 14)) return false;
  if (card.level < Mgr().GetCharacterUpgradeLv(card.cardId, card.quality)) return false;
  using Item = LocalDataProto::QVLocalCharacterUpgradeCond_ExpendItem;
  return IsAffordable(CostsOf(*list, &Item::m_itemId, &Item::m_itemAmount));
}

bool QVCharacterRedPointDataMgr::CheckEvolutionRedPoint(const protocol::Card& card) const {
  const int32_t needLv = Mgr().GetEvolutionNeedLv(card.cardId);
  // The -1 has to be tested by itself, because any real level would pass a comparison with it.
  if (needLv == -1 || IsMega(card) || card.quality > 20 || card.level < needLv) return false;
  const auto* list = Mgr().GetEvolutionExpendItemList(card.cardId);
  using Item = LocalDataProto::QVLocalCharacterEvolutionCond_ExpendItem;
  return list && IsAffordable(CostsOf(*list, &Item::m_itemId, &Item::m_itemAmount));
}

bool QVCharacterRedPointDataMgr::CheckUpgradeStarRedPoint(const protocol::Card& card) const {
  const auto* species = Mgr().GetLocalCharacter(card.cardId);
  if (!species) return false;
  const int32_t cap = species->m_isMega == 1 ? QVCharacterDataMgr::CST_MAX_STAR_MEGA_LV
                                             : QVCharacterDataMgr::CST_MAX_STAR_LV;
  if (card.star >= cap) return false;
  const auto* row = Mgr().GetStarCondition(species->m_starCond);
  // Stars count from 1: no entry for star 0 or past the row's end.
  if (!row || card.star < 1 || static_cast<size_t>(card.star) > row->m_starItemList.size()) return false;
  const auto& entry = row->m_starItemList[static_cast<size_t>(card.star - 1)];
  // The gold of a star step is a field of its own, outside the item list. A step that costs only
  // gold still gives no dot, since an empty item list is never affordable.
  if (QVPlayer::sharedInstance()->GetGold() < entry.m_needGold) return false;
  using Item = LocalDataProto::QVLocalCharacterStarCond_Item;
  return IsAffordable(CostsOf(entry.m_itemList, &Item::m_itemId, &Item::m_amount));
}

bool QVCharacterRedPointDataMgr::CheckSelfValueRedPoint(const protocol::Card& card) const {
  const auto times = QVUtils::ReplyCount(card.individualAbilityResetTimes, "A creature's value resets");
  if (!times) return false;
  // The costs wanted are those of the next reset: after 2 resets the row for 3 is read.
  const auto* list = Mgr().GetResetItemList(*times + 1);
  using Item = LocalDataProto::QVLocalCharacterResetInfo_ResetItem;
  return list && IsAffordable(CostsOf(*list, &Item::m_itemId, &Item::m_itemAmount));
}

bool QVCharacterRedPointDataMgr::CheckChooseCardItemRedPoint(const protocol::Card& card) const {
  return CheckUpgradeQualityRedPoint(card) || CheckEvolutionRedPoint(card) || CheckUpgradeStarRedPoint(card);
}

bool QVCharacterRedPointDataMgr::CheckSpriteBtnRedPoint() const {
  const QVTeamsData::TeamInfo& team = QVTeamsData::SharedInstance()->GetPveTeamInfo();
  // Slots are keyed from 1, so the last one is SlotCount() itself. A missing key and an id of 0 or
  // less both mean that there is nobody to check.
  for (int32_t k = 1; k <= team.SlotCount(); ++k) {
    auto it = team.m_heroList.find(k);
    if (it == team.m_heroList.end() || it->second <= 0) continue;
    auto card = Mgr().GetPbCharacter(it->second);
    if (card && CheckChooseCardItemRedPoint(*card)) return true;
  }
  return false;
}
