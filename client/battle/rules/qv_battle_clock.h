#pragma once
// The battle's own clock: one queue of the battle's events, each run where
// the engine's frame pump runs the engine object it stands for, so a battle
// moved onto it keeps every order and every pace it had.
//
// A frame runs its phases in the pump's order: Start, Update, Timed (delayed
// calls), Routines, LateUpdate, EndOfFrame (delayed destroys). Within a phase:
//   Start       in the order of posting, posted before the frame;
//   Update,
//   LateUpdate  in listing order, posted before the phase began, or in its
//               walk for a place after the one running (an updater woken
//               by an earlier one's step);
//   Timed       earliest due first, then the order of posting; posted before
//               the frame;
//   Routines    in listing order (a routine keeps the place it was started
//               at, however often it waits), posted before the frame;
//   EndOfFrame  in the order of posting, those posted in the walk included.
// Timed, Routines and EndOfFrame events wait for their due game time too.
//
// Two ways to run it. Self-driven (RunFrame): the clock is the pump of its
// battle and steps its frames as the engine's pump would, a frame step at a
// time while something needs every frame, else straight to the next due
// event. Carried: while the battle's events still share frames with engine
// routines, an event posted with a Carrier is placed by it in the engine's
// own lists (a component start, a routine, a delayed destroy) and run with
// Fire where the engine reaches it. Main thread only.

#include <cstdint>
#include <exception>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

enum class QVBattlePhase : std::uint8_t { Start, Update, Timed, Routines, LateUpdate, EndOfFrame };

class QVBattleClock {
 public:
  using EventId = std::uint64_t;
  using Call = std::function<void()>;
  // The pump's slack when it compares a due time with its clock.
  static constexpr double kEpsilon = 1e-9;

  // Places a carried event in the engine's frame; the engine later runs
  // clock.Fire(id) at that place (or never, when what it rides on is gone).
  class Carrier {
   public:
    virtual void Carry(QVBattleClock& clock, EventId id, QVBattlePhase phase, float delaySeconds) = 0;
    // The event was cancelled: what carries it goes too.
    virtual void Uncarry(QVBattleClock& clock, EventId id) = 0;

   protected:
    ~Carrier() = default;
  };

  // The clock events are posted by: the engine's game clock for a carried
  // battle, the clock's own frames otherwise.
  struct Now {
    int frame = 0;
    double time = 0;
  };
  class Source {
   public:
    virtual Now Read() const = 0;

   protected:
    ~Source() = default;
  };

  QVBattleClock() = default;
  QVBattleClock(const QVBattleClock&) = delete;
  QVBattleClock& operator=(const QVBattleClock&) = delete;

  // Reads the time from `source` (none: the clock's own frames).
  void SetSource(const Source* source) { m_source = source; }
  Now ReadNow() const { return m_source ? m_source->Read() : m_now; }
  // Self-driven: the game seconds the last frame moved the clock by.
  double FrameDelta() const { return m_frameDelta; }

  // A new place in the listing order of Update, Routines and LateUpdate.
  std::uint64_t NewListing() { return ++m_lastListing; }

  // `call` in `phase`, `delaySeconds` of game time from now (Timed, Routines,
  // EndOfFrame; the others run at their phase's first turn). `listing` orders
  // Update, Routines and LateUpdate (NewListing); the others keep posting order.
  EventId Post(QVBattlePhase phase, float delaySeconds, std::uint64_t listing, Call call);
  // An Update step at `listing` that stays posted when it runs: it runs in
  // each Update phase from the next on, as one posting itself again first
  // would, until it is cancelled.
  EventId PostEachFrame(std::uint64_t listing, Call call);
  // What a routine-phase event waits for, as the pump tells its waits apart
  // when it passes through quiet frames.
  enum class RoutineWait : std::uint8_t {
    Plain,      // a step: a frame or seconds
    Pass,       // the frame a timed look counts its seconds from
    TimedLook,  // a look at state every few seconds
    FrameLook,  // a look at state each frame
    ClockLook,  // a look each frame at what may read the clock (no poll)
  };
  // A look with `lookMark` the activity count at its last look that found
  // nothing (kOpenLook: none since it began), or a pass with the mark its
  // look will have; `every` the seconds between timed looks.
  //
  // A look with nothing new to see since its mark would find nothing: the
  // clock does not run it, but takes it on to its next wait as its call
  // would (each frame: the next frame; timed: the pass of the next frame).
  // A pass is the clock's own: at its frame it becomes its timed look,
  // `every` seconds on. So `call` runs only for a look that may find
  // something, and then looks (it posts its next wait itself).
  //
  // A look may bring its condition (`condition`, which reads state alone and
  // outlives the event): the clock asks it itself in the look's turn, and a
  // look that finds nothing is taken on to its next wait in place, with no
  // call; `call` runs for one that holds, told so (TakeFoundAhead), or with
  // what its condition threw (TakeThrown). In a frame in which only such
  // looks and passes fall due, their conditions are asked before any phase,
  // in listing order: when none holds the frame runs no phase.
  static constexpr std::uint64_t kOpenLook = ~std::uint64_t{0};
  using Condition = std::function<bool()>;
  EventId PostRoutine(RoutineWait wait, float delaySeconds, std::uint64_t listing, std::uint64_t lookMark,
                      float every, Call call, const Condition* condition = nullptr);
  // In a look's call, asked once at its start: its condition was found to
  // hold in this frame, with nothing run since; or what it threw.
  bool TakeFoundAhead() { return std::exchange(m_foundAhead, false); }
  std::exception_ptr TakeThrown() { return std::exchange(m_thrown, nullptr); }
  // Anything a later look may see: every plain event run counts itself;
  // what runs outside the clock's events says so here.
  void NoteActivity() { ++m_activity; }
  std::uint64_t Activity() const { return m_activity; }
  // The same, placed by `carrier` in the engine's frame.
  EventId PostCarried(Carrier& carrier, QVBattlePhase phase, float delaySeconds, Call call);
  // Runs a carried event now; false when it ran or was cancelled before.
  bool Fire(EventId id);
  // Drops an event that has not run (a carried one with its carrier's
  // place); false when there is none.
  bool Cancel(EventId id);
  // Drops a carried event whose carrier went, leaving the carrier alone.
  void Forget(EventId id) { TakeCarried(id); }
  bool IsPending(EventId id) const { return QueuedSlot(id) != m_events.size() || CarriedSlot(id) != m_carried.size(); }
  std::size_t PendingCount() const { return m_eventCount + m_carriedCount; }

