/*
 * Adds up the seconds until a projectile hits, counting flight only for a moving one not generated
 * at its target.
 */
#include "client/battle/rules/qv_projectile_flight.h"

#include <algorithm>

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
  // A combo delay replaces the hit delay instead of adding to it; without one, the hit delay
  // counts only when generated at the target.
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
