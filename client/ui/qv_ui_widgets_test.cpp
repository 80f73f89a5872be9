// Red dots, the drag cursor, the drama and quest-tips windows and the small
// timing and fading helpers.

#include <string>
#include <vector>

#include "client/ui/qv_drama_window.h"
#include "client/ui/qv_set_red_point.h"
#include "client/ui/qv_small_widgets.h"
#include "client/ui/qv_ui_anim_helpers.h"
#include "client/ui/qv_ui_cursor.h"
#include "client/ui/qv_ui_item_slot.h"
#include "client/ui/qv_ui_widget_kinds.h"
#include "client/ui/ui_test_support.h"
#include "testkit/fake_providers.h"

namespace {

// Registers the widget kinds so that assets can load, then drops the red dot singleton so that no
// test sees badges left by an earlier one.
class WidgetsTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    qvui::RegisterWidgetKinds();
    QVSetRedPoint::Release();
  }
  static engine::GameObject* Button(const char* name) { return engine::GameObject::Create(name); }
  // Recognises a badge by its "Sprite" child and looks at direct children only. Badges removed in
  // the current frame may still be counted, so callers run a frame first.
  static size_t Badges(engine::GameObject* parent) {
    size_t n = 0;
    for (engine::GameObject* c : parent->children())
      if (c->FindChild("Sprite")) ++n;
    return n;
  }
};

TEST_F(WidgetsTest, EachBadgeStyleExistsOnceAndClosesByName) {
  QVSetRedPoint* red = QVSetRedPoint::GetInstance();
  engine::GameObject* first = Button("Mail1");
  engine::GameObject* second = Button("Mail2");
  red->SetCityRedPoint(RenPointStyle::E_REDPOINT_MAILBOX, first, {10, 20, 0});
  // The style is the key, not the parent: setting the same style on another button removes the
  // badge from the first, and the map keeps one entry.
  red->SetCityRedPoint(RenPointStyle::E_REDPOINT_MAILBOX, second, {30, 40, 0});
  engine::Engine::RunFrame();
  EXPECT_EQ(Badges(first), 0u);
  ASSERT_EQ(Badges(second), 1u);
  // The second call's offset of {30, 40, 0} is the badge's local position under its new parent.
  EXPECT_EQ(second->GetChild(0)->transform().localPosition.x, 30);
  EXPECT_EQ(red->RedPoint.size(), 1u);

  // A missing parent keeps the old badge.
  red->SetCityRedPoint(RenPointStyle::E_REDPOINT_MAILBOX, nullptr, {});
  engine::Engine::RunFrame();
  EXPECT_EQ(Badges(second), 1u);

  red->CloseCityRedPoint(RenPointStyle::E_REDPOINT_MAILBOX);
  red->CloseCityRedPoint(RenPointStyle::E_REDPOINT_GUILD);  // none: nothing
  engine::Engine::RunFrame();
  EXPECT_EQ(Badges(second), 0u);
  EXPECT_TRUE(red->RedPoint.empty());
}

TEST_F(WidgetsTest, ClearingSkipsBadgesGoneWithTheirWindowAndSparesOwnedOnes) {
  QVSetRedPoint* red = QVSetRedPoint::GetInstance();
  engine::GameObject* window = Button("Guild");
  engine::GameObject* keep = Button("Keep");
  red->SetCityRedPoint(RenPointStyle::E_REDPOINT_GUILD, window, {});
  red->SetCityRedPoint(RenPointStyle::E_REDPOINT_POTENTIA, Button("Potential"), {});
  // A badge from GetRedPoint belongs to the caller and is not entered in the RedPoint map, so
  // ClearRedPoint leaves it alone.
  engine::GameObject* owned = red->GetRedPoint(keep, {});
  engine::Handle<engine::GameObject> ownedHandle(owned);
  engine::Destroy(window);
  engine::Engine::RunFrame();
  // The guild badge died with its window, but its map entry can still be there; closing and
  // clearing must both cope with a handle that has gone empty.
  red->CloseCityRedPoint(RenPointStyle::E_REDPOINT_GUILD);
  red->ClearRedPoint();
  engine::Engine::RunFrame();
  EXPECT_TRUE(red->RedPoint.empty());
  EXPECT_TRUE(ownedHandle);
  EXPECT_EQ(red->InitOperationRedPoint(keep, {5, 5, 0})->transform().localPosition.y, 5);
}

