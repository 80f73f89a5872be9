#pragma once
// A projectile's flight on the battle clock: when its hit lands, that it
// lands once, and when the projectile ends. Plain numbers and steps; what a
// hit does and what is shown of it is the host's.
//
// A hit lands by time, never by waiting for a contact or an exact position:
// generate time + flight time + combo or hit delay of game time. A contact
// with the current target may land it earlier; either way it lands once, so
// no projectile can stall a battle.

#include "client/battle/rules/qv_battle_clock.h"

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

  // What the battle does at the flight's steps.
  class Host {
   public:
    // The course as it stands now (read at each step, as the projectile's
    // record may be changed by the rules while it flies).
    virtual Course ProjectileCourse() const = 0;
    // The hit lands (once).
    virtual void ProjectileHits() = 0;
    // The projectile is gone.
    virtual void ProjectileEnds() = 0;
    // A flight on the clock alone: its end is due now. True when the host
    // ended the flight itself (End, from what it tore down; the flight may
    // be gone with it); false leaves the end to the flight.
    virtual bool ProjectileEndDue() { return false; }

   protected:
    ~Host() = default;
  };

  // Game seconds from the start of flight to the hit.
  static float LandingDelay(const Course& course);
  // Game seconds from a contact to the hit.
  static float ContactDelay(const Course& course);
  // Game seconds from the hit to the end (none below 0).
  static float EndDelay(const Course& course);

  // A flight on `clock`, its steps placed by `carrier` (none: posted on the
  // clock itself, each in a listing place of its own, as a routine started
  // then would take it), done by `host`.
  QVProjectileFlight(QVBattleClock& clock, QVBattleClock::Carrier* carrier, Host& host)
      : m_clock(clock), m_carrier(carrier), m_host(host) {}
  QVProjectileFlight(const QVProjectileFlight&) = delete;
  QVProjectileFlight& operator=(const QVProjectileFlight&) = delete;

  // The flight starts: the hit lands LandingDelay from now (at once for none).
  void Start();
  // A contact with the current target takes the hit ContactDelay from now,
  // the timed landing dropped; false when the hit was taken already.
  bool Contact();
  // The projectile is gone (after its hit or not): the host is told once.
  void End();

  bool HadHit() const { return m_hadHit; }
  bool Landed() const { return m_landed; }
  bool Ended() const { return m_ended; }

 private:
  void Land();
  // A step of the flight in `phase`, `delaySeconds` from now.
  QVBattleClock::EventId Post(QVBattlePhase phase, float delaySeconds, QVBattleClock::Call call);
  // Drops a step not yet run.
  void Drop(QVBattleClock::EventId id);

  // The steps' calls hold only the flight, so posting one allocates nothing.
  QVBattleClock& m_clock;
  QVBattleClock::Carrier* m_carrier;
  Host& m_host;
  QVBattleClock::EventId m_landing = 0;
  QVBattleClock::EventId m_end = 0;
  bool m_hadHit = false;  // the hit is taken (it may wait yet)
  bool m_landed = false;
  bool m_ended = false;
};
