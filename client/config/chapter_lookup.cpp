/*
 * Linear searches that return pointers into the caller's table, or null, so the table must outlive
 * them and its lists must stay unchanged while they are used.
 */
#include "client/config/chapter_lookup.h"

#include <algorithm>

namespace ConfigLookup {

const LocalDataProto::QVLocalChapterInfo* FindChapter(const ChapterTable& table, std::int32_t id) {
  const auto it =
      std::find_if(table.m_dataList.begin(), table.m_dataList.end(), [id](const auto& c) { return c.m_id == id; });
  return it == table.m_dataList.end() ? nullptr : &*it;
}

const LocalDataProto::QVLocalLevelInfo* FindLevel(const ChapterTable& table, std::int32_t id) {
  for (const auto& chapter : table.m_dataList) {
    for (const auto& level : chapter.m_levelInfoList) {
      if (level.m_id == id) return &level;
    }
  }
  return nullptr;
}

const LocalDataProto::QVLocalLevelInfo* NextLevel(const ChapterTable& table,
                                                  const LocalDataProto::QVLocalLevelInfo& level) {
  return level.m_nextLevelId > 0 ? FindLevel(table, level.m_nextLevelId) : nullptr;
}

std::string BattleMapName(const ChapterTable& table, std::int32_t chapterId) {
  const LocalDataProto::QVLocalChapterInfo* chapter = FindChapter(table, chapterId);
  // Only an unknown id takes the fallback: a chapter with the map name "map_09" gives "map_09_01",
  // and one with an empty name gives "_01".
  return chapter ? chapter->m_battleMap + "_01" : "map_01_01";
}

}  // namespace ConfigLookup
