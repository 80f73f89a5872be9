// The creature's equipment place: what it shows for each worn state, its
// improvement text, and which events refresh it.
#include "client/creatures/growth/qv_character_equipment_slot.h"

#include <gtest/gtest.h>

#include "client/config/qv_config_load.h"
#include "client/core/qv_macro.h"
#include "client/creatures/creatures_test_support.h"
#include "client/creatures/growth/qv_character_growth_kinds.h"
#include "client/items/qv_item_data_mgr.h"
#include "platform/engine/application.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "testkit/dev_game_state.h"
#include "testkit/fake_providers.h"

namespace {

constexpr int32_t kClaw = 300011;
constexpr int32_t kHelm = 300012;
constexpr int32_t kTopLevel = 5;

// Gives each test a fresh place made from the real layout template, with an item table of two
// pieces and an item manager that has been reset. The helpers build the two inputs of Show and
// read back the four marks.
class EquipmentSlotTest : public CreaturesTest {
 protected:
  testkit::FakeItemView itemView_;  // the item records the slots read
  void SetUp() override {
    CreaturesTest::SetUp();
    engine::Application::set_streamingAssetsPath(QV_UI_DATA_DIR);
    engine::Resources::UnloadUnusedAssets();
    auto items = std::make_shared<LocalDataProto::QVLocalItemList>();
    // Both pieces require level 10, which lies between the creature levels 20 and 5 used in the
    // cases, so the level alone decides between the can-equip and cannot-equip marks.
    for (int32_t id : {kClaw, kHelm}) {
      auto& row = items->m_itemList.emplace_back();
      row.m_id = id;
      row.m_type = 100;
      row.m_requireLv = 10;
    }
    auto& smith = items->m_blackSmithImproveInfoList.emplace_back();
    smith.m_buidingLv = 1;
    // This is the cap that the next-level text must not pass: a piece at level 5 has to read "+5",
    // not "+6".
    smith.m_maxImproveLv = kTopLevel;
    QVConfigTables::Instance().items = items;
    itemView_.itemInfo = &QVItemDataMgr::GetLocalItemInfo;
    QVItemDataMgr::SharedInstance()->ResetForTest();
    // The component kinds are registered before the template is loaded, because the instance is
    // then asked for its QVCharacterEquipmentSlot.
    QVCharacterGrowthKinds::Register();
    engine::GameObject* tpl = engine::Resources::Load("Backpack/UIEquipmentSlot");
    ASSERT_NE(tpl, nullptr);
    slot = engine::Instantiate(tpl)->GetComponent<QVCharacterEquipmentSlot>();
    ASSERT_NE(slot, nullptr);
  }
  void TearDown() override {
    // The hook set in SetUp is taken out and the item manager is reset, so the next test does not
    // start with this one's items.
    itemView_.itemInfo = nullptr;
    QVItemDataMgr::SharedInstance()->ResetForTest();
    CreaturesTest::TearDown();
  }
  // The creature at a level wearing the item at a place with an improvement level.
  static std::shared_ptr<QVUICharacterBaseItem> Wearing(int32_t itemId, int32_t pos, int32_t lv, int32_t level = 20) {
    auto data = std::make_shared<QVUICharacterBaseItem>();
    data->m_pbCharacter = std::make_shared<protocol::Card>(MakeCard(1, 1, level));
    // Item id 0 leaves the equipment list empty, which gives a creature that wears nothing.
    if (itemId) {
      protocol::Equipment& e = data->m_pbCharacter->equipments.emplace_back();
      e.itemId = itemId;
      e.pos = pos;
      e.strengthenLevel = lv;
    }
    return data;
  }
  static std::shared_ptr<QVCharacterEquipmentSlot::Entry> Needs(int32_t itemId) {
    auto e = std::make_shared<QVCharacterEquipmentSlot::Entry>();
    e->m_id = itemId;
    return e;
  }
  // Spells the marks as four digits in the order no equipment, can equip, cannot equip, can
  // compound. "0100" therefore means that the can-equip mark is lit alone, and an extra lit mark
  // would fail the comparison too.
  std::string Marks() const {
    std::string out;
    for (auto* m : {&slot->m_noEquipmentFlag, &slot->m_canEquipFlag, &slot->m_cantEquipFlag, &slot->m_canSynthesisFlag})
      out += (*m)->activeSelf() ? "1" : "0";
    return out;
  }

