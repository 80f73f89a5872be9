// The rename window against the dev server on loopback: the name typed into
// its input, confirm and cancel pressed through the touch driver.

#include "client/creatures/screens/qv_rename_window.h"

#include "client/creatures/screens/team_screens_test_support.h"

namespace {

constexpr int64_t kPet = 61;

// Logs in with one creature named "Pebble" and an empty object standing for the caller's window,
// then counts which callback runs.
class RenameWindow : public TeamScreensTest {
 protected:
  void SetUp() override {
    TeamScreensTest::SetUp();
    AddSpecies(UseTable(), 1);
    LogIn([](testkit::DevAccount& acc) {
      protocol::Card c = MakeCard(kPet, 1, 10);
      c.name = "Pebble";
      acc.game.creatures = {c};
    });
    caller = engine::GameObject::Create("DetailWindow");
  }
  // Passing false opens the window with null callbacks, which exercises the check in Finish. The
  // frame that follows lets the new window settle before it is touched.
  engine::GameObject* Open(bool callbacks = true) {
    window = QVRenameWindow::Create(
        kPet, Mgr().GetPbCard(kPet)->name, callbacks ? QVRenameWindow::Callback([this] { ++confirmed; }) : nullptr,
        callbacks ? QVRenameWindow::Callback([this] { ++cancelled; }) : nullptr, caller.Get());
    engine::Engine::RunFrame();
    return window.Get();
  }
  void Type(const std::string& text) {
    engine::GameObject* input = window->Find("Panel/NameInput");
    // The tap goes through the touch driver as a player's would; the text is then set directly in
    // place of a keyboard.
    Tap(input);
    input->GetComponent<uikit::UIInput>()->set_value(text);  // the keyboard's text
  }
  void Confirm() { Tap(window->Find("Panel/ConfirmBtn")); }
  // Destruction takes effect with the frame, after which both handles read as null. It is true
  // only when the window and the caller's object are both gone.
  bool Gone() {
    engine::Engine::RunFrame();
    return !window && !caller;
  }
  engine::Handle<engine::GameObject> window, caller;
  int confirmed = 0, cancelled = 0;
};

TEST_F(RenameWindow, TheUnchangedNameClosesWithoutARequest) {
  Open();
  EXPECT_EQ(window->Find("Panel/NameInput")->GetComponent<uikit::UIInput>()->value(), "Pebble");
  Confirm();
  EXPECT_TRUE(Gone());
  EXPECT_EQ(confirmed, 1);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(RenameWindow, AChangedCaseIsSentAndTheServersSuccessCloses) {
  Open();
  Type("pebble");
  Confirm();
  Confirm();  // waiting for the answer: no second request
  ASSERT_TRUE(Replied(1424));
  EXPECT_TRUE(Gone());
  EXPECT_EQ(confirmed, 1);
  // Two presses of confirm leave a single 1424, because the second one met the waiting flag.
  EXPECT_EQ(Sent(), (std::vector<int32_t>{1424}));
  EXPECT_EQ(dev_.Account(kAccount)->game.creatures[0].name.value_or(""), "pebble");
  EXPECT_EQ(Mgr().GetPbCard(kPet)->name.value_or(""), "pebble");  // from the server's creature frame
}

TEST_F(RenameWindow, ARefusalKeepsTheTypedTextAndASecondConfirmSendsAgain) {
  Open();
  Type("[ff0000]Boulder[-]");
  // The refusal covers just the next request, so the second confirm further down succeeds with the
  // same text.
  dev_.RefuseNext(1424, "That name is taken.");
  Confirm();
  ASSERT_TRUE(Replied(1424));
  engine::Engine::RunFrame();
  ASSERT_TRUE(window);
  EXPECT_EQ(Popup(), "That name is taken.");
  auto* input = window->Find("Panel/NameInput")->GetComponent<uikit::UIInput>();
  EXPECT_EQ(input->value(), "[ff0000]Boulder[-]");  // sent and kept as typed
  EXPECT_NE(input->label->text(), "[ff0000]Boulder[-]");  // shown escaped
  // A refusal must not run the confirm callback; only the later success may.
  EXPECT_EQ(confirmed, 0);
  Confirm();
  ASSERT_TRUE(Replied(1424));
  EXPECT_TRUE(Gone());
  EXPECT_EQ(Sent(), (std::vector<int32_t>{1424, 1424}));
  EXPECT_EQ(Mgr().GetPbCard(kPet)->name.value_or(""), "[ff0000]Boulder[-]");
}

TEST_F(RenameWindow, AnEmptyNameIsRefusedHereAndCancelClosesWithoutCallbacks) {
  Open(false);
  // An empty string stops in OnConfirm with a popup, before any request is built, and the window
  // stays open.
  Type("");
  Confirm();
  EXPECT_EQ(Popup(), "INPUT_NAME_INVALID");
  EXPECT_TRUE(window);
  Type("   ");  // blanks are a name
  // Cancel ignores what was typed, so the blanks are never sent and the request list stays empty.
  Tap(window->Find("Panel/CancelBtn"));
  EXPECT_TRUE(Gone());
  EXPECT_TRUE(Sent().empty());
}

}  // namespace
