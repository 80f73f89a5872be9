#pragma once
// Field effects: screens, protections, rooms, terrains, gravity, tailwind and
// entry hazards that sit on a side of the battle (or on every side) rather
// than on one creature. The manager keeps each side's list, places and
// refreshes effects by the placement rule of their type, expires them at
// turn end and applies the hazards to a creature entering the field.
// One battle at a time; main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "generated/config/records.h"

class QVCharacterEntity;
class QVCombatantState;

class QVFieldBuffer {
 public:
  QVFieldBuffer() = default;
  explicit QVFieldBuffer(int32_t type) : m_bufferType(type) {}

  int32_t m_durationRound = 0;
  int32_t m_startRound = 0;
  int32_t m_bufferType = 0;
  int32_t m_level = 1;  // layers, for the hazards
  QVCharacterEntity* m_creater = nullptr;

  int32_t DurationRound() const { return m_durationRound; }
  int32_t Level() const { return m_level; }
  int32_t FieldBufType() const { return m_bufferType; }
  // One more level; the start turn moves only when startround is not 0.
  void ResetDuration(int32_t duration, int32_t startround);
  bool IsTimeOut(int32_t curround) const { return curround >= m_durationRound + m_startRound - 1; }
};

class QVFieldBufferMgr {
 public:
  using List = std::vector<std::unique_ptr<QVFieldBuffer>>;

  enum QVFieldBufferType : int32_t {
    QVFieldBuffer_QuickGuard = 5005,
    QVFieldBuffer_CraftyShield = 5007,
    QVFieldBuffer_Mist = 5008,
    QVFieldBuffer_Reflect = 6001,
    QVFieldBuffer_LightScreen = 6002,
    QVFieldBuffer_Safeguard = 6003,
    QVFieldBuffer_Uproar = 6004,
    QVFieldBuffer_TrickRoom = 6005,
    QVFieldBuffer_WonderRoom = 6006,
    QVFieldBuffer_MagicRoom = 6007,
    QVFieldBuffer_ElectricTerrain = 6008,
    QVFieldBuffer_GrassyTerrain = 6009,
    QVFieldBuffer_MistyTerrain = 6010,
    QVFieldBuffer_MudSport = 6011,
    QVFieldBuffer_WaterSport = 6012,
    QVFieldBuffer_Spikes = 6013,
    QVFieldBuffer_Gravity = 6014,
    QVFieldBuffer_Tailwind = 6015,
    QVFieldBuffer_LuckyChant = 6016,
    QVFieldBuffer_ToxicSpikes = 6017,
    QVFieldBuffer_StealthRock = 6018,
    QVFieldBuffer_MatBlock = 9003,
    QVFieldBuffer_StickyWeb = 9004,
  };

  // Created on first use; dropped when the battle scene closes. Inline: the
  // rules ask for it thousands of times a battle.
  static QVFieldBufferMgr* Instance() { return m_instance ? m_instance.get() : MakeInstance(); }

  // One empty list per side of the current battle; listens to the turn
  // events and the scene close.
  void Init();
  // Places or refreshes an effect by its type's placement rule; nothing when
  // a second use ended it or there is no side to place it on.
  QVFieldBuffer* CreateFieldBuffer(int32_t battleIndex, int32_t fieldbuffertype, int32_t duration, int32_t curround,
                                   QVCharacterEntity* creater);
  bool IsFindBuffer(int32_t battleIndex, int32_t bufftype) const;
  bool IsExistBuffer(int32_t buffType, int32_t battleIndex) const { return IsFindBuffer(battleIndex, buffType); }
  // On any side. Inline for the common case: a field map with nothing placed.
  bool IsExistBuffer(int32_t buffType) const {
    return (m_fieldBuffersDic && !m_placedAny) ? false : IsExistBufferOnAnySide(buffType);
  }
  // The first effect of the type on the creature's side; never for a
  // ThousandMegaThunder creature.
  // Inline for the common case: nothing placed yet in this battle.
  QVFieldBuffer* GetFieldBuffer(const QVCombatantState* entity, int32_t buffType) const {
    return m_placedAny ? FindFieldBuffer(entity, buffType) : nullptr;
  }
  static QVFieldBuffer* GetFieldBuffer(int32_t buffType, const QVCombatantState* owner) {
    return Instance()->GetFieldBuffer(owner, buffType);
  }
  void RemoveFieldBuffer(int32_t buffType);
  void ClearBufferAllSide(int32_t type) { RemoveFieldBuffer(type); }
  void RemoveFieldBuffer(int32_t battleIndex, int32_t buffType);
  void TurnStart(int32_t /*curround*/) {}
  void TurnEnd(int32_t curround);
  void BattleEndFieldBufferClose();
  void ResetWonderRoomFieldBuff();
  // The entry effects of a creature that comes on the field.
  void DoAppearProc(QVCharacterEntity* entity, bool isBatonPass);
  bool DoSpikeCalc(QVCharacterEntity* entity);
  bool DoToxicSpikeProc(QVCharacterEntity* entity);
  bool DoStealthRockProc(QVCharacterEntity* entity);
  bool DoStickyWebProc(QVCharacterEntity* entity);

  // Damage of a projectile hit after the screens of the target's side.
  static int32_t HandleFieldBufferForDamage(int32_t damage, const QVCombatantState* attacker,
                                            const QVCombatantState* target, int32_t skillClassType,
                                            bool isCritical);
  // True when a field protection of the target's side blocks the status effect.
  static bool HandleFieldBufferForSelf(const LocalDataProto::QVCharacterProfBuffInfo& info,
                                       const QVCombatantState* creator, const QVCombatantState* target);

  const List* SideList(int32_t battleIndex) const;

  // The shared instance goes (tests).
  static void ResetForTests();

 private:
  enum class Placement { OwnSide, AllSides, AllSidesToggle, OtherSides };
  static QVFieldBufferMgr* MakeInstance();
  bool IsExistBufferOnAnySide(int32_t buffType) const;
  static Placement PlacementOf(int32_t type);
  QVFieldBuffer* Place(List& list, int32_t type, int32_t duration, int32_t curround,
                              QVCharacterEntity* creater);
  bool RemoveFirst(List& list, int32_t type);
  QVFieldBuffer* FindFieldBuffer(const QVCombatantState* entity, int32_t buffType) const;
  void Subscribe(bool on);

  // Side battle index to that side's effects, in insertion order. Empty
  // until Init.
  std::optional<std::map<int32_t, List>> m_fieldBuffersDic;
  // Some effect was placed since Init: until then every list is empty.
  bool m_placedAny = false;
  bool m_listening = false;
  static std::unique_ptr<QVFieldBufferMgr> m_instance;
};
