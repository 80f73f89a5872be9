// The escape roll's formula and the rules of battle-bag medicines on one
// combatant.

#include "client/battle/battle_test_support.h"
#include "client/battle/flow/qv_battle_entity_manager.h"
#include "client/battle/state/qv_item_types.h"
#include "client/ui/qv_ui_item_slot.h"

namespace {

using BT = QVCharacterBuffer;

// The rows fit x = hero speed * 128 / enemy speed + 30 * attempt, with escape when the draw is
// strictly below x. Two attempts at equal speed give 128 + 60 = 188, so 187.9 escapes and 188 does
// not.
TEST(EscapeRoll, SpeedsAttemptsAndTheDraw) {
  struct Case {
    int32_t attempt, hero, enemy;
    float r;
    bool escapes;
  } cases[] = {
      {0, 50, 50, 127.9f, true},   // x = 128
      {0, 50, 50, 128.0f, false},
      {2, 50, 50, 187.9f, true},   // x = 188
      {2, 50, 50, 188.0f, false},
      {0, 100, 50, 255.0f, true},  // x = 256 always escapes
      {0, 0, 50, 0.0f, false},     // x = 0 never does
      {0, 1, 0, 255.0f, true},     // an enemy speed of 0: infinite x
  };
  for (const Case& c : cases)
    EXPECT_EQ(QVBattleEntityManager::EscapeRollSucceeds(c.attempt, c.hero, c.enemy, c.r), c.escapes)
        << c.attempt << " " << c.hero << "/" << c.enemy << " r=" << c.r;
}

// One creature on the player's side uses the items, while two listeners collect the dialogue lines
// and count the success events. Both keep growing during a test, so a test that looks at single
// uses has to reset them.
class BagMedicine : public BattleSidesTest {
 protected:
  void SetUp() override {
    BattleSidesTest::SetUp();
    side = AddSide(CampType::E_PLAYER, 0);
    AddSide(CampType::E_ENEMY, 1);
    user = AddCreature(side, "user", 10);
    events::Messenger::AddListener<std::string, QVCharacterEntity*>(
        QVMacro::CST_BATTLE_UPDATE_DIALOG, this, [this](const std::string& text, QVCharacterEntity*) { lines.push_back(text); });
    events::Messenger::AddListener<QVCharacterEntity*>(QVMacro::BATTLE_USE_ITEM_SUCC, this,
                                                       [this](QVCharacterEntity*) { ++successes; });
  }

  // Each call makes a fresh stack with its own count message. The tests read the count back
  // through the same message after UseItem. The item id is the same for every stack, whatever its
  // effect.
  QVUIItemBaseItem Item(int32_t count, int32_t hpType, int32_t hpValue, int32_t ppType, int32_t ppValue,
                        int32_t cure) {
    auto info = std::make_shared<LocalDataProto::QVLocalItemInfo>();
    info->m_id = 100300002;
    info->m_name = "Potion";
    auto& effect = info->m_medicineEffectInfo.emplace();
    effect.m_hpCoverType = hpType;
    effect.m_hpCoverVal = hpValue;
    effect.m_ppCoverType = ppType;
    effect.m_ppCoverVal = ppValue;
    effect.m_statusRecover = cure;
    QVUIItemBaseItem item;
    item.m_localItem = info;
    item.m_pbItem = std::make_shared<protocol::ItemMsg>();
    item.m_pbItem->itemCount = count;
    return item;
  }
  // Reads the first record only, which is enough because all the items made here share one id. An
  // empty list means nothing was spent.
  int32_t Spent() const {
    const auto& used = store_->GetUsedItemList();
    return used.empty() ? 0 : used.front().num;
  }

