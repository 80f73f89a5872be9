#pragma once
// The crystal mine's client mirror and the one sender of its requests. It
// keeps the mines, the creatures that may defend and those defending, the
// operation record (loots left, loot targets, refreshes used), the current
// mine and the loot target; each mine reply updates the data first and then
// broadcasts CrystalEvent with what changed. It also answers the screens'
// config questions (names, pictures, hours, reward previews, refresh prices,
// team power). Mines are shared records: a replaced list entry does not
// change a record the screens hold. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/ui/qv_reply_table.h"
#include "client/ui/formationinfo.h"
#include "generated/protocol/messages.h"

namespace engine {
class GameObject;
}

enum class MineEventType : int32_t {
  UpdateMinePanel = 0,
  ShowExploitWindow = 1,
  UpdateMineItemInfo = 2,
  UpdateMineData = 3,
  ShowLootMineList = 4,
  ShowMineRewardWindow = 5,
  TeamChange = 6,
  StartExploit = 7,
  CloseLootPanel = 8,
  UpdateLootCount = 9,
  StartLootBattle = 10,
};

class QVDefendCrystalMgr {
 public:
  using MinePtr = std::shared_ptr<protocol::Mine>;

  static QVDefendCrystalMgr* Instance();
  // Takes the shared manager and its subscription down (the next Instance()
  // makes it again).
  static void Release();

  // Once at start-up: takes the mine team, subscribes to the replies and
  // asks for the mine list when a game session exists (logged otherwise).
  void Init();
  void Destroy();
  void GetMineCs();
  void SetMineData(const protocol::GetMinesSC& msg);

  const std::vector<MinePtr>& GetAllMineData() const { return m_allMineData; }
  const std::vector<protocol::Card>& GetAllCanUseCard() const { return m_canUseCardList; }
  const std::vector<int64_t>& GetHasUseCardList() const { return m_hasUseCardList; }
  Formationinfo* GetFormationInfo() const { return m_curFormation; }
  const std::optional<protocol::MineOperate>& GetPlayerMineOperate() const { return m_mineOperate; }
  MinePtr CurMine() const { return m_curMine; }
  void SetCurMine(MinePtr mine) { m_curMine = std::move(mine); }
  MinePtr GetMineByID(int64_t id) const;

  // ---- config lookups (a missing row gives an empty value, logged) ----
  std::string GetMineName(int32_t mineId) const;
  std::string GetMineBgName(int32_t mineralId) const;
  int32_t GetExploitTime(int32_t mineralId) const;
  std::string GetMineralIcon(int32_t mineralId) const;
  engine::GameObject* GetMineralEffect(int32_t mineralId) const;
  std::vector<protocol::ItemMsg> GetMineReward(int32_t mineralId) const;
  std::vector<protocol::ItemMsg> GetGrabReward(int32_t mineralId) const;

  // ---- refresh counts and prices ----
  int32_t GetMineRemindFreeFreshTime() const;
  int32_t GetMineTiemRemindFreeFreshTime() const;
  int32_t GetMineRemindFreshTime(int32_t n) const;
  int32_t GetMineItemHasRefreshCount(int32_t remaining) const;
  bool IsCanRefreshItem(int32_t remaining) const;
  // The crystal price of the next mineral (kind 23) or gain item (kind 24) refresh.
  int32_t NextMineralRefreshPrice() const;
  int32_t NextGainItemRefreshPrice(int32_t remaining) const;

  // ---- requests ----
  void SendRefreshMine(int64_t mineId);
  void StartExploit(int64_t mineId, int32_t itemId, const std::vector<int64_t>& cards);
  void StopExploit(int64_t mineId, bool isGetAward);
  void GetLootListMsg();
  void SendLootMineMsg(int64_t targetMineId);
  void SendRefreshGainItemMsg(int64_t mineId);
  void OpenExploitWindow(MinePtr mine);

  // ---- team ----
  std::vector<protocol::Card> GetTeamCardList() const;
  int32_t GetTeamFightCount() const;
  bool IsHavePetInTeam() const;
  bool IsPetInDefend(const protocol::Card& card) const;
  void RemovePets(const std::vector<int64_t>& ids);

  void DeclareReplies();

  std::optional<protocol::MineLuckPlayer> m_lootPlayer;

 private:
  void Broadcast(MineEventType type);
  void ReplaceMine(const protocol::Mine& mine);

  std::vector<MinePtr> m_allMineData;
  std::vector<protocol::Card> m_canUseCardList;
  std::optional<protocol::MineOperate> m_mineOperate;
  std::vector<int64_t> m_hasUseCardList;
  Formationinfo* m_curFormation = nullptr;
  std::vector<protocol::Card> m_teamCardList;
  MinePtr m_curMine;
  QVReplyTable m_replies{"QVDefendCrystalMgr"};
};

// The mine level table: the most ore of each mine level.
class QVMineDataMgr {
 public:
  struct Row {
    int32_t m_mineLv = 0;
    int32_t m_maxCount = 0;
  };
  static QVMineDataMgr* GetInstance();
  // Reads "/Xml/RC2/mineSys.rc2"; an unreadable file leaves the list empty (logged).
  bool LoadMineData();
  bool PrepUpdateLoadMineData() { return LoadMineData(); }
  // Parses the level table's text: the root's "mineSys" element and every
  // sibling after it, one row each.
  bool ParseMineData(const std::string& text);
  // The first row's count for the level; -1 without one.
  int32_t GetMaxOreCount(int32_t level) const;

  std::vector<Row> m_localMineDataList;
};
