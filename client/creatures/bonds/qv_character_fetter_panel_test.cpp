// The bond skill page against the dev server: which species each bond shows,
// the order of the items, the refusals in their order and a raise that moves
// only the bond it was sent for.

#include "client/creatures/bonds/bonds_test_support.h"
#include "client/creatures/bonds/qv_bond_kinds.h"
#include "client/creatures/bonds/qv_character_fetter_panel.h"
#include "client/creatures/exchange/qv_exchange_page_util.h"

namespace {

constexpr int32_t kMaterial = QVCharacterFetterItem::kMaterial;

// Sets up four bonds that cover the three item states plus one bond that cannot rise further, logs
// in a dev account and spawns the page. The tests then read labels and slots and tap buttons as a
// player would.
class BondSkills : public BondsTest {
 protected:
  void SetUp() override {
    BondsTest::SetUp();
    // Popups are compared word for word, so the texts are fixed here. With "Lv.{0}" a bond at
    // level 2 reads "Lv.2".
    uikit::Localization::Set("test", {{"LEVEL", "Lv.{0}"},
                                      {"FETTER_NOT_EXIST", "not both"},
                                      {"COMBINE_SKILL_LV_FULL", "at the top"},
                                      {"GOLD_NOT_ENOUGH", "no gold"},
                                      {"MAT_NOT_ENOUGH", "no material"}});
    auto& t = UseTable();
    for (int32_t id : {900, 901, 910, 911, 920, 930, 940, 950, 960, 970}) AddSpecies(t, id);
    auto bond = [&](int32_t group, const char* name, std::vector<int32_t> a, std::vector<int32_t> b) {
      auto& s = skills_->m_combineSkillList.emplace_back();
      s.m_groupId = group;
      s.m_name = name;
      s.m_skillId = 5000 + group;
      for (int32_t id : a) s.m_firstCharacterInfoList.emplace_back().m_id = id;
      for (int32_t id : b) s.m_secondCharacterInfoList.emplace_back().m_id = id;
      auto& active = skills_->m_activeSkillList.emplace_back();
      active.m_id = s.m_skillId;
      active.m_name = std::string("Move of ") + name;
    };
    bond(11, "Dawnpair", {900, 901}, {910, 911});  // the later first form only
    bond(12, "Tidebond", {920}, {930});            // both owned
    bond(13, "Ashlink", {940}, {950});             // neither
    bond(14, "Peakduo", {960}, {970});             // both, at the player's level
    for (auto [gold, items] : {std::pair{100, 1}, {200, 2}, {300, 3}}) {
      auto& row = skills_->m_combineSkillUpgradeList.emplace_back();
      // The new row is already in the list when the size is taken, so levels count from 1: the
      // first row is level 1 at 100 gold and 1 material, the third is level 3 at 300 and 3.
      row.m_level = static_cast<int32_t>(skills_->m_combineSkillUpgradeList.size());
      row.m_goldCost = gold;
      row.m_itemId = kMaterial;
      row.m_itemCost = items;
    }
    LogIn([](testkit::DevAccount& acc) {
      acc.game.gold = 1000;
      acc.game.creatures = {MakeCard(1, 901), MakeCard(2, 920), MakeCard(3, 930), MakeCard(4, 960), MakeCard(5, 970)};
      acc.game.backpack = {testkit::DevItem(kMaterial, 3)};
      auto progress = [&](int32_t group, int32_t value, int32_t level) {
        auto& p = acc.bonds.combineSkills.emplace_back();
        p.groupId = group;
        p.value = value;
        p.level = level;
      };
      // Groups 11 and 13 get no progress entry, which is why the tests expect "0/100" and "Lv.1"
      // for them.
      progress(12, 40, 2);
      progress(14, 100, 3);
      // These match the table rows above, so the price the page shows and the price the server
      // takes agree.
      acc.bonds.combineLevelCosts = {{100, 1}, {200, 2}, {300, 3}};
    });
    QVPlayer::sharedInstance()->SetLv(3);  // the player record of the login is not read here
    QVBondKinds::Register();
    panel_ = qvexchange::Spawn(QVCharacterFetterPanel::kAsset, nullptr, {0, 0, 0}, {1, 1, 1}, "test")
                 ->GetComponent<QVCharacterFetterPanel>();
    engine::Engine::RunFrame();
  }
  std::vector<QVCharacterFetterItem*> Items() const {
    std::vector<QVCharacterFetterItem*> out;
    for (engine::GameObject* go : panel_->m_itemGrid->GetChildList()) out.push_back(go->GetComponent<QVCharacterFetterItem>());
    return out;
  }
  // Finding an item by bond name keeps the other checks independent of the grid order. The result
  // is null when no label matches.
  QVCharacterFetterItem* Item(const std::string& name) const {
    for (QVCharacterFetterItem* i : Items())
      if (i->m_fetterNameLabel->text() == name) return i;
    return nullptr;
  }
  // Returns the first side's species, then the second's, whether or not the player owns them.
  static std::vector<int32_t> Species(QVCharacterFetterItem* item) {
    std::vector<int32_t> out;
    for (const char* slot : {"slot00", "slot01"})
      out.push_back(item->m_slotsRoot->Find(slot)->GetComponent<QVUICharacterBaseSlot>()->GetCardId());
    return out;
  }
  QVCharacterFetterPanel* panel_ = nullptr;
};

// Among bonds of equal rank the table order holds: 12 before 14, then 11 before 13. Dawnpair must
// show 901, the owned form, and beside it 911, the form at the same place in the second list, not
// 910.
TEST_F(BondSkills, ItemsListBothSidesFirstAndShowTheOwnedFormsOrTheirPartners) {
  std::vector<std::string> names;
  for (QVCharacterFetterItem* i : Items()) names.push_back(i->m_fetterNameLabel->text());
  EXPECT_EQ(names, (std::vector<std::string>{"Tidebond", "Peakduo", "Dawnpair", "Ashlink"}));
  struct Row {
    const char* name;
    QVCharacterFetterItem::State state;
    std::vector<int32_t> species;
    std::string intimacy, skill;
  };
  for (const Row& r : {Row{"Dawnpair", QVCharacterFetterItem::E_ONLY_ONE, {901, 911}, "0/100", "Move of Dawnpair Lv.1"},
                       Row{"Tidebond", QVCharacterFetterItem::E_BOTH, {920, 930}, "40/100", "Move of Tidebond Lv.2"},
                       Row{"Ashlink", QVCharacterFetterItem::E_NONE, {940, 950}, "0/100", "Move of Ashlink Lv.1"}}) {
    SCOPED_TRACE(r.name);
    QVCharacterFetterItem* item = Item(r.name);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->m_state, r.state);
    EXPECT_EQ(Species(item), r.species);
    EXPECT_EQ(item->m_intimacyPercentLabel->text(), r.intimacy);
    EXPECT_EQ(item->m_skillNameLabel->text(), r.skill);
  }
  // Tidebond at level 2 needs 200 gold and 2 material, and the account holds 1000 and 3, so the
  // dot is on. Peakduo could be paid for too (300 and 3), but it stands at the player's level, so
  // its dot stays off.
  EXPECT_TRUE(Item("Tidebond")->m_redPoint->activeSelf());
  EXPECT_FALSE(Item("Peakduo")->m_redPoint->activeSelf());
  EXPECT_EQ(panel_->m_upgradeMatTotalLabel->text(), "x3");
}