TEST_F(WidgetsTest, AButtonBadgeFollowsTheCreatureDataOnItsEvents) {
  testkit::FakeCreatureView creatures;
  // A reference into the fake, so the test can change the data without telling the button. Only
  // the broadcasts make it look again.
  bool& improvable = creatures.teamImprovable;
  engine::GameObject* btn = Button("SpriteBtn");
  // Created before the component is added, so the component can find its child by name; the check
  // on m_redPoint confirms that it did.
  engine::GameObject* dot = engine::GameObject::Create("RedPoint", btn);
  auto* mgr = btn->AddComponent<QVButtonRedMgr>();
  ASSERT_EQ(mgr->m_redPoint.Get(), dot);

  improvable = true;
  EXPECT_TRUE(dot->activeSelf());  // not evaluated until an event
  events::Messenger::Broadcast<>(QVMacro::CST_CHARACTER_UPDATE_RED_POINT);
  EXPECT_TRUE(dot->activeSelf());
  improvable = false;
  events::Messenger::Broadcast<>(QVMacro::CST_UPDATE_SPRITE_BTN_RED);
  EXPECT_FALSE(dot->activeSelf());
  improvable = true;
  events::Messenger::Broadcast<>(QVMacro::CST_UPDATE_SPRITE_BTN_RED);
  EXPECT_TRUE(dot->activeSelf());

  // A disabled button stops listening.
  mgr->set_enabled(false);
  improvable = false;
  events::Messenger::Broadcast<>(QVMacro::CST_UPDATE_SPRITE_BTN_RED);
  // The data now says false, so a dot that is still showing proves that the broadcast did not
  // reach the disabled component.
  EXPECT_TRUE(dot->activeSelf());
}

// A slot the cursor can copy.
class PlainSlot : public QVUIItemBaseSlot {
 public:
  ENGINE_CLONEABLE(PlainSlot)
};

TEST_F(WidgetsTest, TheCursorShowsOneInertCopyDrawnAboveItsWindow) {
  // Set and Clear are static and act on the current instance, so both have to do nothing while
  // there is none.
  QVUICursor::Set(Button("ignored"));  // no cursor yet: nothing
  QVUICursor::Clear();

  engine::GameObject* cursorGo = engine::GameObject::Create("Cursor");
  auto* cursor = cursorGo->AddComponent<QVUICursor>();
  engine::Engine::RunFrame();
  // The cursor hides itself within its first frame and stays hidden until Set gives it something
  // to show.
  EXPECT_FALSE(cursorGo->activeSelf());

  engine::GameObject* slotGo = engine::GameObject::Create("Slot");
  slotGo->AddComponent<uikit::UISprite>()->depth = 5;
  slotGo->AddComponent<uikit::BoxCollider>();
  slotGo->AddComponent<PlainSlot>();
  engine::GameObject::Create("Name", slotGo)->AddComponent<uikit::UILabel>()->depth = 6;

  uikit::TouchDriver::TouchMove({10.5f, -3});  // half a pixel right of a whole one
  QVUICursor::Set(slotGo);
  ASSERT_TRUE(cursorGo->activeSelf());
  engine::GameObject* copy = cursor->m_copy.Get();
  ASSERT_NE(copy, nullptr);
  // The copy loses its slot component and its collider, so it can neither act as a slot nor take
  // the touch meant for what lies under the pointer.
  EXPECT_EQ(copy->GetComponent<QVUIBaseSlot>(), nullptr);
  EXPECT_EQ(copy->GetComponent<uikit::BoxCollider>(), nullptr);
  // Depths in the copy rise by 100, from 5 to 105 and from 6 to 106, which keeps their order
  // within the copy. The source slot keeps its own depth of 5.
  EXPECT_EQ(copy->GetComponent<uikit::UISprite>()->depth, 105);
  EXPECT_EQ(copy->FindChild("Name")->GetComponent<uikit::UILabel>()->depth, 106);
  EXPECT_FLOAT_EQ(copy->transform().localScale.x, 1.2f);
  EXPECT_EQ(cursorGo->transform().localPosition.x, 10);  // halves to even
  EXPECT_EQ(cursorGo->transform().localPosition.y, -3);
  EXPECT_EQ(slotGo->GetComponent<uikit::UISprite>()->depth, 5);

  engine::Handle<engine::GameObject> old(copy);
  QVUICursor::Set(slotGo);
  // No frame is run in between, so Set must destroy the previous copy at once and not at the end
  // of the frame.
  EXPECT_FALSE(old);
  EXPECT_NE(cursor->m_copy.Get(), nullptr);

  // A tap elsewhere hides it.
  events::Messenger::Broadcast<>(QVMacro::CST_ONCLICK_EXT_PROC);
  EXPECT_FALSE(cursorGo->activeSelf());
  EXPECT_EQ(cursor->m_copy.Get(), nullptr);

  // It follows the pointer as it moves.
  uikit::TouchDriver::TouchMove({30, -20});
  QVUICursor::Set(slotGo);
  EXPECT_EQ(cursorGo->transform().localPosition.x, 30);
  EXPECT_EQ(cursorGo->transform().localPosition.y, -20);
  QVUICursor::Clear();

  engine::DestroyImmediate(cursorGo);
  // The static pointer has to be cleared with the object: QVUIWindowMgr makes a cursor only while
  // it is null.
  EXPECT_EQ(QVUICursor::instance, nullptr);
}

