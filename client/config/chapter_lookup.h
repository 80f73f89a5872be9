#pragma once
// Lookups in the chapter table: chapters by id, levels by id over every
// chapter in file order (first match), and the battle map of a chapter.

#include <cstdint>
#include <string>

#include "generated/config/records.h"

namespace ConfigLookup {

using ChapterTable = LocalDataProto::QVLocalChapterList;

const LocalDataProto::QVLocalChapterInfo* FindChapter(const ChapterTable& table, std::int32_t id);
const LocalDataProto::QVLocalLevelInfo* FindLevel(const ChapterTable& table, std::int32_t id);
// The level after `level`; none when its next id is 0 or less or names no level.
const LocalDataProto::QVLocalLevelInfo* NextLevel(const ChapterTable& table,
                                                  const LocalDataProto::QVLocalLevelInfo& level);
// The first battle map of a chapter: its map name followed by "_01", or
// "map_01_01" when no chapter has the id.
std::string BattleMapName(const ChapterTable& table, std::int32_t chapterId);

}  // namespace ConfigLookup