TEST_F(BondSkills, RefusalsComeInOrderAndARaiseMovesOnlyItsOwnBond) {
  // The account could pay for any of these three, so the popups show that ownership and level are
  // refused whatever the player holds.
  for (auto [name, text] : {std::pair{"Ashlink", "not both"}, {"Dawnpair", "not both"}, {"Peakduo", "at the top"}}) {
    SCOPED_TRACE(name);
    Tap(Item(name)->m_upgradeBtn.Get());
    EXPECT_EQ(Popup(), text);
  }
  // The refusals must come from the client alone: no raise request may have left by now.
  EXPECT_TRUE(Requests<protocol::UpCombineSkillCS>(1432).empty());
  QVCharacterFetterItem* tide = Item("Tidebond");
  EXPECT_EQ(tide->m_consumeGoldLabel->text(), "x200");
  EXPECT_EQ(tide->m_consumeItemLabel->text(), "x2");
  Tap(tide->m_upgradeBtn.Get());
  ASSERT_TRUE(Replied(1432)) << Popup();
  engine::Engine::RunFrame();
  const auto sent = Requests<protocol::UpCombineSkillCS>(1432);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].groupId, 12);
  EXPECT_EQ(tide->m_skillNameLabel->text(), "Move of Tidebond Lv.3");
  // Once the bond reaches the player's level the price reads "0", not the 300 of the level 3 row.
  EXPECT_EQ(tide->m_consumeGoldLabel->text(), "0");
  EXPECT_EQ(Item("Peakduo")->m_skillNameLabel->text(), "Move of Peakduo Lv.3");
  // The raise is charged at the price of the level it started from, level 2: 3 - 2 = 1 material
  // and 1000 - 200 = 800 gold.
  EXPECT_EQ(panel_->m_upgradeMatTotalLabel->text(), "x1");
  EXPECT_EQ(QVPlayer::sharedInstance()->GetGold(), 800);
}

}  // namespace
