/*
 * Lists a large number of entries with only m_maxRowShow + 1 row objects. Create loads the window
 * asset and calls Show, which applies the settings through Init and adds the empty rows. The wrap
 * content reports a row through onInitializeItem, and OnItemUpdate then refills it from the
 * owner's callback. Refresh takes a new entry count and refills the rows itself. Line n has real
 * index -n, so the list runs downwards from 0.
 */
#include "client/ui/qv_endless_scroll_view.h"

#include <cmath>
#include <string>
#include <vector>

#include "client/ui/qv_ui_widget_kinds.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_layout.h"

void QVEndlessScrollView::Awake() {
  engine::GameObject* go = gameObject();
  if (!m_uiPanel) m_uiPanel = go->GetComponentInChildren<uikit::UIPanel>(true);
  if (!m_wrapContent) m_wrapContent = go->GetComponentInChildren<uikit::UIWrapContent>(true);
  if (!m_emptyLabel)
    if (engine::GameObject* label = go->FindDeep("EmptyLabel")) m_emptyLabel = label->GetComponent<uikit::UILabel>();
}

engine::GameObject* QVEndlessScrollView::Create(const Info& info, engine::GameObject* parent,
                                                engine::Vector3 localPosition, engine::Vector3 localScale) {
  qvui::RegisterWidgetKinds();
  engine::GameObject* tpl = engine::Resources::Load("CommonWindows/EndlessScrollView");
  if (!tpl) {
    engine::Debug::LogError("QVEndlessScrollView: asset CommonWindows/EndlessScrollView is missing");
    return nullptr;
  }
  engine::GameObject* go = engine::Instantiate(tpl, parent);
  if (!go) return nullptr;
  go->transform().localPosition = localPosition;
  go->transform().localScale = localScale;
  auto* view = go->GetComponent<QVEndlessScrollView>();
  // The object is returned even without its view, so a non-null result does not prove that the
  // list was filled.
  if (!view) {
    engine::Debug::LogError("QVEndlessScrollView: the asset has no QVEndlessScrollView");
    return go;
  }
  view->Show(info);
  if (view->m_wrapContent) view->m_wrapContent->m_dontResetChildPos = true;
  return go;
}

// Adds rows and removes none, so call it once per view; later changes go through Refresh.
void QVEndlessScrollView::Show(const Info& info) {
  Init(info);
  uikit::UIWrapContent* wrap = m_wrapContent.Get();
  if (!wrap) return;
  for (int32_t i = 0; i < m_info.m_maxRowShow + 1; ++i) {
    engine::GameObject* row = engine::GameObject::Create(std::to_string(i + 1), wrap->gameObject());
    row->transform().localPosition = {0, static_cast<float>(i * m_info.m_itemHeight), 0};
    row->transform().localScale = engine::Vector3::one();
  }
}

void QVEndlessScrollView::Init(const Info& info) {
  m_info = info;
  const int32_t cols = m_info.m_maxColShow > 0 ? m_info.m_maxColShow : 1;
  if (m_info.m_maxColShow <= 0) {
    engine::Debug::LogError("QVEndlessScrollView: m_maxColShow must be positive; one column used");
    m_info.m_maxColShow = 1;
  }
  // OnItemUpdate and Refresh divide by this height, so zero must not get past here.
  if (m_info.m_itemHeight <= 0) {
    engine::Debug::LogError("QVEndlessScrollView: m_itemHeight must be positive; 1 used");
    m_info.m_itemHeight = 1;
  }
  // Rounds up so that a part-filled line counts: 23 entries in 5 columns give (23 + 4) / 5 = 5. An
  // empty list still has one line.
  m_maxLine = m_info.m_maxSubItem > cols ? (m_info.m_maxSubItem + cols - 1) / cols : 1;
  const float width = m_info.m_clipRegion.width;
  const float height = m_info.m_clipRegion.height;
  if (uikit::UIWrapContent* wrap = m_wrapContent.Get()) {
    wrap->minIndex = 1 - m_maxLine == 0 ? -1 : 1 - m_maxLine;
    wrap->maxIndex = 0;
    wrap->onInitializeItem = [this](engine::GameObject* row, int wrapIndex, int realIndex) {
      OnItemUpdate(row, wrapIndex, realIndex);
    };
    wrap->itemSize = m_info.m_itemHeight;
    wrap->transform().localPosition = {m_info.m_subItemWidth * 0.5f - width * 0.5f,
                                       height * 0.5f - m_info.m_itemHeight * 0.5f - 4, 0};
  }
  if (uikit::UIPanel* panel = m_uiPanel.Get()) {
    panel->baseClipRegion = m_info.m_clipRegion;
    panel->depth = m_info.m_uiPanelDepth;
  }
  if (uikit::UILabel* label = m_emptyLabel.Get()) {
    label->width = static_cast<int>(width);
    label->height = static_cast<int>(height);
    if (auto* box = label->gameObject()->GetComponent<uikit::BoxCollider>()) box->size = {width, height, 0};
  }
}