  // Self-driven: runs one frame of `frameStep` game seconds, or, when nothing
  // needs every frame, one that jumps to the next due event. Answers the
  // frame's time. A frame of one step whose only due events are passes and
  // timed looks with nothing new to see is one the pump passes through
  // without running, to start the passes' looks: the looks due in it are
  // taken in the next frame, as the pump takes them. A frame in which only
  // passes and looks with nothing new to see fall due, or looks whose
  // conditions asked ahead all find nothing, runs no phase: they are taken
  // on where they stand.
  double RunFrame(double frameStep);
  // Self-driven: frames as RunFrame runs them, up to and with the first that
  // runs a phase, or until the clock reaches `until` (which also bounds a
  // run in which only looks that find nothing are left). Answers the time.
  // The frames before it run no call: nothing another reads changes in them.
  double RunFrames(double frameStep, double until);
  // Self-driven, one frame at a given clock: every phase at `time` as frame
  // `frame` (later than the last).
  void RunFrameAt(int frame, double time);
  // Self-driven: the frame's due events of `phase` run now.
  void RunPhase(QVBattlePhase phase);

  // Drops every event and starts the clock again at frame 0, time 0.
  void Reset();

 private:
  static constexpr std::uint64_t kNotInWalk = ~std::uint64_t{0};
  struct Event {
    std::uint32_t use = 0;    // odd while the slot holds an event
    std::uint64_t order = 0;  // the order of posting
    QVBattlePhase phase = QVBattlePhase::Start;
    double due = 0;
    std::uint64_t postPhase = 0;  // the phase turn it was posted in
    std::uint64_t listing = 0;
    // Posted in its own phase's walk: the listing then running.
    std::uint64_t postedAfter = kNotInWalk;
    bool repeats = false;  // PostEachFrame
    Call call;
  };
  // Order within a phase: (due, listing, order of posting), due and listing
  // 0 where they do not order.
  using Key = std::tuple<double, std::uint64_t, std::uint64_t>;
  // A phase's events in their order, each in a reused slot of m_events: a
  // battle posts thousands of steps and holds a few dozen at a time.
  // What a frame's walks and looks ahead read is kept in the entry itself,
  // so they pass over waiting events without reaching their slots.
  struct Entry {
    Key key;
    std::uint32_t slot;
    int postFrame;
    double due;
    RoutineWait wait;
    float every;  // a timed look's seconds between looks
    std::uint64_t lookMark;
    const Condition* condition;  // a look's, the clock's to ask; none: its call asks
    bool foundAhead;             // its condition was found to hold in this frame
  };
  using Queue = std::vector<Entry>;
  // The slot of an entry whose event ran or went in the walk of its phase.
  static constexpr std::uint32_t kGone = ~std::uint32_t{0};
  bool Live(QVBattlePhase phase) const { return m_live[static_cast<int>(phase)] != 0; }
  static Key KeyOf(const Event& e);
  static Queue::iterator After(Queue& queue, const Key& key);

