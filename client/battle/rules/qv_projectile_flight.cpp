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
    m_landing = Post(QVBattlePhase::Routines, delay, landing);
  else
    landing();
}

bool QVProjectileFlight::Contact() {
  if (m_hadHit || m_ended) return false;
  m_hadHit = true;
  if (m_landing) m_clock.Cancel(std::exchange(m_landing, 0));
  const float wait = ContactDelay(m_host.ProjectileCourse());
  if (wait > 0) {
    m_landing = Post(QVBattlePhase::Routines, wait, [this] {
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
  m_end = Post(QVBattlePhase::EndOfFrame, EndDelay(m_host.ProjectileCourse()), [this] {
    m_end = 0;
    // Carried, the end comes with what carries it; on the clock alone the
    // host may tear the projectile down first, as the engine would.
    if (m_carrier || !m_host.ProjectileEndDue()) End();
  });
}

void QVProjectileFlight::End() {
  if (m_ended) return;
  m_ended = true;
  // What carried them ends with the projectile.
  if (m_landing) Drop(std::exchange(m_landing, 0));
  if (m_end) Drop(std::exchange(m_end, 0));
  m_host.ProjectileEnds();
}

QVBattleClock::EventId QVProjectileFlight::Post(QVBattlePhase phase, float delaySeconds, QVBattleClock::Call call) {
  if (m_carrier) return m_clock.PostCarried(*m_carrier, phase, delaySeconds, std::move(call));
  return m_clock.Post(phase, delaySeconds, m_clock.NewListing(), std::move(call));
}

// A carried step's carrier ends with the projectile; the clock's own is cancelled.
void QVProjectileFlight::Drop(QVBattleClock::EventId id) {
  if (m_carrier)
    m_clock.Forget(id);
  else
    m_clock.Cancel(id);
}