TEST_F(WidgetsTest, TheDramaCoverEndsTheWindowOnceHoweverManyTaps) {
  int finished = 0;
  QVDramaWindow::CreateDramaWindow([&] { ++finished; });
  QVDramaWindow* drama = QVDramaWindow::GetInstance();
  ASSERT_NE(drama, nullptr);
  engine::Handle<engine::GameObject> root(drama->gameObject());
  int replaced = 0;
  QVDramaWindow::CreateDramaWindow([&] { ++replaced; });  // the shown one gets the new callback
  // The window already on screen is reused, so the second callback replaces the first. That is why
  // finished stays 0 and replaced ends at 1.
  EXPECT_EQ(QVDramaWindow::GetInstance(), drama);

  engine::Engine::RunFor(0.5);  // still fading in
  EXPECT_TRUE(drama->m_context->gameObject()->activeSelf());
  engine::GameObject* cover = drama->m_coverBackGround.Get();
  // A tap during the fade-in is accepted and starts the fade-out.
  EXPECT_EQ(uikit::Press(cover), cover);
  engine::Handle<QVDramaWindow> alive(drama);
  // Four steps of 0.04 s take 0.16 s, during which the window must still exist. Calling the
  // handler directly stands for further taps, and none of them may end the window a second time.
  for (int i = 0; i < 4; ++i) {
    engine::Engine::RunFor(0.04);
    ASSERT_TRUE(alive);
    drama->CoverBgListen(cover);  // taps that reach it while it fades out
  }
  // Long enough for the fade-out to finish, after which the object is gone and GetInstance gives
  // null again.
  engine::Engine::RunFor(3);
  EXPECT_FALSE(root);
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(replaced, 1);
  EXPECT_EQ(QVDramaWindow::GetInstance(), nullptr);
}

TEST_F(WidgetsTest, ADramaTextTallerThan500MovesUp50AfterASecond) {
  // A null callback is allowed; the window then ends without telling anyone.
  QVDramaWindow::CreateDramaWindow(nullptr);
  QVDramaWindow* drama = QVDramaWindow::GetInstance();
  // Set before any frame runs, so the height is already above the limit of 500 when the window
  // comes to check it.
  drama->m_context->height = 600;
  const float y = drama->m_context->transform().localPosition.y;
  // Three seconds cover the fade-in, the one second wait and the move, so the text is at rest when
  // its position is compared.
  engine::Engine::RunFor(3);
  EXPECT_FLOAT_EQ(drama->m_context->transform().localPosition.y, y + 50);
  EXPECT_FLOAT_EQ(drama->m_tipsPanel->alpha, 1);
}

TEST_F(WidgetsTest, QuestTipsWindowsOpenSideBySideAndCloseOnTheirButtons) {
  int created = 0;
  // Counts the create broadcast, which each quest tips window sends once when it opens.
  events::Messenger::AddListener<>(QVMacro::CST_UIWINDOW_CREATE, this, [&] { ++created; });
  QVQuestTipsWindow::ShowQuestTipsWindow("Help", "first text");
  QVQuestTipsWindow* first = QVQuestTipsWindow::m_self;
  QVQuestTipsWindow::ShowQuestTipsWindow("Help", "second text");
  // m_self moves on to the newest window, so the test keeps its own pointer to the first, which
  // stays open with its own text.
  QVQuestTipsWindow* second = QVQuestTipsWindow::m_self;
  ASSERT_NE(first, second);
  EXPECT_EQ(first->m_content->text(), "first text");
  EXPECT_EQ(created, 2);
  engine::Handle<engine::GameObject> a(first->gameObject()), b(second->gameObject());
  engine::Engine::RunFrame();
  first->BtnOnClickHandler(first->m_closeBtn.Get());
  engine::Engine::RunFrame();
  EXPECT_FALSE(a);
  EXPECT_TRUE(b);
  EXPECT_EQ(QVQuestTipsWindow::m_self, nullptr);
  QVQuestTipsWindow::ShowQuestTipsWindow("Again", "third");
  ASSERT_NE(QVQuestTipsWindow::m_self, nullptr);
  EXPECT_EQ(QVQuestTipsWindow::m_self->m_title->text(), "Again");
}

