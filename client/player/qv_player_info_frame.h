#pragma once
// One player's line of a real-time settlement: icon, name and the score
// with its change coloured (red for none or a loss, green for a gain).

#include "generated/protocol/messages.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_widget.h"

class PlayerInfoFrame {
 public:
  explicit PlayerInfoFrame(engine::GameObject* row);
  void F_SetInfo(const protocol::PVPBattleResultItem& item);
  void F_SetVisible(bool visible);

  engine::Handle<uikit::UISprite> m_PlayerIcon;
  engine::Handle<uikit::UILabel> m_PlayerName, m_Score;
  engine::Handle<engine::GameObject> m_SelfObj;
};
