/*
 * Plays the city screen as a player would, by taps, and passes what is on it to the caller's
 * `say`. Both public entries need the city screen to be there already and answer 0 for success, 1
 * otherwise. One reads the status labels and the currency bar, folds the button list out and in,
 * and ends by handing in the first main task. The other goes through a table of buttons, taking
 * each opened window down again before the next tap. Replies and animations advance only while
 * engine frames run, so taps are followed by a timed run or a wait.
 */
#include "app/demo_city_road.h"

#include "app/screen/screen_reading.h"

#include <fmt/format.h>

#include "client/city/qv_city_main_screen.h"
#include "client/city/qv_city_task_window.h"
#include "client/city/qv_currency_controller.h"
#include "client/city/qv_function_open_window.h"
#include "client/city/qv_task_controller.h"
#include "client/city/qv_task_reward_window.h"
#include "client/city/qv_user_account_upgrade_window.h"
#include "client/net/http_mgr.h"
#include "client/ui/qv_ui_shown.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "client/ui/qv_ui_item_slot.h"
#include "client/core/qv_macro.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/player/qv_player.h"
#include "client/world/qv_top_dialog.h"
#include "platform/events/messenger.h"
#include "platform/engine/engine.h"
#include "platform/uikit/inspect.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_widget.h"

#include <set>
#include <vector>

