#include "client/core/qv_function_open_data_mgr.h"

#include <algorithm>

std::optional<std::vector<int>> QVFunctionOpenDataMgr::m_unopenBtnList;

QVFunctionOpenDataMgr* QVFunctionOpenDataMgr::GetInstance() {
  static auto* instance = new QVFunctionOpenDataMgr();
  return instance;
}

bool QVFunctionOpenDataMgr::IsFuncOpen(FuncType type) {
  if (!m_unopenBtnList) return true;
  return std::find(m_unopenBtnList->begin(), m_unopenBtnList->end(), static_cast<int>(type)) ==
         m_unopenBtnList->end();
}

const QVFunctionSystemActive* QVFunctionOpenDataMgr::FirstOfType(int type) const {
  auto it = std::find_if(m_functionSystemList.begin(), m_functionSystemList.end(),
                         [type](const QVFunctionSystemActive& r) { return r.m_systemType == type; });
  return it == m_functionSystemList.end() ? nullptr : &*it;
}

int QVFunctionOpenDataMgr::GetOpenFunctionLv(int type) const {
  const auto* row = FirstOfType(type);
  return row ? row->m_activeAccountLv : -1;
}

std::optional<std::string> QVFunctionOpenDataMgr::GetOpenBuildingName(int type) const {
  const auto* row = FirstOfType(type);
  return row ? row->m_systemName : std::nullopt;
}

int QVFunctionOpenDataMgr::GetOpenFunctionBattleLvId(int type) const {
  const auto* row = FirstOfType(type);
  return row ? row->m_activeBattleLvId : -1;
}

int QVFunctionOpenDataMgr::GetOpenFunctionEnterLvId(int type) const {
  const auto* row = FirstOfType(type);
  return row ? row->m_enterBattleLvId : -1;
}

int QVFunctionOpenDataMgr::GetBeginStoryId(int type) const {
  const auto* row = FirstOfType(type);
  return row ? row->m_beginSubTitle : 0;
}

int QVFunctionOpenDataMgr::GetSystemType(int systemId) const {
  for (const auto& r : m_functionSystemList)
    if (r.m_systemId == systemId) return r.m_systemType;
  return 0;
}

bool QVFunctionOpenDataMgr::IsHaveFunctionState(int lv) const {
  return std::any_of(m_functionSystemList.begin(), m_functionSystemList.end(),
                     [lv](const auto& r) { return r.m_activeAccountLv == lv; });
}

std::vector<int> QVFunctionOpenDataMgr::GetFunctionOpenTypeList(int lv) const {
  std::vector<int> types;
  for (const auto& r : m_functionSystemList)
    if (r.m_activeAccountLv == lv) types.push_back(r.m_systemType);
  return types;
}

int QVFunctionOpenDataMgr::GetActiveAccountLv(int openOder) const {
  for (const auto& r : m_functionSystemList)
    if (r.m_openOrder == openOder) return r.m_activeAccountLv;
  return 0;
}

int QVFunctionOpenDataMgr::GetminOpenOder(int lv) {
  std::stable_sort(m_functionSystemList.begin(), m_functionSystemList.end(),
                   [](const auto& a, const auto& b) { return a.m_activeAccountLv < b.m_activeAccountLv; });
  for (const auto& r : m_functionSystemList)
    if (r.m_activeAccountLv > lv) return r.m_openOrder;
  return 0;
}

std::optional<std::vector<int>> QVFunctionOpenDataMgr::GetNextLvFunctionOpenTypeList(int lv) {
  std::vector<int> types;
  if (m_functionSystemList.empty()) return types;
  auto addOrder = [&](int order) {
    for (const auto& r : m_functionSystemList)
      if (r.m_openOrder == order) types.push_back(r.m_systemType);
  };
  const QVFunctionSystemActive& first = m_functionSystemList.front();
  if (lv == first.m_activeAccountLv) {
    addOrder(first.m_openOrder + 1);
    return types;
  }
  if (lv < GetActiveAccountLv(1)) {
    addOrder(1);
    return types;
  }
  // Past the last unlock: no row opens above this level. (The row count is
  // not the last order when orders skip, as the feature table's do.)
  int lastLv = 0;
  for (const auto& r : m_functionSystemList) lastLv = std::max(lastLv, r.m_activeAccountLv);
  if (lastLv < lv) return std::nullopt;
  addOrder(GetminOpenOder(lv));
  return types;
}
