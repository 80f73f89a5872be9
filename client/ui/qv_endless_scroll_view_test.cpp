// The endless scroll view: line counts and index ranges, start lines of a
// refresh, and rows recycled over a long list so that only the visible
// entries exist.

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "client/ui/qv_endless_scroll_view.h"
#include "client/ui/qv_ui_widget_kinds.h"
#include "client/ui/ui_test_support.h"

namespace {

class EndlessScrollTest : public UiTest {
 protected:
  // An entry records its index in its name.
  QVEndlessScrollView* Make(int entries, int cols, int rows) {
    QVEndlessScrollView::Info info;
    info.m_maxSubItem = entries;
    info.m_maxColShow = cols;
    info.m_maxRowShow = rows;
    info.m_itemHeight = 100;
    info.m_subItemWidth = 120;
    info.m_clipRegion = {0, 0, 600, 400};
    info.m_onSubItemUpate = [this](engine::GameObject* row, int32_t, int32_t, int32_t index, engine::Vector3 pos) {
      ++built_;
      engine::GameObject* e = engine::GameObject::Create("entry" + std::to_string(index), row);
      e->transform().localPosition = pos;
      return e;
    };
    engine::GameObject* go = QVEndlessScrollView::Create(info, nullptr, {0, 0, 0}, {1, 1, 1});
    return go ? go->GetComponent<QVEndlessScrollView>() : nullptr;
  }

  static std::vector<engine::GameObject*> Rows(QVEndlessScrollView* v) { return v->m_wrapContent->gameObject()->children(); }

  // Entry indices that exist, sorted.
  static std::vector<int> Entries(QVEndlessScrollView* v) {
    std::vector<int> out;
    for (engine::GameObject* row : Rows(v))
      for (engine::GameObject* e : row->children()) out.push_back(std::stoi(e->name().substr(5)));
    std::sort(out.begin(), out.end());
    return out;
  }

  static std::vector<int> Range(int from, int to) {
    std::vector<int> out;
    for (int i = from; i < to; ++i) out.push_back(i);
    return out;
  }

  // Scrolls the content up by `lines` lines, as a drag does.
  static void ScrollDown(QVEndlessScrollView* v, int lines) {
    for (int i = 0; i < lines; ++i) {
      v->m_uiPanel->transform().localPosition.y += 100;
      v->m_uiPanel->clipOffset.y -= 100;
      engine::Engine::RunFrame();
    }
  }

  int built_ = 0;
};

TEST_F(EndlessScrollTest, LinesAndIndexRangeFollowTheEntryCount) {
  struct Case {
    int entries, cols, lines, minIndex;
  };
  for (Case c : {Case{23, 5, 5, -4}, Case{3, 5, 1, -1}, Case{5, 5, 1, -1}, Case{6, 5, 2, -1}}) {
    SCOPED_TRACE(c.entries);
    QVEndlessScrollView* v = Make(c.entries, c.cols, 4);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->m_maxLine, c.lines);
    EXPECT_EQ(v->m_wrapContent->minIndex, c.minIndex);
    EXPECT_EQ(v->m_wrapContent->maxIndex, 0);
    EXPECT_EQ(Rows(v).size(), 5u);
    EXPECT_TRUE(v->m_wrapContent->m_dontResetChildPos);
  }
}

TEST_F(EndlessScrollTest, ARefreshStartsAtTheLineAskedOrFlushWithTheEnd) {
  struct Case {
    int entries, startLine, expectedLine;
  };
  // One column, four lines visible.
  for (Case c : {Case{10, 0, 0}, Case{10, 7, 6}, Case{2, 0, 0}, Case{10, 3, 3}}) {
    SCOPED_TRACE(c.entries * 100 + c.startLine);
    QVEndlessScrollView* v = Make(c.entries, 1, 4);
    v->Refresh(c.entries, c.startLine, true);
    EXPECT_EQ(v->m_uiPanel->transform().localPosition.y, c.expectedLine * 100.0f);
    EXPECT_EQ(v->m_uiPanel->clipOffset.y, -c.expectedLine * 100.0f);
    const int last = std::min(c.entries, c.expectedLine + 5);
    EXPECT_EQ(Entries(v), Range(c.expectedLine, last));
  }
}

TEST_F(EndlessScrollTest, RowsAreRecycledOverALongListSoOnlyVisibleEntriesExist) {
  QVEndlessScrollView* v = Make(1000, 4, 4);
  v->Refresh(1000, 0, true);
  engine::Engine::RunFrame();
  EXPECT_EQ(Entries(v), Range(0, 20));  // five rows of four

  ScrollDown(v, 30);
  std::vector<int> seen = Entries(v);
  EXPECT_EQ(seen.size(), 20u);
  // The rows now hold the lines around line 30, not the first ones.
  EXPECT_GE(seen.front(), 28 * 4);
  EXPECT_LE(seen.back(), 35 * 4 + 3);
  std::set<int> lines;
  for (int i : seen) lines.insert(i / 4);
  EXPECT_EQ(lines.size(), 5u);
  EXPECT_EQ(Rows(v).size(), 5u);
  // Every entry ever built beyond the visible ones was destroyed again.
  EXPECT_GT(built_, 100);
  size_t alive = 0;
  for (engine::GameObject* row : Rows(v)) alive += row->childCount();
  EXPECT_EQ(alive, 20u);
}

TEST_F(EndlessScrollTest, RefreshWithoutResetKeepsThePlaceAndShrinkingMovesBack) {
  QVEndlessScrollView* v = Make(40, 1, 4);
  v->Refresh(40, 10, true);
  EXPECT_EQ(Entries(v), Range(10, 15));
  engine::Engine::RunFrame();  // the container may move its spare row
  const std::vector<int> before = Entries(v);
  built_ = 0;
  v->Refresh(40, -1, false);
  EXPECT_EQ(v->m_uiPanel->transform().localPosition.y, 1000.0f);
  EXPECT_EQ(Entries(v), before);
  EXPECT_EQ(built_, 5);  // rebuilt where they stand

  // Shrunk to 8 lines with the view at line 10: back to the last screen.
  v->Refresh(8, -1, true);
  EXPECT_EQ(v->m_uiPanel->transform().localPosition.y, 400.0f);
  EXPECT_EQ(Entries(v), Range(4, 8));
}

TEST_F(EndlessScrollTest, MissingOrFailingEntryCallbacksAreLoggedAndSkipped) {
  QVEndlessScrollView* v = Make(3, 3, 2);
  engine::LogCapture log;
  int calls = 0;
  v->m_info.m_onSubItemUpate = [&](engine::GameObject* row, int32_t, int32_t, int32_t index,
                                   engine::Vector3) -> engine::GameObject* {
    ++calls;
    return index == 1 ? nullptr : engine::GameObject::Create("entry" + std::to_string(index), row);
  };
  v->Refresh(3, 0, true);
  EXPECT_EQ(calls, 3);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "CreateSubItem failed, index="));
  EXPECT_EQ(Entries(v), (std::vector<int>{0, 2}));
  for (engine::GameObject* row : Rows(v))
    for (engine::GameObject* e : row->children()) EXPECT_NE(e->GetComponent<uikit::UIDragScrollView>(), nullptr);

  v->m_info.m_onSubItemUpate = nullptr;
  v->Refresh(3, 0, true);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "m_info.m_onSubItemUpate == null"));
  EXPECT_TRUE(Entries(v).empty());
}

}  // namespace
