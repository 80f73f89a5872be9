// The ability tab of the creature window, its stat rows and stat detail
// panel, and the two help popups, against the dev server on loopback: tabs
// and help buttons tapped through the touch driver, delays on the virtual clock.

#include "client/creatures/centre/qv_property_run.h"
#include "client/creatures/screens/qv_ui_character_ability_panel.h"

#include "client/config/qv_config_load.h"
#include "client/creatures/growth/growth_test_support.h"
#include "client/creatures/growth/qv_character_popups.h"
#include "client/creatures/growth/qv_character_show_panel.h"
#include "client/creatures/screens/qv_propety_show_window.h"
#include "client/creatures/growth/qv_ui_character_ability_change_item.h"
#include "client/creatures/qv_character_ability.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/ui/qv_combat_power_window.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_system.h"

namespace {

constexpr int64_t kPet = 72001;
constexpr int32_t kSpecies = 3101;
// Given to the card as its second characteristic while the first stays 0, to cover the text with
// only a second name.
constexpr int32_t kSecondTrait = 12;

class AbilityTabTest : public GrowthScreenTest {
 protected:
  // The tables and the dev account are filled first and the player is loaded last, so the client
  // starts with this creature and team in place.
  void SetUp() override {
    GrowthScreenTest::SetUp();
    UseTexts({{"LEVEL", "Lv.{0}"}, {"HP_EX", "HP"}, {"PHYSICAL_DEF_EX", "Defence"}, {"TOTAL_ABILITY", "Total {0}"},
              {"ELEMENT_TYPE_EX_3", "Frost"}, {"YES", "yes"}, {"NO", "no"}});
    auto& t = UseTable();
    auto& s = AddSpecies(t, kSpecies);
    s.m_name = "Glimmerfin";
    // Main stat 4 is the fourth row, index 3, physical defence; the tests expect the star there.
    s.m_mainAttrType = 4;
    s.m_elementType1 = 3;
    // No second element, so the tab should make a single element row.
    s.m_elementType2 = -1;
    s.m_abilityInfo.emplace();
    // Speed is left unset on purpose for the checks: the stats popup must show "0" for it.
    s.m_abilityInfo->m_hp = 300;
    s.m_abilityInfo->m_physicalDmg = 40;
    s.m_abilityInfo->m_physicalDef = 70;
    auto& lv = t.m_lvExpList.emplace_back();
    lv.m_lv = 12;
    // With the card's 50 experience at level 12 this gives "50/200" and a bar at 0.25.
    lv.m_needExp = 200;
    auto traits = std::make_shared<LocalDataProto::QVPropertyInfo>();
    auto& trait = traits->m_VxAbilityList.emplace_back();
    trait.m_vxAbilityId = kSecondTrait;
    trait.m_vxAbilityName = "Tidecall";
    // The characteristic's name is looked up in this table. It is shared by the whole process, so
    // TearDown clears it again.
    QVConfigTables::Instance().property = traits;
    dev_.EditAccount(kAccount, [](testkit::DevAccount& acc) {
      protocol::Card c = MakeCard(kPet, kSpecies, 12);
      c.exp = 50;
      c.characteristicId = 0;
      c.secondCharacteristicId = kSecondTrait;
      acc.game.creatures = {c};
      protocol::Formation team;
      team.type = 1;
      // The pet takes the first place and the other five are empty. OpenTab opens the window on
      // the team's list, so the creature has to be in a team.
      team.info = std::to_string(kPet) + ",0,0,0,0,0";
      acc.game.formations = {team};
    });
    StartAndLoadPlayer();
  }
  void TearDown() override {
    // The window goes first, while the tables its panels read are still there.
    if (QVCharacterWindow::GetInstance()) engine::DestroyImmediate(QVCharacterWindow::GetInstance()->gameObject());
    QVConfigTables::Instance().property.reset();
    QVItemDataMgr::SharedInstance()->ResetForTest();
    GrowthScreenTest::TearDown();
  }
  // Returns null when the window does not open or its ability panel is of another type, so each
  // test asserts the result before using it.
  QVUICharacterAbilityPanel* OpenTab() {
    QVCharacterWindow* w = QVCharacterWindow::Create(Teams().GetPveTeamCardList(), QVCharacterWindow::E_SPRITE);
    engine::Engine::RunFor(0.2);
    if (!w) return nullptr;
    auto* tab = dynamic_cast<QVUICharacterAbilityPanel*>(w->m_abilityPanel.Get());
    if (tab) {
      // The tap must land on the toggle itself; another object taking the touch fails the test
      // here.
      EXPECT_EQ(Tap(w->m_abilityToggle.Get()), w->m_abilityToggle.Get());
    }
    // Longer than the 0.015 s retry and the 0.01 s element layout, so both can finish before a
    // test looks at the tab.
    engine::Engine::RunFor(0.05);
    return tab;
  }
};

TEST_F(AbilityTabTest, TheTabShowsTheShownCreatureWithItsMainStatMarked) {
  QVUICharacterAbilityPanel* tab = OpenTab();
  ASSERT_NE(tab, nullptr);
  ASSERT_TRUE(tab->gameObject()->activeInHierarchy());
  const protocol::Card& card = *QVCharacterWindow::GetInstance()->m_currCharacterData->m_pbCharacter;
  // The expected stats come from the same manager the panel asks, so this test checks what is
  // displayed and not how stats are calculated.
  const QVCharacterAbility a = Mgr().GetCharacterAbility(card, *Mgr().GetLocalCharacter(kSpecies));

  ASSERT_EQ(tab->m_abilityItemList.size(), 6u);
  EXPECT_EQ(tab->m_abilityItemList[0]->m_attrNameLabel->text(), "HP");
  for (size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const bool main = i == 3;  // main stat 4: physical defence
    EXPECT_EQ(tab->m_abilityItemList[i]->m_starGo->activeSelf(), main);
  }
  EXPECT_EQ(tab->m_abilityItemList[3]->m_valueLabel->text(), "[FEF7C9]" + std::to_string(a.m_physicalDef) + "[-]");
  EXPECT_EQ(tab->m_abilityItemList[1]->m_valueLabel->text(), std::to_string(a.m_physicalDmg));

  EXPECT_EQ(tab->m_expLabel->text(), "50/200");
  EXPECT_FLOAT_EQ(tab->m_expProgressBar->fillAmount, 0.25f);
  EXPECT_EQ(tab->m_TeXingLabel->text(), " Tidecall") << "only the second characteristic, its space kept";
  EXPECT_EQ(tab->m_lvLabel->text(), "Lv.12");
  EXPECT_EQ(tab->m_flashLabel->text(), "no");
  EXPECT_EQ(tab->m_currCombatPower, Mgr().GetPetPowerNum(card));
  EXPECT_EQ(tab->m_powerLabel->text(), std::to_string(tab->m_currCombatPower));
  ASSERT_EQ(tab->m_propertyItemList.size(), 1u) << "no second element";
  EXPECT_EQ(tab->m_characterPropertyList[0].m_propertyName, "Frost");
  EXPECT_EQ(tab->m_characterPropertyList[0].m_propertyBg, "element_type_3");

  // Redrawn again: still six rows, the old ones gone.
  tab->ShowAbility();
  // Counts the grid's children and not the panel's list: the list would hold six even if the old
  // row objects had stayed behind.
  EXPECT_EQ(tab->m_attrGrid->gameObject()->childCount(), 6u);
}

TEST_F(AbilityTabTest, AnEquipAllAnswerRedrawsLaterAndARiseOfPowerIsAnnounced) {
  constexpr int32_t kArmour = 50300;
  // The armour is put on the server and, in the next statement, into the client's item list,
  // because SetUp has already loaded the player without it.
  dev_.EditAccount(kAccount, [](testkit::DevAccount& acc) { acc.game.backpack = {testkit::DevItem(kArmour, 1)}; });
  QVItemDataMgr::SharedInstance()->ReplacePbItemList({testkit::DevItem(kArmour, 1)});
  AnyItemRow();
  QVUICharacterAbilityPanel* tab = OpenTab();
  ASSERT_NE(tab, nullptr);
  QVCharacterWindow* w = QVCharacterWindow::GetInstance();
  QVCharacterShowPanel* show = w->m_characterShowPanel.Get();
  show->m_equipmentSlotList[0]->Show(kArmour, w->m_currCharacterData->m_pbCharacter, 1);
  show->DoEquipAll();
  // The reply has to be in before the label is marked, so that the delay measured below starts
  // from it.
  ASSERT_TRUE(Replied(1412));
  const int32_t power = tab->m_currCombatPower;
  // A text no redraw would write, so the label itself tells whether the redraw has happened.
  tab->m_powerLabel->set_text("stale");
  // One below the real power, so the redraw finds a rise of exactly 1 and has to announce it.
  tab->m_currCombatPower = power - 1;  // as if the power had been lower before the change
  engine::Engine::RunFor(0.1);
  EXPECT_EQ(tab->m_powerLabel->text(), "stale") << "the redraw waits 0.15 s";
  // Now 0.2 s have passed in total, beyond the 0.15 s delay; after the first step it was only 0.1
  // s.
  engine::Engine::RunFor(0.1);
  EXPECT_EQ(tab->m_powerLabel->text(), std::to_string(power));
  ASSERT_NE(QVCombatPowerUpdateWindow::m_self, nullptr);
  EXPECT_EQ(QVCombatPowerUpdateWindow::m_self->m_newValue, power);

  // A redraw that changes nothing announces nothing.
  QVCombatPowerUpdateWindow::m_self->m_newValue = -1;
  // The stored power already equals the creature's, so there is no rise. A new announcement would
  // have replaced the -1.
  tab->UpdateAbility();
  EXPECT_EQ(QVCombatPowerUpdateWindow::m_self->m_newValue, -1);
}

TEST_F(AbilityTabTest, TheHelpButtonsOpenTheStatsAndPicturePopups) {
  QVUICharacterAbilityPanel* tab = OpenTab();
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(Tap(tab->m_abilityQuestBtn.Get()), tab->m_abilityQuestBtn.Get());
  auto* stats = engine::FindObjectOfType<QVCharacterShowAbilityWindow>();
  ASSERT_NE(stats, nullptr);
  // No mega form: the species row's own values; a full bar holds 255.
  EXPECT_EQ(stats->m_hpLabel->text(), "300");
  // 300 is above 255, so the bar stops at its full value of 1.
  EXPECT_FLOAT_EQ(stats->m_hpSlider->value(), 1.0f);
  EXPECT_EQ(stats->m_phyDefLabel->text(), "70");
  EXPECT_NEAR(stats->m_phyDefSlider->value(), 70.0f / 255.0f, 1e-5);
  EXPECT_EQ(stats->m_speedLabel->text(), "0");
  const protocol::Card& card = *QVCharacterWindow::GetInstance()->m_currCharacterData->m_pbCharacter;
  EXPECT_EQ(stats->m_powerLabel->text(), "Total " + std::to_string(Mgr().GetLocalAbilityTotal(card)));
  Tap(stats->m_closeBtn.Get());
  // The popup is searched for one frame after the tap, when its removal has taken effect.
  engine::Engine::RunFrame();
  EXPECT_EQ(engine::FindObjectOfType<QVCharacterShowAbilityWindow>(), nullptr);

  // The picture file is not there: no texture, and a tap on the background closes it.
  EXPECT_EQ(Tap(tab->m_CharacterSetQuestBtn.Get()), tab->m_CharacterSetQuestBtn.Get());
  auto* picture = engine::FindObjectOfType<QVCharacterSetShowWindow>();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->gameObject()->transform().localPosition.y, 5000.0f);
  EXPECT_TRUE(picture->m_setTexture->mainTexture.empty());
  Tap(picture->m_CloseBg.Get());
  engine::Engine::RunFrame();
  EXPECT_EQ(engine::FindObjectOfType<QVCharacterSetShowWindow>(), nullptr);

