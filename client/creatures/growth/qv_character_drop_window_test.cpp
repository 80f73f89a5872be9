// The summon result popup and the small creature card, from the UI data
// folder's layouts: what opens, the name, tip and stars shown, closing by touch.

#include "client/creatures/growth/qv_character_drop_window.h"

#include "client/config/qv_config_load.h"
#include "client/creatures/growth/growth_test_support.h"
#include "client/creatures/screens/qv_character_small_widgets.h"
#include "client/creatures/growth/qv_get_item_wind_run.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_system.h"

namespace {

constexpr int32_t kSpecies = 3301;
constexpr int32_t kMaterial = 3302;
// Links the species row to its drop row; both must carry the same id for the tip to find its
// amount.
constexpr int32_t kSalvage = 77;

// Provides one creature row, one material row and one drop of 12, which the tests adjust through
// Species() before they open a popup.
class DropWindowTest : public GrowthScreenTest {
 protected:
  void SetUp() override {
    GrowthScreenTest::SetUp();
    UseTexts({{"SALVAGE_CARD_TIP", "Salvage gives {0}"}, {"LEVEL", "Lv.{0}"}});
    auto& t = UseTable();
    // The reference `s` is finished with before the second species is added, so it does not matter
    // whether adding a row moves the earlier ones.
    auto& s = AddSpecies(t, kSpecies);
    s.m_name = "Dawnmoth";
    s.m_salvageDropId = kSalvage;
    AddSpecies(t, kMaterial).m_type = QVCharacterDropWindow::kMaterialType;
    auto items = std::make_shared<LocalDataProto::QVLocalItemList>();
    auto& drop = items->m_dropList.emplace_back();
    drop.m_dropId = kSalvage;
    drop.m_dropInfoList.emplace_back().m_amount = 12;
    // The tables are shared by the whole process, which is why TearDown has to reset this one.
    QVConfigTables::Instance().items = items;
  }
  void TearDown() override {
    // The popup is not on the window stack, so one left open by a test that stopped early is
    // destroyed here, before the base fixture takes its own set-up down.
    for (auto* w : engine::FindObjectsOfType<QVCharacterDropWindow>(true)) engine::DestroyImmediate(w->gameObject());
    QVConfigTables::Instance().items.reset();
    QVItemDataMgr::SharedInstance()->ResetForTest();
    GrowthScreenTest::TearDown();
  }
  // Casts away const to edit the row the manager hands out. The row must exist, as the pointer is
  // dereferenced unchecked, and a popup reads it while opening, so edits come before Create.
  static LocalDataProto::QVLocalCharacterInfo& Species() {
    return const_cast<LocalDataProto::QVLocalCharacterInfo&>(*Mgr().GetLocalCharacter(kSpecies));
  }
};

TEST_F(DropWindowTest, OpensForCreaturesOnlyAndClosesOnceOnATap) {
  EXPECT_EQ(QVCharacterDropWindow::Create(kMaterial), nullptr) << "an improvement material";
  EXPECT_EQ(QVCharacterDropWindow::Create(9999), nullptr) << "no species row";
  // A message left at its defaults names no creature to show.
  protocol::LotteryMsg none;
  EXPECT_EQ(QVCharacterDropWindow::Create(none, nullptr), nullptr);

  Species().m_summonStar = 3;
  int finished = 0;
  protocol::LotteryMsg prize;
  prize.cardId = kSpecies;
  QVCharacterDropWindow* w = QVCharacterDropWindow::Create(prize, [&] { ++finished; });
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->gameObject()->name(), "CharacterDropWindow_UI Root");
  EXPECT_EQ(w->m_tipLabel->text(), "Salvage gives 12");
  EXPECT_NE(w->m_nameLabel->text().find("Dawnmoth"), std::string::npos);
  EXPECT_EQ(w->m_starGrid->gameObject()->childCount(), 3u);
  w->SetTip("A new friend");
  EXPECT_EQ(w->m_tipLabel->text(), "A new friend");
  // Both taps come before the next frame, and both widgets lead to Close. The second finds the
  // popup already closing, so the step is counted once; after the frame the object is gone.
  Tap(w->m_confirmBtn.Get());
  Tap(w->m_bgCollider.Get());
  engine::Engine::RunFrame();
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(engine::FindObjectOfType<QVCharacterDropWindow>(), nullptr);
}

TEST_F(DropWindowTest, SummonStarsOfZeroShowOneAndNegativeShowNone) {
  const struct {
    int32_t stars;
    size_t shown;
  } cases[] = {{5, 5}, {0, 1}, {-2, 0}};
  // 5 gives five stars, 0 is raised to 1, and -2 skips the star loop.
  for (const auto& c : cases) {
    Species().m_summonStar = c.stars;
    QVCharacterDropWindow* w = QVCharacterDropWindow::Create(kSpecies);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_starGrid->gameObject()->childCount(), c.shown) << c.stars;
    // Destroyed directly rather than through a tap, so each case starts without the previous
    // popup.
    engine::DestroyImmediate(w->gameObject());
  }
}

