/*
 * Drives the window stack through its static calls and through broadcast messages, with a new
 * manager made for each fixture test. The windows append every notice they get to a vector, so a
 * list such as 1, 3, 4 reads as created, shown, hidden, and a 5 means closed. The tests compare
 * these lists with the active flags, the stack size and the static current window id. Handles are
 * used to see destruction, since a handle turns false once its object is gone. The last test does
 * without the fixture, so that no manager exists.
 */
#include "client/ui/qv_ui_window_mgr.h"

#include "client/core/qv_macro.h"
#include "client/ui/ui_test_support.h"

using events::Messenger;
using ::testing::ElementsAre;

namespace {

class WindowStackTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    mgr = MakeWindowRoot();
  }
  // The object is not on the stack yet; the caller pushes it. Tests that don't look at the notices
  // pass null for the log.
  engine::GameObject* Window(const char* name, std::vector<int>* log) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->AddComponent<RecordingWindow>()->log = log;
    return go;
  }
  QVUIWindowMgr* mgr = nullptr;
};

// A logs 1, 3 when pushed, 4 when B covers it and 3 again when B closes. The root's active flag
// follows the first push.
TEST_F(WindowStackTest, PushHidesTheWindowBelowAndCloseShowsItAgain) {
  std::vector<int> a, b;
  int creates = 0;
  Messenger::AddListener<>(QVMacro::CST_UIWINDOW_CREATE, this, [&] { ++creates; });
  EXPECT_FALSE(mgr->gameObject()->activeSelf());  // off until the first push

  engine::GameObject* wa = Window("A", &a);
  engine::GameObject* wb = Window("B", &b);
  ASSERT_TRUE(QVUIWindowMgr::CreateWindow(QVWindowID::E_WINDOW_ID_TEST_A, wa));
  ASSERT_TRUE(QVUIWindowMgr::CreateWindow(QVWindowID::E_WINDOW_ID_TEST_B, wb));
  EXPECT_EQ(creates, 2);
  EXPECT_TRUE(mgr->gameObject()->activeSelf());
  EXPECT_EQ(wa->parent(), QVUISystem::Instance()->parentTran.Get());
  EXPECT_FALSE(wa->activeSelf());
  // Checked in the hierarchy, not by its own flag, so this also proves that every parent above B
  // is on.
  EXPECT_TRUE(wb->activeInHierarchy());
  EXPECT_THAT(a, ElementsAre(1, 3, 4));
  EXPECT_THAT(b, ElementsAre(1, 3));
  EXPECT_EQ(QVUIWindowMgr::m_staCurrWindowId, QVWindowID::E_WINDOW_ID_TEST_B);

  // Taken while B is alive: the raw pointer could not tell afterwards whether the object is gone.
  engine::Handle<engine::GameObject> hb(wb);
  QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_TEST_B);
  // The top window goes straight from shown to closed; no 4 comes before the 5.
  EXPECT_THAT(b, ElementsAre(1, 3, 5));
  EXPECT_THAT(a, ElementsAre(1, 3, 4, 3));
  EXPECT_TRUE(wa->activeInHierarchy());
  EXPECT_EQ(QVUIWindowMgr::m_staCurrWindowId, QVWindowID::E_WINDOW_ID_TEST_A);
  engine::Engine::RunFrame();
  EXPECT_FALSE(hb);  // destroyed at the end of the frame
  EXPECT_EQ(mgr->GetStackSize(), 1);
}

// A window that counts its enablings, as windows that ask the server on
// showing do.
class EnableCounter : public engine::Component {
 public:
  ENGINE_CLONEABLE(EnableCounter)
  int* enables = nullptr;

 protected:
  void OnEnable() override {
    // The pointer is set only after the component has been added, so an enabling before that is
    // not counted.
    if (enables) ++*enables;
  }
};

