// Dropped items flying to the battle screen's counters on the virtual clock.
#include "client/items_ui/qv_dropping_item_pick_up_window.h"

#include <gtest/gtest.h>

#include "client/core/qv_macro.h"
#include "client/items_ui/items_ui_test_support.h"
#include "platform/engine/camera.h"

namespace {

using testkit::DevItem;

TEST(DroppedItem, StartsWhereItFellInTheLayout) {
  // The factor is 1280 / 1920, so 960 becomes 640 and 540 becomes 360, the middle of the layout;
  // what remains is the lift of 100.
  EXPECT_EQ(QVDroppingItemPickUpWindow::StartPosition(960, 540, 1920, 1.0f), (engine::Vector3{0, 100, 0}));
  const engine::Vector3 low = QVDroppingItemPickUpWindow::StartPosition(0, 0, 1280, 1.3333333f);
  EXPECT_FLOAT_EQ(low.x, -640);
  EXPECT_NEAR(low.y, -360 * 1.3333333f + 100, 0.001);
}

TEST(DroppedItem, SwellsSettlesAndShrinksOnItsWay) {
  // The samples take the joints between the curve's segments, a midpoint of the growth and of the
  // shrink, and a time after the end, where the scale must hold at 0.2.
  const std::pair<float, float> cases[] = {{0, 0.3f}, {0.15f, 0.75f}, {0.3f, 1.2f}, {0.45f, 1}, {0.9f, 1}, {1.15f, 0.6f}, {1.4f, 0.2f}, {3, 0.2f}};
  for (const auto& [t, s] : cases) {
    const engine::Vector3 scale = QVDroppingItemPickUpAnim::ScaleAt(t);
    EXPECT_NEAR(scale.x, s, 1e-5) << t;
    EXPECT_EQ(scale.x, scale.y) << t;
    EXPECT_EQ(scale.z, 1) << t;
  }
}

class DroppedItemFlight : public items_ui_test::DevItemsTest {
 protected:
  // Records each reward broadcast as a pair of type and count, in order of arrival, so a test can
  // check both content and sequence.
  void SetUp() override {
    DevItemsTest::SetUp();
    events::Messenger::AddListener<int32_t, int32_t>(
        QVMacro::CST_BATTLE_REWARD_ITEM, this, [this](int32_t type, int32_t n) { reports.emplace_back(type, n); });
  }
  size_t Icons() { return QVDroppingItemPickUpWindow::m_self->gameObject()->Find("ItemRoot")->childCount(); }
  std::vector<std::pair<int32_t, int32_t>> reports;
};

TEST_F(DroppedItemFlight, GoldAndChestItemsArriveAndAreReportedOthersVanish) {
  // Gold is passed with flyToChest false and must still fly, unlike the third item, which has the
  // same flag.
  QVDroppingItemPickUpWindow::Create(DevItem(100000001, 250), 640, 360, false);
  QVDroppingItemPickUpWindow::Create(DevItem(40001, 2), 640, 360, true);
  QVDroppingItemPickUpWindow::Create(DevItem(20001, 1), 640, 360, false);
  EXPECT_EQ(Icons(), 3u);
  // 0.55 s lies between the 0.5 s life of an item that stays put and the 0.6 s wait before a
  // flight.
  engine::Engine::RunFor(0.55);
  EXPECT_EQ(Icons(), 2u);        // the one that does not fly is gone
  EXPECT_TRUE(reports.empty());  // nothing leaves before 0.6 s
  engine::Engine::RunFor(2.0);
  EXPECT_EQ(Icons(), 0u);
  // Type 1 is gold and type 2 another item. Both icons leave the same point together, and for a
  // start to the right of both targets the gold counter is nearer, so gold is reported first.
  EXPECT_EQ(reports, (std::vector<std::pair<int32_t, int32_t>>{{1, 250}, {2, 2}}));
  // Destroying the window resets m_self, so a later Create builds a new one.
  engine::Destroy(QVDroppingItemPickUpWindow::m_self->gameObject());
}

TEST_F(DroppedItemFlight, ADropSeenAtTheCentreOfAWideScreenStartsAboveIt) {
  // At 1280 by 720 the layout factor is 1, so the screen's centre (640, 360) maps to (0, 100) for
  // any aspect.
  engine::Screen::SetResolution(1280, 720, false);
  engine::GameObject* eye = engine::GameObject::Create("BattleCamera");
  eye->set_tag("MainCamera");
  eye->AddComponent<engine::Camera>();
  QVDroppingItemPickUpWindow::CreateAtWorld(DevItem(100000001, 40), {0, 0, 10}, false);
  engine::GameObject* root = QVDroppingItemPickUpWindow::m_self->gameObject()->Find("ItemRoot");
  ASSERT_EQ(root->childCount(), 1u);
  const engine::Vector3 at = root->GetChild(0)->transform().localPosition;
  EXPECT_NEAR(at.x, 0, 1e-3);
  EXPECT_NEAR(at.y, 100, 1e-3);
  // Read before the engine runs another frame: Scale has already applied its first value when the
  // coroutine was started.
  EXPECT_EQ(root->GetChild(0)->transform().localScale.x, 0.3f);  // the flight begins small
  engine::Engine::RunFor(2.5);
  EXPECT_EQ(reports, (std::vector<std::pair<int32_t, int32_t>>{{1, 40}}));
  engine::Destroy(QVDroppingItemPickUpWindow::m_self->gameObject());
}

}  // namespace