namespace demo {

namespace {

// A missing label reads as "-" and an existing empty one as "", so the two stay apart in the
// printed text and in comparisons.
std::string Text(const engine::Handle<uikit::UILabel>& label) { return label ? label->text() : std::string("-"); }

bool Tap(engine::GameObject* go) { return screen::TapFree(go, 5); }

// The first main task handed in from the tracker: its words, its rewards,
// the level-up and the next task.
int RunTaskDemo(const std::function<void(const std::string&)>& say) {
  // The outcome of this wait is not looked at: if no task arrives in time, the row check below
  // ends the demo with its message.
  engine::Engine::RunUntil([] { return QVTaskController::Get()->getCurrentMainTesk().has_value(); }, 10);
  QVCityTaskWindow* tracker = QVCityTaskWindow::getInstance();
  QVCityMainTaskItem* row = tracker ? tracker->MainTask() : nullptr;
  if (!row || !row->data()) return say("task demo failed: the tracker shows no task"), 1;
  say(fmt::format("the task tracker: \"{}\" ({} of {})", Text(row->m_taskText), row->data()->progress, row->data()->target));
  // Progress 2 of 3 stops here, 3 of 3 goes on: only a finished task can be handed in.
  if (row->data()->progress < row->data()->target) return say("task demo failed: the first task is not done"), 1;
  // Taken before the hand-in, because the level-up text further down needs the old level beside
  // the new one.
  const int32_t level = QVPlayer::sharedInstance()->GetLv();
  if (!Tap(row->m_taskBtn.Get())) return say("task demo failed: the tracker's button took no tap"), 1;
  say("taps the tracker's button: the hand-in request goes out");
  engine::Engine::RunUntil([] { return QVTopDialog::Instance() && QVTopDialog::Instance()->isShown(); }, 10);
  // At most 40 rounds of 0.3 s, so about 12 s of engine time for the whole dialogue. A round
  // without a bubble just waits, and the loop ends as soon as the reward window exists.
  for (int taps = 0; taps < 40 && !QVTaskRewardWindow::Current(); ++taps) {
    QVTopDialog* bubble = QVTopDialog::Instance();
    if (bubble && bubble->isShown()) {
      const std::string line = bubble->shownLine();
      events::Messenger::Broadcast<>(QVMacro::DIALOG_TOUCH_SCENE);  // the tap catcher's tap
      // The line was read before the touch and is told only once the touch has replaced it or
      // closed the bubble. If a touch leaves line A standing, nothing is said; the later touch
      // that brings B prints A, so each showing is told once.
      if (!line.empty() && (bubble->shownLine() != line || !bubble->isShown())) say("  says: \"" + line + "\"");
    }
    engine::Engine::RunFor(0.3);
  }
  QVTaskRewardWindow* reward = QVTaskRewardWindow::Current();
  if (!reward) return say("task demo failed: no reward window"), 1;
  engine::Engine::RunFor(1.5);
  for (engine::GameObject* entry : reward->m_itemNode->gameObject()->children()) {
    auto* slot = entry->GetComponent<QVUIItemBaseSlot>();
    // The node may hold children that are no item slots or have no item yet; they are passed over,
    // as the lines below dereference the item.
    if (!slot || !slot->m_itemData || !slot->m_itemData->m_pbItem) continue;
    const auto* info = QVItemDataMgr::GetLocalItemInfo(slot->m_itemData->m_pbItem->itemId);
    // An item without a row in the local tables is told by its id instead of its name, and an
    // inactive entry is still listed, marked as hidden.
    say(fmt::format("  reward: {} x{}{}", info ? info->m_name : std::to_string(slot->m_itemData->m_pbItem->itemId),
                    slot->m_itemData->m_pbItem->itemCount, entry->activeSelf() ? "" : " (hidden)"));
  }
  if (!Tap(reward->m_coverBackg.Get())) {
    engine::GameObject* hit = uikit::TouchDriver::Raycast(uikit::TouchDriver::ScreenPointOf(reward->m_coverBackg.Get()));
    std::string path;
    // Climbs from the object that was hit to the root, putting each name in front, which gives a
    // path like "Root/Panel/Cover/". If the ray hit nothing, the path stays empty.
    for (engine::GameObject* g = hit; g; g = g->parent()) path = g->name() + "/" + path;
    return say("task demo failed: the reward cover took no tap (" + path + ")"), 1;
  }
  engine::Engine::RunFor(0.5);
  // Optional step: a hand-in that shows no level-up window goes straight on to the notices.
  if (auto* upgrade = engine::FindObjectOfType<QVUserAccountUpgradeWindow>()) {
    say(fmt::format("the level-up window: level {} to {}", level, QVPlayer::sharedInstance()->GetLv()));
    if (!Tap(upgrade->m_bgCollider.Get())) return say("task demo failed: the level-up window took no tap"), 1;
    engine::Engine::RunFor(0.5);
  }
  // The features the new level opens are announced one notice at a time; a
  // tap on the cover closes each.
  for (int i = 0; i < 8; ++i) {
    // Searched anew on each pass, since the tap below closes the notice found here. The pass that
    // finds none ends the loop.
    QVFunctionOpenWindow* notice = engine::FindObjectOfType<QVFunctionOpenWindow>();
    if (!notice) break;
    say("a new feature's notice: \"" + uikit::FirstLine(notice->gameObject()) + "\"");
    if (!Tap(notice->m_coverBg.Get())) return say("task demo failed: the new feature's notice took no tap"), 1;
    engine::Engine::RunFrame();
  }
  const QVPlayer& p = *QVPlayer::sharedInstance();
  // Asked for again rather than reusing the row from before the hand-in, because the tracker
  // should now show another task.
  row = tracker->MainTask();
  say(fmt::format("after the hand-in: gold {}, level {}; the tracker shows \"{}\"", p.GetGold(), p.GetLv(),
                  row && row->model() ? row->model()->questName : std::string("-")));
  // Succeeds only if the tracker has a task whose id is not 1; an empty tracker gives 1 as well.
  return row && row->data() && row->data()->taskId != 1 ? 0 : 1;
}


// Runs frames until the requests a tap sent are answered (and at least a
// moment has passed for windows that open on a timer).
void Settle() {
  // This run comes before the pending check: asked straight after the tap, the count could still
  // be 0 because the request had not gone out yet.
  engine::Engine::RunFor(0.5);
  // A missing manager counts as nothing pending. When the 5 s run out the function carries on
  // without telling its caller.
  engine::Engine::RunUntil(
      [] { return !QVNetworkProtocol::HttpMgr::m_self || QVNetworkProtocol::HttpMgr::m_self->PendingCount() == 0; }, 5);
  engine::Engine::RunFor(0.3);
}

// Closes what a tap opened as a player would, with its close or back button;
// a window without one is closed through the window stack or hidden.
void CloseShown(const std::vector<engine::GameObject*>& shown, int stackBefore) {
  // A close destroys its window: held by handle across the frames.
  const std::vector<engine::Handle<engine::GameObject>> roots(shown.begin(), shown.end());
  for (const auto& root : roots)
    if (engine::GameObject* go = root.Get()) uikit::PressCloseButton(go);
  // The close buttons need frames to take effect, and the stack size is only meaningful after
  // that.
  Settle();
  // Brings the stack back to its depth before the tap: with 1 window before and 3 now, the top two
  // are closed. Windows that were open earlier are left alone.
  QVUIWindowMgr* stack = QVUIWindowMgr::SharedInstance();
  while (stack && stack->GetStackSize() > stackBefore && stack->GetTop()) QVUIWindowMgr::CloseWindow(stack->GetTop()->WndID());
  // Handles of destroyed windows give null here. Whatever is still visible is hidden so that it
  // can't cover the next button.
  for (const auto& root : roots)
    if (engine::GameObject* go = root.Get(); go && go->activeInHierarchy()) go->SetActive(false);
  Settle();
}

// Taps each button of the city screen in turn and says what it opened.
int RunCityButtonsDemo(QVCityMainScreen* city, const std::function<void(const std::string&)>& say) {
  say("---- the city's buttons ----");
  // Unfolds only a folded list, as a tap on an open one would fold it. The pause lets the slide
  // end before its buttons are tapped.
  if (!city->FoldBtnIsOn() && Tap(city->m_foldBtn.Get())) engine::Engine::RunFor(1.5);
  // The table keeps the addresses of the handles, not the buttons, so each button is looked up at
  // its turn and one destroyed meanwhile reads as null. The order here is the order of the taps.
  const std::vector<const engine::Handle<engine::GameObject>*> buttons = {
      &city->m_characterBtn, &city->m_bagbutton, &city->m_friendBtn, &city->m_guildBtn, &city->m_shopButton,
      &city->m_pvpBtn, &city->m_fetterBtn, &city->m_mainHeroBtn, &city->m_characterCenterBtn, &city->m_egeBtn,
      &city->m_topUpgradeBtn, &city->m_sevenActivitybtn, &city->m_taskbutton, &city->m_MailboxBtn,
      &city->m_chattingBtn, &city->m_rankbutton, &city->m_portraitBtn, &city->m_attendanceBtn, &city->m_activityBtn,
      &city->m_wealBtn, &city->m_rechargeBtn, &city->m_shopMallBtn, &city->m_mysticalShopBtn, &city->m_luckyBtn,
      &city->m_godBtn, &city->m_inscenseBtn, &city->m_themeBtn, &city->m_flashMythBtn, &city->m_everyGiftBtn,
      &city->m_vipGiftBtn, &city->m_rechargeRankBtn, &city->m_diamondRankBtn, &city->m_sevenTargetBtn,
      &city->m_quarterlyPassBtn, &city->m_noviceBonusBtn, &city->m_giftBagBtn, &city->m_onLineRewardBtn,
      &city->m_userCenterBtn, &city->m_wheelMgBtn, &city->m_marketBtn};
  std::string hidden;
  int tapped = 0;
  for (const auto* handle : buttons) {
    engine::GameObject* button = handle->Get();
    if (!button) continue;
    // An inactive button is collected for the closing line, while one that doesn't exist is
    // skipped without a word.
    if (!button->activeInHierarchy()) {
      hidden += (hidden.empty() ? "" : ", ") + button->name();
      continue;
    }
    // Both the shown objects and the stack depth must be noted before the tap, since they are what
    // the opened windows are measured against.
    const auto before = QVShownObjects();
    const int stackBefore = QVUIWindowMgr::SharedInstance() ? QVUIWindowMgr::SharedInstance()->GetStackSize() : 0;
    if (!Tap(button)) {
      // Casts a ray at the button's own screen point to name what lies on top of it.
      engine::GameObject* hit = uikit::TouchDriver::Raycast(uikit::TouchDriver::ScreenPointOf(button));
      say("  " + button->name() + ": covered by " + (hit ? hit->name() : "nothing") +
          (hit && hit->parent() ? " under " + hit->parent()->name() : "") + ", takes no tap");
      continue;
    }
    // Counts the taps that landed, whether or not a window followed; a single one is enough for
    // the result 0.
    ++tapped;
    Settle();
    const auto opened = uikit::NewlyShown(before);
    if (opened.empty()) {
      say("  " + button->name() + ": opens nothing");
      continue;
    }
    // One tap may show several roots. They are all described before CloseShown, which can destroy
    // them.
    for (engine::GameObject* root : opened) {
      const std::string line = uikit::FirstLine(root);
      say("  " + button->name() + ": " + root->name() + (line.empty() ? "" : " \"" + line + "\""));
    }
    CloseShown(opened, stackBefore);
  }
  if (!hidden.empty()) say("  not shown for this trainer: " + hidden);
  // Leaves the list folded at the end, even if it was open when the demo began.
  if (city->FoldBtnIsOn() && Tap(city->m_foldBtn.Get())) engine::Engine::RunFor(1.5);
  return tapped > 0 ? 0 : 1;
}

}  // namespace

int RunCityButtonsDemo(const std::function<void(const std::string&)>& say) {
  QVCityMainScreen* city = QVCityMainScreen::Get();
  if (!city) return say("city demo failed: no city screen over the map"), 1;
  return RunCityButtonsDemo(city, say);
}

int RunCityDemo(const std::function<void(const std::string&)>& say) {
  QVCityMainScreen* city = QVCityMainScreen::Get();
  if (!city) return say("city demo failed: no city screen over the map"), 1;
  // The bar's first replies (action points and their offer).
  engine::Engine::RunUntil(
      [] {
        // Ready means that the bar exists, the action points carry a time and the gold label isn't
        // empty. A missing gold label reads as "-" and so doesn't hold up the wait.
        const QVCurrencyController* bar = QVCurrencyController::m_self;
        return bar && QVCurrencyController::ApContext().m_lastRealTime > 0 && Text(bar->m_goldLabel) != "";
      },
      10);
  engine::Engine::RunFor(1.1);
  // Fetched again and checked, because the wait above may also have ended by running out of time.
  const QVCurrencyController* bar = QVCurrencyController::m_self;
  if (!bar) return say("city demo failed: no currency bar"), 1;
  say(fmt::format("the city screen: level {}, \"{}\", VIP {}, power {}, experience {}, fatigue {}, clock \"{}\"",
                  Text(city->m_lvLabel), Text(city->m_nameLabel), Text(city->m_vipLabel), Text(city->m_powerLabel),
                  Text(city->m_playerExpLabel), Text(city->m_tiredLabel), Text(city->m_beiJingTimeLab)));
  say(fmt::format("the currency bar: gold {}, crystal {}, AP {} (next point in {}), ore {}", Text(bar->m_goldLabel),
                  Text(bar->m_crystalLabel), Text(bar->m_apLabel), Text(bar->m_apCountDownLabel), Text(bar->m_oreLabel)));

  if (!Tap(city->m_foldBtn.Get())) return say("city demo failed: the fold button took no tap"), 1;
  engine::Engine::RunFor(1.5);
  std::string out;
  for (const auto& b : city->m_foldBtnsList)
    if (b && b->activeSelf()) out += fmt::format(" {}@{:.0f}", b->name(), b->transform().localPosition.x);
  say("taps the fold button: the buttons slide out:" + out);
  if (!Tap(city->m_foldBtn.Get())) return say("city demo failed: the fold button took no second tap"), 1;
  engine::Engine::RunFor(1.5);
  size_t shown = 0;
  // Each active button adds 1 and each null or inactive one 0, so a fully folded list gives 0.
  for (const auto& b : city->m_foldBtnsList) shown += b && b->activeSelf();
  say(fmt::format("taps it again: the buttons fold in ({} still shown)", shown));
  // The fold state and the count must both say "folded" before the task demo starts.
  if (city->FoldBtnIsOn() || shown != 0) return 1;
  // Comes last because the hand-in can change the level and gold that were read above.
  return RunTaskDemo(say);
}

}  // namespace demo