  QVBattlePlayerEntity* side = nullptr;
  TestCombatant* user = nullptr;
  std::vector<std::string> lines;
  int successes = 0;
};

TEST_F(BagMedicine, StatusMedicinesCureOnlyTheirConditionButAreSpentAnyway) {
  struct Case {
    int32_t condition, cure;
    bool cured;
    const char* line;
  } cases[] = {
      {BT::Burn, 1, true, "BATTLE_DLG_037"},
      {BT::Sleep, 3, false, "BATTLE_DLG_036"},  // a poison cure on a sleeping creature
      {0, 4, false, "BATTLE_DLG_036"},
      {BT::Paralysis, 6, false, "BATTLE_DLG_037"},  // a full cure cures but reports false
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.condition * 10 + c.cure);
    // The same creature serves every row, so its conditions, the lines and the success count are
    // cleared first. The store's record of used items is left to grow for the total at the end.
    user->BufferList().clear();
    lines.clear();
    successes = 0;
    if (c.condition) GiveBuffer(user, c.condition);
    QVUIItemBaseItem item = Item(2, 0, 0, 0, 0, c.cure);
    user->UseItem(item, QVItem::E_STATUS, false);
    EXPECT_EQ(item.m_pbItem->itemCount, 1);
    ASSERT_FALSE(lines.empty());
    // Compares only the start of the line, so anything that follows the key does not matter.
    EXPECT_EQ(lines.back().rfind(c.line, 0), 0u) << lines.back();
    EXPECT_EQ(successes, c.cured ? 1 : 0);
    if (c.condition) {
      // The full cure is named separately because it removes the condition although its row
      // expects no success event. The row without a condition has nothing to check here.
      EXPECT_EQ(user->IsExistBuffer(c.condition), !(c.cure == 6 || c.cured));
    }
  }
  // Four rows with one use each, counting those that cured nothing.
  EXPECT_EQ(Spent(), 4);
}

TEST_F(BagMedicine, HpAndPpMedicines) {
  // Half HP leaves room for a heal of 50 percent, so the expected sum is not cut off at the
  // maximum.
  user->SetCurrHp(user->GetDefaultHp() / 2);
  const int64_t half = user->GetCurrHp();
  QVUIItemBaseItem percent = Item(5, 2, 50, 0, 0, 6);
  GiveBuffer(user, BT::Poison);
  user->UseItem(percent, QVItem::E_HP_PP, false);
  EXPECT_EQ(user->GetCurrHp(), half + static_cast<int64_t>(50 * 0.01 * static_cast<double>(user->GetDefaultHp())));
  // The same item carries cure 6, so one use on the HP path both heals and removes the poison.
  EXPECT_FALSE(user->IsExistBuffer(BT::Poison));

  GiveBuffer(user, BT::HealBlock);
  const int64_t blocked = user->GetCurrHp();
  user->UseItem(percent, QVItem::E_HP_PP, false);
  EXPECT_EQ(user->GetCurrHp(), blocked);
  EXPECT_EQ(lines.back().rfind("BATTLE_DLG_BUFFER_29", 0), 0u) << lines.back();
  // Two uses out of five: the heal that worked and the one Heal Block refused.
  EXPECT_EQ(percent.m_pbItem->itemCount, 3);  // refused, still spent

  auto skill = std::make_shared<QVSkillInfo>();
  skill->m_currPPVal = 8;
  skill->m_maxPPVal = 10;
  user->m_activeSkillInfoList = {skill};
  QVUIItemBaseItem ether = Item(1, 0, 0, 1, 5, 0);
  user->UseItem(ether, QVItem::E_HP_PP, skill.get(), false);
  // 8 + 5 would be 13.
  EXPECT_EQ(skill->m_currPPVal, 10);  // capped at the maximum
  EXPECT_EQ(ether.m_pbItem->itemCount, 0);

  // An emptied stack cannot be used again.
  user->UseItem(ether, QVItem::E_HP_PP, skill.get(), false);
  EXPECT_EQ(ether.m_pbItem->itemCount, 0);
  // Two uses of the first stack and one of the second; the attempt on the empty stack adds
  // nothing.
  EXPECT_EQ(Spent(), 3);
}

TEST_F(BagMedicine, MagicRoomKeepsTheItemAndTheTurn) {
  QVFieldBufferMgr::Instance()->Init();
  QVFieldBufferMgr::Instance()->CreateFieldBuffer(0, BT::MagicRoom, 5, 1, user);
  ASSERT_TRUE(QVFieldBufferMgr::Instance()->IsExistBuffer(BT::MagicRoom));
  // Low HP makes any heal visible. Unlike Heal Block above, Magic Room must leave the stack and
  // the used list untouched as well as the HP.
  user->SetCurrHp(10);
  QVUIItemBaseItem potion = Item(2, 1, 20, 0, 0, 0);
  user->UseItem(potion, QVItem::E_HP_PP, true);
  EXPECT_EQ(user->GetCurrHp(), 10);
  EXPECT_EQ(potion.m_pbItem->itemCount, 2);
  EXPECT_EQ(Spent(), 0);
}

}  // namespace
