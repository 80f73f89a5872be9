#pragma once
// One row of a ranking list (the peak-level rank panel's): the place always
// as a number, the player's icon, name, server and score and, when asked,
// the peak-level title. Names come from the server and show as plain text.

#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_widget.h"

class SafariRankItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(SafariRankItem)
  // The layout kind "SafariRankItem" (value "isMySelf"), registered once.
  static void RegisterKind();

  void Init(const protocol::RankingsItem& data, bool isTopGrade);
  // The player's own row when the player is not ranked.
  void SetNullInfo();

  engine::Handle<uikit::UISprite> RankNumUI, Icon, TopTitle;
  engine::Handle<engine::GameObject> RankNumUI_;
  engine::Handle<uikit::UILabel> RanNumLb, Name, Local, JiFen, TopNoTip;
  bool IsMySelf = false;

 protected:
  void Awake() override;
};