// A window is made active where it is loaded and then pushed; whether the
// root is off (empty stack), hidden under a battle or already on, the new
// window is enabled once.
TEST_F(WindowStackTest, APushedWindowIsEnabledOnceWhateverTheRootsState) {
  struct Case {
    const char* name;
    bool windowBelow, rootHidden;
  };
  for (const Case& c : {Case{"empty_stack", false, false}, Case{"on_a_window", true, false},
                        Case{"under_a_battle", true, true}}) {
    SCOPED_TRACE(c.name);
    int below = 0, pushed = 0;
    // Made and switched on where it is loaded, as a window asset is.
    auto counted = [&](const char* name, int* enables) {
      engine::GameObject* go = engine::GameObject::Create(name);
      // Off while the components are added, so that OnEnable cannot run before the counter pointer
      // is set. Switching on afterwards gives exactly one counted enabling.
      go->SetActive(false);
      go->AddComponent<RecordingWindow>();
      go->AddComponent<EnableCounter>()->enables = enables;
      go->SetActive(true);
      return go;
    };
    if (c.windowBelow) {
      engine::GameObject* a = counted("A", &below);
      ASSERT_TRUE(QVUIWindowMgr::CreateWindow(QVWindowID::E_WINDOW_ID_TEST_A, a));
      // Forgets the enablings from loading and pushing A, so that anything counted from here on is
      // caused by pushing B.
      below = 0;
    }
    if (c.rootHidden) mgr->SetVisable(false);
    engine::GameObject* b = counted("B", &pushed);
    // The baseline: loading alone has enabled B once. If the push let B go off and on again on its
    // way under the root, the count would be 2.
    ASSERT_EQ(pushed, 1);
    ASSERT_TRUE(QVUIWindowMgr::CreateWindow(QVWindowID::E_WINDOW_ID_TEST_B, b));
    EXPECT_EQ(pushed, 1);
    EXPECT_EQ(below, 0) << "the window below is not switched on on its way out";
    EXPECT_TRUE(b->activeInHierarchy());
    // The counters live only for this pass of the loop, so the windows pointing at them are closed
    // before it ends.
    mgr->CloseAll();
    engine::Engine::RunFrame();
  }
}

// The root, the stack and the current id change within the close call, while the three messages
// come later and in a fixed order.
TEST_F(WindowStackTest, ClosingTheLastWindowSwitchesTheRootOffAndNotifiesLater) {
  std::vector<std::string> got;
  Messenger::AddListener<>(QVMacro::CST_UIWINDOW_EMPTY_BY_CLOSE, this, [&] { got.push_back("empty"); });
  // The finished-tutorial message is expected with a null record, logged as "null"; the weak one
  // is expected with true, logged as "weak".
  Messenger::AddListener<const QVTutorialInfo*>(QVMacro::CST_FINISHED_TUTORIAL, this,
                                                [&](const QVTutorialInfo* t) { got.push_back(t ? "tut" : "null"); });
  Messenger::AddListener<bool>(QVMacro::CST_FINISHED_WEAK_TUTORIAL, this,
                               [&](bool b) { got.push_back(b ? "weak" : "no"); });
  QVUIWindowMgr::CreateWindow(QVWindowID::E_WINDOW_ID_TEST_A, Window("A", nullptr));
  QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_TEST_A);
  EXPECT_FALSE(mgr->gameObject()->activeSelf());
  EXPECT_TRUE(mgr->IsEmpty());
  EXPECT_EQ(QVUIWindowMgr::m_staCurrWindowId, QVWindowID::E_WINDOW_ID_MAX);
  // Nothing may be sent from inside the close itself; the messages are due only once time runs on.
  EXPECT_TRUE(got.empty());
  engine::Engine::RunFor(0.1);
  EXPECT_THAT(got, ElementsAre("empty", "null", "weak"));
}

// Both ids stand for the same number, so the second push finds its id taken. The first window gets
// 5 without a 4 before it, and the stack stays at one entry.
TEST_F(WindowStackTest, SharedNumberReplacesTheOtherWindow) {
  std::vector<int> twelve;
  engine::Handle<engine::GameObject> first(Window("Twelve", &twelve));
  QVUIWindowMgr::CreateWindow(QVWindowID::E_WINDOW_ID_TWELVE_START_SHOP, first.Get());
  QVUIWindowMgr::CreateWindow(QVWindowID::E_WINDOW_ID_SHOP, Window("Shop", nullptr));
  EXPECT_THAT(twelve, ElementsAre(1, 3, 5));
  EXPECT_EQ(mgr->GetStackSize(), 1);
  // The replacement must not count as closing the last window, which would switch the root off.
  EXPECT_TRUE(mgr->gameObject()->activeSelf());
  EXPECT_EQ(QVUIWindowMgr::m_staCurrWindowId, QVWindowID::E_WINDOW_ID_SHOP);
  engine::Engine::RunFrame();
  EXPECT_FALSE(first);
}

TEST_F(WindowStackTest, ClosingAWindowBelowTheTopLeavesTheTopAlone) {
  std::vector<int> top;
  QVUIWindowMgr::CreateWindow(1, Window("A", nullptr));
  QVUIWindowMgr::CreateWindow(2, Window("B", &top));
  // Drops the 1 and 3 from the push, so that any notice found later comes from closing the window
  // below.
  top.clear();
  QVUIWindowMgr::CloseWindow(1);
  EXPECT_TRUE(top.empty());
  // The plain number 2 used for the push and this enum value are the same id.
  EXPECT_EQ(QVUIWindowMgr::m_staCurrWindowId, QVWindowID::E_WINDOW_ID_TEST_B);
  EXPECT_TRUE(mgr->_IsExist(2));
  EXPECT_FALSE(mgr->_IsExist(1));
}

