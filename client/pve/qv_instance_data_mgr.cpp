/*
 * Keeps two bodies of data side by side: the server's chapter list, replaced whole by each decoded
 * 1201 reply, and the local chapter table and map points, read by LoadLocalData. Progress queries
 * go through the Level and Chapter lookups, where a missing list and a missing record give the
 * same fallback. Local updates write into the server's list itself, so the next reply overwrites
 * them. Star sums take their level ids from QVSceneDataMgr and not from the local chapter table.
 * Lookups hand out pointers into the stored vectors, which hold only until those vectors change.
 */
#include "client/pve/qv_instance_data_mgr.h"

#include <memory>

#include "client/config/qv_pb_file.h"
#include "client/config/qv_xml_reader.h"
#include "client/core/qv_file_utils.h"
#include "client/core/qv_reply_routes.h"
#include "client/core/qv_utils.h"
#include "client/world/qv_scene_data_mgr.h"
#include "platform/engine/log.h"

namespace {

constexpr std::int32_t E_GET_CHAPTERS_1201 = 1201;

// A function-local static is built on first use, so the store does not depend on the order in
// which globals are initialised. Holding it by unique_ptr lets ResetForTests drop it.
std::unique_ptr<QVInstanceDataMgr>& Slot() {
  static std::unique_ptr<QVInstanceDataMgr> self;
  return self;
}

}  // namespace

QVInstanceDataMgr* QVInstanceDataMgr::SharedInstance() {
  if (!Slot()) Slot() = std::make_unique<QVInstanceDataMgr>();
  return Slot().get();
}

// Pointers taken from SharedInstance before this call dangle afterwards; the next call builds an
// empty store. Reply routes stay installed.
void QVInstanceDataMgr::ResetForTests() { Slot().reset(); }

namespace {
// Only the address counts: it is the key that ties the added routes to their removal. The value is
// never read.
const char kRouteOwner = 0;  // the store's reply routes
}  // namespace

void QVInstanceDataMgr::UninstallReplyRoutes() { QVReplyRoutes::RemoveOwner(&kRouteOwner); }

// The handler looks the store up when a reply arrives instead of capturing a pointer, so it still
// works after ResetForTests. A reply that does not decode leaves the list held so far in place.
void QVInstanceDataMgr::InstallReplyRoutes() {
  QVReplyRoutes::Add(E_GET_CHAPTERS_1201, &kRouteOwner, [](const QVReplyFrame& frame) {
    protocol::GetChaptersSC list;
    if (QVReplyRoutes::Decode(frame, list, "QVInstanceDataMgr", "chapter list"))
      SharedInstance()->SetPbChapterList(std::move(list));
  });
}

// A linear search in which the first matching id wins. The pointer goes into the levels vector, so
// a new server list or AddFinishedLevel can invalidate it.
const protocol::Level* QVInstanceDataMgr::Level(std::int32_t levelId) const {
  if (!m_pbChapterList) return nullptr;
  for (const protocol::Level& level : m_pbChapterList->levels)
    if (level.id == levelId) return &level;
  return nullptr;
}

// std::as_const picks the const overload; without it this function would call itself without end.
// Casting const away is legal because the store is not const here.
protocol::Level* QVInstanceDataMgr::Level(std::int32_t levelId) {
  return const_cast<protocol::Level*>(std::as_const(*this).Level(levelId));
}

const protocol::Chapter* QVInstanceDataMgr::Chapter(std::int32_t chapterId) const {
  if (!m_pbChapterList) return nullptr;
  for (const protocol::Chapter& chapter : m_pbChapterList->chapters)
    if (chapter.id == chapterId) return &chapter;
  return nullptr;
}

protocol::Chapter* QVInstanceDataMgr::Chapter(std::int32_t chapterId) {
  return const_cast<protocol::Chapter*>(std::as_const(*this).Chapter(chapterId));
}

std::int32_t QVInstanceDataMgr::GetlevelChallengeNum(std::int32_t levelId) const {
  const protocol::Level* level = Level(levelId);
  return level ? level->attackTimes : -2;
}

std::int32_t QVInstanceDataMgr::GetLevelBuyTimes(std::int32_t levelId) const {
  const protocol::Level* level = Level(levelId);
  return level ? level->boughtTimes : 0;
}

std::int32_t QVInstanceDataMgr::GetLevelStarNum(std::int32_t levelId) const {
  const protocol::Level* level = Level(levelId);
  return level ? level->star : -1;
}

std::int32_t QVInstanceDataMgr::GetChapterStarNum(std::int32_t chapterId) const {
  std::int32_t sum = 0;
  for (const auto& npc : QVSceneDataMgr::SharedInstance()->GetChapterNpcList(chapterId)) {
    const std::int32_t stars = GetLevelStarNum(npc.m_id);
    // -1 stands for no record and must not enter the sum: levels with 3 stars, 2 stars and no
    // record give 5, not 4.
    if (stars != -1) sum += stars;
  }
  return sum;
}

