/*
 * Fills the level block of a royal settlement from one player's result. LevelInfoFrame::F_SetInfo
 * writes the score line, finds the level before and after the gain and passes both to SetLevel,
 * which fills one badge or two. Layout parts are looked up once in the constructors and tested
 * before use.
 */
#include "client/pvp/realtime/royal/qv_level_info_frame.h"

#include <algorithm>
#include <limits>

#include "client/pvp/realtime/qv_real_pvp_data_mgr.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/uikit/localization.h"

namespace {

engine::GameObject* ChildOf(engine::GameObject* root, const char* path) { return root ? root->Find(path) : nullptr; }

}  // namespace

LevelIconFrame::LevelIconFrame(engine::GameObject* node) : m_SelfTrans(node) {
  m_LevelIcon = qvui::Part<uikit::UISprite>(node, "Sprite_Icon");
  m_LevelName = qvui::Part<uikit::UISprite>(node, "Sprite_Name");
  if (!node) engine::Debug::LogWarning("LevelIconFrame: no badge node");
}

void LevelIconFrame::F_SetInfo(const std::string& strIcon, const std::string& strName, engine::Vector3 position) {
  if (m_LevelIcon) m_LevelIcon->set_spriteName(strIcon);
  if (m_LevelName) m_LevelName->set_spriteName(strName);
  if (!m_SelfTrans) return;
  m_SelfTrans->transform().localPosition = position;
  m_SelfTrans->SetActive(true);
}

LevelInfoFrame::LevelInfoFrame(engine::GameObject* node)
    : m_CurrentLevel(ChildOf(node, "CurrentLevel")), m_NextLevel(ChildOf(node, "NextLevel")), m_SelfObj(node) {
  m_FightScore = qvui::Part<uikit::UILabel>(node, "Info/Label_FightScore");
  m_RoyalScore = qvui::Part<uikit::UILabel>(node, "Info/Label_RoyalScore");
  m_InfoTrans = ChildOf(node, "Info");
}

std::string LevelInfoFrame::GainText(std::int32_t gain) {
  // Zero counts as no gain and is red: 0 gives "[FF0000](0)[-]". Negative numbers bring their own
  // minus sign, so a sign is added just for gains.
  return gain < 1 ? "[FF0000](" + std::to_string(gain) + ")[-]" : "[00FF00](+" + std::to_string(gain) + ")[-]";
}

void LevelInfoFrame::F_SetInfo(const protocol::PVPBattleResultItem& info) {
  if (m_FightScore)
    m_FightScore->set_text(uikit::Localization::Format("BATTLE_RS_SCORE_TIP", info.score) + GainText(info.gainScore));
  const int before = GetLevelByScore(info.score);
  // Both numbers are the server's: summed wide so no pair can overflow.
  const std::int64_t sum = std::int64_t{info.score} + info.gainScore;
  // Clamping comes before the narrowing cast: a score of 2147483647 with a gain of 5 is looked up
  // as 2147483647, not as a wrapped negative number.
  const int after = GetLevelByScore(static_cast<std::int32_t>(
      std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max())));
  // A drop in level counts as a change too; -1 stands for "same level".
  SetLevel(before, after != before ? after : -1);
}

int LevelInfoFrame::GetLevelByScore(std::int32_t score) {
  return GetRoyalLevelByScore(QVRealPvpDataMgr::SharedInstance()->GetRoyalLevels(), score);
}

void LevelInfoFrame::SetLevel(int current, int next) {
  if (next < 0) {
    m_CurrentLevel.F_SetInfo(IconSprite(current), NameSprite(current), kAloneBadge);
    if (m_InfoTrans) m_InfoTrans->transform().localPosition = kAloneInfo;
    return;
  }
  // The empty vectors put badges and info at their local origin, undoing the offsets of an earlier
  // one-badge display.
  m_CurrentLevel.F_SetInfo(IconSprite(current), NameSprite(current), {});
  m_NextLevel.F_SetInfo(IconSprite(next), NameSprite(next), {});
  if (m_InfoTrans) m_InfoTrans->transform().localPosition = {};
}
