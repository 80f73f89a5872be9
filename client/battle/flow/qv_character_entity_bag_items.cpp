// A medicine from the battle bag given to one of the player's creatures:
// whether items may be used at all, spending the item, its HP, PP or status
// recovery, the battle log and, when asked, the turn handed on 2 s later.

#include <string>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/state/qv_battle_player_entity.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/state/qv_field_buffer_mgr.h"
#include "client/battle/state/qv_game_utils.h"
#include "client/battle/state/qv_item_types.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/battle/rules/qv_characteristic_ids.h"
#include "client/core/qv_macro.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_timer_mgr.h"
#include "client/ui/qv_ui_item_slot.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"

using BT = QVCharacterBuffer;

namespace {

// Using a medicine runs in two stages: UseItem first goes through the refusals, which cost
// nothing, then spends one item and hands over to one recovery method chosen by use type and PP
// cover type. Each recovery method writes its own line to the battle log and returns whether
// UseItem should broadcast success. The turn is handed on by a timer that does not depend on that
// result. The item must hold both its local record and its bag entry before anything else is read.
constexpr std::int32_t kPpOneSkill = QVItem::PPRecoverType::E_ONE_SKILL;
constexpr std::int32_t kPpAllSkills = QVItem::PPRecoverType::E_ALL_SKILL;
constexpr std::int32_t kHpPercent = QVItem::HpCoverType::E_PERCENT;
constexpr std::int32_t kCureAll = 6;
constexpr float kSkipTurnDelay = 2.0f;

// Returns a reference in every case: an item without medicine info gets one shared default record,
// so callers need no null check and may keep the reference.
const LocalDataProto::QVLocalItemMedicineEffect& Effect(const QVUIItemBaseItem& item) {
  static const LocalDataProto::QVLocalItemMedicineEffect kNone;
  return item.m_localItem && item.m_localItem->m_medicineEffectInfo ? *item.m_localItem->m_medicineEffectInfo : kNone;
}

std::string ItemName(const QVUIItemBaseItem& item) { return item.m_localItem ? item.m_localItem->m_name : std::string(); }

void Tip(const std::string& text) { QVGameUtils::ShowBattleTips(text, nullptr); }

// The medicine code that cures a status condition; 0 for anything else.
std::int32_t CureCode(std::int32_t buffType) {
  switch (buffType) {
    case BT::Burn: return 1;
    case BT::Freeze: return 2;
    case BT::Poison: return 3;
    case BT::Sleep: return 4;
    case BT::Paralysis: return 5;
    default: return 0;
  }
}

// Caps the sum at the maximum: 12 + 10 with a maximum of 20 gives 20, while 5 + 10 gives 15.
std::int32_t RaisedPp(std::int32_t current, std::int32_t value, std::int32_t max) {
  return current + value >= max ? max : current + value;
}

}  // namespace

void QVCombatantBagItems::UseItem(const QVUIItemBaseItem& item, int32_t useType, bool isSkipTrun) {
  // No skill is passed on, so a medicine for a single skill that arrives this way is logged by
  // UsePpRecoverItem and restores nothing.
  UseItem(item, useType, nullptr, isSkipTrun);
}

