// A side's own status effects (the delayed attacks it holds for a target)
// and the ally's share of a Flame Burst: where the side acts on creatures and
// effects rather than reading its records.

#include <algorithm>
#include <memory>

#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/rules/qv_characteristic_ids.h"
#include "client/battle/state/qv_battle_player_entity.h"
#include "client/battle/state/qv_character_buffer.h"

namespace {
constexpr int32_t kSkillFlameBurst = 400110481;
}  // namespace

void QVBattlePlayerEntity::DoFlameBurstProc(int32_t skillId) {
  if (skillId != kSkillFlameBurst || !m_teamMatePlayerEntity) return;
  QVCombatantState* ally = m_teamMatePlayerEntity->m_currCharacterEntity;
  if (!ally || ally->GetCharacteristicId(nullptr) == QVCharacteristicIds::MagicGuard) return;
  ally->AddCurrHp(-static_cast<int64_t>(ally->GetDefaultHp() * 0.0625), true, true, true);
}

void QVBattlePlayerEntity::RemoveBuffer(const QVCharacterBuffer* buff) {
  auto it = std::find_if(m_buffList.begin(), m_buffList.end(), [&](const auto& b) { return b.get() == buff; });
  if (it == m_buffList.end()) return;
  // Destroyed at the end of the frame: the effect may be the caller.
  std::unique_ptr<QVCharacterBuffer> removed = std::move(*it);
  m_buffList.erase(it);
  QVCharacterBuffer::Release(std::move(removed));
}

QVCharacterBuffer* QVBattlePlayerEntity::AddBuffer(const QVCharacterBuffer::Info* info, QVCharacterEntity* creator,
                                                   QVCharacterEntity* target, std::any bulletInfo) {
  if (!info) return nullptr;
  if (QVCharacterBuffer* existing = FindBuffer(info->m_buffType, info->m_id)) {
    existing->RestartBuff(info, creator);
    return existing;
  }
  if (info->m_buffType != QVCharacterBuffer::DoomDesire && info->m_buffType != QVCharacterBuffer::FutureSight)
    return nullptr;
  std::unique_ptr<QVCharacterBuffer> buff =
      QVCharacterBuffer::Attach(gameObject(), target, QVCharacterBuffer::Info(*info), creator);
  QVCharacterBuffer* added = buff.get();
  added->m_side = this;
  added->m_bulletInfo = std::move(bulletInfo);
  m_buffList.push_back(std::move(buff));
  return added;
}

void QVBattlePlayerEntity::AddBufferList(const std::vector<LocalDataProto::QVCharacterProfBuffInfo>& infoList,
                                         QVCharacterEntity* creator, QVCharacterEntity* target,
                                         const std::any& bulletInfo) {
  for (const auto& record : infoList) {
    QVCharacterBuffer::Info info = QVCharacterBuffer::CreateInfo(record);
    AddBuffer(&info, creator, target, bulletInfo);
  }
}
