#include "client/battle/rules/qv_projectile_flight.h"

#include <algorithm>
#include <utility>

namespace {

// An arc always takes one second.
constexpr float kParabolaSeconds = 1.0f;

}  // namespace

float QVProjectileFlight::LandingDelay(const Course& course) {
  float delay = 0;
  if (course.speed > 0 && !course.generatedAtTarget) {
    delay += course.generateTime;
    delay += course.parabola ? kParabolaSeconds : course.distance / course.speed;
  }
  if (course.comboHitDelay > 0)
    delay += course.comboHitDelay;
  else if (course.generatedAtTarget)
    delay += course.hitDelay;
  return std::max(delay, 0.0f);
}

float QVProjectileFlight::ContactDelay(const Course& course) {
  if (course.comboHitDelay > 0) return course.comboHitDelay;
  return course.generatedAtTarget ? course.hitDelay : 0.0f;
}

float QVProjectileFlight::EndDelay(const Course& course) { return std::max(course.endDelay, 0.0f); }

void QVProjectileFlight::Start(QVBattleClock& clock, QVBattleClock::Carrier& carrier, Host& host) {
  const float delay = LandingDelay(host.ProjectileCourse());
  auto landing = [this, &clock, &carrier, &host] {
    m_landing = 0;
    if (m_hadHit) return;
    m_hadHit = true;
    Land(clock, carrier, host);
  };
  if (delay > 0)
    m_landing = clock.PostCarried(carrier, QVBattlePhase::Routines, delay, landing);
  else
    landing();
}

bool QVProjectileFlight::Contact(QVBattleClock& clock, QVBattleClock::Carrier& carrier, Host& host) {
  if (m_hadHit || m_ended) return false;
  m_hadHit = true;
  if (m_landing) clock.Cancel(std::exchange(m_landing, 0));
  const float wait = ContactDelay(host.ProjectileCourse());
  if (wait > 0) {
    m_landing = clock.PostCarried(carrier, QVBattlePhase::Routines, wait, [this, &clock, &carrier, &host] {
      m_landing = 0;
      Land(clock, carrier, host);
    });
  } else {
    Land(clock, carrier, host);
  }
  return true;
}

void QVProjectileFlight::Land(QVBattleClock& clock, QVBattleClock::Carrier& carrier, Host& host) {
  if (m_landed || m_ended) return;
  m_landed = true;
  host.ProjectileHits();
  if (m_ended) return;  // the hit ended it
  m_end = clock.PostCarried(carrier, QVBattlePhase::EndOfFrame, EndDelay(host.ProjectileCourse()), [this, &clock, &host] {
    m_end = 0;
    End(clock, host);
  });
}

void QVProjectileFlight::End(QVBattleClock& clock, Host& host) {
  if (m_ended) return;
  m_ended = true;
  // What carried them ends with the projectile.
  if (m_landing) clock.Forget(std::exchange(m_landing, 0));
  if (m_end) clock.Forget(std::exchange(m_end, 0));
  host.ProjectileEnds();
}
