// Dropped items flying to the battle screen's counters on the virtual clock.
#include "client/items_ui/qv_dropping_item_pick_up_window.h"

#include <gtest/gtest.h>

#include "client/core/qv_macro.h"
#include "client/items_ui/items_ui_test_support.h"

namespace {

using testkit::DevItem;

TEST(DroppedItem, StartsWhereItFellInTheLayout) {
  EXPECT_EQ(QVDroppingItemPickUpWindow::StartPosition(960, 540, 1920, 1.0f), (engine::Vector3{0, 100, 0}));
  const engine::Vector3 low = QVDroppingItemPickUpWindow::StartPosition(0, 0, 1280, 1.3333333f);
  EXPECT_FLOAT_EQ(low.x, -640);
  EXPECT_NEAR(low.y, -360 * 1.3333333f + 100, 0.001);
}

class DroppedItemFlight : public items_ui_test::DevItemsTest {
 protected:
  void SetUp() override {
    DevItemsTest::SetUp();
    events::Messenger::AddListener<int32_t, int32_t>(
        QVMacro::CST_BATTLE_REWARD_ITEM, this, [this](int32_t type, int32_t n) { reports.emplace_back(type, n); });
  }
  size_t Icons() { return QVDroppingItemPickUpWindow::m_self->gameObject()->Find("ItemRoot")->childCount(); }
  std::vector<std::pair<int32_t, int32_t>> reports;
};

TEST_F(DroppedItemFlight, GoldAndChestItemsArriveAndAreReportedOthersVanish) {
  QVDroppingItemPickUpWindow::Create(DevItem(100000001, 250), 640, 360, false);
  QVDroppingItemPickUpWindow::Create(DevItem(40001, 2), 640, 360, true);
  QVDroppingItemPickUpWindow::Create(DevItem(20001, 1), 640, 360, false);
  EXPECT_EQ(Icons(), 3u);
  engine::Engine::RunFor(0.55);
  EXPECT_EQ(Icons(), 2u);        // the one that does not fly is gone
  EXPECT_TRUE(reports.empty());  // nothing leaves before 0.6 s
  engine::Engine::RunFor(2.0);
  EXPECT_EQ(Icons(), 0u);
  EXPECT_EQ(reports, (std::vector<std::pair<int32_t, int32_t>>{{1, 250}, {2, 2}}));
  engine::Destroy(QVDroppingItemPickUpWindow::m_self->gameObject());
}

}  // namespace
