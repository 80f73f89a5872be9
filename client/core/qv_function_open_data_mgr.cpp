#include "client/core/qv_function_open_data_mgr.h"

#include <algorithm>

std::optional<std::vector<int>> QVFunctionOpenDataMgr::m_unopenBtnList;

bool QVFunctionOpenDataMgr::IsFuncOpen(FuncType type) {
  if (!m_unopenBtnList) return true;
  return std::find(m_unopenBtnList->begin(), m_unopenBtnList->end(), static_cast<int>(type)) ==
         m_unopenBtnList->end();
}
