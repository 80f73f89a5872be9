// The collection page and the handbook as a player sees them: owned and
// summonable groups in two columns, pieces, the summon against the dev
// server and its failure; the handbook's rows, stripes and filters.

#include "client/creatures/screens/qv_ui_character_list_panel.h"

#include "client/creatures/exchange/exchange_test_support.h"
#include "client/creatures/growth/qv_character_window.h"
#include "client/creatures/screens/qv_creature_widget_kinds.h"
#include "client/creatures/screens/qv_heroes_window.h"
#include "client/creatures/screens/qv_ui_character_handbook_panel.h"

namespace {

// Fixture for the collection and hub tests. Species 700 and 701 share family 70, 702, 703 and 706
// are families of their own with a summon price, and 704 and 705 are the two that must stay out of
// the summonable group.
class Collection : public ExchangeTest {
 protected:
  void SetUp() override {
    ExchangeTest::SetUp();
    auto& t = UseTable();
    AddSpecies(t, 700).m_cid = 70;
    AddSpecies(t, 701).m_cid = 70;
    // back() must still be species 701 here, so this line has to stay directly after the one that
    // adds it. With pieces set, 701 could be summoned by its item; what keeps it off the page is
    // its family.
    t.m_characterList.back().m_summonItemId = 80701;  // its family is owned through 700
    // The values are species, rarity and pieces needed. The piece item is 80000 plus the species,
    // so 702 costs five of item 80702, and its rarity 2 sorts it behind 703 although both bars are
    // full.
    for (auto [id, rare, need] : {std::tuple{702, 2, 5}, {703, 1, 4}, {706, 1, 4}}) {
      auto& s = AddSpecies(t, id);
      s.m_cid = id;
      s.m_name = "Runekin " + std::to_string(id);
      s.m_rare = rare;
      s.m_summonItemId = 80000 + id;
      s.m_summonItemCount = need;
    }
    AddSpecies(t, 704).m_cid = 74;  // no pieces: never summonable
    AddSpecies(t, 705).m_type = 5;  // an improve material
  }
  // Owned are serials 1 and 3 of species 700, serial 3 at level 20, and serial 2 of the improve
  // material 705. Pieces held are 5 of 5 for 702, 4 of 4 for 703 and 1 of 4 for 706. With owning
  // false the creature list stays empty, but the pieces are still there.
  void EnterCollection(bool owning = true) {
    Enter([owning](testkit::DevAccount& acc) {
      acc.game.creatures.clear();
      if (owning) acc.game.creatures = {Creature(1, 700), Creature(2, 705), MakeCard(3, 700, 20)};
      for (auto [item, count] : {std::pair{80702, 5}, {80703, 4}, {80706, 1}})
        acc.game.backpack.push_back(testkit::DevItem(item, count));
      // The dev server's prices repeat the piece counts of SetUp. Both must change together, or
      // the page would show a bar as full that the server judges differently.
      acc.exchange.summons = {{702, {80702, 5}}, {703, {80703, 4}}, {706, {80706, 4}}};
    });
  }
  // The widget kinds are registered before the layout is loaded, and directToUnsummon is set
  // before the first frame runs, so the panel already has the flag when it builds its list.
  QVUICharacterListPanel* Open(bool directToUnsummon = false) {
    QVCreatureWidgetKinds::Register();
    engine::GameObject* go = engine::Instantiate(engine::Resources::Load(QVUICharacterListPanel::kAsset));
    auto* panel = go->GetComponent<QVUICharacterListPanel>();
    panel->directToUnsummon = directToUnsummon;
    engine::Engine::RunFrame();
    return panel;
  }
  // Returns the entries' object names in list order, so a comparison checks the sorting as well as
  // which species are present.
  static std::vector<std::string> Unowned(const QVUICharacterListPanel& p) {
    std::vector<std::string> out;
    for (auto& e : p.m_unsummonItemList) out.push_back(e->gameObject()->name());
    return out;
  }
  static engine::Vector3 At(const engine::Component* c) { return c->transform().localPosition; }
};

// Serial 2 is owned but an improve material, so two owned entries remain. The numbers in the
// summonable names do not follow the sorted order: 002 is species 702, 003 is 703 and 004 is 706.
TEST_F(Collection, TwoGroupsInTwoColumnsWithPiecesAndTheRedDotOfAFullBar) {
  EnterCollection();
  QVUICharacterListPanel* p = Open();
  ASSERT_EQ(p->m_summonedItemList.size(), 2u);
  EXPECT_EQ(p->m_summonedItemList[0]->m_slotCS->GetItemSerId(), 3);  // level 20 first
  // The columns stand at x -196 and 196. Two owned entries fill one row at y -98, which puts the
  // second title at -198.
  EXPECT_EQ(At(p->m_summonedItemList[0].Get()), (engine::Vector3{-196, -98, 0}));
  EXPECT_EQ(At(p->m_summonedItemList[1].Get()), (engine::Vector3{196, -98, 0}));
  EXPECT_EQ(p->m_uncolletedTitleTrans->transform().localPosition.y, -198);
  // Full bars first, the lower rarity before; 701's family is owned, 704 has no pieces.
  EXPECT_EQ(Unowned(*p), (std::vector<std::string>{"UnsummonItem003", "UnsummonItem002", "UnsummonItem004"}));
  // The third summonable entry wraps to the left column of the second row: 198 for the title, 102
  // down to the first row and 150 for one more row, so y is -450.
  EXPECT_EQ(At(p->m_unsummonItemList[2].Get()), (engine::Vector3{-196, -198 - 102 - 150, 0}));
  EXPECT_EQ(p->m_amountLabel->text(), "2/5");
  EXPECT_TRUE(p->m_redPoint->activeSelf());
  QVUICharacterUnsummonItem* exact = p->m_unsummonItemList[1].Get();
  EXPECT_FLOAT_EQ(exact->BarValue(), 1.0f);
  EXPECT_TRUE(exact->m_summonBtn->GetComponent<uikit::BoxCollider>()->enabled());
  // One piece of four gives 0.25, and the summon button's collider is off, so a tap cannot send a
  // request that lacks pieces.
  EXPECT_FLOAT_EQ(p->m_unsummonItemList[2]->BarValue(), 0.25f);
  EXPECT_FALSE(p->m_unsummonItemList[2]->m_summonBtn->GetComponent<uikit::BoxCollider>()->enabled());
}

// The refusal is tested first and on the same button that later succeeds, which also shows that a
// refused summon leaves the entry and its button usable.
TEST_F(Collection, ASummonMovesTheSpeciesToTheOwnedGroupAndARefusalChangesNothing) {
  EnterCollection();
  QVUICharacterListPanel* p = Open();
  engine::GameObject* btn = p->m_unsummonItemList[1]->m_summonBtn.Get();  // species 702
  dev_.RefuseNext(1408, "The summoning circle is resting.");
  Tap(btn);
  ASSERT_TRUE(Replied(1408));
  // The page handles the answer with a short delay, so time has to pass after the reply before the
  // lists are checked.
  engine::Engine::RunFor(0.1);
  EXPECT_EQ(Popup(), "The summoning circle is resting.");
  EXPECT_EQ(p->m_summonedItemList.size(), 2u);
  EXPECT_EQ(p->m_unsummonItemList.size(), 3u);
  EXPECT_TRUE(Dropped().empty());

  Tap(btn);
  ASSERT_TRUE(Replied(1408));
  engine::Engine::RunFor(0.1);
  EXPECT_EQ(p->m_summonedItemList.size(), 3u);
  EXPECT_EQ(Unowned(*p), (std::vector<std::string>{"UnsummonItem003", "UnsummonItem004"}));
  EXPECT_EQ(Dropped(), (std::vector<std::string>{"Runekin 702"}));
  EXPECT_EQ(p->m_amountLabel->text(), "3/5");
  // The third owned entry opens a second row on the left, at -98 - 150 = -248, and the title below
  // moves down by the same 150, from -198 to -348.
  EXPECT_EQ(At(p->m_summonedItemList[2].Get()), (engine::Vector3{-196, -98 - 150, 0}));
  EXPECT_EQ(p->m_uncolletedTitleTrans->transform().localPosition.y, -198 - 150);
}

TEST_F(Collection, WithNothingOwnedTheSummonableTitleStandsAtTheTopAndTheSummonEntryScrollsToIt) {
  EnterCollection(false);
  QVUICharacterListPanel* p = Open();
  EXPECT_FALSE(p->m_colletedTitleTrans->activeSelf());
  EXPECT_EQ(p->m_uncolletedTitleTrans->transform().localPosition, (engine::Vector3{0, 0, 0}));
  // Destroy takes effect with the frame that follows, so the frame is run before the hub builds a
  // second collection page.
  engine::Destroy(p->gameObject());
  engine::Engine::RunFrame();

  // Two creatures make a single owned row, so the summonable title lies 198 below the top, and
  // that is the distance the page has to scroll.
  Own({Creature(1, 700), Creature(3, 700)});
  QVHeroesWindow* heroes = QVHeroesWindow::CreateAndShowSummonWindow();
  engine::Engine::RunFrame();
  QVUICharacterListPanel* direct = heroes->m_characterListPanelCS.Get();
  ASSERT_NE(direct, nullptr);
  // The panel moves up by 198 from its rest at 250 while its clip offset goes down by 198. The two
  // must cancel out, or the visible window would move along with the contents.
  EXPECT_EQ(direct->m_uiPanel->transform().localPosition.y, 250 + 198);
  EXPECT_EQ(direct->m_uiPanel->GetComponent<uikit::UIPanel>()->clipOffset.y, -198);
  heroes->CloseWindow();
  engine::Engine::RunFrame();
  EXPECT_FALSE(QVUIWindowMgr::SharedInstance()->_IsExist(52));
}

// The hub's pages as shown, in tab order, and its title.
std::vector<bool> Pages(const QVHeroesWindow& hub) {
  std::vector<bool> out;
  // The order matters: the expected vectors below are read by position, and pages[0] is also
  // compared with the collected toggle.
  for (const char* page : {"Pages/AllCollected", "Pages/Handbook", "Pages/Fetter"})
    out.push_back(hub.gameObject()->Find(page)->activeSelf());
  return out;
}
std::string Title(const QVHeroesWindow& hub) { return hub.m_titleSprite->spriteName(); }

TEST_F(Collection, TheHubsTabsSwitchPageAndTitleAndClosingAlwaysTellsTheCity) {
  EnterCollection();
  int cityTold = 0;
  events::Messenger::AddListener(QVMacro::CST_CITY_UPDATE_HEROES_BTN_RED_POINT, this, [&] { ++cityTold; });
  QVHeroesWindow* hub = QVHeroesWindow::Create();
  ASSERT_NE(hub, nullptr);
  engine::Engine::RunFrame();
  EXPECT_TRUE(QVUIWindowMgr::SharedInstance()->_IsExist(52));
  EXPECT_EQ(Pages(*hub), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(Title(*hub), "all_collected_text");
  ASSERT_NE(hub->m_fetterPanelCS.Get(), nullptr);
  ASSERT_NE(hub->m_characterListPanelCS.Get(), nullptr);

  // The steps run on one hub, one after the other, so each starts from the page the step before it
  // left open.
  const struct {
    const char* tab;
    std::vector<bool> pages;
    const char* title;
  } steps[] = {
      {"HandbookToggle", {false, true, false}, "handbook_text"},
      {"FetterToggle", {false, false, true}, "fetter_text"},
      {"FetterToggle", {false, false, true}, "fetter_text"},  // the tab that is on stays on
      {"AllCollectedToggle", {true, false, false}, "all_collected_text"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.tab);
    Tap(hub->gameObject()->FindDeep(s.tab));
    EXPECT_EQ(Pages(*hub), s.pages);
    EXPECT_EQ(Title(*hub), s.title);
  }
  // The city may have been told before this point, so the count is taken right before the tap and
  // closing has to add exactly one.
  const int before = cityTold;
  Tap(hub->m_closeBtn.Get());
  engine::Engine::RunFrame();
  EXPECT_FALSE(QVUIWindowMgr::SharedInstance()->_IsExist(52));
  EXPECT_EQ(cityTold, before + 1);
  events::Messenger::RemoveListener(QVMacro::CST_CITY_UPDATE_HEROES_BTN_RED_POINT, this);
}

TEST_F(Collection, TheGoToActionsOpenTheHubOnTheirPage) {
  EnterCollection();
  const struct {
    const char* how;
    std::function<void()> open;
    std::vector<bool> pages;
    const char* title;
  } cases[] = {
      {"bond action", [] { QVHeroesWindow::CreateAndShowFetterWindow(); }, {false, false, true},
       "fetter_text"},
      {"plain action", [] { QVHeroesWindow::Create(); }, {true, false, false}, "all_collected_text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    c.open();
    engine::Engine::RunFrame();
    auto* hub = dynamic_cast<QVHeroesWindow*>(QVUIWindowMgr::SharedInstance()->GetTop());
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(Pages(*hub), c.pages);
    EXPECT_EQ(Title(*hub), c.title);
    EXPECT_EQ(hub->m_allCollectedToggle->value(), c.pages[0]);
    EXPECT_FALSE(hub->m_handbookToggle->value());
    // The hub is closed and a frame run before the next case, so that GetTop finds the hub which
    // that case opened.
    hub->CloseWindow();
    engine::Engine::RunFrame();
  }
}

// With the window manager destroyed, both ways of opening must answer null. The frame lets a
// pending destruction finish before the scene is searched for a leftover hub.
TEST_F(Collection, WhenTheStackRefusesTheHubNothingIsLeftBehind) {
  EnterCollection();
  engine::DestroyImmediate(QVUIWindowMgr::SharedInstance()->gameObject());
  EXPECT_EQ(QVHeroesWindow::CreateAndShowFetterWindow(), nullptr);
  EXPECT_EQ(QVHeroesWindow::CreateAndShowSummonWindow(), nullptr);
  engine::Engine::RunFrame();
  EXPECT_TRUE(engine::FindObjectsOfType<QVHeroesWindow>(true).empty());
  EXPECT_EQ(engine::GameObject::FindInScene("HeroesWindow(Clone)"), nullptr);
}

class Handbook : public TeamScreensTest {
 protected:
  // Heroes are added before monsters, so with Open(3, 4) slots 0 to 2 are heroes and slots 3 to 6
  // monsters. The last species is left out of the handbook and would make the slot count one too
  // high if it were shown.
  QVUICharacterHandbookPanel* Open(int heroes, int monsters) {
    auto& t = UseTable();
    int id = 800;
    for (int i = 0; i < heroes; ++i) AddSpecies(t, id++).m_isInHandBook = true;
    for (int i = 0; i < monsters; ++i) {
      auto& s = AddSpecies(t, id++);
      s.m_isInHandBook = true;
      s.m_modelName = "wildMonster_" + std::to_string(i);  // "Monster" inside the name
    }
    AddSpecies(t, id++);  // not in the handbook
    QVCreatureWidgetKinds::Register();
    return engine::Instantiate(engine::Resources::Load("Characters/CharacterHandbookPanel"))
        ->GetComponent<QVUICharacterHandbookPanel>();
  }
  static size_t Count(const std::vector<engine::Handle<engine::GameObject>>& v) {
    return static_cast<size_t>(std::count_if(v.begin(), v.end(), [](auto& h) { return h->activeSelf(); }));
  }
  static size_t Shown(const QVUICharacterHandbookPanel& p) {
    return static_cast<size_t>(std::count_if(p.m_slotList.begin(), p.m_slotList.end(),
                                             [](auto& s) { return s->gameObject()->activeSelf(); }));
  }
};

TEST_F(Handbook, StripesFollowTheShownPortraitsWithThreeAtLeast) {
  struct Case {
    int heroes, monsters;
    size_t all, heroesOnly, monstersOnly;  // stripes shown
  };
  // The counts fit six portraits to a stripe, rounded up, with three as the least: 20 portraits
  // give 4 stripes, 25 give 5, and 5 heroes would need one but still get 3.
  for (const Case& c : std::vector<Case>{{5, 8, 3, 3, 3}, {6, 14, 4, 3, 3}, {5, 25, 5, 3, 5}}) {
    QVUICharacterHandbookPanel* p = Open(c.heroes, c.monsters);
    const std::string what = std::to_string(c.heroes) + "+" + std::to_string(c.monsters);
    EXPECT_EQ(p->m_slotList.size(), static_cast<size_t>(c.heroes + c.monsters)) << what;
    EXPECT_EQ(p->m_barList.size(), c.all) << what;
    EXPECT_EQ(p->m_barList[0]->name(), "bar000");
    EXPECT_EQ(p->m_barList[0]->GetComponent<uikit::UISprite>()->color.r, 1.0f);
    EXPECT_EQ(p->m_barList[1]->GetComponent<uikit::UISprite>()->color.r, 0.5f);
    Tap(p->m_heroToggle->gameObject());
    EXPECT_EQ(Shown(*p), static_cast<size_t>(c.heroes)) << what;
    // A filter hides stripes and keeps them in the list, so the active ones are counted here
    // instead of taking the list's size.
    EXPECT_EQ(Count(p->m_barList), c.heroesOnly) << what;
    Tap(p->m_monsterToggle->gameObject());
    EXPECT_EQ(Shown(*p), static_cast<size_t>(c.monsters)) << what;
    EXPECT_EQ(Count(p->m_barList), c.monstersOnly) << what;
    Tap(p->m_allToggle->gameObject());
    EXPECT_EQ(Count(p->m_barList), c.all) << what;
    // The panel goes at once, so the next case opens its own without this one still in the scene.
    engine::DestroyImmediate(p->gameObject());
    Mgr().GetPbCharacterList().clear();
  }
}

TEST_F(Handbook, APortraitLeafsOnlyThroughTheShownOnes) {
  QVUICharacterHandbookPanel* p = Open(3, 4);
  EXPECT_EQ(p->m_slotList[0]->gameObject()->name(), "slot000");
  EXPECT_EQ(p->m_slotList[0]->m_eSlotType, QVUICharacterBaseSlot::E_TYPE_HANDBOOK);
  EXPECT_EQ(p->m_slotList[0]->GetLv(), 100);
  Tap(p->m_monsterToggle->gameObject());
  // Turning a toggle off does nothing by itself.
  p->m_monsterToggle->Set(false);
  EXPECT_EQ(Shown(*p), 4u);
  // Slot 4 is the second monster. The window it opens may leaf through the four monsters and not
  // through all seven portraits.
  Tap(p->m_slotList[4]->gameObject());
  QVCharacterWindow* w = QVCharacterWindow::GetInstance();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->m_allCharacterList.size(), 4u);
}

}  // namespace