  // The element help opens the element picture.
  EXPECT_EQ(Tap(tab->m_PropetyQuestBtn.Get()), tab->m_PropetyQuestBtn.Get());
  EXPECT_NE(engine::FindObjectOfType<QVPropetyShowWindow>(), nullptr);
}

TEST_F(AbilityTabTest, TheStatDetailListsTwelveRowsWithRatesAsPercents) {
  QVUICharacterAbilityPanel* tab = OpenTab();
  ASSERT_NE(tab, nullptr);
  engine::GameObject* go = tab->gameObject()->Find("Detail");
  ASSERT_NE(go, nullptr);
  // The detail object must be active before it is filled: ShowAttrItems needs the grid and row
  // template that Awake looks up.
  go->SetActive(true);
  auto* detail = go->GetComponent<QVCharacterAbilityDetail>();
  ASSERT_NE(detail, nullptr);
  QVCharacterAbility a;
  a.m_hp = 120;
  a.m_physicalDef = 33;
  a.m_criticalRate = 0.875f;
  a.m_criticalDmg = 1.5f;
  a.m_dodge = 0.0f;
  detail->ShowAttrItems(a, Mgr().GetLocalCharacter(kSpecies));
  // The second call must reuse the rows of the first; otherwise the list would hold 24.
  detail->ShowAttrItems(a, Mgr().GetLocalCharacter(kSpecies));
  ASSERT_EQ(detail->m_abilityItemList.size(), 12u) << "made once";
  EXPECT_EQ(detail->m_abilityItemList[0]->m_valueLabel->text(), "120");
  EXPECT_EQ(detail->m_abilityItemList[3]->m_valueLabel->text(), "[FEF7C9]33[-]");
  EXPECT_TRUE(detail->m_abilityItemList[3]->m_starGo->activeSelf());
  EXPECT_FALSE(detail->m_abilityItemList[6]->m_starGo->activeSelf());
  // Index 6 is the first rate, 0.875 times 100 with its decimal kept. Index 7 turns 1.5 into
  // "150%" without one, and index 11 is the last rate, dodge.
  EXPECT_EQ(detail->m_abilityItemList[6]->m_valueLabel->text(), "87.5%");
  EXPECT_EQ(detail->m_abilityItemList[7]->m_valueLabel->text(), "150%");
  EXPECT_EQ(detail->m_abilityItemList[11]->m_valueLabel->text(), "0%");
  // The background closes the panel by deactivating it, so the object still exists and can be
  // asked for its state.
  Tap(detail->m_bgCollider.Get());
  EXPECT_FALSE(go->activeSelf());
}

