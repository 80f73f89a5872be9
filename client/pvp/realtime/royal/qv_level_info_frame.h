#pragma once
// The level block of the royal settlement: the score with this battle's
// gain, the level badge before the battle and, when the level changed, the
// badge after it. Levels are rows of the royal level table.

#include <cstdint>
#include <string>

#include "generated/protocol/messages.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_widget.h"

// One level badge: icon and name sprites on the badge's node.
class LevelIconFrame {
 public:
  explicit LevelIconFrame(engine::GameObject* node);
  void F_SetInfo(const std::string& strIcon, const std::string& strName, engine::Vector3 position);

  engine::Handle<uikit::UISprite> m_LevelIcon, m_LevelName;
  engine::Handle<engine::GameObject> m_SelfTrans;
};

class LevelInfoFrame {
 public:
  static constexpr std::int32_t kFirstLevelSprite = 400100001;
  static constexpr engine::Vector3 kAloneBadge{83, 0, 0};
  static constexpr engine::Vector3 kAloneInfo{-52, 0, 0};

  explicit LevelInfoFrame(engine::GameObject* node);
  // Fills the block for one player's result (score before the battle, gain).
  void F_SetInfo(const protocol::PVPBattleResultItem& info);
  // Row index of the royal level table a score falls in.
  static int GetLevelByScore(std::int32_t score);
  // next < 0: the level did not change and one badge shows.
  void SetLevel(int current, int next);

  static std::string IconSprite(int row) { return std::to_string(kFirstLevelSprite + row) + "N"; }
  static std::string NameSprite(int row) { return std::to_string(kFirstLevelSprite + row); }
  // "[FF0000](-3)[-]" for a gain below 1, "[00FF00](+5)[-]" otherwise.
  static std::string GainText(std::int32_t gain);

  LevelIconFrame m_CurrentLevel, m_NextLevel;
  engine::Handle<uikit::UILabel> m_FightScore, m_RoyalScore;
  engine::Handle<engine::GameObject> m_InfoTrans, m_SelfObj;
};