void QVCombatantBagItems::UseItem(const QVUIItemBaseItem& item, int32_t useType, QVSkillInfo* skill, bool isSkipTrun) {
  if (!item.m_localItem || !item.m_pbItem) {
    engine::Debug::LogError("UseItem: the bag slot holds no item");
    return;
  }
  // A stale slot of a used-up stack must not drive the count below zero.
  if (item.m_pbItem->itemCount < 1) {
    engine::Debug::LogError("UseItem: no " + ItemName(item) + " left in the bag");
    return;
  }
  // This and the opponent check below refuse with a popup and return before anything is spent, so
  // the stack keeps its count.
  if (QVFieldBufferMgr::Instance()->IsExistBuffer(BT::MagicRoom)) {
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("BATTLE_ITEM_TITLE_05"));
    return;
  }
  QVBattleDataMgr* store = QVBattleDataMgr::SharedInstance();
  // The opponent lookup needs the index of the player's side; the creature's own index stands in
  // when it has no player entity.
  const std::int32_t sideIndex = m_playerEntity ? m_playerEntity->GetBattleIndex() : GetBattleIndex();
  if (QVCharacterEntity* deterrent =
          store->GetCurrOpponentByCharacteristic(QVCharacteristicIds::Deterrence, sideIndex)) {
    QVPopupWindow::ShowPopupWindow(
        uikit::Localization::Format("BATTLE_DLG_1001", deterrent->MarkupName(), MarkupName()));
    return;
  }

  // From here on the item is spent, before any recovery is tried. A medicine that then finds a
  // fainted creature or nothing to cure is still used up, so any new refusal that should be free
  // belongs above this line.
  store->UpdateUsingItem(item.m_localItem->m_id, 1);
  item.m_pbItem->itemCount -= 1;
  // A stack going from 1 to 0 leaves the bag at once. The rest of the use reads only m_localItem,
  // never the bag entry again.
  if (item.m_pbItem->itemCount <= 0) QVItemDataMgr::SharedInstance()->RemovePbItem(*item.m_pbItem);
  events::Messenger::Broadcast<>(QVMacro::CST_BATTLE_HIDE_SKILL_PANEL);
  // Both effects end as soon as the item is spent, whatever the medicine then achieves.
  Self()->RemoveBuffer(BT::DestinyBond);
  Self()->RemoveBuffer(BT::Grudge);

  bool applied = false;
  if (useType == QVItem::E_STATUS) {
    applied = UseStatusRecoverItem(item);
  } else if (useType == QVItem::E_HP_PP) {
    // The PP cover type is asked first; a medicine that names neither PP kind is handled as HP
    // recovery.
    switch (Effect(item).m_ppCoverType) {
      case kPpOneSkill: applied = UsePpRecoverItem(item, skill); break;
      case kPpAllSkills: applied = UsePpRecoverItemToAllSkill(item); break;
      default: applied = UseHpRecoverItem(item); break;
    }
  }

  if (isSkipTrun) {
    // The creature may be gone when the timer fires 2 s later, so the callback holds a handle and
    // resolves it then instead of keeping a raw pointer.
    engine::Handle<QVCharacterEntity> self = Self();
    QVTimerMgr::StartTimer(QVTimerID::E_DELAY_SKIP_THIS_TURN, kSkipTurnDelay, [self] {
      if (QVCharacterEntity* user = self.Get()) user->PlayerSkipThisTurn();
    });
  }
  // Listeners hear only of a use whose recovery method returned true; the hand-over of the turn
  // above is set up either way.
  if (applied) events::Messenger::Broadcast<QVCharacterEntity*>(QVMacro::BATTLE_USE_ITEM_SUCC, Self());
}

bool QVCombatantBagItems::UsePpRecoverItem(const QVUIItemBaseItem& item, QVSkillInfo* skill) {
  // A creature at 0 HP gets a message and no PP, as in the other recovery methods: none of these
  // medicines revives.
  if (GetCurrHp() == 0) {
    Tip(uikit::Localization::Get("BATTLE_DLG_030"));
    return false;
  }
  if (!skill) {
    engine::Debug::LogError("UsePpRecoverItem: no skill chosen for " + ItemName(item));
    return false;
  }
  const std::int32_t value = Effect(item).m_ppCoverVal;
  skill->m_currPPVal = RaisedPp(skill->m_currPPVal, value, skill->m_maxPPVal);
  Tip(uikit::Localization::Format("BATTLE_DLG_035", MarkupName(), ItemName(item), skill->m_name, value));
  events::Messenger::Broadcast<int64_t>(QVMacro::CST_BATTLE_UPDATE_PP, Self()->GetId());
  return true;
}

