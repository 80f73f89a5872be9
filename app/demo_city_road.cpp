#include "app/demo_city_road.h"

#include <fmt/format.h>

#include "client/city/qv_city_main_screen.h"
#include "client/city/qv_currency_controller.h"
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
  return city->FoldBtnIsOn() || shown != 0 ? 1 : 0;
}

}  // namespace demo