  Queue& QueueOf(QVBattlePhase phase) { return m_queues[static_cast<int>(phase)]; }
  const Queue& QueueOf(QVBattlePhase phase) const { return m_queues[static_cast<int>(phase)]; }
  bool Eligible(QVBattlePhase phase, const Entry& entry) const;
  // Queues an event of the phase due `delaySeconds` from now, posted now,
  // made in its slot.
  EventId Enqueue(QVBattlePhase phase, float delaySeconds, std::uint64_t listing, RoutineWait wait,
                  std::uint64_t lookMark, float every, Call&& call, const Condition* condition = nullptr);
  // A pass, or a look with nothing new to see since its mark.
  bool Quiet(const Entry& entry) const;
  // Takes a due pass or quiet look on to its next wait in place (true), or
  // leaves an entry that must run (false).
  bool TakeOnQuiet(Entry& entry);
  // What falls due in a frame: nothing but passes and quiet looks; besides
  // them only looks that bring their conditions; or more.
  enum class FrameKind : std::uint8_t { Quiet, Looks, Busy };
  // Asks a look's condition: whether it holds; false with `thrown` set
  // when it threw.
  static bool AskLook(const Entry& entry, std::exception_ptr& thrown);
  // Asks the due looks' conditions ahead of the phases (see PostRoutine):
  // true when none holds, each then quiet; else the one that holds is marked.
  bool LooksFindNothing();
  // Enters frame `frame` at `time` (its step counted from the last); its
  // phases run in RunPhases.
  void EnterFrame(int frame, double time);
  void RunPhases();
  // A start or an updater waits: every frame runs.
  bool EveryFrameLive() const;
  // The earliest due of all timed events; leaving out quiet looks each
  // frame (what steps the frames); of what would run when due (a timed
  // call, a destroy, a step, a look without its condition); of the looks
  // with something new to see that bring their conditions; and whether a
  // destroy is due now. One walk.
  struct Dues {
    double all;
    double busy;
    double runs;
    double looks;
    bool destroyNow;
  };
  Dues EarliestDues() const;
  // The earliest due of the timed calls and destroys; whether a destroy is
  // due now, when asked.
  double TimedAndDestroysDue(bool* destroyNow) const;
  // The frame at `time` is passed through to start passes, with quiet looks
  // due in it (see RunFrame).
  bool PassedThrough(double time) const;
  // Where the next frame falls: its time, the frame steps it is on, and
  // whether it is one step on (rather than a jump to `busy`, the earliest
  // due of what may run; `all` the earliest of anything; `nextFrame`:
  // something needs the very next frame).
  struct FrameStep {
    double time;
    int frames;
    bool stepped;
  };
  FrameStep NextFrameAt(double frameStep, double busy, double all, bool nextFrame) const;
  // A step to a frame at `time` that is passed through holds its quiet
  // timed looks for the frame after it.
  void PassThroughAt(double time);
  // The frame entered runs no phase: its due passes and quiet looks are
  // taken on where they stand.
  void TakeOnQuietFrame();
  // One frame as RunFrame runs it; true when it ran its phases.
  bool RunOneFrame(double frameStep);
  // After a frame that ran no phase: the frames that follow while nothing
  // but passes and quiet looks can fall due in them, each entered and taken
  // on, up to `until`; the first in which more may fall due is left for
  // RunOneFrame.
  void RunQuietStretch(double frameStep, double until);
  std::vector<Entry*> m_stretch;  // its passes and quiet timed looks

  const Source* m_source = nullptr;
  Now m_now;
  double m_frameDelta = 0;
  Queue m_queues[6];
  std::size_t m_live[6] = {};  // the events each queue holds
  std::vector<Event> m_events;
  std::vector<std::uint32_t> m_freeEvents;
  std::size_t m_eventCount = 0;
  // The slot of a queued event not yet run, else m_events.size().
  std::size_t QueuedSlot(EventId id) const;
  // Empties a queued event's slot (its entry is the caller's to drop).
  void FreeEvent(std::uint32_t slot);
  // Carried events in reused slots (a battle carries two for each
  // projectile): an id is its slot and the slot's use.
  struct Carried {
    std::uint32_t use = 0;  // odd while it holds an event
    Carrier* carrier = nullptr;
    Call call;
  };
  // The slot of a carried event not yet run, else m_carried.size().
  std::size_t CarriedSlot(EventId id) const;
  // The event's slot emptied, its carrier and call handed back; none when
  // it ran or was dropped.
  bool TakeCarried(EventId id, Carrier** carrier = nullptr, Call* call = nullptr);
  std::vector<Carried> m_carried;
  std::vector<std::uint32_t> m_freeCarried;
  std::size_t m_carriedCount = 0;
  EventId m_lastId = 0;
  std::uint64_t m_lastListing = 0;
  std::uint64_t m_phaseTurn = 0;  // counts phase turns of self-driven frames
  // The phase being walked and the listing of the event running in it.
  int m_walkPhase = -1;
  std::uint64_t m_walkListing = 0;
  std::size_t m_walkIndex = 0;     // its place in the phase's queue
  std::uint64_t m_queueShifts = 0;  // counts inserts and erases that moved entries
  bool m_goneInWalk = false;        // the walk left a place empty
  bool m_foundAhead = false;        // for the call now running (TakeFoundAhead)
  std::exception_ptr m_thrown;      // for the call now running (TakeThrown)
  std::uint64_t m_activity = 0;
};
