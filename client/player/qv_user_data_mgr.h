#pragma once
// The account-level tables of the player table file: experience and action
// points per level, fatigue costs, friend limits, titles and the royal
// battle levels. Loaded once per config load; a second load replaces every
// list. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "generated/config/records.h"

class QVInstallRecord;

class QVUserDataMgr {
 public:
  static constexpr int32_t CST_MAX_USER_ACCOUNT_LV = 100;
  static constexpr const char* kFile = "/Xml/RC2/userData.pb";
  // The step of the config load that reads the file.
  static constexpr int kLoadStep = 12;

  static QVUserDataMgr* SharedInstance();

  // Reads the file (throws QVConfigLoadError; the lists held stay).
  void LoadLocalData();
  // Keeps the lists of a decoded file.
  void SetLocalData(std::shared_ptr<const LocalDataProto::QVLocalUserData> data);
  // Makes the config load's step read the file into this manager.
  static void InstallLoader(QVInstallRecord& record);
  // The managers above that take lists of the file (the skills barred from
  // some PvP modes) are handed each load's record, in the order added. One
  // hand-on per owner (any address): adding again replaces it.
  static void AddHandOn(const void* owner, std::function<void(const LocalDataProto::QVLocalUserData&)> handOn);
  static void RemoveHandOn(const void* owner);

  const std::vector<LocalDataProto::QVLocalUserLvExpInfo>& GetUserLvExpList() const { return m_userLvExpList; }
  // Lookups by account level: the field of row lv - 1. A level outside
  // 1..100 is logged and answers -1; so does a level the table lacks.
  int32_t GetLvNeedExp(int32_t lv) const;
  int32_t GetCurrLvMaxAp(int32_t lv) const;
  int32_t GetAddingApPerLv(int32_t lv) const;
  int32_t GetMaxMaxAp(int32_t lv) const;
  // Seconds for one action point; a level outside 1..100 (logged) answers
  // for level 1.
  int32_t GetApRecoverTime(int32_t lv) const;
  int32_t GetMaxTired() const;
  // The fatigue one wild encounter needs: the encounter and the battle cost.
  int32_t GetMinTiredTrigVX() const;
  bool IsEnoughTiredTrigVX(int32_t currT) const { return currT >= GetMinTiredTrigVX(); }
  const LocalDataProto::QVFriendInfo& GetLocalFriendInfo() const { return m_localFriendInfo; }
  const LocalDataProto::QVLocalSpInfo& LocalSpInfo() const { return m_localSpInfo; }
  const LocalDataProto::QVlocalTitleInfo* GetTitleInfoById(int32_t titleId) const;
  const LocalDataProto::QVLocalRoyalDataInfo* GetRoyalInfoById(int32_t level) const;
  const LocalDataProto::QVLocalRoyalDataInfo* GetRoyalSDInfoById(int32_t level) const;
  const std::vector<LocalDataProto::QVLocalRoyalDataInfo>& GetAllRoyalInfo() const { return m_LocalRoyalDataInfo; }
  const std::vector<LocalDataProto::QVLocalRoyalDataInfo>& GetAllRoyalSDInfo() const {
    return m_LocalRoyalSDDataInfo;
  }

 private:
  // The row of a level in 1..100, else nullptr (logged).
  template <class Row>
  const Row* RowOf(const std::vector<Row>& rows, int32_t lv) const;

  struct HandOn {
    const void* owner;
    std::function<void(const LocalDataProto::QVLocalUserData&)> run;
  };
  static std::vector<HandOn>& HandOns();

  std::vector<LocalDataProto::QVLocalUserLvExpInfo> m_userLvExpList;
  std::vector<LocalDataProto::QVLocalApInfo> m_apInfoList;
  std::vector<LocalDataProto::QVLocalTiredInfo> m_tiredInfoList;
  LocalDataProto::QVLocalSpInfo m_localSpInfo;
  LocalDataProto::QVFriendInfo m_localFriendInfo;
  std::vector<LocalDataProto::QVlocalTitleInfo> m_TitleInfoList;
  std::vector<LocalDataProto::QVLocalRoyalDataInfo> m_LocalRoyalDataInfo;
  std::vector<LocalDataProto::QVLocalRoyalDataInfo> m_LocalRoyalSDDataInfo;
};
