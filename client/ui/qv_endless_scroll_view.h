#pragma once
// A long grid of entries shown with a fixed number of row objects: only the
// rows that fit in the visible area plus one exist, each refilled with other
// entries as it wraps around. The owner builds the entries through a
// callback. Main thread only.

#include <cstdint>
#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/vector_math.h"
#include "platform/uikit/ui_widget.h"
#include "platform/uikit/ui_wrap_content.h"

class QVEndlessScrollView : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVEndlessScrollView)

  // Builds entry subItemIndex under `row` at subItemPos; returns it.
  using OnSubItemUpdate = std::function<engine::GameObject*(engine::GameObject* row, int32_t wrapIndex,
                                                            int32_t realIndex, int32_t subItemIndex,
                                                            engine::Vector3 subItemPos)>;

  struct Info {
    int32_t m_maxSubItem = 0;
    int32_t m_maxColShow = 1;
    int32_t m_maxRowShow = 1;
    int32_t m_itemHeight = 100;
    int32_t m_subItemWidth = 100;
    uikit::ClipRegion m_clipRegion{0, 0, 0, 0};
    OnSubItemUpdate m_onSubItemUpate;
    int32_t m_uiPanelDepth = 1;
  };

  engine::Handle<uikit::UIWrapContent> m_wrapContent;
  engine::Handle<uikit::UILabel> m_emptyLabel;
  engine::Handle<uikit::UIPanel> m_uiPanel;
  int32_t m_maxLine = 1;
  int32_t m_currLine = 0;
  Info m_info;

  static engine::GameObject* Create(const Info& info, engine::GameObject* parent, engine::Vector3 localPosition,
                                    engine::Vector3 localScale);
  void Show(const Info& info);
  void Init(const Info& info);
  void Refresh(int32_t subItemMount, int32_t startLine, bool resetClipOffset);
  void OnItemUpdate(engine::GameObject* row, int32_t wrapIndex, int32_t realIndex);

 protected:
  void Awake() override;
};