TEST_F(AbilityTabTest, TheCharacteristicButtonOpensTheCharacteristicWindowOnTheShownCreature) {
  QVUISystem::Instance()->ResetForTests();
  // The UI system gets the window root before the tap, so the characteristic window has a place to
  // open. It is reset again at the end so that no open window reaches another test.
  QVUISystem::Instance()->Init(QVUIWindowMgr::SharedInstance()->gameObject()->Find("Camera/ChildRoot"));
  ASSERT_NE(OpenTab(), nullptr);
  QVCharacterShowPanel* show = QVCharacterWindow::GetInstance()->m_characterShowPanel.Get();
  ASSERT_NE(show, nullptr);
  ASSERT_EQ(Tap(show->m_PropertyBtn.Get()), show->m_PropertyBtn.Get());
  engine::Engine::RunFrame();
  EXPECT_EQ(QVPropertyRun::teXingCard().id, kPet);
  // Either state counts, since the window may still be opening after a single frame.
  EXPECT_TRUE(QVUISystem::Instance()->IsOpening("QVProperty") || QVUISystem::Instance()->IsOpened("QVProperty"));
  QVUISystem::Instance()->ResetForTests();
}

// These rows need no tab, so the tests use the plainer creature fixture without the account set up
// above.
class AbilityRowsTest : public CreaturesTest {};

