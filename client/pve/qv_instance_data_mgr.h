#pragma once
// The player's PvE chapter progress: the server's chapter list (unlocked
// chapters with their collected star chests, unlocked levels with stars,
// passed flag and today's challenges), small local updates between two
// server lists, a local chapter table and the level points of the chapter
// maps. One copy for the process. Main thread only.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "generated/config/records.h"
#include "generated/protocol/messages.h"

class QVInstanceDataMgr {
 public:
  enum Difficulty : std::int32_t { E_EASY = 0, E_NORMAL = 1, E_HARD = 2, E_MAX = 3 };
  static constexpr std::int32_t CST_MAX_DIFFICULTY = 3;
  static constexpr std::int32_t CST_MAX_NORMAL_CHAPTER = 8;
  static constexpr std::int32_t CST_MAX_STAR_NUM = 3;
  static constexpr std::size_t kMaxLevelPoints = 10;
  static constexpr const char* kChapterFile = "/Xml/RC2/chapter.pb";
  static constexpr const char* kChapterMapCoorFile = "/Xml/RC2/ChapterMapCoor.rc2";

  using Point = std::array<float, 2>;
  using ChapterPoints = std::array<Point, kMaxLevelPoints>;

  static QVInstanceDataMgr* SharedInstance();
  static void ResetForTests();
  // Hands the server's chapter list (1201) to the store.
  static void InstallReplyRoutes();
  static void UninstallReplyRoutes();

  void SetPbChapterList(protocol::GetChaptersSC list) { m_pbChapterList = std::move(list); }
  const std::optional<protocol::GetChaptersSC>& GetPbChapterList() const { return m_pbChapterList; }

  std::int32_t GetlevelChallengeNum(std::int32_t levelId) const;  // -2 without a record
  std::int32_t GetLevelBuyTimes(std::int32_t levelId) const;      // 0 without a record
  std::int32_t GetLevelStarNum(std::int32_t levelId) const;       // -1 without a record
  std::int32_t GetChapterStarNum(std::int32_t chapterId) const;
  bool IsChapterUnLock(std::int32_t chapterId) const;
  bool IsNpcUnLock(std::int32_t levelId) const { return Level(levelId) != nullptr; }
  bool IsLevelUnlock(std::int32_t levelId) const { return Level(levelId) != nullptr; }
  bool IsPassLevel(std::int32_t levelId) const;
  bool IsLevelPassed(std::int32_t levelId) const { return IsPassLevel(levelId); }
  const protocol::Level* GetPbLevelInfo(std::int32_t levelId) const { return Level(levelId); }
  // The first level not passed yet, else the last; 0 without a list or levels.
  std::int32_t GetCurrNewestLevelId() const;
  // Chest index 0, 1 or 2.
  bool IsRewardReceiveed(std::int32_t chapterId, std::int32_t index) const;

  void BuyChallengeTimes(std::int32_t levelId);
  void AddChallengeNum(std::int32_t levelId, std::int32_t count);
  // A won level: the higher star count stays, one more challenge.
  void SetFinishedLevelStar(std::int32_t levelId, std::int32_t star);
  // Chest step 1, 2 or 3.
  void SetChapterChestRewardStateRecved(std::int32_t chapterId, std::int32_t step);
  bool AddFinishedLevel(const LocalDataProto::QVLocalLevelInfo& level, std::int32_t star);

  void LoadLocalData();
  void LoadChapterMapCoor();
  // Points from the coordinate file's text (already unscrambled).
  void SetChapterMapCoor(const std::string& xml);
  const std::vector<LocalDataProto::QVLocalChapterInfo>& GetLocalChapterList() const { return m_localChapterList; }
  std::int32_t GetChapterIndex(std::int32_t chapterId) const;
  const LocalDataProto::QVLocalChapterInfo* GetChapterInfo(std::int32_t chapterId) const;
  const LocalDataProto::QVLocalLevelInfo* GetLocalLevelInfo(std::int32_t levelId) const;
  const LocalDataProto::QVLocalChapterInfo* GetChapterInfoByLevelId(std::int32_t levelId) const;
  std::int32_t GetChapterIndexByLevelId(std::int32_t levelId) const;
  void AddLocalLevelToChapter(const LocalDataProto::QVLocalLevelInfo& level);
  // The level's point on the chapter map; (0, 0) for indices out of range.
  Point GetLevelPointCoor(std::int32_t chapterIndex, std::int32_t levelIndex) const;
  const std::vector<ChapterPoints>& ChapterMapCoorList() const { return m_chapterMapCoorList; }

  std::int32_t m_currLevel = 1001;
  std::int32_t m_currDifficulty = E_NORMAL;
  Difficulty m_openDifficulty = E_EASY;

 private:
  const protocol::Level* Level(std::int32_t levelId) const;
  protocol::Level* Level(std::int32_t levelId);
  protocol::Chapter* Chapter(std::int32_t chapterId);
  const protocol::Chapter* Chapter(std::int32_t chapterId) const;

  std::optional<protocol::GetChaptersSC> m_pbChapterList;
  std::vector<LocalDataProto::QVLocalChapterInfo> m_localChapterList;
  std::vector<ChapterPoints> m_chapterMapCoorList;
};
