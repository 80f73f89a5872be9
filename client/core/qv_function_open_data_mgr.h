#pragma once
// The feature table and the server's list of switched-off functions.
//
// Feature rows (one per feature of "/Xml/RC2/systemActive.rc2"): the account
// level that unlocks each feature, its name and its place in the unlock
// order; the player area reads the table and hands the rows over.
// Switched-off list: absent until a list arrives; a function counts as open
// unless the list holds its number. Main thread only.

#include <optional>
#include <string>
#include <vector>

enum class FuncType : int {
  E_EXCHANGE_CODE = 1,
  E_OFFICE_WEBSITE = 2,
  E_SERVICE_CENTER = 3,
  E_RANK = 4,
  E_MONTH_CARD = 5,
  E_BG_DOWNLOAD = 6,
  E_NOT_APPLE_REVIEW = 6,
  E_FACEBOOK_SHARED = 7,
  E_AIBEI_PAY = 8,
  E_FORCE_RENAME_CHARACTER = 16,
  E_CLOSE_FOLLOWER = 17,
  E_SHOW_FAKE_CHARACTER = 18,
  E_MAX = 19,
};

// One row of the feature table; fields a row does not carry stay 0.
struct QVFunctionSystemActive {
  int m_systemId = 0;
  int m_systemType = 0;
  std::optional<std::string> m_systemName;
  int m_activeAccountLv = 0;
  int m_activeQuestId = 0;
  int m_activeBattleLvId = 0;
  int m_guideId = 0;
  int m_enterBattleLvId = 0;
  int m_beginSubTitle = 0;
  int m_endSubTitle = 0;
  int m_openOrder = 0;
};

class QVFunctionOpenDataMgr {
 public:
  static std::optional<std::vector<int>> m_unopenBtnList;

  static QVFunctionOpenDataMgr* GetInstance();

  // The rows in file order (the next-unlock query sorts them in place).
  std::vector<QVFunctionSystemActive> m_functionSystemList;
  void SetFunctionSystemList(std::vector<QVFunctionSystemActive> rows) { m_functionSystemList = std::move(rows); }

  // By the first row of the type: its unlock level (-1 without a row), its
  // name (none), battle level (-1), entered level (-1) and opening story (0).
  int GetOpenFunctionLv(int type) const;
  std::optional<std::string> GetOpenBuildingName(int type) const;
  int GetOpenFunctionBattleLvId(int type) const;
  int GetOpenFunctionEnterLvId(int type) const;
  int GetBeginStoryId(int type) const;
  // The type of the row with the id; 0 without one.
  int GetSystemType(int systemId) const;
  bool IsHaveFunctionState(int lv) const;
  // The types unlocked at exactly that level, in row order.
  std::vector<int> GetFunctionOpenTypeList(int lv) const;
  // The unlock level of the first row with that order; 0 without one.
  int GetActiveAccountLv(int openOder) const;
  // Sorts the rows by unlock level (stable) and gives the order of the first
  // row unlocked above lv; 0 when none is.
  int GetminOpenOder(int lv);
  // The types of the next unlock after level lv; none once the player is
  // past the last unlock.
  std::optional<std::vector<int>> GetNextLvFunctionOpenTypeList(int lv);

  static bool IsFuncOpen(FuncType type);
  static void Reset() { m_unopenBtnList.reset(); }  // tests

 private:
  const QVFunctionSystemActive* FirstOfType(int type) const;
};
