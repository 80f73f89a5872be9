// The equipment panel of one place, opened by tapping the show panel's
// equipment places, against the dev server on loopback: put-on (1411) with
// its level check and refusal, the detail view's equip button, fading out on
// the virtual clock.

#include "client/creatures/growth/qv_ui_equipment_panel.h"

#include "client/creatures/growth/growth_test_support.h"
#include "client/creatures/growth/qv_character_show_panel.h"
#include "client/creatures/growth/qv_character_window.h"
#include "client/items/qv_item_data_mgr.h"
#include "platform/uikit/ui_controls.h"

namespace {

// The creature's level, 10 in SetUp, decides the outcome of the level checks below: a required
// level of 20 is too high, 5 is met, and 0 reads as no requirement.
constexpr int64_t kPet = 73001;
constexpr int32_t kSpecies = 3201;
constexpr int32_t kArmour = 50400;

// Gives each test a player whose only creature stands in the first position of a type 1 team. Two
// listeners record the put-on broadcasts: oneSucc_ keeps the place numbers in order of arrival,
// equipSucc_ counts the general announcement.
class EquipmentPanelTest : public GrowthScreenTest {
 protected:
  void SetUp() override {
    GrowthScreenTest::SetUp();
    // The labels and popups are compared as whole strings, so these texts fix what is expected:
    // "Left {0}" with one piece owned must read "Left 1".
    UseTexts({{"CHARACTER_EQUIP_ERROR_1", "Its level is too low to wear this."},
              {"BACKPACK_LEFT_AMOUNT", "Left {0}"},
              {"REQUIRE_LV_1", "Needs Lv.{0}"},
              {"REQUIRE_LV_2", "Too low for Lv.{0}"},
              {"REQUIRE_LV_3", "Any level"}});
    auto& t = UseTable();
    AddSpecies(t, kSpecies).m_name = "Brambleback";
    dev_.EditAccount(kAccount, [](testkit::DevAccount& acc) {
      acc.game.creatures = {MakeCard(kPet, kSpecies, 10)};
      protocol::Formation team;
      team.type = 1;
      team.info = std::to_string(kPet) + ",0,0,0,0,0";
      acc.game.formations = {team};
    });
    AnyItemRow();
    StartAndLoadPlayer();
    events::Messenger::AddListener<int32_t>(QVMacro::CST_EQUIP_ONE_SUCC, &oneSucc_,
                                            [this](int32_t pos) { oneSucc_.push_back(pos); });
    events::Messenger::AddListener<>(QVMacro::CST_EQUIP_SUCC, &equipSucc_, [this] { ++equipSucc_; });
  }
  void TearDown() override {
    // A test that stops early may leave the window open, so it goes at once, before the item store
    // it draws from is reset.
    if (QVCharacterWindow::GetInstance()) engine::DestroyImmediate(QVCharacterWindow::GetInstance()->gameObject());
    QVItemDataMgr::SharedInstance()->ResetForTest();
    GrowthScreenTest::TearDown();
  }
  // The backpack on both sides, the window opened and the show panel's second place asking for the armour.
  QVCharacterEquipmentSlot* OpenPlace(int32_t owned) {
    dev_.EditAccount(kAccount, [&](testkit::DevAccount& acc) {
      acc.game.backpack.clear();
      // Owning none means no entry at all, on either side, rather than an entry with amount 0.
      if (owned > 0) acc.game.backpack.push_back(testkit::DevItem(kArmour, owned));
    });
    QVItemDataMgr::SharedInstance()->ReplacePbItemList(
        owned > 0 ? std::vector<protocol::ItemMsg>{testkit::DevItem(kArmour, owned)} : std::vector<protocol::ItemMsg>{});
    QVCharacterWindow* w = QVCharacterWindow::Create(Teams().GetPveTeamCardList(), QVCharacterWindow::E_SPRITE);
    engine::Engine::RunFor(0.2);
    // A null return tells the test that the window or its places did not come up, so callers
    // assert on it before going on.
    if (!w || !w->m_characterShowPanel) return nullptr;
    QVCharacterShowPanel* show = w->m_characterShowPanel.Get();
    if (show->m_equipmentSlotList.size() < 2) return nullptr;
    // The list counts from 0 and places from 1: index 1 is shown as position 2, the number the
    // request and the worn entry must carry.
    QVCharacterEquipmentSlot* place = show->m_equipmentSlotList[1].Get();
    place->Show(kArmour, w->m_currCharacterData->m_pbCharacter, 2);
    return place;
  }
  static QVUIEquipmentPanel* Panel() { return engine::FindObjectOfType<QVUIEquipmentPanel>(); }

  std::vector<int32_t> oneSucc_;
  int equipSucc_ = 0;
};

TEST_F(EquipmentPanelTest, PuttingOnAddsOneEntryAtThePlaceAndAnnouncesIt) {
  QVCharacterEquipmentSlot* place = OpenPlace(1);
  ASSERT_NE(place, nullptr);
  ASSERT_EQ(place->GetState(), QVCharacterEquipmentSlot::E_CAN_EQUIP);
  Tap(place->gameObject());
  QVUIEquipmentPanel* panel = Panel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->ShownItemId(), kArmour);
  EXPECT_EQ(panel->m_itemAmountLabel->text(), "Left 1");
  EXPECT_EQ(panel->m_requireLvLabel->text(), "Any level") << "required level 0";