TEST_F(WidgetsTest, TimersMovesAndFadesRunOnGameTime) {
  engine::GameObject* fx = engine::GameObject::Create("Fx");
  engine::Handle<engine::GameObject> fxHandle(fx);
  // The two helpers differ in how they end: this one destroys the object after 0.5 s, the other
  // only switches its object off after 0.25 s. At 0.2 s neither has acted; at 0.6 s both have.
  QVGOKillSelf::Create(fx, 0.5f);
  engine::GameObject* hint = engine::GameObject::Create("Hint");
  QVGODelayDeactive::Create(hint, 0.25f);
  engine::Engine::RunFor(0.2);
  EXPECT_TRUE(fxHandle);
  EXPECT_TRUE(hint->activeSelf());
  engine::Engine::RunFor(0.4);
  EXPECT_FALSE(fxHandle);
  EXPECT_FALSE(hint->activeSelf());

  // Constant speed: 200 units in 2 s; with acceleration 100, sooner.
  for (float accel : {0.0f, 100.0f}) {
    engine::GameObject* mover = engine::GameObject::Create("Mover");
    // Starts at -1 so that a callback that never comes fails the time check below.
    double arrived = -1;
    const double start = engine::Time::timeAsDouble();
    QVMoveTowards::Create(mover, 100, accel, {200, 0, 0}, [&](engine::GameObject*) { arrived = engine::Time::timeAsDouble() - start; }, true);
    engine::Engine::RunFor(3);
    EXPECT_FLOAT_EQ(mover->transform().localPosition.x, 200);
    // At a steady 100 units a second, 200 units take 2 s. With acceleration 100 the distance is
    // 100t + 50t², which reaches 200 at t = √5 - 1, about 1.24 s.
    EXPECT_NEAR(arrived, accel == 0 ? 2.0 : 1.24, 0.05);
  }

  engine::GameObject* panelGo = engine::GameObject::Create("Panel");
  auto* panel = panelGo->AddComponent<uikit::UIPanel>();
  int done = 0;
  ToolkitPanelTweenAlpha::AlphaTo(panelGo, 0, 0.5f, [&] { ++done; });
  engine::Engine::RunFor(0.25);
  // The fade is even over time, so halfway through its 0.5 s the alpha is about half.
  EXPECT_NEAR(panel->alpha, 0.5, 0.05);
  engine::Engine::RunFor(1);
  EXPECT_EQ(panel->alpha, 0);
  EXPECT_EQ(done, 1);
  // The tween removes itself once it has reached its target and called back, leaving the panel
  // free for another.
  EXPECT_EQ(panelGo->GetComponent<ToolkitPanelTweenAlpha>(), nullptr);
}

}  // namespace

