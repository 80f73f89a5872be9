#pragma once
// Feature gates: the server's module flags (0 is open), set by the module
// reply of the login data (6701) and cleared one by one by the push of newly
// opened modules (6702), and the gate that combines them with the feature
// table's unlock levels. Main thread only.

#include <cstdint>
#include <vector>

#include "generated/protocol/messages.h"

class QVInstallRecord;

class QVFunctionOpen {
 public:
  enum SystemType : int {
    E_TRAINING = 1,
    E_ACHTASK = 2,
    E_DAYTASK = 3,
    E_VXFRIEND = 4,
    E_HUNTING = 5,
    E_KING = 6,
    E_BATTLE_CENTER = 7,
    E_PVP = 8,
    E_VXSHOP = 9,
    E_FIXED_EXCHANGE = 10,
    E_FLICKER_EXCHANGE = 11,
    E_WONDER_EXCHANGE = 12,
    E_VX_CAPSULE_EGG = 13,
    E_BOUNTY_MISSION = 15,
    E_CHAMPION_ROAD = 16,
    E_GUILD = 17,
    E_SHINNING_EXCHANGE = 20,
    E_FETTER = 21,
    E_System_PetStone = 58,
    E_MAX = 59,
    E_BASTION = 1001,
    E_SMITHY = 1002,
    E_SCHOOL = 1003,
    E_ARENA = 1004,
    E_TEMPLE = 1005,
    E_MSHOP = 1006,
    E_MINE = 1007,
    E_TRADE = 1008,
    E_TOWER = 1009,
    E_PLAYER = 2001,
    E_PACKSACK = 2003,
    E_FRIEND = 2005,
    E_SHOP = 2007,
    E_TASK = 2008,
    E_SPEEDUP = 3001,
    E_DOUBLE_SPEED = 3002,
    E_THREE_SPEED = 3003,
    E_DARGON = 4001,
    E_START = 4002,
    E_PLUNDER_WAR = 4003,
  };

  static QVFunctionOpen* GetInstance();

  void GetIsOpenParam(const protocol::GetModuleInfoSC& info);
  // Opens the pushed modules; those that were closed are then announced
  // (the city queues a new-function window for each).
  void StartFunctionOpen(const protocol::OpenModuleSC& msg);
  // Modules 1 to 13 and 15 to 17 become open; other ids are skipped.
  void OpenFunctionListen(const std::vector<int32_t>& moduleIdList);
  // Modules 1 to 13 and 15 to 17 by their flag, 20 and 21 by the player's
  // level against the feature table (open without a row), anything else
  // closed. A closed one with the tip shows "FUNCTION_OPEN" with the
  // feature's name and unlock level.
  bool IsCheckFunctionOpen(int type, bool isPopupTips);
  bool IsFunctionOpen(int type) { return IsCheckFunctionOpen(type, false); }
  bool IsSystemActive(int systemId);
  static bool IsFunctionOpenActive() { return m_isShowFunctionOpenPanel; }
  void RecordOpenFunction(const std::vector<int32_t>& recordIdList);
  void CleanRecordList() { m_recordFunctionIdList.clear(); }
  // At the return to the login window; the flags wait for the next 6701.
  void Release() { m_functionIdList.clear(); }

  // Reads the feature table into QVFunctionOpenDataMgr (throws
  // QVConfigLoadError; the rows held stay).
  static void LoadFunctionOpenData();
  // The config load's feature-table step and the module replies.
  static void InstallLoader(QVInstallRecord& record);
  static void InstallReplyRoutes();
  static void ResetForTests();

  int32_t m_isOpenBastion = 0;
  int32_t m_isOpenSmithy = 0;
  int32_t m_isOpenSchool = 0;
  int32_t m_isOpenArena = 0;
  int32_t m_isOpenTemple = 0;
  int32_t m_isOpenMshop = 0;
  int32_t m_isOpenMine = 0;
  int32_t m_isOpenTrade = 0;
  int32_t m_isOpenTower = 0;
  int32_t m_isOpenPlayer = 0;
  int32_t m_isOpenPacksack = 0;
  int32_t m_isOpenTask = 0;
  int32_t m_isOpenFriend = 0;
  int32_t m_isOpenGuild = 0;
  int32_t m_isOpenShop = 0;
  int32_t m_isOpenSpeedup = 0;
  int32_t m_isOpenDargonCloister = 0;
  int32_t m_isOpenDoubleSpeed = 0;
  int32_t m_isOpenStart = 0;
  int32_t m_isOpenThreeSpeed = 0;
  int32_t m_isOpenPlunderWar = 0;
  int32_t m_isOpenTraining = 0;
  int32_t m_isOpenAchTask = 0;
  int32_t m_isOpenDayTask = 0;
  int32_t m_isOpenVxFriend = 0;
  int32_t m_isOpenHunting = 0;
  int32_t m_isOpenKing = 0;
  int32_t m_isOpenBattleCenter = 0;
  int32_t m_isOpenPvp = 0;
  int32_t m_isOpenVxShop = 0;
  int32_t m_isOpenFixedExchange = 0;
  int32_t m_isOpenFlickerExchange = 0;
  int32_t m_isOpenWonderExchange = 0;
  int32_t m_isOpenCapsuleEgg = 0;
  int32_t m_isOpenBountyMission = 0;
  int32_t m_isOpenChampionRoad = 0;
  int32_t m_isOpenShinningExchange = 1;
  std::vector<int32_t> m_recordFunctionIdList;
  std::vector<int32_t> m_functionIdList;
  static inline bool m_isShowFunctionOpenPanel = false;

 private:
  // The flag a module number reads and clears (1 to 13, 15 to 17), or nullptr.
  int32_t* ModuleFlag(int module);
};
