/*
 * Joins a rune with its table rows and turns rune properties into display text. Both constructors
 * go through FillFromConfig, which takes a share of the rune tables and finds the config row; only
 * after it succeeds may they read m_tables or v_LocalRune to pick the strengthening row. The row
 * pointers kept in a model point into those shared tables. EndeavorData builds whole lists through
 * the instance constructor.
 */
#include "client/items/runes/endeavor_item_mode.h"

#include <cmath>
#include <cstdio>

#include "client/config/qv_local_data_mgr.h"
#include "client/items/qv_item_data_mgr.h"
#include "platform/engine/log.h"
#include "platform/uikit/localization.h"

namespace {

// Returned by value, so the caller holds a share and its rows stay valid if the manager swaps in
// new tables.
std::shared_ptr<const LocalDataProto::QVLocalRuneSys> Tables() { return QVLocalDataMgr::Instance()->v_LocalRuneSys; }

const LocalDataProto::QVLocalRuneConfig* FindConfig(const LocalDataProto::QVLocalRuneSys* sys, int32_t runeId) {
  if (!sys) return nullptr;
  for (const auto& row : sys->m_RuneConfig)
    if (row.m_runeId == runeId) return &row;
  return nullptr;
}

}  // namespace

const char* ToString(enEndeavorPosType pos) {
  switch (pos) {
    case enEndeavorPosType::Top: return "Top";
    case enEndeavorPosType::TopRight: return "TopRight";
    case enEndeavorPosType::BottomRight: return "BottomRight";
    case enEndeavorPosType::Bottom: return "Bottom";
    case enEndeavorPosType::BottomLeft: return "BottomLeft";
    case enEndeavorPosType::TopLeft: return "TopLeft";
    case enEndeavorPosType::Max: return "Max";
  }
  // v_Pos is cast from a table number, so a value outside the enum can get here.
  return "?";
}

// Fails only when the config row is missing. A missing item record or suit leaves the related
// fields at their defaults and still returns true.
bool EndeavorItemMode::FillFromConfig(int32_t runeId, bool logMissingSuit) {
  m_tables = Tables();
  const LocalDataProto::QVLocalRuneConfig* config = FindConfig(m_tables.get(), runeId);
  if (!config) return false;
  v_LocalRune = config;
  v_LocalItem = QVItemDataMgr::GetLocalItemInfo(config->m_runeId);
  if (v_LocalItem) v_Icon = std::to_string(v_LocalItem->m_iconName);
  v_StarNum = config->m_runeStar;
  // The table counts positions from 1 and the enum from 0: position 1 becomes Top, 6 becomes
  // TopLeft.
  v_Pos = static_cast<enEndeavorPosType>(config->m_runePosition - 1);
  for (const auto& suit : m_tables->m_SuitType) {
    if (suit.m_suitType != config->m_suitType) continue;
    v_SuitType = &suit;
    break;
  }
  if (v_SuitType) {
    v_Property = v_SuitType->m_suitTitle;
    v_Type = v_SuitType->m_suitType;
  } else if (logMissingSuit) {
    engine::Debug::LogError("为什么会没有这个套装数据m_suitType:" + std::to_string(config->m_suitType));
  }
  return true;
}

EndeavorItemMode::EndeavorItemMode(std::shared_ptr<const protocol::Rune> rune) {
  if (!rune) return;
  // Set before the lookup, so a rune of unknown kind still reports its instance id.
  v_Rune = rune;
  if (!FillFromConfig(rune->runeId, true)) {
    engine::Debug::LogError("为什么会为这个符文数据runeId:" + std::to_string(rune->runeId));
    return;
  }
  v_Level = rune->runeLevel;
  std::vector<const LocalDataProto::QVLocalRunesTrengtheningSys*> line;
  for (const auto& row : m_tables->m_Trengthening)
    if (row.m_runeStrengtheningId == v_LocalRune->m_runeStrengtheningId) line.push_back(&row);
  // Sums the experience of all rows but the last in table order: ten rows of 100 give 900. Writing
  // i + 1 < size keeps an empty line from wrapping below zero.
  for (size_t i = 0; i + 1 < line.size(); ++i) v_TopExp += line[i]->m_runeExp;
  for (const auto* row : line) {
    if (row->m_runeLv != rune->runeLevel) continue;
    v_TrengtheningSys = row;
    break;
  }
  // A level without a row, such as 12 in a ten-level line, keeps v_MaxExp at 0 but leaves the rest
  // of the join in place.
  if (v_TrengtheningSys)
    v_MaxExp = v_TrengtheningSys->m_runeExp;
  else
    engine::Debug::LogError("为什么会没有这个强化数据m_runeStrengtheningId:" +
                            std::to_string(v_LocalRune->m_runeStrengtheningId));
}

