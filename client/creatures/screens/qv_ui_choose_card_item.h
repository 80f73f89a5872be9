#pragma once
// One row of the team column of the creature detail window: the creature in
// a chosen and an unchosen look (slot, name by quality, HP bar and text),
// a red dot, and the follow mark. A tap picks the row's creature for the
// window; a drag moves the row up and down only, and its release rewrites
// the PvE team's edit copy in the column's order. Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "client/creatures/qv_ui_character_slot.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_widget.h"

class QVCharacterWindow;

class QVUIChooseCardItem : public engine::Component, public uikit::TouchTarget {
 public:
  ENGINE_CLONEABLE(QVUIChooseCardItem)
  using CardPtr = std::shared_ptr<protocol::Card>;
  using CardList = std::vector<CardPtr>;

  static constexpr const char* kRecoverEffect = "Effects/UI/VX_Eff_UIEff_VxUI_Recover";

  engine::Handle<engine::GameObject> m_chooseState;
  engine::Handle<engine::GameObject> m_unChooseState;
  engine::Handle<uikit::UILabel> m_nameLabel;
  engine::Handle<uikit::UIProgressBar> m_progress;
  engine::Handle<uikit::UILabel> m_progressLabel;
  engine::Handle<QVUICharacterBaseSlot> m_characterSlot;
  engine::Handle<uikit::UILabel> m_unNameLabel;
  engine::Handle<uikit::UIProgressBar> m_unProgress;
  engine::Handle<uikit::UILabel> m_unProgressLabel;
  engine::Handle<QVUICharacterBaseSlot> m_unCharacterSlot;
  bool chooseState = true;
  bool m_followPet = false;
  int64_t m_cardSerdId = 0;
  CardPtr m_characterBaseItem;
  engine::Handle<engine::GameObject> m_redPoint;

  void Create(CardPtr card);
  void ChooseState();
  void UnChooseState();
  void CheckRedPoint(const CardPtr& card);
  void SetRedPointPos(bool chosen);

  // Event handlers.
  void CharacterPveCardItemChange(int64_t serialId);
  void CharacterchangeSucc(int64_t serialId);
  void CharacterFollowPet(int64_t serialId, bool follow);
  void CharacterRecover(const CardList& cards);
  void EatExpCallBack(const CardPtr& card);
  void SortSkillListen(const CardPtr& card);

  // Touches.
  void OnClick() override;
  void OnDrag(uikit::Vector2 delta) override;
  void OnDragEnd() override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  QVCharacterWindow* Window() const;
  void Fill(const CardPtr& card);
  void DelayDrag();
};
