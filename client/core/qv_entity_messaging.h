#pragma once
// Entities with ids and the telegrams between them: the registry from id to
// entity, a dispatcher that delivers at once or after a delay in seconds of
// real time (the engine's unscaled clock, so pausing or slowing the game does
// not hold telegrams back), and the component that pumps the delayed ones
// each frame. Main thread only.

#include <any>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "client/core/qv_telegram.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace MyStateMachine {

class BaseGameEntity : public engine::Component {
 public:
  // Takes the next process-wide id (from 1, never reused).
  void SetId() { mId = m_idCount++; }
  int64_t GetId() const { return mId; }

  // True: handled. The base handles nothing.
  virtual bool HandleMessage(const Telegram& /*telegram*/) { return false; }

 protected:
  int64_t mId = 0;

 private:
  static inline int64_t m_idCount = 1;
};

class EntityManager {
 public:
  static EntityManager* Instance();

  // Ignores an absent or destroyed entity. An id already held by a live
  // entity is refused (logged); the first entity stays.
  void RegisterEntity(BaseGameEntity* entity);
  // Removes the entry of its id when that entry is this entity.
  void RemoveEntity(BaseGameEntity* entity);
  // Empty for an unknown id or a destroyed entity.
  BaseGameEntity* GetEntityFromId(int64_t id);

 private:
  std::unordered_map<int64_t, engine::Handle<BaseGameEntity>> mEntityList;
};

class EntityMessageDispatcher {
 public:
  static EntityMessageDispatcher* Instance();

  // A receiver that is not registered drops the telegram silently. A delay of
  // 0 or less delivers before this returns; otherwise it is queued.
  void DispatchMessage(float delay, int64_t sender, int64_t receiver, int32_t msgId,
                       std::any userData);
  // Hands the telegram to the entity (its answer is ignored).
  static void Discharge(BaseGameEntity* entity, const Telegram* telegram);
  // Delivers, in sending order, every due telegram whose receiver is
  // registered; the others stay queued. Telegrams queued meanwhile wait for
  // the next call.
  void DispatchDelayedMessages();

  // Queued telegrams in the order they were queued.
  const std::vector<Telegram>& Queue() const { return mPriorityQ; }
  // Seconds of real time until the earliest telegram not yet due; negative
  // when there is none.
  double SecondsToNextDue() const;

 private:
  std::vector<Telegram> mPriorityQ;
};

// Pumps the delayed telegrams each frame while enabled; between due times it
// lets the engine's clock jump, waking exactly when the next one is due.
class EntityMessageManager : public engine::Component {
 public:
  static void SendMsg(int64_t sender, int64_t receiver, int32_t msgId, std::any userData);
  static void SendMsg(float delay, int64_t sender, int64_t receiver, int32_t msgId,
                      std::any userData);

  // The manager created last, while it lives.
  static EntityMessageManager* Self() { return s_self.Get(); }
  // Sets the wake-up for the earliest telegram not yet due.
  void ArmWakeUp();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static inline engine::Handle<EntityMessageManager> s_self;
};

}  // namespace MyStateMachine