bool QVInstanceDataMgr::IsChapterUnLock(std::int32_t chapterId) const { return Chapter(chapterId) != nullptr; }

bool QVInstanceDataMgr::IsPassLevel(std::int32_t levelId) const {
  const protocol::Level* level = Level(levelId);
  return level && level->passed;
}

// "First" means first in the list's order, not the lowest id. Levels added by AddFinishedLevel go
// to the end.
std::int32_t QVInstanceDataMgr::GetCurrNewestLevelId() const {
  if (!m_pbChapterList || m_pbChapterList->levels.empty()) return 0;
  for (const protocol::Level& level : m_pbChapterList->levels)
    if (!level.passed) return level.id;
  // Reached only when every level is passed. The check for an empty list above matters here too,
  // as back() on an empty vector is undefined.
  return m_pbChapterList->levels.back().id;
}

// The index counts from 0, whereas SetChapterChestRewardStateRecved counts its steps from 1: the
// chest set as step 3 is read as index 2.
bool QVInstanceDataMgr::IsRewardReceiveed(std::int32_t chapterId, std::int32_t index) const {
  const protocol::Chapter* chapter = Chapter(chapterId);
  if (!chapter) return false;
  switch (index) {
    case 0: return chapter->receivedReward1;
    case 1: return chapter->receivedReward2;
    case 2: return chapter->receivedReward3;
    default: return false;
  }
}

void QVInstanceDataMgr::BuyChallengeTimes(std::int32_t levelId) {
  if (protocol::Level* level = Level(levelId)) level->boughtTimes += 1;
}

void QVInstanceDataMgr::AddChallengeNum(std::int32_t levelId, std::int32_t count) {
  if (protocol::Level* level = Level(levelId)) level->attackTimes += count;
}

void QVInstanceDataMgr::SetFinishedLevelStar(std::int32_t levelId, std::int32_t star) {
  protocol::Level* level = Level(levelId);
  if (!level) return;
  // A worse result never lowers the record: 3 stars held and 1 won stays 3, but the challenge is
  // counted all the same.
  level->star = std::max(level->star, star);
  level->attackTimes += 1;
}

void QVInstanceDataMgr::SetChapterChestRewardStateRecved(std::int32_t chapterId, std::int32_t step) {
  protocol::Chapter* chapter = Chapter(chapterId);
  if (!chapter) return;
  switch (step) {
    case 1: chapter->receivedReward1 = true; break;
    case 2: chapter->receivedReward2 = true; break;
    case 3: chapter->receivedReward3 = true; break;
    default: engine::Debug::LogError("Wrong index=" + std::to_string(step)); break;
  }
}

// Does nothing without a server list. The result speaks only of the finished level; adding the
// next one does not change it.
bool QVInstanceDataMgr::AddFinishedLevel(const LocalDataProto::QVLocalLevelInfo& info, std::int32_t star) {
  if (!m_pbChapterList) return false;
  bool added = false;
  if (!IsLevelPassed(info.m_id)) {
    // This reference is confined to its block because the second emplace_back below may move the
    // levels.
    protocol::Level& level = m_pbChapterList->levels.emplace_back();
    level.id = info.m_id;
    level.passed = true;
    level.star = star;
    added = true;
  }
  // Checked apart from the finished level, so finishing a passed level again still lists a missing
  // successor. A next id of 0 or less means there is none.
  if (info.m_nextLevelId > 0 && !Level(info.m_nextLevelId)) {
    protocol::Level& next = m_pbChapterList->levels.emplace_back();
    next.id = info.m_nextLevelId;
    next.passed = false;
    next.star = 0;
  }
  return added;
}

// If the table cannot be read, the chapters loaded before are kept. The map points are loaded in
// either case.
void QVInstanceDataMgr::LoadLocalData() {
  LocalDataProto::QVLocalChapterList table;
  if (LocalDataProto::ReadPbFile(kChapterFile, table))
    m_localChapterList = std::move(table.m_dataList);
  else
    engine::Debug::LogError(std::string("QVInstanceDataMgr: cannot read ") + kChapterFile + "; no local chapters");
  LoadChapterMapCoor();
}

void QVInstanceDataMgr::LoadChapterMapCoor() {
  // Cleared before the read, so a file that cannot be read leaves no points instead of stale ones.
  m_chapterMapCoorList.clear();
  std::optional<std::string> text = QVFileUtils::ReadXmlFile(kChapterMapCoorFile);
  if (!text) {
    engine::Debug::LogError(std::string("QVInstanceDataMgr: cannot read ") + kChapterMapCoorFile + "; no level points");
    return;
  }
  SetChapterMapCoor(*text);
}