namespace {

// Adds nothing to the set-up; it only puts these tests in a suite of their own.
class SmallWidgetsTest : public WidgetsTest {};

// Show accepts this local type, so a ranking row needs only something with a name and a num.
struct Rank {
  std::string name;
  int num = 0;
};

TEST_F(SmallWidgetsTest, RankingRowsFilterButtonsAndTaskIcons) {
  engine::GameObject* row = engine::GameObject::Create("Row");
  // The labels must be there under these names before QVScoreItem is added, because it picks them
  // up from its children.
  for (const char* n : {"Name", "Scores", "Ranking"}) engine::GameObject::Create(n, row)->AddComponent<uikit::UILabel>();
  auto* score = row->AddComponent<QVScoreItem>();
  score->Show(Rank{"[b]Ann", 1200}, 3);
  EXPECT_EQ(score->m_name->plainText(), "[b]Ann");  // a player's name is not markup
  EXPECT_EQ(score->m_scores->text(), "1200");
  EXPECT_EQ(score->m_ranking->text(), "3");

  engine::GameObject* btnGo = engine::GameObject::Create("Filter");
  btnGo->AddComponent<uikit::UIWidget>();
  btnGo->AddComponent<uikit::BoxCollider>();
  engine::GameObject::Create("selected", btnGo)->SetActive(false);
  engine::GameObject::Create("name", btnGo)->AddComponent<uikit::UILabel>();
  FiltrateBtn btn(btnGo);
  // 7 is the quality of a button on which SetBtn has not been called yet.
  EXPECT_EQ(btn.GetQuality(), 7);
  EXPECT_FALSE(btn.GetBtnSelect());
  uikit::Press(btnGo);
  EXPECT_TRUE(btn.GetBtnSelect());
  engine::Engine::RunFor(1);
  uikit::Press(btnGo);
  EXPECT_FALSE(btn.GetBtnSelect());
  // The first argument becomes the quality and the third the text on the button.
  btn.SetBtn(4, 2, "Purple", 9);
  EXPECT_EQ(btn.GetQuality(), 4);
  EXPECT_EQ(btn.m_BtnName->text(), "Purple");

  engine::GameObject* task = engine::GameObject::Create("Task");
  engine::GameObject::Create("IconSprite", task)->AddComponent<uikit::UISprite>();
  engine::GameObject::Create("AmountLabel", task)->AddComponent<uikit::UILabel>();
  auto* icon = task->AddComponent<QVUITaskIconSet>();
  QVUIItemBaseItem item;
  item.m_id = 100000022;
  item.m_pbItem = std::make_shared<protocol::ItemMsg>();
  item.m_pbItem->itemCount = 12;
  icon->SetInfo(item);
  EXPECT_EQ(icon->m_iconSprite->width, 44);
  EXPECT_EQ(icon->m_iconSprite->height, 46);
  // The amount comes from the item message's itemCount, not from the item itself.
  EXPECT_EQ(icon->m_amountLabel->text(), "12");
}

TEST_F(SmallWidgetsTest, PageTurnStopsAtTheLastPageAndHidesItsButton) {
  engine::GameObject* go = engine::GameObject::Create("Pages");
  engine::GameObject* left = engine::GameObject::Create("Left");
  engine::GameObject* right = engine::GameObject::Create("Right");
  // A subclass fills m_pagesDic, whose keys are page numbers starting at 1.
  struct ThreePages : PageTurn {
    void Fill() {
      for (int i = 1; i <= 3; ++i) m_pagesDic[i] = engine::GameObject::Create("p" + std::to_string(i));
    }
  };
  auto* pages = go->AddComponent<ThreePages>();
  pages->LeftBtn = left;
  pages->RightBtn = right;
  pages->Fill();
  // Runs after the pages and both buttons are set, opens page 1 and hides the left button, as
  // there is nothing before it.
  pages->Init();
  EXPECT_FALSE(left->activeSelf());
  // Three clicks from page 1 go to 2, then 3, and the last one changes nothing.
  for (int i = 0; i < 3; ++i) pages->RightBtnClick();
  EXPECT_EQ(pages->curPage(), 3);
  EXPECT_FALSE(right->activeSelf());
  EXPECT_TRUE(left->activeSelf());
  pages->LeftBtnClick();
  EXPECT_EQ(pages->curPage(), 2);
  EXPECT_TRUE(right->activeSelf());
}

TEST_F(SmallWidgetsTest, DelayedShowAndSelfHidingEffects) {
  engine::GameObject* go = engine::GameObject::Create("Delayed");
  engine::GameObject* child = engine::GameObject::Create("Child", go);
  // The object is hidden while it waits, yet the wait still has to run out: at 0.2 s it is off, at
  // 0.7 s it is on again.
  go->AddComponent<Delay>()->delayTime = 0.5f;
  engine::Engine::RunFor(0.2);
  EXPECT_FALSE(go->activeSelf());
  EXPECT_FALSE(child->activeSelf());
  engine::Engine::RunFor(0.5);
  EXPECT_TRUE(go->activeSelf());
  EXPECT_TRUE(child->activeSelf());

  engine::GameObject* fx = engine::GameObject::Create("Fx");
  fx->AddComponent<QVTeXiaoOver>();
  engine::Engine::RunFor(1.1);
  EXPECT_FALSE(fx->activeSelf());
  fx->SetActive(true);  // each showing hides again a second later
  engine::Engine::RunFor(0.5);
  EXPECT_TRUE(fx->activeSelf());
  // Counted from the second showing: visible at 0.5 s, hidden again by 1.1 s.
  engine::Engine::RunFor(0.6);
  EXPECT_FALSE(fx->activeSelf());
}

}  // namespace
