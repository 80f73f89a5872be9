/*
 * Fills one result row from a PVPBattleResultItem. The constructor finds the row's icon and labels
 * by child path, and later calls skip a widget whose handle is null.
 */
#include "client/player/qv_player_info_frame.h"

#include <string>

#include "client/ui/qv_widget_paths.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"

namespace {

using qvui::Part;

}  // namespace

PlayerInfoFrame::PlayerInfoFrame(engine::GameObject* row) : m_SelfObj(row) {
  m_PlayerIcon = Part<uikit::UISprite>(row, "Head/Sprite_player");
  m_PlayerName = Part<uikit::UILabel>(row, "Info/Label_Name");
  m_Score = Part<uikit::UILabel>(row, "Info/Label_Score");
}

void PlayerInfoFrame::F_SetInfo(const protocol::PVPBattleResultItem& item) {
  if (m_PlayerIcon) m_PlayerIcon->set_spriteName(item.iconUrl.value_or(""));
  // Bracketed codes are colour markup in these labels, so the name is escaped to be shown as plain
  // text.
  if (m_PlayerName) m_PlayerName->set_text(uikit::EscapeMarkup(item.name.value_or("")));
  // A gain of 15 becomes a green "(15)" with no plus sign; 0 takes the red branch.
  const int32_t gain = item.gainScore;
  // The row's own colour marks stay; only the server's numbers go between them.
  const std::string change = gain < 1 ? "[FF0000](" + std::to_string(gain) + ")[-]" : "[00FF00](" + std::to_string(gain) + ")[-]";
  if (m_Score) m_Score->set_text(uikit::Localization::Format("BATTLE_RS_SCORE_TIP", item.score) + change);
}

void PlayerInfoFrame::F_SetVisible(bool visible) {
  if (m_SelfObj) m_SelfObj->SetActive(visible);
}
