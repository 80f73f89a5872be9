/*
 * Routes telegrams between entities by id. A send looks up the receiver in EntityManager, then
 * either calls its handler at once or queues the telegram with its due time. EntityMessageManager
 * delivers due telegrams in Update and, after each pass, sets one wake-up for the next due time.
 * The registry and the dispatcher are single instances created on first use, so the queue outlives
 * any one manager component.
 */
#include "client/core/qv_entity_messaging.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <utility>

#include "platform/engine/log.h"
#include "platform/engine/routine.h"
#include "platform/engine/scheduler.h"

namespace MyStateMachine {

namespace {

// Starting and stopping go by this name, which lets a new wake-up replace the one before.
constexpr const char* kWakeUp = "WakeUp";

engine::Routine WakeUpAfter(double seconds) {
  // Only makes the clock stop at the due time; Update does the delivering.
  co_await engine::WaitForSecondsRealtime(static_cast<float>(seconds));
}

}  // namespace

// ---- EntityManager ----

EntityManager* EntityManager::Instance() {
  static auto* mSelf = new EntityManager;
  return mSelf;
}

// The entry is filed under the id held at this moment, so SetId has to come first: entities that
// never called it share id 0, and the second live one would be refused.
void EntityManager::RegisterEntity(BaseGameEntity* entity) {
  if (!entity || entity->isDestroying()) return;
  // try_emplace leaves an existing entry alone, so the code below decides whether its holder is
  // still alive.
  auto [it, added] = mEntityList.try_emplace(entity->GetId(), entity);
  if (added) return;
  BaseGameEntity* held = it->second.Get();
  if (held == entity) return;
  if (held && !held->isDestroying()) {
    engine::Debug::LogError(
        fmt::format("EntityManager.RegisterEntity: id {} is already registered", entity->GetId()));
    return;
  }
  it->second = entity;  // the entry was left behind by a destroyed entity
}

// Searches by the entity's present id; an id changed after registering would leave the old entry
// behind. An entry whose handle is already empty is erased as well.
void EntityManager::RemoveEntity(BaseGameEntity* entity) {
  if (!entity) return;
  auto it = mEntityList.find(entity->GetId());
  if (it == mEntityList.end()) return;
  BaseGameEntity* held = it->second.Get();
  if (!held || held == entity) mEntityList.erase(it);
}

BaseGameEntity* EntityManager::GetEntityFromId(int64_t id) {
  auto it = mEntityList.find(id);
  if (it == mEntityList.end()) return nullptr;
  BaseGameEntity* entity = it->second.Get();
  // A dead handle is cleaned up on lookup, while an entity still being destroyed keeps its entry
  // but is no longer handed out.
  if (!entity) {
    mEntityList.erase(it);
    return nullptr;
  }
  return entity->isDestroying() ? nullptr : entity;
}

// ---- EntityMessageDispatcher ----

EntityMessageDispatcher* EntityMessageDispatcher::Instance() {
  static auto* mSelf = new EntityMessageDispatcher;
  return mSelf;
}

void EntityMessageDispatcher::DispatchMessage(float delay, int64_t sender, int64_t receiver,
                                              int32_t msgId, std::any userData) {
  BaseGameEntity* entity = EntityManager::Instance()->GetEntityFromId(receiver);
  if (!entity) return;
  // NaN fails the `delay <= 0` test and would be queued, and no clock reading would ever make it
  // due.
  if (std::isnan(delay)) {
    engine::Debug::LogWarning(
        fmt::format("DispatchMessage: delay of message {} is not a number, sending now", msgId));
    delay = 0;
  }
  Telegram telegram{sender, receiver, msgId, delay, std::move(userData)};
  if (delay <= 0) {
    Discharge(entity, &telegram);
    return;
  }
  // In the queue mDispatchTime is a point on the real-time clock, not a delay: 2 seconds sent at
  // 10 is stored as 12. The sum is made in double and rounded once.
  telegram.mDispatchTime =
      static_cast<float>(engine::Time::realtimeSinceStartupAsDouble() + static_cast<double>(delay));
  mPriorityQ.push_back(std::move(telegram));
  // The new telegram may be due before the one the wake-up was set for. With no manager it just
  // stays queued.
  if (EntityMessageManager* manager = EntityMessageManager::Self()) manager->ArmWakeUp();
}

void EntityMessageDispatcher::Discharge(BaseGameEntity* entity, const Telegram* telegram) {
  if (!entity || !telegram) {
    engine::Debug::LogError("Discharge: no entity or telegram");
    return;
  }
  entity->HandleMessage(*telegram);
}

void EntityMessageDispatcher::DispatchDelayedMessages() {
  // Handlers may send (and so queue) while we deliver: walk a batch of our own.
  std::vector<Telegram> batch = std::exchange(mPriorityQ, {});
  std::vector<Telegram> kept;
  const float now = engine::Time::realtimeSinceStartup();
  // Goes by queue order, not due time: if A is due at 5 and B at 3, a pass at 6 delivers A first
  // when A was queued first.
  for (Telegram& telegram : batch) {
    BaseGameEntity* entity = nullptr;
    if (telegram.mDispatchTime <= now)
      entity = EntityManager::Instance()->GetEntityFromId(telegram.mReceiver);
    if (entity)
      Discharge(entity, &telegram);
    else
      kept.push_back(std::move(telegram));
  }
  // The queue now holds only what handlers sent during the pass; it goes behind the older
  // telegrams to keep the queue in sending order.
  for (Telegram& telegram : mPriorityQ) kept.push_back(std::move(telegram));
  mPriorityQ = std::move(kept);
}

// Compares in float as the delivery pass does, so both agree on what is due. Telegrams already due
// but without a receiver are passed over, or they would ask for a wake-up again and again. An
// empty queue leaves infinity, which becomes -1.
double EntityMessageDispatcher::SecondsToNextDue() const {
  const double now = engine::Time::realtimeSinceStartupAsDouble();
  const float nowF = static_cast<float>(now);
  double next = std::numeric_limits<double>::infinity();
  for (const Telegram& telegram : mPriorityQ)
    if (telegram.mDispatchTime > nowF)
      next = std::min(next, static_cast<double>(telegram.mDispatchTime) - now);
  return std::isfinite(next) ? std::max(next, 0.0) : -1;
}

// ---- EntityMessageManager ----

void EntityMessageManager::SendMsg(int64_t sender, int64_t receiver, int32_t msgId,
                                   std::any userData) {
  SendMsg(0, sender, receiver, msgId, std::move(userData));
}

void EntityMessageManager::SendMsg(float delay, int64_t sender, int64_t receiver, int32_t msgId,
                                   std::any userData) {
  EntityMessageDispatcher::Instance()->DispatchMessage(delay, sender, receiver, msgId,
                                                       std::move(userData));
}

void EntityMessageManager::ArmWakeUp() {
  if (!isActiveAndEnabled() || isDestroying()) return;
  // The old wake-up is stopped even when nothing is left to wait for.
  StopCoroutine(kWakeUp);
  const double seconds = EntityMessageDispatcher::Instance()->SecondsToNextDue();
  if (seconds >= 0) StartCoroutine(kWakeUp, WakeUpAfter(seconds));
}

void EntityMessageManager::Awake() { s_self = this; }

// Telegrams may have been queued while the component was disabled and no wake-up could be set.
void EntityMessageManager::OnEnable() { ArmWakeUp(); }

void EntityMessageManager::OnDisable() { StopCoroutine(kWakeUp); }

void EntityMessageManager::Update() {
  EntityMessageDispatcher::Instance()->DispatchDelayedMessages();
  // Set after the delivery, so that telegrams the handlers have just queued count too.
  ArmWakeUp();
}

void EntityMessageManager::OnDestroy() {
  // A newer manager may have taken over s_self in its Awake; destroying the older one must not
  // clear it.
  if (s_self.Get() == this) s_self.Reset();
}

}  // namespace MyStateMachine