void QVInstanceDataMgr::SetChapterMapCoor(const std::string& xml) {
  m_chapterMapCoorList.clear();
  if (xml.empty()) return;
  try {
    TBXML doc(xml);
    const TBXMLElement* root = doc.GetRootXMLElement();
    if (!root) return;
    for (const TBXMLElement* chapter = doc.childElement("chapter", root); chapter; chapter = chapter->nextSibling) {
      // Value-initialised, so a chapter with fewer than kMaxLevelPoints positions has (0, 0) in
      // the rest.
      ChapterPoints points{};
      std::size_t k = 0;
      for (const TBXMLElement* pos = doc.childElement("position", chapter); pos; pos = pos->nextSibling, ++k) {
        // The array is fixed at 10, so an eleventh position, k = 10, would be written past its
        // end. The break ends this chapter only; the next ones are still read.
        if (k >= kMaxLevelPoints) {
          engine::Debug::LogError("QVInstanceDataMgr: a chapter has more than " + std::to_string(kMaxLevelPoints) +
                                  " level points; the first ones are kept");
          break;
        }
        points[k] = QVUtils::ParseVector2(doc.textForElement(pos));
      }
      m_chapterMapCoorList.push_back(points);
    }
  } catch (const TBXMLException& e) {
    engine::Debug::LogError(std::string("QVInstanceDataMgr: the level point file does not parse: ") + e.what());
    // The exception can come after some chapters were stored. Dropping them makes a load all or
    // nothing.
    m_chapterMapCoorList.clear();
  }
}

std::int32_t QVInstanceDataMgr::GetChapterIndex(std::int32_t chapterId) const {
  for (std::size_t i = 0; i < m_localChapterList.size(); ++i)
    if (m_localChapterList[i].m_id == chapterId) return static_cast<std::int32_t>(i);
  return -1;
}

const LocalDataProto::QVLocalChapterInfo* QVInstanceDataMgr::GetChapterInfo(std::int32_t chapterId) const {
  const std::int32_t i = GetChapterIndex(chapterId);
  return i < 0 ? nullptr : &m_localChapterList[static_cast<std::size_t>(i)];
}

// The pointer goes into the chapter's own level vector, which AddLocalLevelToChapter may
// reallocate; do not keep it across that call.
const LocalDataProto::QVLocalLevelInfo* QVInstanceDataMgr::GetLocalLevelInfo(std::int32_t levelId) const {
  for (const auto& chapter : m_localChapterList)
    for (const auto& level : chapter.m_levelInfoList)
      if (level.m_id == levelId) return &level;
  return nullptr;
}

// Goes by the chapter that lists the level, not by the level's own m_chapterId.
std::int32_t QVInstanceDataMgr::GetChapterIndexByLevelId(std::int32_t levelId) const {
  for (std::size_t i = 0; i < m_localChapterList.size(); ++i)
    for (const auto& level : m_localChapterList[i].m_levelInfoList)
      if (level.m_id == levelId) return static_cast<std::int32_t>(i);
  return -1;
}

const LocalDataProto::QVLocalChapterInfo* QVInstanceDataMgr::GetChapterInfoByLevelId(std::int32_t levelId) const {
  const std::int32_t i = GetChapterIndexByLevelId(levelId);
  return i < 0 ? nullptr : &m_localChapterList[static_cast<std::size_t>(i)];
}

// Goes by the level's m_chapterId. A level whose chapter is not in the table is dropped without a
// log, and ids already present are not checked for.
void QVInstanceDataMgr::AddLocalLevelToChapter(const LocalDataProto::QVLocalLevelInfo& level) {
  for (auto& chapter : m_localChapterList)
    if (chapter.m_id == level.m_chapterId) {
      chapter.m_levelInfoList.push_back(level);
      return;
    }
}

QVInstanceDataMgr::Point QVInstanceDataMgr::GetLevelPointCoor(std::int32_t chapterIndex, std::int32_t levelIndex) const {
  if (chapterIndex < 0 || levelIndex < 0 || static_cast<std::size_t>(chapterIndex) >= m_chapterMapCoorList.size() ||
      static_cast<std::size_t>(levelIndex) >= kMaxLevelPoints)
    return {0.0f, 0.0f};
  const Point& p = m_chapterMapCoorList[static_cast<std::size_t>(chapterIndex)][static_cast<std::size_t>(levelIndex)];
  // Scales by 1.25, moves the origin to the centre and turns y upwards: (512, 288) becomes (0, 0)
  // and (0, 0) becomes (-640, 360). A point absent from the file thus comes out at (-640, 360),
  // unlike an index out of range.
  return {p[0] * 1.25f - 640.0f, 360.0f - p[1] * 1.25f};
}