EndeavorItemMode::EndeavorItemMode(int32_t runeId) {
  if (!FillFromConfig(runeId, false)) return;
  for (const auto& row : m_tables->m_Trengthening) {
    // A kind is shown with its level 10 row. If there is none, v_TrengtheningSys stays null and
    // nothing is logged.
    if (row.m_runeStrengtheningId != v_LocalRune->m_runeStrengtheningId || row.m_runeLv != 10) continue;
    v_TrengtheningSys = &row;
    v_MaxExp = row.m_runeExp;
    break;
  }
}

int32_t EndeavorItemMode::Quality() const { return v_LocalItem ? v_LocalItem->m_qulity : 0; }

// Copies four rune fields and runs the instance constructor again, so the rows are looked up in
// the current tables and the selection and effect flags start out false.
EndeavorItemModePtr EndeavorItemMode::F_Clone() const {
  auto rune = std::make_shared<protocol::Rune>();
  if (v_Rune) {
    rune->id = v_Rune->id;
    rune->runeExp = v_Rune->runeExp;
    rune->runeId = v_Rune->runeId;
    rune->runeLevel = v_Rune->runeLevel;
  }
  return std::make_shared<EndeavorItemMode>(std::move(rune));
}

std::string EndeavorItemMode::ToString() const {
  // The leading :: is needed because the member ToString hides the free function.
  return std::string("EndeavorItemMode\nv_Pos:") + ::ToString(v_Pos) + "\nv_Property:" + v_Property +
         "\nm_runeId:" + std::to_string(v_LocalRune ? v_LocalRune->m_runeId : 0) +
         "\nm_runePosition:" + std::to_string(v_LocalRune ? v_LocalRune->m_runePosition : 0);
}

std::string EndeavorItemMode::F_GetAttributeTypeName(int32_t attributeType) {
  return uikit::Localization::Get("ZCRYSTAL_PET_ABILITY" + std::to_string(attributeType));
}

std::string EndeavorItemMode::F_GetPropertyNum(const LocalDataProto::QVLocalRunesProperty& property) {
  // Type 2 holds a factor, and the part above 1 is shown: 1.05 becomes 105, then 5, then "+5%".
  if (property.m_percentageType == 2) {
    // Single precision on purpose: the product is rounded to float before the subtraction.
    const float product = property.m_attributeNum * 100.0f;
    const float percent = product - 100.0f;
    const float rounded = std::nearbyint(percent);  // halves to even
    return "+" + std::to_string(static_cast<long long>(rounded)) + "%";
  }
  if (property.m_percentageType == 1) {
    char buf[32];
    // Seven significant digits without trailing zeros: 12.0 prints as 12, 0.25 as it is, and
    // 1234567 in full.
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(property.m_attributeNum));
    return std::string("+") + buf;
  }
  engine::Debug::LogError("搞什么会有其他的数据填?m_percentageType:" + std::to_string(property.m_percentageType) +
                          ",m_attributeType:" + std::to_string(property.m_attributeType));
  return "";
}

std::string EndeavorItemMode::F_GetPorperty(const LocalDataProto::QVLocalRunesProperty& property) {
  return F_GetAttributeTypeName(property.m_attributeType) + F_GetPropertyNum(property);
}

// The index goes straight into the text key, counted from 0.
std::string EndeavorItemMode::F_GetSuitName(const LocalDataProto::QVLocalRunesProperty& property, int32_t index) {
  return uikit::Localization::Get("NG_Endeavor_" + std::to_string(index)) + F_GetPorperty(property);
}

EndeavorList EndeavorData::F_GetWaarData(const protocol::Card& card) { return F_TransformData(card.runes); }

EndeavorList EndeavorData::F_TransformData(const std::vector<protocol::Rune>& runes) {
  EndeavorList out;
  out.reserve(runes.size());
  // Each rune is copied, so the models do not depend on the caller's vector. A rune of unknown
  // kind still takes its place, which keeps order and length equal to the input.
  for (const protocol::Rune& r : runes) out.push_back(std::make_shared<EndeavorItemMode>(std::make_shared<protocol::Rune>(r)));
  return out;
}
