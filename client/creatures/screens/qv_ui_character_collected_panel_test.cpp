// The collection panel from the owned creatures, its sort list through the
// touch driver and its choice list; the window model's blinking and
// speaking on the virtual clock; the union skill icon's labels.

#include "client/creatures/screens/qv_ui_character_collected_panel.h"

#include <cmath>

#include "client/battle/state/qv_skill_data_mgr.h"
#include "client/core/qv_macro.h"
#include "client/creatures/creatures_test_support.h"
#include "client/creatures/screens/qv_ui_avatar_animation.h"
#include "client/creatures/screens/qv_ui_character_slot_family.h"
#include "client/creatures/screens/qv_ui_character_sort_btn_list.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/random.h"
#include "platform/engine/resources.h"
#include "platform/uikit/ui_popup_list.h"
#include "platform/uikit/uikit.h"

namespace {

// Builds the panel from bare objects instead of a layout file; the cells still come from their
// asset, hence the data path.
class CollectionPanel : public CreaturesTest {
 protected:
  void SetUp() override {
    CreaturesTest::SetUp();
    engine::Application::set_streamingAssetsPath(QV_UI_DATA_DIR);
    engine::Resources::UnloadUnusedAssets();
    uikit::TouchDriver::Reset();
  }
  // Creatures 1… with levels rising and qualities falling.
  static void OwnCreatures(int count) {
    // Level and quality run in opposite directions so that the two sorts give opposite orders.
    // With a count of 4, creature 1 has quality 4 and level 5, and creature 4 has quality 1 and
    // level 8.
    auto& t = UseTable();
    std::vector<protocol::Card> cards;
    for (int i = 0; i < count; ++i) {
      AddSpecies(t, 500 + i).m_quality = count - i;
      cards.push_back(MakeCard(1 + i, 500 + i, 5 + i));
    }
    Own(cards);
  }
  // The children carry the names that the panel looks up when it wakes, so the panel component has
  // to be added last, once they all exist.
  QVUICharacterCollectedPanel* Make() {
    engine::GameObject* root = engine::GameObject::Create("CollectedPanel");
    // Alphabetic sorting is what ties the grid's order to the cell names; without it, renaming the
    // cells would not move them.
    engine::GameObject::Create("Grid", root)->AddComponent<uikit::UIGrid>()->sorting = uikit::Sorting::Alphabetic;
    engine::GameObject::Create("SlotBarsGrid", root)->AddComponent<uikit::UIGrid>();
    engine::GameObject* bar = engine::GameObject::Create("SlotBarSprite", root);
    // The grey differs from white so that the stripes can be told apart, and the inactive template
    // checks nothing by itself but stays out of view as a layout's would.
    bar->AddComponent<uikit::UISprite>()->color = {0.5f, 0.5f, 0.5f, 1};
    bar->SetActive(false);
    engine::GameObject* sort = engine::GameObject::Create("SortMethodBtn", root);
    sort->transform().localPosition = {500, 300, 0};
    sort->AddComponent<uikit::UIWidget>();
    sort->AddComponent<uikit::BoxCollider>();
    engine::GameObject::Create("SortBtnListParent", root)->transform().localPosition = {500, 200, 0};
    return root->AddComponent<QVUICharacterCollectedPanel>();
  }
  // Reads the order from the grid's children, not from the panel's own list, so it shows what a
  // player would see and fails if a sort forgets to rename.
  static std::vector<int64_t> InNameOrder(QVUICharacterCollectedPanel& p) {
    std::vector<int64_t> out;
    for (engine::GameObject* c : p.m_gridScript->GetChildList())
      out.push_back(c->GetComponent<QVUICharacterBaseSlot>()->GetItemSerId());
    return out;
  }
};

TEST_F(CollectionPanel, BarsFollowTheCountWithThreeAtLeast) {
  // Zero creatures and 13 both stay at the minimum of three bars; 19 is the first count that needs
  // a fourth.
  for (auto [count, bars] : std::vector<std::pair<int, size_t>>{{0, 3}, {13, 3}, {19, 4}}) {
    // The data manager outlives each pass, so the previous creatures are removed before the next
    // count is set up.
    Mgr().GetPbCharacterList().clear();
    OwnCreatures(count);
    QVUICharacterCollectedPanel* p = Make();
    p->Show();
    EXPECT_EQ(p->Bars().size(), bars) << count;
    EXPECT_EQ(p->m_characterSlotList.size(), static_cast<size_t>(count));
    if (count) {
      EXPECT_EQ(p->Bars()[0]->name(), "bar000");
      EXPECT_EQ(p->Bars()[0]->GetComponent<uikit::UISprite>()->color.r, 1.0f);
      EXPECT_EQ(p->Bars()[1]->GetComponent<uikit::UISprite>()->color.r, 0.5f);
    }
    engine::Destroy(p->gameObject());
    // The frame lets the destruction finish, so the old panel is gone before the next one is
    // built.
    engine::Engine::RunFrame();
  }
}

TEST_F(CollectionPanel, EverySortRenamesTheCellsInTheirNewOrder) {
  OwnCreatures(4);
  QVUICharacterCollectedPanel* p = Make();
  p->Show();
  EXPECT_EQ(InNameOrder(*p), (std::vector<int64_t>{1, 2, 3, 4}));  // quality 4 down to 1
  EXPECT_EQ(p->m_characterSlotList[0]->gameObject()->name(), "slot000");
  // Pressing returns the object that was hit, which shows that nothing covers the button. The list
  // must be unfolded before its level button can be pressed.
  ASSERT_EQ(uikit::TouchDriver::Press(p->m_sortMethodBtn.Get()), p->m_sortMethodBtn.Get());
  ASSERT_TRUE(p->m_sorBtnListCS->IsUnfolded());
  uikit::TouchDriver::Press(p->m_sorBtnListCS->LvBtn());
  EXPECT_EQ(InNameOrder(*p), (std::vector<int64_t>{4, 3, 2, 1}));
  EXPECT_EQ(p->m_characterSlotList[0]->gameObject()->name(), "slot000");
  EXPECT_EQ(p->m_characterSlotList[3]->gameObject()->name(), "slot003");

  // This popup list belongs to no panel. Setting its value fires the change event, during which
  // the panel can read it as the current list.
  uikit::UIPopupList list;
  list.onChange.Add([p] { p->SortOnChange(); });
  list.set_value("SORT_QUALITY");
  EXPECT_EQ(InNameOrder(*p), (std::vector<int64_t>{1, 2, 3, 4}));
  list.set_value("SORT_NAME");  // not a sort: nothing changes
  EXPECT_EQ(InNameOrder(*p), (std::vector<int64_t>{1, 2, 3, 4}));

  // An eaten creature's cell goes; an unknown one changes nothing.
  events::Messenger::Broadcast<int64_t>(QVMacro::CST_EATING_CHARACTER, 2);
  events::Messenger::Broadcast<int64_t>(QVMacro::CST_EATING_CHARACTER, 99);
  // The cell's object is destroyed through the engine, so a frame passes before the grid's
  // children are read.
  engine::Engine::RunFrame();
  EXPECT_EQ(InNameOrder(*p), (std::vector<int64_t>{1, 3, 4}));
}

TEST_F(CollectionPanel, TheSortListSlidesOpenAndItsBackgroundFoldsItWithoutSorting) {
  uikit::Localization::Set("test", {{"SORT_QUALITY", "Quality"}, {"SORT_LV", "Level"}, {"SORT_STAR", "Stars"}});
  uikit::Localization::set_language("test");
  OwnCreatures(4);
  QVUICharacterCollectedPanel* p = Make();
  p->Show();
  QVUICharacterSortBtnList* list = p->m_sorBtnListCS.Get();
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(list->gameObject()->activeSelf());
  ASSERT_EQ(uikit::TouchDriver::Press(p->m_sortMethodBtn.Get()), p->m_sortMethodBtn.Get());
  ASSERT_TRUE(list->gameObject()->activeSelf());
  EXPECT_EQ(uikit::VisibleTexts(list->gameObject()),
            (std::vector<std::string>{"Close", "Quality", "Level", "Stars"}));
  // Gives the buttons time to slide to their final places, 72 units apart; checked sooner, they
  // could still be on their way.
  engine::Engine::RunFor(0.15);
  struct Place {
    engine::GameObject* btn;
    float y;
  };
  for (const Place& place : {Place{list->QualityBtn(), 0}, Place{list->LvBtn(), -72}, Place{list->StarBtn(), -144}}) {
    SCOPED_TRACE(place.btn->name());
    EXPECT_FLOAT_EQ(place.btn->transform().localPosition.y, place.y);
  }
  // A press beside the buttons folds the list and leaves the order as it was.
  const uikit::Vector2 top = uikit::TouchDriver::ScreenPointOf(list->QualityBtn());
  const uikit::Vector2 bottom = uikit::TouchDriver::ScreenPointOf(list->StarBtn());
  const float beside = std::abs(top.y - bottom.y);  // 144 units: well clear of a button's half width
  // The hit object is the decisive check: the tap is level with the quality button, and sorting by
  // quality would leave the same order 1 to 4 that is expected below.
  ASSERT_EQ(uikit::TouchDriver::Tap({top.x + beside, top.y}), list->m_sortBtnsBgCldr.Get());
  EXPECT_FALSE(list->IsUnfolded());
  EXPECT_FALSE(list->gameObject()->activeSelf());
  EXPECT_EQ(InNameOrder(*p), (std::vector<int64_t>{1, 2, 3, 4}));
  // Unfolded twice in a row it is folded again.
  list->OnFoldEvent();
  list->OnFoldEvent();
  EXPECT_FALSE(list->gameObject()->activeSelf());
}

TEST_F(CollectionPanel, TheUnionSkillIconKeepsTheNameLabelsText) {
  engine::GameObject* go = engine::GameObject::Create("UnionSkillIcon");
  auto* icon = go->AddComponent<QVUnionSkillIcon>();
  icon->SetTipName("x");  // nothing to write to: nothing happens
  // The labels are named "Name" and "Num", which the icon does not look up, so the handles set
  // here stay in place through its repeated search. "Bg" is a name it does find, and it finds this
  // same object.
  icon->m_bg = engine::GameObject::Create("Bg", go);
  icon->m_tip_Name = engine::GameObject::Create("Name", go)->AddComponent<uikit::UILabel>();
  icon->m_tip_Num = engine::GameObject::Create("Num", go)->AddComponent<uikit::UILabel>();
  icon->m_tip_Name->set_text("Tide ");
  // The name is added to the text already there, giving "Tide Chorus", while the number label
  // takes its new text whole.
  icon->SetTipName("Chorus");
  icon->SetTipNum("2/3");
  icon->SetsKillLock(false);
  EXPECT_EQ(icon->m_tip_Name->text(), "Tide Chorus");
  EXPECT_EQ(icon->m_tip_Num->text(), "2/3");
  EXPECT_FALSE(icon->m_bg->activeSelf());
}

// A model with one eye renderer and two clips, enough for the avatar animation to blink and speak
// without a real asset.
class WindowModel : public CreaturesTest {
 protected:
  void SetUp() override {
    CreaturesTest::SetUp();
    auto profile = std::make_shared<LocalDataProto::QVCharacterProfile>();
    // Seven eye positions, of which just the last differs. Its x of 0.5 is what marks closed eyes
    // in this fixture, so a blink shows up as a texture offset.
    for (const char* eye : {"0,0", "0,0", "0,0", "0,0", "0,0", "0,0", "0.5,0"}) profile->emojiList.emplace_back().m_eyeUV = eye;
    QVSkillDataMgr::SharedInstance()->UseTables(std::make_shared<LocalDataProto::QVLocalSkillList>(), profile);
    model = engine::GameObject::Create("pet_model");
    eye = engine::GameObject::Create("Eye", model)->AddComponent<QVRenderer>();
    eye->type = QVRenderer::Type::SkinnedMesh;
    eye->materials.emplace_back();
    anim = model->AddComponent<QVAnimation>();
    anim->clips = {"idle", "speact"};
    // The speaking clip needs a length, since there is no real clip to take one from.
    anim->SetClipLengths({{"speact", 1.5f}});
  }
  void TearDown() override {
    // The tables were put into a shared manager and would otherwise stay there for later tests.
    QVSkillDataMgr::ResetForTests();
    CreaturesTest::TearDown();
  }
  // Exact comparison works because 0.5 has an exact floating-point form.
  bool Closed() const { return eye->material()->GetTexture("_MainTex").offset.x == 0.5f; }
  // Times (from now) at which the eyes close and the speaking starts, over `seconds`.
  void Watch(double seconds, std::vector<double>& blinks, std::vector<double>& speaks) {
    // Samples every 0.05 s and records just the change into a state, so a blink or a speech
    // lasting several samples counts once. A recorded time can be up to one step late.
    const double start = engine::Time::timeAsDouble();
    bool wasClosed = false, wasSpeaking = false;
    while (engine::Time::timeAsDouble() - start < seconds) {
      engine::Engine::RunFor(0.05);
      const double t = engine::Time::timeAsDouble() - start;
      if (Closed() && !wasClosed) blinks.push_back(t);
      if (anim->playing == "speact" && !wasSpeaking) speaks.push_back(t);
      wasClosed = Closed();
      wasSpeaking = anim->playing == "speact";
    }
  }
  engine::GameObject* model = nullptr;
  QVRenderer* eye = nullptr;
  QVAnimation* anim = nullptr;
};

TEST_F(WindowModel, BlinksAndSpeaksOnTheVirtualClockAndStopsTheBlinkingAlone) {
  // A fixed seed makes the random waits the same on each run.
  engine::Random::InitState(7);
  auto* a = model->AddComponent<QVUIAvatarAnimation>();
  EXPECT_EQ(anim->playing, "idle");
  std::vector<double> blinks, speaks;
  Watch(40, blinks, speaks);
  ASSERT_GE(blinks.size(), 5u);
  ASSERT_GE(speaks.size(), 3u);
  for (size_t i = 1; i < blinks.size(); ++i) {
    // Gaps are measured from one closing to the next, so they include the time the eyes stay shut
    // as well as the wait. The upper limit leaves room for the sampling step.
    EXPECT_GE(blinks[i] - blinks[i - 1], 3.0) << i;
    EXPECT_LE(blinks[i] - blinks[i - 1], 6.2) << i;
  }
  EXPECT_GE(speaks[0], 6.0);
  EXPECT_LE(speaks[0], 10.1);
  EXPECT_EQ(anim->playing == "idle" || anim->playing == "speact", true);

  a->StartOrStopBlink(false);
  blinks.clear();
  speaks.clear();
  // Speaking must go on during these 30 s, which shows that the switch stops the blinking and
  // leaves the other timer running.
  Watch(30, blinks, speaks);
  EXPECT_TRUE(blinks.empty());
  EXPECT_GE(speaks.size(), 2u);
  a->StartOrStopBlink(true);
  // Seven seconds is longer than the widest gap of 6.2 s accepted above, so at least one blink has
  // to fall within it.
  Watch(7, blinks, speaks);
  EXPECT_FALSE(blinks.empty());
}

}  // namespace
