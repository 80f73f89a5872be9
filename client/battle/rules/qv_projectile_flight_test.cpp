// A projectile's flight times: when the hit lands, after a contact too, and
// when the projectile ends.

#include "client/battle/rules/qv_projectile_flight.h"

#include <gtest/gtest.h>

namespace {

// The distance cancels out: speed is 3.33 times it, so any positive distance flies for 1 / 3.33,
// about 0.3 seconds.
QVProjectileFlight::Course Straight(float distance, float endDelay) {
  QVProjectileFlight::Course c;
  c.distance = distance;
  c.speed = distance * 3.33f;
  c.endDelay = endDelay;
  return c;
}

TEST(ProjectileFlight, LandingDelayOfEachKindOfCourse) {
  struct Row {
    const char* kind;
    QVProjectileFlight::Course course;
    float landing;
    float contact;
  };
  // An arc ignores its speed: 0.25 of generate time plus the fixed second lands at 1.25.
  QVProjectileFlight::Course arc = Straight(2, 0);
  arc.parabola = true;
  arc.generateTime = 0.25f;
  QVProjectileFlight::Course atTarget;
  // The speed is above zero so that generatedAtTarget alone is what skips the flight, leaving just
  // the 0.4 hit delay.
  atTarget.speed = 5;
  atTarget.generatedAtTarget = true;
  atTarget.hitDelay = 0.4f;
  QVProjectileFlight::Course combo = Straight(3, 0);
  combo.comboHitDelay = 0.15f;
  QVProjectileFlight::Course still;  // no speed: lands at once
  // Must show up in neither delay, as a hit delay counts only for a course generated at the
  // target.
  still.hitDelay = 0.7f;
  const Row rows[] = {
      {"straight", Straight(2, 0), 1 / 3.33f, 0},
      {"arc after its generate time", arc, 1.25f, 0},
      {"made at the target", atTarget, 0.4f, 0.4f},
      {"combo hit", combo, 1 / 3.33f + 0.15f, 0.15f},
      {"standing still", still, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.kind);
    EXPECT_NEAR(QVProjectileFlight::LandingDelay(r.course), r.landing, 1e-5);
    EXPECT_NEAR(QVProjectileFlight::ContactDelay(r.course), r.contact, 1e-5);
  }
  EXPECT_FLOAT_EQ(QVProjectileFlight::EndDelay(Straight(2, 0.6f)), 0.6f);
  EXPECT_FLOAT_EQ(QVProjectileFlight::EndDelay(Straight(2, -1)), 0);  // none below 0
}

}  // namespace