bool QVCombatantBagItems::UsePpRecoverItemToAllSkill(const QVUIItemBaseItem& item) {
  if (GetCurrHp() == 0) {
    Tip(uikit::Localization::Get("BATTLE_DLG_030"));
    return false;
  }
  const std::int32_t value = Effect(item).m_ppCoverVal;
  // Each skill is capped at its own maximum, so the same value can fill one skill and only partly
  // restore another; empty slots are passed over.
  for (const Skill& skill : m_activeSkillInfoList)
    if (skill) skill->m_currPPVal = RaisedPp(skill->m_currPPVal, value, skill->m_maxPPVal);
  Tip(uikit::Localization::Format("BATTLE_DLG_046", MarkupName(), ItemName(item), value));
  events::Messenger::Broadcast<int64_t>(QVMacro::CST_BATTLE_UPDATE_PP, Self()->GetId());
  return true;
}

bool QVCombatantBagItems::UseHpRecoverItem(const QVUIItemBaseItem& item) {
  if (GetCurrHp() == 0) {
    Tip(uikit::Localization::Format("BATTLE_DLG_036", MarkupName(), ItemName(item)));
    return false;
  }
  // Checked only for HP medicines: HealBlock does not stop PP or status recovery.
  if (IsExistBuffer(BT::HealBlock)) {
    Tip(uikit::Localization::Format("BATTLE_DLG_BUFFER_29", MarkupName(), ItemName(item)));
    return false;
  }
  const LocalDataProto::QVLocalItemMedicineEffect& effect = Effect(item);
  const std::int32_t h = effect.m_hpCoverVal;
  if (effect.m_hpCoverType == kHpPercent) {
    // The strength is a percentage of full HP, with the fraction cut off: 50 on a full HP of 121
    // gives 60.5, so 60 is added.
    const auto amount = static_cast<int64_t>(h * 0.01 * static_cast<double>(GetDefaultHp()));
    AddCurrHp(amount, true, true, true);
    // A percentage medicine can also carry the cure-all code, and then clears the status
    // conditions in the same use. The fixed-amount branch does not look at that code.
    if (effect.m_statusRecover == kCureAll) Self()->RemoveAllExcBuffer();
    Tip(uikit::Localization::Format("BATTLE_DLG_034", MarkupName(), ItemName(item)));
  } else {
    // The line tells what the creature got back, not the medicine's strength.
    const std::int64_t gained = AddCurrHp(h, true, true, true);
    Tip(uikit::Localization::Format("BATTLE_DLG_033", MarkupName(), ItemName(item), gained));
  }
  return true;
}

bool QVCombatantBagItems::UseStatusRecoverItem(const QVUIItemBaseItem& item) {
  if (GetCurrHp() == 0) {
    Tip(uikit::Localization::Get("BATTLE_DLG_030"));
    return false;
  }
  const std::int32_t cure = Effect(item).m_statusRecover;
  const std::int32_t type = FindExpceptionDebufferType();
  // Uses the type found above, before anything is removed, so the line can still name the
  // condition after RemoveBuffer has taken it away.
  auto curedLine = [&] {
    return uikit::Localization::Format("BATTLE_DLG_037", MarkupName(), ItemName(item),
                                       uikit::Localization::Get("BUFF_TYPE_" + std::to_string(type)));
  };
  if (cure == kCureAll) {
    Tip(type < 1 ? uikit::Localization::Format("BATTLE_DLG_036", MarkupName(), ItemName(item)) : curedLine());
    Self()->RemoveAllExcBuffer();
    return false;
  }
  // A condition without a code yields 0, and without the check for 0 it would match a medicine
  // whose own code is 0. For example, Poison yields 3 and is cured only by a medicine with code 3
  // here.
  if (type >= 1 && CureCode(type) != 0 && CureCode(type) == cure) {
    Self()->RemoveBuffer(type);
    Tip(curedLine());
    return true;
  }
  Tip(uikit::Localization::Format("BATTLE_DLG_036", MarkupName(), ItemName(item)));
  return false;
}

void QVCombatantBagItems::PlayerSkipThisTurn() {
  // The command is recorded as an item use before the skip is broadcast, so listeners already find
  // it in place.
  if (m_playerEntity) m_playerEntity->SetBattleCmdInfo(QVBattleActionType::USE_ITEM, -1, Self(), nullptr);
  events::Messenger::Broadcast<>(QVMacro::BATTLE_PLAYER_SKIP_THIS_TURN);
}
