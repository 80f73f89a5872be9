// The login scene driven by taps against the dev server, telling what the
// player sees at each step.
#include "app/demo_login_road.h"

#include "app/screen/screen_reading.h"

#include <cstdio>
#include <optional>

#include "client/battle_ui/qv_battle_screen.h"
#include "client/config/qv_config_load.h"
#include "client/app/qv_app_manager.h"
#include "client/login/qv_login_scene.h"
#include "client/login/qv_privacy_window.h"
#include "client/net/http_mgr.h"
#include "client/net/qv_login_window.h"
#include "client/net/qv_protocol.h"
#include "client/ui/qv_typewriter_effect.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_manager.h"
#include "platform/uikit/inspect.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_controls.h"
#include "testkit/dev_server.h"
#include "testkit/poll.h"

namespace {

// Flushed line by line, so that the output so far is visible even when it goes to a pipe or the
// run stops early.
void Say(const std::string& line) {
  std::printf("[demo] %s\n", line.c_str());
  std::fflush(stdout);
}

// Wraps the login scene in steps that return true or, after saying what went wrong, false. A
// caller therefore only has to return 1. The scene is not owned and must outlive the driver.
class Driver {
 public:
  explicit Driver(QVLoginScene* scene) : scene_(scene) {}

  // Prints the texts the login window shows (a password shows as its mask).
  void ShowScreen(const std::string& what) { ShowWindow(scene_->window(), what); }
  // Prints the texts a window shows.
  void ShowWindow(engine::GameObject* window, const std::string& what) {
    Say(what + ": " + screen::JoinedTexts(window));
  }
  // For windows outside the login scene, whose paths start at the given window. It presses at once
  // and accepts any object that took the press, whereas Tap waits first and checks who took it.
  bool TapIn(engine::GameObject* window, const std::string& path, const std::string& what) {
    auto* go = window->Find(path);
    if (!go) return Fail(what + " is not on the screen");
    Say("taps " + what);
    if (uikit::Press(go)) return true;
    return Fail("the tap on " + what + " went elsewhere");
  }
  // Puts the text straight into the input field, with no tap to focus it and no single keystrokes.
  bool Type(const std::string& path, const std::string& text) {
    auto* go = scene_->Find(path);
    auto* in = go ? go->GetComponent<uikit::UIInput>() : nullptr;
    if (!in) return Fail("no input \"" + path + "\" on the screen");
    in->set_value(text);
    return true;
  }
  bool Tap(const std::string& path, const std::string& what) {
    auto* go = scene_->Find(path);
    if (!go) return Fail(what + " is not on the screen");
    // Waits for a button that is still covered or moving in; the result isn't used, as the press
    // below decides.
    screen::AwaitReachable(go, 10, screen::Look::AfterNextFrame);
    Say("taps " + what);
    engine::GameObject* took = uikit::Press(go);
    // A press taken by the button or something inside it counts. Anything else in front of it is a
    // failure, told with the path of what was hit.
    if (screen::Within(took, go)) return true;
    return Fail("the tap on " + what + " went to \"" + screen::PathOf(took) + "\"");
  }
  // A missing object counts as inactive, so waiting for a panel to go away also ends when it is
  // destroyed.
  bool Active(const std::string& path) const {
    auto* go = scene_->Find(path);
    return go && go->activeInHierarchy();
  }
  // Runs frames until `done` holds or 10 s pass.
  bool Await(const std::function<bool()>& done, const std::string& what) {
    // Runs a frame before each look at `done`, so conditions see fresh state and may themselves
    // act once per frame.
    if (testkit::PollUntil([&] {
          engine::Engine::RunFrame();
          return done();
        }))
      return true;
    return Fail(what + " did not happen within 10 s");
  }
  // Its result is false in every case, which lets the steps write `return Fail(...)`.
  bool Fail(const std::string& why) {
    Say("login demo failed: " + why);
    if (scene_->window()) ShowScreen("the screen shows");
    return false;
  }

