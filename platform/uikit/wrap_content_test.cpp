#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/uikit/ui_widget.h"
#include "platform/uikit/ui_wrap_content.h"

namespace uikit {
namespace {

using engine::GameObject;

// Three rows of 100 under a panel whose clip shows 200 units around the
// middle row once they are laid out.
class WrapContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    GameObject* panelGo = GameObject::Create("Panel");
    panel = panelGo->AddComponent<UIPanel>();
    panel->clipping = Clipping::SoftClip;
    panel->baseClipRegion = {0, -100, 300, 200};  // centred on the middle row
    GameObject* wrapGo = GameObject::Create("Wrap", panelGo);
    wrapGo->SetActive(false);
    wrap = wrapGo->AddComponent<UIWrapContent>();
    wrap->itemSize = 100;
    for (int i = 0; i < 3; ++i) {
      GameObject* row = GameObject::Create(std::to_string(i), wrapGo);
      row->transform().localPosition = {0, 50.0f * i, 0};  // out of order, off the steps
    }
    wrap->onInitializeItem = [this](GameObject* row, int, int realIndex) {
      updates.push_back(row->name() + "@" + std::to_string(realIndex));
    };
  }
  std::vector<float> Ys() const {
    std::vector<float> out;
    for (GameObject* row : wrap->gameObject()->children()) out.push_back(row->transform().localPosition.y);
    return out;
  }
  void Scroll(float dy) {
    panel->transform().localPosition.y += dy;
    panel->clipOffset.y -= dy;
    engine::Engine::RunFrame();
  }

  UIPanel* panel = nullptr;
  UIWrapContent* wrap = nullptr;
  std::vector<std::string> updates;
};

TEST_F(WrapContentTest, FirstActivationSortsAndLaysOutUnlessTheOwnerKeepsPositions) {
  wrap->gameObject()->SetActive(true);
  engine::Engine::RunFrame();
  EXPECT_EQ(Ys(), (std::vector<float>{0, -100, -200}));
  EXPECT_EQ(wrap->gameObject()->GetChild(0)->name(), "2");  // the top row first

  SetUp();
  wrap->m_dontResetChildPos = true;
  wrap->minIndex = -1;  // nothing may wrap below
  wrap->maxIndex = 1;
  wrap->gameObject()->SetActive(true);
  engine::Engine::RunFrame();
  EXPECT_EQ(Ys(), (std::vector<float>{100, 50, 0}));
}

TEST_F(WrapContentTest, RowsWrapAcrossAsThePanelScrollsWithinTheIndexRange) {
  wrap->minIndex = -4;
  wrap->maxIndex = 0;
  wrap->gameObject()->SetActive(true);
  engine::Engine::RunFrame();
  updates.clear();
  Scroll(200);  // the content moves up by two rows: the top two go below
  EXPECT_EQ(updates, (std::vector<std::string>{"2@-3", "1@-4"}));
  updates.clear();
  Scroll(300);
  Scroll(300);  // past the end: rows stay on the last indices
  EXPECT_TRUE(updates.empty());
  for (float y : Ys()) EXPECT_GE(y, -400);
  Scroll(-800);  // back to the top
  std::vector<float> ys = Ys();
  std::sort(ys.begin(), ys.end());
  EXPECT_EQ(ys, (std::vector<float>{-200, -100, 0}));
}

}  // namespace
}  // namespace uikit
