// Neutral hit-pipeline hooks; the ability rules replace these bodies.

#include "client/battle/qv_characteristic_mgr.h"

bool QVCharacteristicMgr::DoBeHitCharacteristicProc(QVBullet* /*bullet*/, QVCharacterEntity* /*target*/) {
  return false;
}
bool QVCharacteristicMgr::DoDebuffHitCharacteristicProc(QVBullet* /*bullet*/, QVCharacterEntity* /*target*/) {
  return false;
}
void QVCharacteristicMgr::DoBeHurtCharacteristicProc(QVBullet* /*bullet*/, QVCharacterEntity* /*target*/,
                                                     float /*damage*/, float /*elementFactor*/) {}
void QVCharacteristicMgr::DoBeHittedMissCharacteristicProc(QVBullet* /*bullet*/, QVCharacterEntity* /*target*/) {}
bool QVCharacteristicMgr::TimeKeyCharacteristicProc(QVCharacterEntity* /*creature*/) { return false; }
bool QVCharacteristicMgr::IsTriggerParentalBond(const QVCharacterEntity* /*attacker*/) { return false; }
bool QVCharacteristicMgr::IsTriggerGalvanize(const QVCharacterEntity* /*attacker*/) { return false; }
void QVCharacteristicMgr::HandleStrategicBlockadeLevelProc(QVCharacterEntity* /*creature*/) {}
