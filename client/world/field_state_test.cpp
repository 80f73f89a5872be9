// The field state panel and the quick recovery window against the dev
// server: cards from the adventure team, reordering by dragging a card,
// the recover button's free and paid rule, and the window after a wipe-out.
#include "client/world/map_hud_test_support.h"

#include "client/creatures/qv_character_red_point_data_mgr.h"
#include "client/world/qv_field_state_panel.h"
#include "client/world/qv_quick_recovery_window.h"
#include "client/world/qv_world_hooks.h"
#include "platform/engine/camera.h"
#include "platform/engine/log.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

namespace map_hud_test {
namespace {

// Shared setup for the panel tests. They log in with the owned creature ids and the team as a
// six-entry string, set the VIP row, and then call MakePanel, so the panel is built from data that
// is already in place. Afterwards they drive it through touches or direct handler calls and
// compare the requests the dev server got.
class FieldStateTest : public MapHudServerTest {
 protected:
  // The HUD's field group with its camera, and the panel shown in it.
  QVFieldStatePanel* MakePanel() {
    engine::GameObject* hud = engine::GameObject::Create("CityUIRoot");
    hud->AddComponent<engine::Camera>();
    // The group stands in the HUD's bottom-right corner, as the city screen has it.
    engine::GameObject* corner = engine::GameObject::Create("Anchor-BottomRight", hud);
    corner->transform().localPosition = {560, -280, 0};
    QVFieldStatePanel* panel = QVFieldStatePanel::Create(engine::GameObject::Create("FieldRightBtns", corner));
    // A fatal assertion cannot be used in a function that returns a value, so a missing panel is
    // recorded here and handed back as null; callers assert on the pointer before they use it.
    EXPECT_NE(panel, nullptr);
    if (panel) panel->Show();
    engine::Engine::RunFrame();
    return panel;
  }
};

TEST_F(FieldStateTest, CardsFollowTheTeamsSlotsWithoutRepeats) {
  LogIn({1001, 1003}, "1001,0,1001,1003,0,0");
  // Slot 2 is empty and slot 3 repeats 1001, so slots 1, 3 and 4 give 1001, 1001, 1003 and the row
  // keeps 1001 and 1003.
  QVTeamsData::SharedInstance()->GetPveTeamInfo().m_heroList = {{1, 1001}, {2, 0}, {3, 1001}, {4, 1003}};
  Vip(3, 0, {});
  QVFieldStatePanel* panel = MakePanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(Ids(panel->m_pveCardList), (std::vector<int64_t>{1001, 1003}));
  const auto cards = panel->m_cardItemNode->GetChildList();
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_EQ(cards[0]->name(), "0");
  EXPECT_EQ(cards[1]->GetComponent<QVFieldCardItem>()->m_cardInfo->id, 1003);
  EXPECT_FLOAT_EQ(cards[1]->transform().localPosition.x, 110);
  int empty = 0;
  for (engine::GameObject* go : panel->m_undragableItemsRoot->children())
    if (auto* item = go->GetComponent<QVFieldCardItem>()) empty += item->m_cardType == QVFieldCardItem::E_NONE;
  EXPECT_EQ(empty, 4);
  ASSERT_TRUE(panel->m_recoverBtn);
  // Two cards and four empty places fill six places; at 110 apart the button after them stands at
  // 6 x 110 = 660.
  EXPECT_FLOAT_EQ(panel->m_recoverBtn->transform().localPosition.x, 660);
}

TEST_F(FieldStateTest, DraggingACardLeftSavesTheNewOrderAndTheReplyRebuildsTheRow) {
  LogIn({1001, 1002, 1003}, "1001,1002,1003,0,0,0");
  Vip(3, 0, {});
  QVFieldStatePanel* panel = MakePanel();
  ASSERT_NE(panel, nullptr);
  engine::GameObject* second = panel->m_cardItemNode->GetChildList().at(1);
  const uikit::Vector2 from = uikit::TouchDriver::ScreenPointOf(second);
  // Drag returns the object it took hold of, so this also proves that the second card, and nothing
  // above it, received the drag.
  ASSERT_EQ(uikit::TouchDriver::Drag(from, {from.x - 60, from.y}, 4), second);
  ASSERT_TRUE(Replied(1502));
  const auto saves = Sent<protocol::UpdateFormationCS>(1502);
  // One drag makes one save, holding one formation; the three empty slots stay in the string as
  // zeros, so it keeps six entries.
  ASSERT_EQ(saves.size(), 1u);
  ASSERT_EQ(saves[0].formations.size(), 1u);
  EXPECT_EQ(saves[0].formations[0].type, 1);
  EXPECT_EQ(saves[0].formations[0].info, "1002,1001,1003,0,0,0");
  EXPECT_FALSE(saves[0].usePVEFormation);
  EXPECT_EQ(Ids(panel->m_pveCardList), (std::vector<int64_t>{1002, 1001, 1003}));

  // Past the first empty slot a card goes back; the save keeps the order.
  engine::GameObject* first = panel->m_cardItemNode->GetChildList().at(0);
  const uikit::Vector2 at = uikit::TouchDriver::ScreenPointOf(first);
  uikit::TouchDriver::Drag(at, {at.x + 150, at.y}, 4);
  ASSERT_TRUE(Replied(1502));
  EXPECT_EQ(Sent<protocol::UpdateFormationCS>(1502).back().formations[0].info, "1002,1001,1003,0,0,0");
}

// One round: the allowances and prices of the VIP row, the recoveries used already, and then the
// expected label and dialog. The label also picks the branch below: "Free 2/3" (3 allowed, 1 used)
// must send, a row with asks must open the dialog at prices[0], and the others must do nothing.
struct RecoverCase {
  const char* what;
  int32_t freeTimes, extraTimes, used;
  std::vector<int32_t> prices;
  std::string label;
  bool asks;
  std::string dialog;
};

TEST_F(FieldStateTest, TheRecoverButtonHealsFreeOnceAsksForThePaidPriceOrDoesNothing) {
  const RecoverCase cases[] = {
      {"free left", 3, 2, 1, {10, 20}, "Free 2/3", false, ""},
      {"paid next", 3, 2, 3, {15, 30}, "Free 0/3", true, "Heal for 15 crystals?"},
      {"no allowance", 3, 0, 3, {15}, "Free 0/3", false, ""},
      {"no price row", 3, 2, 3, {}, "Free 0/3", false, ""},
  };
  LogIn({1001, 1002}, "1001,1002,0,0,0,0", [](testkit::DevAccount& acc) { acc.game.freeRecoveries = 99; });
  for (const RecoverCase& c : cases) {
    SCOPED_TRACE(c.what);
    Vip(c.freeTimes, c.extraTimes, c.prices);
    QVCharacterRecoverData::GetInstance()->m_useRecoverTimes = c.used;
    QVFieldStatePanel* panel = MakePanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->m_recoverLabel->text(), c.label);
    const size_t before = Sent<protocol::CardResumeCS>(1422).size();
    engine::LogCapture quiet;
    ASSERT_EQ(uikit::TouchDriver::Press(panel->m_recoverBtn.Get()), panel->m_recoverBtn.Get());
    // With the press this makes two calls, yet the free round expects before + 1, so the handler
    // itself must hold back the second one while the first reply is pending.
    panel->OnRecoverClick();  // a second tap that gets past the waiting window
    if (c.asks) {
      ASSERT_TRUE(testkit::FramesUntil([] { return Confirm() != nullptr; }));
      EXPECT_EQ(QVQueryWindow::m_self->m_content->text(), c.dialog);
      EXPECT_EQ(panel->expendCrystalCount, c.prices[0]);
      QVQueryWindow::HideWindowProc();
    } else if (c.label == "Free 2/3") {
      ASSERT_TRUE(Replied(1422));
      EXPECT_EQ(Sent<protocol::CardResumeCS>(1422).size(), before + 1);
      EXPECT_EQ(Sent<protocol::CardResumeCS>(1422).back().cardId, (std::vector<int64_t>{1001, 1002}));
      EXPECT_FALSE(panel->recoverPending());
    }
    engine::Engine::RunFor(0.5);
    if (c.label != "Free 2/3") {
      EXPECT_EQ(Sent<protocol::CardResumeCS>(1422).size(), before);
    }
    // MakePanel builds a root of the same name in the next round; the old one goes first, so that
    // the lookup by name cannot meet two.
    engine::DestroyImmediate(engine::GameObject::FindInScene("CityUIRoot"));
  }
}

TEST_F(FieldStateTest, AWipedOutTeamGetsTheWindowWhoseReturnGoesToTheCentre) {
  LogIn({1001}, "1001,0,0,0,0,0");
  Vip(3, 0, {});
  QVWorldHooks::Install();
  QVQuickRecoveryWindow::Create();
  // 133 is the id under which the window manager knows this window; the press on the return button
  // must also take it off that list.
  ASSERT_TRUE(QVUIWindowMgr::SharedInstance()->_IsExist(133));
  auto* window = engine::FindObjectOfType<QVQuickRecoveryWindow>();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->m_TipLabel->text(), "3 free heals left");
  ASSERT_EQ(uikit::TouchDriver::Press(window->m_ReturnToTown), window->m_ReturnToTown);
  ASSERT_TRUE(testkit::FramesUntil([&] { return !Sent<protocol::EnterSceneCS>(2005).empty(); }));
  const protocol::EnterSceneCS go = Sent<protocol::EnterSceneCS>(2005).at(0);
  EXPECT_FLOAT_EQ(go.x, -200);
  EXPECT_FLOAT_EQ(go.y, 0.1f);
  EXPECT_FLOAT_EQ(go.z, -200);
  EXPECT_EQ(go.buildingCategory, 1);
  EXPECT_FALSE(QVUIWindowMgr::SharedInstance()->_IsExist(133));
}

}  // namespace
}  // namespace map_hud_test
