#pragma once
// The developers' creature model browser (window 10001), built only with the
// developer option: every species in lines of four with a scroll bar and a
// search by id or name; the chosen species' model turns by dragging and
// plays the animation picked from its list, which later models keep.
#ifdef QV_DEVELOPER_TOOLS

#include <cstdint>
#include <string>
#include <vector>

#include "client/core/qv_character_anim_name.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "generated/config/records.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"
#include "platform/uikit/ui_wrap_content.h"

class QVNewCharacterChecker : public QVUIWindow {
 public:
  ENGINE_CLONEABLE(QVNewCharacterChecker)
  static constexpr const char* kAsset = "UIWindows/CharacterCheckerWindow";
  static constexpr int MAX_COL_SHOW = 4, MAX_ROW_ITEMS_CREATE = 5, MAX_ROW_SHOW = 4, ITEM_HEIGHT = 120, SLOT_WIDTH = 120;

  // Five line objects that the wrapping content moves and refills as the
  // list scrolls; line L is number -L.
  engine::Handle<uikit::UIWrapContent> m_wrapContent;
  engine::Handle<uikit::UIPanel> m_scrollViewPanel;
  engine::Handle<engine::GameObject> m_avatarRootTrans, m_avatarDragBox;
  engine::Handle<uikit::UILabel> m_scrollBarPercentLabel, m_nameLabel;
  engine::Handle<uikit::UISlider> m_scrollBar;
  engine::Handle<uikit::UIGrid> m_animationGrid;
  engine::Handle<engine::GameObject> m_animationItemPref, m_searchBtn, m_closeBtn;
  engine::Handle<uikit::UIInput> m_searchInput;
  std::vector<const LocalDataProto::QVLocalCharacterInfo*> m_localCharacterList;
  int32_t m_maxLine = 1;
  int32_t m_currLine = 0;
  std::string m_currAnimationName = QVCharacterAnimName::IDLE;
  bool m_isFirstCreate = true;
  engine::Handle<engine::GameObject> m_currAvatar;
  int32_t m_currSpecies = 0;

  static QVNewCharacterChecker* Create();
  void CloseWindow();
  void OnSearchEvent();
  void OnSlotClick(engine::GameObject* slot);
  void RefreshSlotList(float percent);
  void SetScrollBarPercent(float percent);
  void OnInitCardListItem(engine::GameObject* line, int32_t lineNumber);
  void OnSrollBarValueChange();
  void OnDragSlotsFin();
  void UpdateAnimationItemList();
  void PlayAnimation(engine::GameObject* button);
  void AvatarOnDrag(float dx);
  // The slot of a species on show, or null.
  engine::GameObject* SlotOf(int32_t speciesId) const;
  std::vector<engine::Handle<engine::GameObject>> m_lines;

 protected:
  void Awake() override;

 private:
  void SetBarSilently(float value);
  bool m_settingBar = false;
  // Where the scrolled panel rests before any scrolling.
  engine::Vector3 m_panelRest{};
};

#endif  // QV_DEVELOPER_TOOLS
