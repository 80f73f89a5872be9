#pragma once
// The server's list of switched-off functions: absent until a list arrives; a
// function counts as open unless the list holds its number. Main thread only.

#include <optional>
#include <vector>

enum class FuncType : int {
  E_EXCHANGE_CODE = 1,
  E_OFFICE_WEBSITE = 2,
  E_SERVICE_CENTER = 3,
  E_BG_DOWNLOAD = 6,
  E_NOT_APPLE_REVIEW = 6,
};

class QVFunctionOpenDataMgr {
 public:
  static std::optional<std::vector<int>> m_unopenBtnList;

  static bool IsFuncOpen(FuncType type);
  static void Reset() { m_unopenBtnList.reset(); }  // tests
};
