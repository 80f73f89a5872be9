// The id a cell stands for, kept on the cell itself.

#include "client/ui/qv_cell_id.h"

#include <gtest/gtest.h>

#include "client/ui/ui_test_support.h"

namespace {

using CellIdTest = UiTest;

TEST_F(CellIdTest, TheIdIsReadBackReplacedAndCarriedByACopyOfItsOwn) {
  engine::GameObject* cell = engine::GameObject::Create("Cell");
  EXPECT_EQ(qvui::CellId(cell), 0) << "a cell without one";
  EXPECT_EQ(qvui::CellId(nullptr), 0);
  qvui::SetCellId(nullptr, 5);  // nothing to keep it on: no crash, nothing kept

  qvui::SetCellId(cell, 9000000001);
  EXPECT_EQ(qvui::CellId(cell), 9000000001) << "serials wider than 32 bits";
  qvui::SetCellId(cell, 42);
  EXPECT_EQ(qvui::CellId(cell), 42);
  EXPECT_EQ(cell->GetComponents<qvui::QVCellId>().size(), 1u) << "replaced, not stacked";

  engine::GameObject* copy = engine::Instantiate(cell);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(qvui::CellId(copy), 42);
  qvui::SetCellId(copy, 7);
  EXPECT_EQ(qvui::CellId(copy), 7);
  EXPECT_EQ(qvui::CellId(cell), 42) << "the copy keeps its own";
}

}  // namespace
