#pragma once
// A projectile's flight times: when its hit lands and when the projectile
// ends after it. Plain numbers; what a hit does and what is shown of it is
// the projectile's.
//
// A hit lands by time, never by waiting for a contact or an exact position:
// generate time + flight time + combo or hit delay of game time. A contact
// with the current target may land it earlier; either way it lands once, so
// no projectile can stall a battle.

#include <algorithm>

class QVProjectileFlight {
 public:
  // The numbers of one launch that time its flight.
  struct Course {
    float speed = 0;
    float distance = 0;  // from the launch point to the end point
    float generateTime = 0;
    bool parabola = false;  // an arc takes one second
    bool generatedAtTarget = false;
    float hitDelay = 0;
    float comboHitDelay = 0;
    float endDelay = 0;  // from the hit to the projectile's end
  };

  // Game seconds from the start of flight to the hit.
  static float LandingDelay(const Course& course) {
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
  // Game seconds from a contact to the hit.
  static float ContactDelay(const Course& course) {
    if (course.comboHitDelay > 0) return course.comboHitDelay;
    return course.generatedAtTarget ? course.hitDelay : 0.0f;
  }
  // Game seconds from the hit to the end (none below 0).
  static float EndDelay(const Course& course) { return std::max(course.endDelay, 0.0f); }

 private:
  // An arc always takes one second.
  static constexpr float kParabolaSeconds = 1.0f;
};