TEST_F(AbilityRowsTest, ChangeRowsSignOnlyGainsAndStatValuesMarkTheMainOne) {
  engine::GameObject* root = engine::GameObject::Create("row");
  // The labels are made before the row component is added, so they already exist when it wakes.
  for (const char* n : {"NameLabel", "BeforeLabel", "AfterLabel", "AddLabel"})
    engine::GameObject::Create(n, root)->AddComponent<uikit::UILabel>();
  auto* row = root->AddComponent<QVUICharacterAbilityChangeItem>();
  const struct {
    int32_t before, after;
    const char* add;
  } cases[] = {{10, 10, "+0"}, {10, 7, "-3"}, {10, 14, "+4"}};
  for (const auto& c : cases) {
    // One row is reused for all three cases, so each call must overwrite the previous texts. No
    // change still reads "+0", while 10 to 7 carries only its own minus, "-3".
    row->Create(c.before, c.after, c.after - c.before);
    EXPECT_EQ(row->m_addLabel->text(), c.add) << c.before << " -> " << c.after;
    EXPECT_EQ(row->m_afterLabel->text(), std::to_string(c.after));
  }
  EXPECT_EQ(QVUICharacterAbilityItem::ValueText(7, true), "[FEF7C9]7[-]");
  EXPECT_EQ(QVUICharacterAbilityItem::ValueText(7, false), "7");
  engine::DestroyImmediate(root);
}

}  // namespace
