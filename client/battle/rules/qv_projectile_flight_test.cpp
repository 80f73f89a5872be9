// A projectile's flight on the battle clock alone, with no engine: when the
// hit lands, that it lands once, and when the projectile ends.

#include "client/battle/rules/qv_projectile_flight.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kStep = 1.0 / 30;

// Places the flight's steps on the clock itself, each in its own listing
// place, as a routine or a delayed destroy would take them in a frame.
class ClockCarrier final : public QVBattleClock::Carrier {
 public:
  void Carry(QVBattleClock& clock, QVBattleClock::EventId id, QVBattlePhase phase, float delay) override {
    placed[id] = clock.Post(phase, delay, clock.NewListing(), [&clock, id] { clock.Fire(id); });
  }
  void Uncarry(QVBattleClock& clock, QVBattleClock::EventId id) override { clock.Cancel(placed[id]); }
  std::map<QVBattleClock::EventId, QVBattleClock::EventId> placed;
};

class Shot final : public QVProjectileFlight::Host {
 public:
  explicit Shot(QVBattleClock& clock, QVProjectileFlight::Course course) : clock_(clock), course_(course) {}
  QVProjectileFlight::Course ProjectileCourse() const override { return course_; }
  void ProjectileHits() override { events.push_back("hit at " + std::to_string(clock_.ReadNow().time)); }
  void ProjectileEnds() override { events.push_back("end at " + std::to_string(clock_.ReadNow().time)); }
  std::vector<std::string> events;

 private:
  QVBattleClock& clock_;
  QVProjectileFlight::Course course_;
};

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
  QVProjectileFlight::Course arc = Straight(2, 0);
  arc.parabola = true;
  arc.generateTime = 0.25f;
  QVProjectileFlight::Course atTarget;
  atTarget.speed = 5;
  atTarget.generatedAtTarget = true;
  atTarget.hitDelay = 0.4f;
  QVProjectileFlight::Course combo = Straight(3, 0);
  combo.comboHitDelay = 0.15f;
  QVProjectileFlight::Course still;  // no speed: lands at once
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
}

// One projectile launched on a clock of its own, its steps carried (true) or
// posted by the flight itself: the same steps at the same times either way.
class FlightOnTheClock : public ::testing::TestWithParam<bool> {
 protected:
  Shot& Launch(const QVProjectileFlight::Course& course) {
    shot_ = std::make_unique<Shot>(clock_, course);
    flight_ = std::make_unique<QVProjectileFlight>(clock_, GetParam() ? &carrier_ : nullptr, *shot_);
    flight_->Start();
    return *shot_;
  }
  void RunToTheEnd() {
    for (int i = 0; i < 100 && !flight_->Ended(); ++i) clock_.RunFrame(kStep);
  }
  bool Contact() { return flight_->Contact(); }

  QVBattleClock clock_;
  ClockCarrier carrier_;
  std::unique_ptr<Shot> shot_;
  std::unique_ptr<QVProjectileFlight> flight_;
};

TEST_P(FlightOnTheClock, HitsOnceByTimeAndEndsAfterItsDelay) {
  Shot& shot = Launch(Straight(1, 0.5f));
  // 0.3003 s of flight, nothing else: the clock goes straight to the hit, and
  // on to the end 0.5 s later.
  RunToTheEnd();
  EXPECT_EQ(shot.events, (std::vector<std::string>{"hit at 0.300300", "end at 0.800300"}));
  EXPECT_TRUE(flight_->HadHit());
  EXPECT_EQ(clock_.PendingCount(), 0u);
}

TEST_P(FlightOnTheClock, AContactTakesTheHitOnceAndDropsTheTimedLanding) {
  QVProjectileFlight::Course c = Straight(4, 0);
  c.comboHitDelay = 0.1f;
  Shot& shot = Launch(c);
  EXPECT_TRUE(Contact());
  EXPECT_FALSE(Contact());  // taken already
  RunToTheEnd();
  // 0.1 s after the contact, not after the 0.4 s flight; the end in the same
  // frame's destroys.
  EXPECT_EQ(shot.events, (std::vector<std::string>{"hit at 0.100000", "end at 0.100000"}));
  EXPECT_EQ(clock_.PendingCount(), 0u);
}

TEST_P(FlightOnTheClock, GoneBeforeItsHitEndsOnceWithoutHitting) {
  Shot& shot = Launch(Straight(2, 0));
  flight_->End();
  flight_->End();
  EXPECT_FALSE(Contact());
  for (int i = 0; i < 30; ++i) clock_.RunFrame(kStep);
  EXPECT_EQ(shot.events, (std::vector<std::string>{"end at 0.000000"}));
  EXPECT_FALSE(flight_->Landed());
}

TEST_P(FlightOnTheClock, StandingStillHitsAtOnceInItsStart) {
  Shot& shot = Launch(QVProjectileFlight::Course{});
  EXPECT_EQ(shot.events, (std::vector<std::string>{"hit at 0.000000"}));
  clock_.RunFrame(kStep);  // the end, in the frame's destroys
  EXPECT_EQ(shot.events.back(), "end at 0.033333");
}

INSTANTIATE_TEST_SUITE_P(CarriedOrOnTheClock, FlightOnTheClock, ::testing::Bool());

// On the clock alone, a host that tears its projectile down when the end is
// due ends the flight from there, once, and the flight it freed is not
// touched again.
TEST(ProjectileFlight, AHostTearingItsProjectileDownEndsItOnce) {
  class TornDown final : public QVProjectileFlight::Host {
   public:
    explicit TornDown(QVBattleClock& clock) : flight(std::make_unique<QVProjectileFlight>(clock, nullptr, *this)) {}
    QVProjectileFlight::Course ProjectileCourse() const override { return Straight(1, 0.2f); }
    void ProjectileHits() override { events.push_back("hit"); }
    void ProjectileEnds() override { events.push_back("end"); }
    bool ProjectileEndDue() override {
      events.push_back("torn down");
      flight->End();
      flight.reset();
      return true;
    }
    std::unique_ptr<QVProjectileFlight> flight;
    std::vector<std::string> events;
  };
  QVBattleClock clock;
  TornDown shot(clock);
  shot.flight->Start();
  for (int i = 0; i < 60; ++i) clock.RunFrame(kStep);
  EXPECT_EQ(shot.events, (std::vector<std::string>{"hit", "torn down", "end"}));
  EXPECT_EQ(clock.PendingCount(), 0u);
}

}  // namespace