TEST_F(DropWindowTest, ACardWidgetFillsOnlyWhenCalledByItsOwnName) {
  // The object's own name is the key: SetCardData with "Card8" must leave the labels empty, and
  // with "Card7" fill them.
  engine::GameObject* go = engine::GameObject::Create("Card7");
  for (const char* n : {"Lv", "Name", "Star"}) engine::GameObject::Create(n, go)->AddComponent<uikit::UILabel>();
  for (const char* n : {"Icon", "ImprLv", "Frame", "Bg"}) engine::GameObject::Create(n, go)->AddComponent<uikit::UISprite>();
  auto* card = go->AddComponent<QVCardItem>();
  // Quality belongs to the species row, while level, star and strengthen level come from the card.
  // The frame and background names below therefore end in 4, and the improvement sprite in 2.
  Species().m_quality = 4;
  protocol::Card c = MakeCard(1, kSpecies, 9);
  c.star = 3;
  c.strengthenLevel = 2;
  card->SetCardData("Card8", c, 0.5f);
  EXPECT_EQ(go->Find("Lv")->GetComponent<uikit::UILabel>()->text(), "") << "another widget's name";
  card->SetCardData("Card7", c, 0.5f);
  EXPECT_EQ(go->transform().localScale.x, 0.5f);
  EXPECT_EQ(go->Find("Lv")->GetComponent<uikit::UILabel>()->text(), "Lv.9");
  EXPECT_EQ(go->Find("Name")->GetComponent<uikit::UILabel>()->text(), "Dawnmoth");
  // A star value of 3 shows as three characters, one for each star.
  EXPECT_EQ(go->Find("Star")->GetComponent<uikit::UILabel>()->text(), "000");
  EXPECT_EQ(go->Find("ImprLv")->GetComponent<uikit::UISprite>()->spriteName(), "improve_lv_2");
  EXPECT_EQ(go->Find("Frame")->GetComponent<uikit::UISprite>()->spriteName(), "quality_frame_4");
  EXPECT_EQ(go->Find("Bg")->GetComponent<uikit::UISprite>()->spriteName(), "quality_bg_4");
  EXPECT_EQ(go->Find("Icon")->GetComponent<uikit::UISprite>()->spriteName(), Species().m_modelName);
  engine::DestroyImmediate(go);
}

TEST_F(DropWindowTest, TheObtainedStonePopupNamesItsCharacteristicAndBreaksItDownOnRequest) {
  constexpr int32_t kStone = 61005;
  UseTexts({{"ACTIVITY_TITLE_561", "Learned:"}});
  auto traits = std::make_shared<LocalDataProto::QVPropertyInfo>();
  auto& row = traits->m_VxAbilityList.emplace_back();
  // The popup's name text depends on this id matching the itemId of the stone passed to Open.
  row.m_vxAbilityStoneId = kStone;
  row.m_vxAbilityName = "Frostward";
  QVConfigTables::Instance().property = traits;
  QVUISystem::Instance()->ResetForTests();
  // The second button opens its window through the UI system, so that needs a root to work under
  // before the popup is tapped.
  QVUISystem::Instance()->Init(QVUIWindowMgr::SharedInstance()->gameObject()->Find("Camera/ChildRoot"));
  protocol::ItemMsg stone;
  stone.itemId = kStone;
  stone.itemCount = 1;

  engine::GameObject* page = engine::GameObject::Create("StudyPage");
  // The order matters: the UI system is not reset between rounds, so the round that expects no
  // break-down window has to run before the one that opens it.
  for (bool breakDown : {false, true}) {
    SCOPED_TRACE(breakDown);
    engine::GameObject* go = qvGetItemWindRun::Open(page, stone);
    ASSERT_NE(go, nullptr);
    engine::Engine::RunFrame();
    auto* popup = go->GetComponent<qvGetItemWindRun>();
    ASSERT_NE(popup, nullptr);
    // The expected text is the title, two spaces and the characteristic's name.
    EXPECT_EQ(popup->m_label->text(), "Learned:  Frostward");
    ASSERT_NE(popup->m_icon, nullptr);
    EXPECT_EQ(popup->m_icon->Find("UIItemIconSet(Clone)/AmountLabel")->GetComponent<uikit::UILabel>()->text(), "1");
    // m_Obj[0] only closes the popup; m_Obj[1] closes it and also asks for the break-down window.
    Tap(popup->m_Obj[breakDown ? 1 : 0].Get());
    engine::Engine::RunFrame();
    EXPECT_EQ(engine::FindObjectOfType<qvGetItemWindRun>(), nullptr);
    // One frame after the tap the window may still be opening, so either state counts as opened.
    const bool opened = QVUISystem::Instance()->IsOpening("QVPropertyBreak") || QVUISystem::Instance()->IsOpened("QVPropertyBreak");
    EXPECT_EQ(opened, breakDown);
  }
  engine::DestroyImmediate(page);
  // This test filled the property table and set up the UI system itself, so it clears both here.
  QVConfigTables::Instance().property.reset();
  QVUISystem::Instance()->ResetForTests();
}

}  // namespace
