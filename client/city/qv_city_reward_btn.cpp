/*
 * Runs the countdown on a city button that opens the activities window when clicked. Start takes
 * the remaining seconds and their clock reading from the hero data, and SetTime later replaces
 * both with its caller's values. Either way the Count coroutine calls Step about once a second,
 * and ShowLeftTime turns the result into text. The remaining time and the last reading must move
 * together, or elapsed time would be charged twice or lost.
 */
#include "client/city/qv_city_reward_btn.h"

#include <fmt/format.h>

#include "client/app/qv_app_manager.h"
#include "client/core/qv_utils.h"
#include "client/net/qv_platform_data_mgr.h"
#include "client/player/qv_city_stores.h"
#include "client/player/qv_player.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/scheduler.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"

namespace {
// Readings passed in as the last time must come from this same real-time clock, since Step
// subtracts them from it.
float Now() { return engine::Time::realtimeSinceStartup(); }
}  // namespace

// The level threshold is parsed from a localization entry, so that text must stay a plain number.
bool QVCityRewardBtn::Hidden() {
  return QVAppManager::IsApCheck() || QVPlatformDataMgr::SharedInstance()->IsFakeModel() ||
         QVPlayer::sharedInstance()->GetLv() < QVUtils::ParseInt(uikit::Localization::Get("ACTIVITY_OPEN_LV"));
}

// Opens the ongoing-activities window.
void QVCityRewardBtn::HandleOnClickCb() { QVUIDataMgr::Instance()->OpenUI(OPENUI_ACTIVITY_HAPPLY); }

void QVCityRewardBtn::Awake() {
  engine::GameObject* go = gameObject();
  auto label = [go](const char* path) {
    engine::GameObject* c = go->Find(path);
    return engine::Handle<uikit::UILabel>(c ? c->GetComponent<uikit::UILabel>() : nullptr);
  };
  m_tips = label("Tips");
  m_time = label("Time");
  m_backgound = engine::Handle<uikit::UISprite>(go->GetComponent<uikit::UISprite>());
  qvui::OnClick(go, [](engine::GameObject*) { HandleOnClickCb(); });
  m_self = this;
}

void QVCityRewardBtn::Start() {
  const QVGetHeroData* hero = QVGetHeroData::GetInstance();
  // A remaining time of -1 means there is nothing to count down, so the button goes away before
  // any state is filled in.
  if (hero->m_getHeroRemainTime == -1) {
    gameObject()->SetActive(false);
    return;
  }
  m_lastTime = hero->m_getHerolastTime;
  m_leftTime = hero->m_getHeroRemainTime;
  SetSprite(hero->m_id);
  ShowLeftTime(m_leftTime);
  if (Hidden()) return gameObject()->SetActive(false);
  StartCoroutine("Count", Count());
}

void QVCityRewardBtn::OnDestroy() {
  // Clears the shared pointer only if it still points here, so destroying an older button does not
  // drop a newer one.
  if (m_self == this) m_self = nullptr;
}

void QVCityRewardBtn::SetSprite(int32_t type) {
  uikit::UISprite* bg = m_backgound.Get();
  if (!bg) return;
  // Kinds other than 2 and 7 keep the sprite already set.
  if (type == 2) bg->set_spriteName(kSpriteKind2);
  if (type == 7) bg->set_spriteName(kSpriteKind7);
}

void QVCityRewardBtn::Step() {
  m_currentTime = Now();
  const float gap = m_currentTime - m_lastTime;
  if (gap < 1 || m_leftTime <= 0) return;
  // Only whole seconds are charged: with 10 left and a gap of 2.7, 8 remain and 0.7 carries over.
  // A long gap can take the count below zero, which ShowLeftTime treats as ready.
  const int32_t whole = static_cast<int32_t>(gap);
  m_leftTime -= whole;
  // The fraction counts toward the next step.
  m_lastTime += static_cast<float>(whole);
  ShowLeftTime(m_leftTime);
}

engine::Routine QVCityRewardBtn::Count() {
  for (;;) {
    Step();
    if (m_leftTime <= 0) co_return;
    // Sleeps until the next whole second is due: a carried 0.7 gives a wait of about 0.3. The
    // floor keeps the wait positive when that moment has already passed.
    co_await engine::WaitForSecondsRealtime(std::max(0.001f, 1 - (Now() - m_lastTime)));
  }
}

void QVCityRewardBtn::ShowLeftTime(int32_t s) {
  uikit::UILabel* time = m_time.Get();
  uikit::UILabel* tips = m_tips.Get();
  auto show = [](uikit::UILabel* l, bool on) {
    if (l) l->gameObject()->SetActive(on);
  };
  if (s < 1) {
    show(time, false);
    show(tips, true);
    if (tips) tips->set_text(uikit::Localization::Get("TASK_CANGET"));
  } else if (s >= 86400) {
    show(time, false);
    show(tips, true);
    // Whole days plus one, so 86400 to 172799 seconds all give 2; 86399 falls to the clock form as
    // 23:59:59.
    if (tips) tips->set_text(uikit::Localization::Format("LEFT_DAYS", s / 86400 + 1));
  } else {
    show(time, true);
    show(tips, false);
    if (time) time->set_text(fmt::format("{:02}:{:02}:{:02}", (s % 86400) / 3600, (s % 3600) / 60, s % 60));
  }
}

void QVCityRewardBtn::SetTime(int32_t lefttime, float lasttime, int32_t type) {
  if (Hidden()) return gameObject()->SetActive(false);
  m_lastTime = lasttime;
  m_leftTime = lefttime;
  gameObject()->SetActive(lefttime != -1);
  SetSprite(type);
  if (lefttime != -1) {
    ShowLeftTime(lefttime);
    // Ends the earlier loop first, so repeated calls leave one countdown running. With -1 a loop
    // still running stops by itself, as the stored time is below zero.
    StopCoroutine("Count");
    StartCoroutine("Count", Count());
  }
}