  QVCharacterEquipmentSlot* slot = nullptr;
};

// Runs a table of inputs through Show and checks the state, the text and the marks together. The
// rows cover a missing requirement, the worn levels with and without the next-level flag, the two
// near misses, and a held piece on both sides of the required level.
TEST_F(EquipmentSlotTest, WhatAPlaceShows) {
  using S = QVCharacterEquipmentSlot;
  struct Case {
    const char* what;
    bool entry;
    // For worn, 0 means nothing is worn. The last two numbers are the improvement level of the
    // piece and the level of the creature.
    int32_t worn, pos, lv, level;
    bool nextLv, owned;
    S::State state;
    const char* text;
    const char* marks;  // no equipment, can equip, cannot equip, can compound
  };
  const Case cases[] = {
      {"no requirement", false, 0, 1, 0, 20, false, false, S::E_NO_DATA, "", "1000"},
      {"worn, level 0", true, kClaw, 1, 0, 20, false, false, S::E_EQUIPED, "", "0000"},
      {"worn, level 0, next", true, kClaw, 1, 0, 20, true, false, S::E_EQUIPED, "+1", "0000"},
      {"worn, level 3", true, kClaw, 1, 3, 20, false, false, S::E_EQUIPED, "+3", "0000"},
      {"worn, top level, next", true, kClaw, 1, kTopLevel, 20, true, false, S::E_EQUIPED, "+5", "0000"},
      {"worn at another place", true, kClaw, 2, 3, 20, false, false, S::E_NONE, "", "0000"},
      {"another item worn", true, kHelm, 1, 3, 20, false, false, S::E_NONE, "", "0000"},
      {"held in the backpack", true, 0, 1, 0, 20, false, true, S::E_CAN_EQUIP, "", "0100"},
      {"held, level too low", true, 0, 1, 0, 5, false, true, S::E_CAN_EQUIP, "", "0010"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The whole backpack is replaced for each row, so a claw owned in one row is not carried into
    // the next.
    QVItemDataMgr::SharedInstance()->ReplacePbItemList(c.owned ? std::vector<protocol::ItemMsg>{testkit::DevItem(kClaw, 1)}
                                                               : std::vector<protocol::ItemMsg>{});
    // One place serves all the rows, so the marks are cleared before each of them.
    slot->ShowFlag(S::E_FLAG_NONE);
    // The flag has to be set before Show, because Show writes the improvement text itself.
    slot->SetShowNextLvFlag(c.nextLv);
    // The place shown is always 1, which makes the row with pos 2 a mismatch of place and not of
    // item.
    slot->Show(c.entry ? Needs(kClaw) : nullptr, Wearing(c.worn, c.pos, c.lv, c.level), 1);
    EXPECT_EQ(slot->GetState(), c.state);
    EXPECT_EQ(slot->m_improveLvLabel->text(), c.text);
    EXPECT_EQ(Marks(), c.marks);
    if (c.state == S::E_EQUIPED || c.state == S::E_NONE) {
      // The cell carries the required item even when the creature wears the helm in that place or
      // the claw in another.
      EXPECT_EQ(slot->GetItemSerId(), kClaw);
    }
  }
}

// Checks the state filters of the event handlers by putting the place in a chosen state and then
// broadcasting. The claw put in the backpack in the first part is also what lets the compound step
// succeed later.
TEST_F(EquipmentSlotTest, OnlyPlacesNotShownAsWornOrRequiredFollowTheEvents) {
  // A required piece shown plainly keeps its state when the backpack changes.
  slot->Show(Needs(kClaw), Wearing(0, 1, 0), 1);
  ASSERT_EQ(slot->GetState(), QVCharacterEquipmentSlot::E_NONE);
  QVItemDataMgr::SharedInstance()->ReplacePbItemList({testkit::DevItem(kClaw, 1)});
  // The claw is now held, so a repeated Show would give E_CAN_EQUIP. The unchanged state proves
  // that the handler returned early.
  events::Messenger::Broadcast(QVMacro::CST_EQUIP_SUCC);
  EXPECT_EQ(slot->GetState(), QVCharacterEquipmentSlot::E_NONE);
  // One the owner marked for compounding becomes wearable when its piece is made.
  slot->m_state = QVCharacterEquipmentSlot::E_CAN_SYNTHESIS;
  // A compound event for the helm must leave a place that requires the claw alone.
  events::Messenger::Broadcast<int32_t>(QVMacro::CST_COMPOUND_SUCC, kHelm);
  EXPECT_EQ(slot->GetState(), QVCharacterEquipmentSlot::E_CAN_SYNTHESIS);
  events::Messenger::Broadcast<int32_t>(QVMacro::CST_COMPOUND_SUCC, kClaw);
  EXPECT_EQ(slot->GetState(), QVCharacterEquipmentSlot::E_CAN_EQUIP);
  // The creature is at the helper's default level 20, above the required 10, so the can-equip mark
  // is the one lit.
  EXPECT_EQ(Marks(), "0100");
  // Without a creature the backpack update shows it again, as no data.
  slot->Show(Needs(kClaw), nullptr, 1);
  // Show has already given E_NO_DATA here, so the state is changed to one that the refresh does
  // not skip. Its return to E_NO_DATA shows that the event really ran Show again.
  slot->m_state = QVCharacterEquipmentSlot::E_MAGIC_FIND;
  events::Messenger::Broadcast(QVMacro::CST_BACKPACK_ITEMS_UPDATE);
  EXPECT_EQ(slot->GetState(), QVCharacterEquipmentSlot::E_NO_DATA);
  // Nothing can be dropped on a place.
  EXPECT_FALSE(slot->Replace(slot));
}

}  // namespace
