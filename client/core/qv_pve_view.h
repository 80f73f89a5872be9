#pragma once
// The PvE records as the areas below the PvE read them: which chapters,
// NPCs and levels are open, whether a level is passed, the level and
// chapter table rows, and the champion road's team. The PvE area installs
// its view over its stores; until then a neutral view reads every level as
// locked, unpassed and unknown and the road as without a team, and logs
// the first question of each kind. Main thread only.

#include <cstdint>

namespace LocalDataProto {
class QVLocalLevelInfo;
class QVLocalChapterInfo;
}  // namespace LocalDataProto

class QVPveView {
 public:
  virtual ~QVPveView() = default;

  virtual bool ChapterUnlocked(int32_t areaId) const = 0;
  virtual bool NpcUnlocked(int32_t npcId) const = 0;
  virtual bool LevelUnlocked(int32_t levelId) const = 0;
  // Whether the level of a battle NPC (by its id) is passed.
  virtual bool LevelPassed(int32_t levelId) const = 0;
  // The table rows of a level and of a chapter, or null.
  virtual const LocalDataProto::QVLocalLevelInfo* LevelInfo(int32_t levelId) const = 0;
  virtual const LocalDataProto::QVLocalChapterInfo* ChapterInfo(int32_t chapterId) const = 0;
  // The champion road's team, which decides whether the road's keeper
  // fights: a creature placed, all of them down.
  virtual bool ChampionRoadHasPet() const = 0;
  virtual bool ChampionRoadAllDead() const = 0;

  // The installed view, or the neutral one.
  static const QVPveView& Get();
  // `view` answers from now on (kept, not owned); nullptr brings back the neutral view.
  static void Install(const QVPveView* view);
  static bool Installed();
};