void QVEndlessScrollView::OnItemUpdate(engine::GameObject* row, int32_t wrapIndex, int32_t realIndex) {
  if (!row) return;
  // Destroying a child changes the row's own child list, so the loop runs over a copy.
  std::vector<engine::GameObject*> old(row->children().begin(), row->children().end());
  for (engine::GameObject* child : old) engine::DestroyImmediate(child);
  const int32_t line = -realIndex;
  if (line < 0 || line >= m_maxLine) return;
  if (row->activeInHierarchy() && m_uiPanel)
    m_currLine = static_cast<int32_t>(m_uiPanel->transform().localPosition.y / m_info.m_itemHeight);
  for (int32_t k = 0; k < m_info.m_maxColShow; ++k) {
    const int32_t index = line * m_info.m_maxColShow + k;
    if (index >= m_info.m_maxSubItem) break;
    if (!m_info.m_onSubItemUpate) {
      engine::Debug::LogError("m_info.m_onSubItemUpate == null");
      continue;
    }
    engine::GameObject* entry = m_info.m_onSubItemUpate(row, wrapIndex, realIndex, index,
                                                        {static_cast<float>(m_info.m_subItemWidth * k), 0, 0});
    if (!entry) {
      engine::Debug::LogError("CreateSubItem failed, index=" + std::to_string(index));
      continue;
    }
    if (!entry->GetComponent<uikit::UIDragScrollView>()) entry->AddComponent<uikit::UIDragScrollView>();
  }
}

void QVEndlessScrollView::Refresh(int32_t subItemMount, int32_t startLine, bool resetClipOffset) {
  m_info.m_maxSubItem = subItemMount;
  Init(m_info);
  const int32_t rows = m_info.m_maxRowShow;
  int32_t start = startLine;
  if (start >= 0) {
    // Near the end the last full screen is shown: 10 lines, 4 visible rows and start 7 give 6.
    if (start + rows + 1 >= m_maxLine) start = m_maxLine - rows;
  } else {
    start = m_currLine + rows + 1 >= m_maxLine ? m_maxLine - rows : m_currLine;
  }
  // Fewer lines than visible rows give a negative start, such as 2 - 4 = -2.
  if (start < 0) start = 0;
  uikit::UIWrapContent* wrap = m_wrapContent.Get();
  if (!wrap) return;
  const float h = static_cast<float>(m_info.m_itemHeight);
  std::vector<engine::GameObject*> rowsList(wrap->gameObject()->children().begin(),
                                            wrap->gameObject()->children().end());
  for (size_t i = 0; i < rowsList.size(); ++i) {
    engine::GameObject* row = rowsList[i];
    int32_t index;
    if (resetClipOffset) {
      index = -start - static_cast<int32_t>(i);
      row->transform().localPosition = {0, index * h, 0};
    } else {
      // Rows stay where they are, and the index is read back from the position: y -1000 with
      // height 100 gives -10.
      const int32_t y = static_cast<int32_t>(row->transform().localPosition.y);
      index = -((-y) / m_info.m_itemHeight);
    }
    OnItemUpdate(row, static_cast<int32_t>(i), index);
  }
  if (resetClipOffset && m_uiPanel) {
    // p is a reference, so clipOffset sees the new y. Panel and clip move by opposite amounts, 600
    // and -600 for start 6, which keeps the visible area in place on screen.
    engine::Vector3& p = m_uiPanel->transform().localPosition;
    p = {p.x, start * h, 0};
    m_uiPanel->clipOffset = {0, -p.y};
  }
}