  // Tap returns the object that took the tap, so the comparison also shows that nothing covers the
  // button.
  ASSERT_EQ(Tap(panel->m_equipBtn.Get()), panel->m_equipBtn.Get());
  // Called directly, so the guard under test is the panel's own waiting flag and not the state of
  // the button.
  panel->DoEquipEvent();  // a second press while the first is out
  ASSERT_TRUE(Replied(1411));
  const auto sent = Sent<protocol::PutOnEquipmentCS>(1411);
  ASSERT_EQ(sent.size(), 1u) << "one request";
  EXPECT_EQ(sent[0].cardId, kPet);
  EXPECT_EQ(sent[0].itemId, kArmour);
  EXPECT_EQ(sent[0].pos, 2);

  const auto& worn = place->m_characterInfo->equipments;
  EXPECT_EQ(std::count_if(worn.begin(), worn.end(), [](const protocol::Equipment& e) { return e.pos == 2; }), 1)
      << "the answer's creature frame applied it already: no second entry";
  // The event for the single place is out as soon as the answer is handled, while the general one
  // has yet to come.
  EXPECT_EQ(oneSucc_, std::vector<int32_t>{2});
  EXPECT_EQ(equipSucc_, 0);
  engine::Engine::RunFor(0.2);
  EXPECT_EQ(equipSucc_, 1) << "0.15 s later";
  // 0.2 s and 0.4 s make 0.6 s since the answer, beyond the 0.4 s of kFadeSeconds.
  engine::Engine::RunFor(0.4);
  EXPECT_EQ(Panel(), nullptr) << "faded out and gone";
}

TEST_F(EquipmentPanelTest, ALevelTooLowOrARefusalSendsOrChangesNothing) {
  itemRow_.m_requireLv = 20;
  QVCharacterEquipmentSlot* place = OpenPlace(1);
  ASSERT_NE(place, nullptr);
  QVUIEquipmentPanel* panel = QVUIEquipmentPanel::Create(place);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->m_requireLvLabel->text(), "Too low for Lv.20");
  Tap(panel->m_equipBtn.Get());
  EXPECT_EQ(Popup(), "Its level is too low to wear this.");
  // The level check stops the press on the client, so the server sees no request.
  EXPECT_TRUE(Sent<protocol::PutOnEquipmentCS>(1411).empty());

  // Level 10 now meets the requirement. The place and the panel are both shown again before the
  // label is read.
  itemRow_.m_requireLv = 5;
  place->Show(kArmour, place->m_characterInfo, 2);
  panel->ShowItemForWillEquip(place);
  EXPECT_EQ(panel->m_requireLvLabel->text(), "Needs Lv.5");
  // A backpack change redraws the labels for the same creature (level 10).
  events::Messenger::Broadcast(QVMacro::CST_BACKPACK_ITEMS_UPDATE);
  EXPECT_EQ(panel->m_requireLvLabel->text(), "Needs Lv.5");
  EXPECT_EQ(panel->m_itemAmountLabel->text(), "Left 1");
  dev_.RefuseNext(1411, "The forge is cold.");
  Tap(panel->m_equipBtn.Get());
  ASSERT_TRUE(Replied(1411));
  EXPECT_EQ(Popup(), "The forge is cold.");
  EXPECT_TRUE(place->m_characterInfo->equipments.empty());
  EXPECT_TRUE(oneSucc_.empty());
  // Half a second is longer than the fade, so a panel that had begun to hide would be gone by now.
  engine::Engine::RunFor(0.5);
  EXPECT_EQ(Panel(), panel) << "stays open";
}

TEST_F(EquipmentPanelTest, TheDetailViewOffersEquipOnlyOnceTheBackpackHoldsThePiece) {
  QVCharacterEquipmentSlot* place = OpenPlace(0);
  ASSERT_NE(place, nullptr);
  ASSERT_NE(place->GetState(), QVCharacterEquipmentSlot::E_CAN_EQUIP);
  Tap(place->gameObject());
  QVUIEquipmentPanel* panel = Panel();
  ASSERT_NE(panel, nullptr);
  // With nothing owned, the tap opens a view offering the get button; pressing that swaps it for
  // the equip button.
  EXPECT_FALSE(panel->m_equipBtn->activeSelf());
  ASSERT_TRUE(panel->m_getBtn->activeSelf());
  Tap(panel->m_getBtn.Get());
  EXPECT_TRUE(panel->m_equipBtn->activeSelf());
  EXPECT_FALSE(panel->m_getBtn->activeSelf());
  // Being active only makes the button visible; the collider decides whether it takes a press, so
  // that is what has to follow the backpack.
  auto* box = panel->m_equipBtn->GetComponent<uikit::BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->enabled()) << "shown, not usable";
  QVItemDataMgr::SharedInstance()->ReplacePbItemList({testkit::DevItem(kArmour, 1)});
  // The test sends the update itself after replacing the list, and the open panel must react
  // without being opened again.
  events::Messenger::Broadcast(QVMacro::CST_BACKPACK_ITEMS_UPDATE);
  EXPECT_TRUE(box->enabled());
  // Back closes it.
  Tap(panel->m_backBtn.Get());
  engine::Engine::RunFor(0.5);
  EXPECT_EQ(Panel(), nullptr);
}

}  // namespace
