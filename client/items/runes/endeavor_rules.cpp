/*
 * Computes over lists of shared rune records and over the rune table that QVLocalDataMgr holds,
 * keeping no state of its own. StatisticsSuit and SelectStrengthMaterials also write flags on the
 * runes they are given, so those results reach whoever else holds the same runes. The lookups read
 * the table anew on each call and answer null or 0 while it is not loaded. Null list entries are
 * skipped everywhere but in the two sorts, whose lists must hold none.
 */
#include "client/items/runes/endeavor_rules.h"

#include <algorithm>

#include "client/config/qv_local_data_mgr.h"

namespace endeavor {

namespace {

bool Contains(const std::vector<int32_t>& list, int32_t v) { return std::find(list.begin(), list.end(), v) != list.end(); }

// A material without a strengthening row counts as 0 experience, so it sorts behind those that
// give some.
int32_t MaterialExp(const EndeavorItemMode& m) { return m.v_TrengtheningSys ? m.v_TrengtheningSys->m_strengtheningExp : 0; }
int32_t MaterialCost(const EndeavorItemMode& m) {
  return m.v_TrengtheningSys ? m.v_TrengtheningSys->m_strengtheningCost : 0;
}

}  // namespace

std::vector<Property> GetSameProperty(const EndeavorList& runes) {
  std::vector<Property> merged;
  for (const EndeavorItemModePtr& rune : runes) {
    if (!rune || !rune->v_TrengtheningSys) continue;
    for (const Property& p : rune->v_TrengtheningSys->m_property) {
      auto same = std::find_if(merged.begin(), merged.end(), [&](const Property& e) {
        return e.m_petType == p.m_petType && e.m_percentageType == p.m_percentageType &&
               e.m_attributeType == p.m_attributeType;
      });
      if (same == merged.end()) {
        merged.push_back(p);
      } else if (p.m_percentageType == 2) {
        same->m_attributeNum += p.m_attributeNum - 1.0f;
      } else {
        same->m_attributeNum += p.m_attributeNum;
      }
    }
  }
  return merged;
}

SuitCount StatisticsSuit(const EndeavorList& runes) {
  SuitCount counts;
  for (const EndeavorItemModePtr& rune : runes) {
    if (!rune) continue;
    // True for now if the rune has a set; the second pass takes it back from lone pieces, since a
    // set's count is known only once the whole list has been read.
    rune->v_IsSuitEff = rune->v_SuitType != nullptr;
    if (!rune->v_SuitType) continue;
    // Sets are told apart by the address of their row, so the runes of one set must point to the
    // same row object.
    auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == rune->v_SuitType; });
    if (it == counts.end())
      counts.emplace_back(rune->v_SuitType, 1);
    else
      ++it->second;
  }
  for (const EndeavorItemModePtr& rune : runes) {
    if (!rune || !rune->v_SuitType) continue;
    for (const auto& c : counts)
      if (c.first == rune->v_SuitType && c.second == 1) rune->v_IsSuitEff = false;
  }
  return counts;
}

std::vector<int32_t> ActiveSuitBonuses(int32_t count) {
  // The larger threshold is tested first: 5 gives both bonuses, 3 only the first, 1 none.
  if (count >= 4) return {0, 1};
  if (count >= 2) return {0};
  return {};
}

const LocalDataProto::QVLocalRuneFuse* FindFuseRow(int32_t runeStar) {
  const auto& sys = QVLocalDataMgr::Instance()->v_LocalRuneSys;
  if (!sys) return nullptr;
  // The result points into the table itself, so it must not be kept beyond the table's life.
  for (const auto& row : sys->m_RuneFuseList)
    if (row.m_runeStar == runeStar) return &row;
  return nullptr;
}

int32_t FuseRowCount() {
  const auto& sys = QVLocalDataMgr::Instance()->v_LocalRuneSys;
  return sys ? static_cast<int32_t>(sys->m_RuneFuseList.size()) : 0;
}

// Line and level must both match, so a level beyond the line's last row gives null.
const LocalDataProto::QVLocalRunesTrengtheningSys* FindStrengthening(int32_t strengtheningId, int32_t level) {
  const auto& sys = QVLocalDataMgr::Instance()->v_LocalRuneSys;
  if (!sys) return nullptr;
  for (const auto& row : sys->m_Trengthening)
    if (row.m_runeStrengtheningId == strengtheningId && row.m_runeLv == level) return &row;
  return nullptr;
}

StrengthenSelection SelectStrengthMaterials(const EndeavorList& selection, int32_t room) {
  EndeavorList sorted;
  // Nulls go first because the comparator dereferences both sides.
  for (const auto& m : selection)
    if (m) sorted.push_back(m);
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const EndeavorItemModePtr& a, const EndeavorItemModePtr& b) { return MaterialExp(*a) > MaterialExp(*b); });
  StrengthenSelection out;
  for (size_t i = 0; i < sorted.size(); ++i) {
    out.kept.push_back(sorted[i]);
    out.exp += MaterialExp(*sorted[i]);
    out.cost += MaterialCost(*sorted[i]);
    // The material that crosses stays in `kept` and its full experience counts, so `exp` can
    // exceed `room`. With 50, 30 and 20 and a room of 60, the sum runs 50, 80 and stops there, and
    // the 20 is unmarked. Reaching `room` exactly does not stop the loop.
    if (out.exp > room) {
      for (size_t j = i + 1; j < sorted.size(); ++j) sorted[j]->v_SelectStrength = false;
      out.accepted = false;
      break;
    }
  }
  return out;
}

void SortDescending(EndeavorList& list) {
  std::stable_sort(list.begin(), list.end(), [](const EndeavorItemModePtr& a, const EndeavorItemModePtr& b) {
    if (a->v_StarNum != b->v_StarNum) return a->v_StarNum > b->v_StarNum;
    return a->v_Level > b->v_Level;
  });
}

// Runes equal in stars and level keep their order here as in SortDescending, so one result is not
// always the reverse of the other.
void SortAscending(EndeavorList& list) {
  std::stable_sort(list.begin(), list.end(), [](const EndeavorItemModePtr& a, const EndeavorItemModePtr& b) {
    if (a->v_StarNum != b->v_StarNum) return a->v_StarNum < b->v_StarNum;
    return a->v_Level < b->v_Level;
  });
}

EndeavorList FilterKinds(const EndeavorList& all, const std::vector<int32_t>& qualities,
                         const std::vector<int32_t>& stars, const std::vector<int32_t>& attributes) {
  EndeavorList out;
  if (qualities.empty() && stars.empty() && attributes.empty()) return out;
  for (const EndeavorItemModePtr& kind : all) {
    if (!kind) continue;
    if (!qualities.empty() && !Contains(qualities, kind->Quality())) continue;
    if (!stars.empty() && !Contains(stars, kind->v_StarNum)) continue;
    if (!attributes.empty()) {
      // Without a strengthening row there are no attributes to match, so the kind fails this
      // group.
      if (!kind->v_TrengtheningSys) continue;
      const auto& props = kind->v_TrengtheningSys->m_property;
      if (std::none_of(props.begin(), props.end(), [&](const Property& p) { return Contains(attributes, p.m_attributeType); }))
        continue;
    }
    out.push_back(kind);
  }
  return out;
}

}  // namespace endeavor