 private:
  QVLoginScene* scene_;
};

}  // namespace

namespace demo {

int RunLoginDemo(testkit::DevServer& server, const std::string& account, const std::string& password,
                 std::int32_t* starterCardId) {
  // Checked first, so that an unknown account is named here instead of showing up as a login that
  // times out.
  if (!server.Account(account)) {
    Say("login demo failed: the dev server has no account \"" + account + "\"");
    return 1;
  }
  // The login scene is the one the start-up loaded.
  auto* scene = engine::SceneManager::activeSceneName() == QVAppManager::GetLoginWindowSceneName()
                    ? engine::FindObjectOfType<QVLoginScene>()
                    : nullptr;
  // Catches three cases at once: another scene is active, the login scene has no object, or its
  // window isn't there.
  if (!scene || !scene->window()) {
    Say("login demo failed: the start-up's login scene is not on the screen");
    return 1;
  }
  Driver d(scene);
  Say(std::string("window \"") + QVLoginScene::kAsset + "\" on the screen, account server " + scene->loginUrl);
  // The panel is up only while packaged resources are being unpacked; without it the demo goes
  // straight to the tables.
  if (d.Active("Camera/UnzipPanel")) {
    d.ShowScreen("first start of version " + scene->gameVersion + ", unpacking");
    if (!d.Await([&] { return !d.Active("Camera/UnzipPanel"); }, "the unpack of the packaged resources")) return 1;
    Say("packaged resources unpacked into the data folder");
  }
  // The wait's own result is dropped, because the check below reports the loader's error text,
  // which says more than a timeout.
  d.Await([] { return QVConfigLoad::LastResult().ok; }, "the config load");
  if (!QVConfigLoad::LastResult().ok) {
    d.Fail("the config tables did not load: " + QVConfigLoad::LastResult().error);
    return 1;
  }
  Say("config tables loaded");
  d.ShowScreen("login panel shows");

  if (!d.Type("Camera/LoginPanel/AccountInput", account)) return 1;
  Say("types account \"" + account + "\"");
  if (!d.Type("Camera/LoginPanel/PasswordInput", password)) return 1;
  Say("password typed");
  if (!d.Tap("Camera/LoginPanel/ConfirmBtn", "the login button")) return 1;
  if (!d.Await([&] { return d.Active("Camera/ButtonPanel"); }, "the account login")) return 1;
  Say("logged in to the account server; the server list has " +
      std::to_string(QVLoginWindow::m_staServerList.size()) + " server(s)");
  // Either window may come first or alone, so the wait takes whichever appears and the code below
  // deals with both.
  d.Await([] { return engine::FindObjectOfType<QVPrivacyWindow>() || engine::FindObjectOfType<QVLoginNotice>(); },
          "the consent or the notice");
  // Looks for a consent window again after each agree. Pages 0 and 1 are agreed to; if one is
  // still found at page 2, the demo stops rather than looping forever. The comma drops Fail's
  // false and returns 1.
  for (int page = 0; auto* consent = engine::FindObjectOfType<QVPrivacyWindow>(); ++page) {
    if (page == 2) return d.Fail("the consent window stays after two agrees"), 1;
    d.ShowWindow(consent->gameObject(), "consent window shows");
    if (!d.TapIn(consent->gameObject(), "Camera/Panel/AgreeBtn", "agree")) return 1;
    // Gives the agreed window a frame to go before the next search, which could otherwise find it
    // again.
    engine::Engine::RunFrame();
  }
  if (auto* notice = engine::FindObjectOfType<QVLoginNotice>()) {
    engine::Engine::RunFrame();
    d.ShowWindow(notice->gameObject(), "login notice shows");
    if (!d.TapIn(notice->gameObject(), "Camera/Panel/CloseBtn", "close")) return 1;
    engine::Engine::RunFrame();
  }
  Say("server chosen: \"" + QVLoginWindow::serverName + "\"");
  d.ShowScreen("start panel shows");

  if (!d.Tap("Camera/ButtonPanel/StartBtn", "the start button")) return 1;
  if (!d.Await([&] { return d.Active("Camera/OpenAnimationTake"); }, "the game login (the opening)")) return 1;
  Say("logged in to the game server; the opening plays");
  // The player reads each line to its end and taps on; the throw and the
  // mascot run between lines 2 and 3.
  const std::string speech = "Camera/OpenAnimationTake";
  // Looked up once, before the opening is played through; if the label or its typewriter is
  // missing, the condition below skips the part that needs it.
  auto* line = scene->Find(speech + "/Root/Content/ContentLabel");
  auto* typing = line ? line->GetComponent<QVTypewriterEffect>() : nullptr;
  std::string said;
  bool mascot = false;
  // This condition does the playing as well as the waiting: each frame it may tell a new line, tap
  // on, or find the creation panel. Await's limit covers the whole opening, not each line.
  if (!d.Await(
          [&] {
            // The flag keeps this to one message, although the creature stays visible for many
            // frames.
            if (!mascot && d.Active("OpenAnimation/Pet/pet")) {
              mascot = true;
              Say("the professor throws a ball: a creature jumps out");
            }
            if (d.Active(speech) && line) {
              const std::string text = line->GetComponent<uikit::UILabel>()->plainText();
              // A changed text is printed and remembered, with no tap in that frame. In later
              // frames the text equals `said`, and the tap follows once the typewriter has
              // stopped. If nothing takes the press, the frame ends as not done and the next one
              // tries again.
              if (text != said) Say("the professor says: \"" + (said = text) + "\"");
              else if (typing && !typing->isActive() && !uikit::Press(scene->Find(speech))) return false;
            }
            return d.Active("Camera/PlayerCreatorPanel/Root/MakePlayButton");
          },
          "the end of the opening (trainer creation)"))
    return 1;
  Say("the screen fades to the trainer creation stage");
  d.ShowScreen("creation panel shows");
  const std::string name = "Corvell";
  if (!d.Type("Camera/PlayerCreatorPanel/Root/PlayerNameSet/NameInput", name)) return 1;
  Say("types trainer name \"" + name + "\"");
  if (!d.Tap("Camera/PlayerCreatorPanel/Root/BoyBtn", "the boy button")) return 1;
  if (!d.Tap("Camera/PlayerCreatorPanel/Root/MakePlayButton", "the create button")) return 1;
  // The confirm button showing up is taken as the sign that the server accepted the new trainer.
  if (!d.Await([&] { return d.Active("Camera/PlayerCreatorPanel/Root/ConfirmButton"); }, "the trainer creation"))
    return 1;
  Say("trainer \"" + name + "\" created; three balls drop and the middle one opens");
  engine::Engine::RunFor(0.3f);
  d.ShowScreen("starter choice shows");
  if (!d.Tap("Camera/PlayerCreatorPanel/Root/Pet3", "the first starter")) return 1;
  engine::Engine::RunFor(0.8f);  // the ball opens, then its creature shows
  d.ShowScreen("starter shown");
  Say("starter chosen: card " + std::to_string(scene->chosenCard()));
  // Kept before the confirm tap, as the login scene may be gone once the battle has been launched.
  const int32_t starter = scene->chosenCard();
  if (!d.Tap("Camera/PlayerCreatorPanel/Root/ConfirmButton", "the confirm button")) return 1;
  // The battle screen having a root is the proof of the hand-over.
  if (!d.Await([] { return QVBattleScreen::Root() != nullptr; }, "the launch of the first battle")) return 1;
  Say("first battle launched with starter card " + std::to_string(starter));
  // Written only on full success: after an earlier return the caller's variable still has its old
  // value.
  if (starterCardId) *starterCardId = starter;
  return 0;
}

}  // namespace demo
