/*
 * Drags grid items with simulated touches from TouchDriver and checks where they end up. SetUp
 * builds a row of three cards and, below it, a shelf that takes drops. One test follows a card to
 * the shelf or back to its row; the other covers a card that refuses the drag and a grid that
 * moves its cards over time.
 */
#include "platform/uikit/ui_drag_drop.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_spring.h"
#include "platform/uikit/ui_widget.h"

namespace uikit {
namespace {

// Two rows of cards: items in the upper row's grid, a drop container below.
class DragDropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Engine and touch state are global, so what an earlier test left is cleared before the first
    // object is made.
    engine::Engine::Reset();
    TouchDriver::Reset();
    row_ = engine::GameObject::Create("Row");
    grid_ = row_->AddComponent<UIGrid>();
    grid_->cellWidth = 100;
    for (const char* name : {"a", "b", "c"}) {
      engine::GameObject* go = engine::GameObject::Create(name, row_);
      go->AddComponent<UIWidget>()->width = 80;
      go->AddComponent<BoxCollider>();
      go->AddComponent<UIDragDropItem>();
    }
    grid_->Reposition();
    engine::GameObject* shelf = engine::GameObject::Create("Shelf");
    shelf->transform().localPosition = {0, -300, 0};
    auto* w = shelf->AddComponent<UIWidget>();
    w->width = 600;
    w->depth = -1;
    shelf->AddComponent<BoxCollider>();
    shelf->AddComponent<UIDragDropContainer>();
    shelf_ = shelf;
  }

  engine::GameObject* row_ = nullptr;
  engine::GameObject* shelf_ = nullptr;
  UIGrid* grid_ = nullptr;
};

TEST_F(DragDropTest, AnItemMovesWithTheTouchAndLandsOnTheContainerOrBackInItsRow) {
  struct Case {
    Vector2 to;
    const char* parent;
  };
  // The first point lies on the shelf at y = -300; the second has nothing under it, so the card
  // must return to its row.
  const Case cases[] = {{{100, -300}, "Shelf"}, {{100, 500}, "Row"}};
  for (const Case& c : cases) {
    // After the first case b hangs on the shelf, so it is looked for there too and put back into
    // the row.
    engine::GameObject* b = row_->FindChild("b");
    if (!b) b = shelf_->FindChild("b");
    b->SetParent(row_, false);
    grid_->Reposition();
    ASSERT_EQ(TouchDriver::Drag(TouchDriver::ScreenPointOf(b), c.to, 4), b);
    EXPECT_EQ(b->parent()->name(), c.parent) << c.to.y;
    // The collider has to be on after the drop, or the card could not be picked up again.
    EXPECT_TRUE(b->GetComponent<BoxCollider>()->enabled());
    EXPECT_FALSE(b->GetComponent<UIDragDropItem>()->isDragging());
  }
  // Back in its row the grid lays it out again in the next frame.
  engine::Engine::RunFrame();
  EXPECT_FLOAT_EQ(row_->FindChild("b")->transform().localPosition.y, 0);
}

TEST_F(DragDropTest, AnItemThatIsNotInteractableStaysAndASmoothGridGlides) {
  engine::GameObject* a = row_->FindChild("a");
  a->GetComponent<UIDragDropItem>()->interactable = false;
  // The end point lies on the shelf, so it is the interactable flag that must keep the card in its
  // row.
  TouchDriver::Drag(TouchDriver::ScreenPointOf(a), {0, -300}, 4);
  EXPECT_EQ(a->parent(), row_);
  EXPECT_FLOAT_EQ(a->transform().localPosition.x, 0);

  grid_->animateSmoothly = true;
  a->transform().localPosition = {-400, 0, 0};
  // -400 is left of the other cards, so sorting by x keeps a in the first cell, at x = 0, where
  // the last check expects it.
  grid_->sorting = Sorting::Horizontal;
  grid_->Reposition();
  EXPECT_FLOAT_EQ(a->transform().localPosition.x, -400);  // on its way, not there yet
  engine::Engine::RunFor(3.0);
  EXPECT_NEAR(a->transform().localPosition.x, 0, 0.02f);
}

}  // namespace
}  // namespace uikit
