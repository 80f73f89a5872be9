#include "app/demo_city_road.h"

#include <fmt/format.h>

#include "client/city/qv_city_main_screen.h"
#include "client/city/qv_city_task_window.h"
#include "client/city/qv_currency_controller.h"
#include "client/city/qv_task_controller.h"
#include "client/city/qv_task_reward_window.h"
#include "client/city/qv_user_account_upgrade_window.h"
#include "client/ui/qv_ui_item_slot.h"
#include "client/core/qv_macro.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/player/qv_player.h"
#include "client/world/qv_top_dialog.h"
#include "platform/events/messenger.h"
#include "platform/engine/engine.h"
#include "platform/uikit/touch.h"

namespace demo {

namespace {

std::string Text(const engine::Handle<uikit::UILabel>& label) { return label ? label->text() : std::string("-"); }

bool Tap(engine::GameObject* go) {
  if (!go) return false;
  engine::Engine::RunUntil([go] { return uikit::TouchDriver::Raycast(uikit::TouchDriver::ScreenPointOf(go)) == go; }, 5);
  return uikit::TouchDriver::Press(go) == go;
}

// The first main task handed in from the tracker: its words, its rewards,
// the level-up and the next task.
int RunTaskDemo(const std::function<void(const std::string&)>& say) {
  engine::Engine::RunUntil([] { return QVTaskController::Get()->getCurrentMainTesk().has_value(); }, 10);
  QVCityTaskWindow* tracker = QVCityTaskWindow::getInstance();
  QVCityMainTaskItem* row = tracker ? tracker->MainTask() : nullptr;
  if (!row || !row->data()) return say("task demo failed: the tracker shows no task"), 1;
  say(fmt::format("the task tracker: \"{}\" ({} of {})", Text(row->m_taskText), row->data()->progress, row->data()->target));
  if (row->data()->progress < row->data()->target) return say("task demo failed: the first task is not done"), 1;
  const int32_t level = QVPlayer::sharedInstance()->GetLv();
  if (!Tap(row->m_taskBtn.Get())) return say("task demo failed: the tracker's button took no tap"), 1;
  say("taps the tracker's button: the hand-in request goes out");
  engine::Engine::RunUntil([] { return QVTopDialog::Instance() && QVTopDialog::Instance()->isShown(); }, 10);
  for (int taps = 0; taps < 40 && !QVTaskRewardWindow::Current(); ++taps) {
    QVTopDialog* bubble = QVTopDialog::Instance();
    if (bubble && bubble->isShown()) {
      const std::string line = bubble->shownLine();
      events::Messenger::Broadcast<>(QVMacro::DIALOG_TOUCH_SCENE);  // the tap catcher's tap
      if (!line.empty() && (bubble->shownLine() != line || !bubble->isShown())) say("  says: \"" + line + "\"");
    }
    engine::Engine::RunFor(0.3);
  }
  QVTaskRewardWindow* reward = QVTaskRewardWindow::Current();
  if (!reward) return say("task demo failed: no reward window"), 1;
  engine::Engine::RunFor(1.5);
  for (engine::GameObject* entry : reward->m_itemNode->gameObject()->children()) {
    auto* slot = entry->GetComponent<QVUIItemBaseSlot>();
    if (!slot || !slot->m_itemData || !slot->m_itemData->m_pbItem) continue;
    const auto* info = QVItemDataMgr::GetLocalItemInfo(slot->m_itemData->m_pbItem->itemId);
    say(fmt::format("  reward: {} x{}{}", info ? info->m_name : std::to_string(slot->m_itemData->m_pbItem->itemId),
                    slot->m_itemData->m_pbItem->itemCount, entry->activeSelf() ? "" : " (hidden)"));
  }
  if (!Tap(reward->m_coverBackg.Get())) {
    engine::GameObject* hit = uikit::TouchDriver::Raycast(uikit::TouchDriver::ScreenPointOf(reward->m_coverBackg.Get()));
    std::string path;
    for (engine::GameObject* g = hit; g; g = g->parent()) path = g->name() + "/" + path;
    return say("task demo failed: the reward cover took no tap (" + path + ")"), 1;
  }
  engine::Engine::RunFor(0.5);
  if (auto* upgrade = engine::FindObjectOfType<QVUserAccountUpgradeWindow>()) {
    say(fmt::format("the level-up window: level {} to {}", level, QVPlayer::sharedInstance()->GetLv()));
    if (!Tap(upgrade->m_bgCollider.Get())) return say("task demo failed: the level-up window took no tap"), 1;
    engine::Engine::RunFor(0.5);
  }
  const QVPlayer& p = *QVPlayer::sharedInstance();
  row = tracker->MainTask();
  say(fmt::format("after the hand-in: gold {}, level {}; the tracker shows \"{}\"", p.GetGold(), p.GetLv(),
                  row && row->model() ? row->model()->questName : std::string("-")));
  return row && row->data() && row->data()->taskId != 1 ? 0 : 1;
}

}  // namespace

int RunCityDemo(const std::function<void(const std::string&)>& say) {
  QVCityMainScreen* city = QVCityMainScreen::Get();
  if (!city) return say("city demo failed: no city screen over the map"), 1;
  // The bar's first replies (action points and their offer).
  engine::Engine::RunUntil(
      [] {
        const QVCurrencyController* bar = QVCurrencyController::m_self;
        return bar && QVCurrencyController::ApContext().m_lastRealTime > 0 && Text(bar->m_goldLabel) != "";
      },
      10);
  engine::Engine::RunFor(1.1);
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
  for (const auto& b : city->m_foldBtnsList) shown += b && b->activeSelf();
  say(fmt::format("taps it again: the buttons fold in ({} still shown)", shown));
  if (city->FoldBtnIsOn() || shown != 0) return 1;
  return RunTaskDemo(say);
}

}  // namespace demo