TEST_F(WindowStackTest, EventsCloseAllHideAndShow) {
  std::vector<int> a, b;
  engine::GameObject* wa = Window("A", &a);
  engine::GameObject* wb = Window("B", &b);
  QVUIWindowMgr::CreateWindow(1, wa);
  QVUIWindowMgr::CreateWindow(2, wb);

  Messenger::Broadcast<bool>(QVMacro::CST_UIWINDOW_HIDE_TOP_WINDOW, true);
  EXPECT_FALSE(wb->activeSelf());
  Messenger::Broadcast<bool>(QVMacro::CST_UIWINDOW_HIDE_TOP_WINDOW, false);
  EXPECT_TRUE(wb->activeSelf());
  // Hiding the top through the event sends no 4, but showing it again sends a second 3.
  EXPECT_THAT(b, ElementsAre(1, 3, 3));

  // This event switches the root as a whole, unlike the one above, which switches the top window's
  // own object.
  Messenger::Broadcast<bool>(QVMacro::CST_UIWINDOW_VISABLE, false);
  EXPECT_FALSE(mgr->gameObject()->activeSelf());
  Messenger::Broadcast<bool>(QVMacro::CST_UIWINDOW_VISABLE, true);
  EXPECT_TRUE(mgr->gameObject()->activeSelf());

  // Both handles are taken before the broadcast, because the raw pointers are dangling after it.
  engine::Handle<engine::GameObject> ha(wa), hb(wb);
  Messenger::Broadcast<>(QVMacro::CST_UIWINDOW_CLOSE_ALL);
  EXPECT_FALSE(ha);  // at once, not at the end of the frame
  EXPECT_FALSE(hb);
  EXPECT_EQ(a.back(), 5);
  EXPECT_EQ(b.back(), 5);
  EXPECT_TRUE(mgr->IsEmpty());
  EXPECT_EQ(QVUIWindowMgr::m_staCurrWindowId, QVWindowID::E_WINDOW_ID_MAX);

  // Showing an empty stack changes nothing; hiding always hides.
  mgr->gameObject()->SetActive(false);
  Messenger::Broadcast<bool>(QVMacro::CST_UIWINDOW_VISABLE, true);
  EXPECT_FALSE(mgr->gameObject()->activeSelf());
}

TEST_F(WindowStackTest, NullObjectsAndMissingIdsChangeNothing) {
  EXPECT_FALSE(QVUIWindowMgr::CreateWindow(1, nullptr));
  QVUIWindowMgr::CreateWindow(1, Window("A", nullptr));
  QVUIWindowMgr::CloseWindow(99);
  QVUIWindowMgr::DestroyWindowOnly(QVWindowID::E_WINDOW_ID_TEST_C);
  EXPECT_EQ(mgr->GetStackSize(), 1);
  QVUIWindowMgr::DestroyWindowOnly(QVWindowID::E_WINDOW_ID_TEST_A);
  EXPECT_TRUE(mgr->IsEmpty());
  EXPECT_TRUE(mgr->gameObject()->activeSelf());  // destroy only leaves the root on
  // The current id still names A although the stack is empty, so the id alone does not tell
  // whether a window is up.
  EXPECT_EQ(QVUIWindowMgr::m_staCurrWindowId, QVWindowID::E_WINDOW_ID_TEST_A);
}

TEST_F(WindowStackTest, AWindowDestroyedBehindTheStacksBackIsDropped) {
  std::vector<int> a;
  engine::GameObject* wa = Window("A", &a);
  engine::GameObject* wb = Window("B", nullptr);
  QVUIWindowMgr::CreateWindow(1, wa);
  QVUIWindowMgr::CreateWindow(2, wb);
  engine::DestroyImmediate(wb);
  // The dead window is left out of the count at once, before another push takes place.
  EXPECT_EQ(mgr->GetStackSize(), 1);
  QVUIWindowMgr::CreateWindow(3, Window("C", nullptr));
  EXPECT_EQ(a.back(), 4);  // the live top was hidden, not the dead one
}

// Resets the engine and the messenger by hand, as no fixture does it here. The local token serves
// as the listener's owner in place of a test object.
TEST(WindowStackWithoutManager, RefusesAndBroadcastsNothing) {
  engine::Engine::Reset();
  events::Messenger::Reset();
  int creates = 0;
  int token = 0;
  Messenger::AddListener<>(QVMacro::CST_UIWINDOW_CREATE, &token, [&] { ++creates; });
  EXPECT_EQ(QVUIWindowMgr::SharedInstance(), nullptr);
  // The object is valid, so the refusal comes from the missing manager alone.
  EXPECT_FALSE(QVUIWindowMgr::CreateWindow(1, engine::GameObject::Create("A")));
  QVUIWindowMgr::CloseWindow(1);
  EXPECT_EQ(creates, 0);
}

}  // namespace
