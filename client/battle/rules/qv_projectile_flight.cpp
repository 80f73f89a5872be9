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

void QVProjectileFlight::Start() {
  const float delay = LandingDelay(m_host.ProjectileCourse());
  auto landing = [this] {
    m_landing = 0;
    if (m_hadHit) return;
    m_hadHit = true;
    Land();
  };
  if (delay > 0)
    m_landing = m_clock.PostCarried(m_carrier, QVBattlePhase::Routines, delay, landing);
  else
    landing();
}

bool QVProjectileFlight::Contact() {
  if (m_hadHit || m_ended) return false;
  m_hadHit = true;
  if (m_landing) m_clock.Cancel(std::exchange(m_landing, 0));
  const float wait = ContactDelay(m_host.ProjectileCourse());
  if (wait > 0) {
    m_landing = m_clock.PostCarried(m_carrier, QVBattlePhase::Routines, wait, [this] {
      m_landing = 0;
      Land();
    });
  } else {
    Land();
  }
  return true;
}

void QVProjectileFlight::Land() {
  if (m_landed || m_ended) return;
  m_landed = true;
  m_host.ProjectileHits();
  if (m_ended) return;  // the hit ended it
  m_end = m_clock.PostCarried(m_carrier, QVBattlePhase::EndOfFrame, EndDelay(m_host.ProjectileCourse()), [this] {
    m_end = 0;
    End();
  });
}

void QVProjectileFlight::End() {
  if (m_ended) return;
  m_ended = true;
  // What carried them ends with the projectile.
  if (m_landing) m_clock.Forget(std::exchange(m_landing, 0));
  if (m_end) m_clock.Forget(std::exchange(m_end, 0));
  m_host.ProjectileEnds();
}
