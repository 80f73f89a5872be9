/*
 * Checks a chosen item and, for a ball, runs the throw as a chain of coroutines and callbacks.
 * PreUsingItem keeps the slot and either opens the medicine window or leads to DoUsingPetball,
 * which starts the throw; after a short delay that sends the catch request and starts a time-out.
 * m_isWaitingCatchReply links the two ends: it is set just before the request goes out and cleared
 * by a verdict, a refusal or the time-out. A verdict goes on to the battle entity manager, while
 * the failures it meets while waiting end in CatchFailed.
 */
#include "client/battle/presentation/qv_battle_item_mgr.h"

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/flow/qv_battle_entity_manager.h"
#include "client/battle/flow/qv_battle_screen_view.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/state/qv_game_utils.h"
#include "client/battle/presentation/qv_ui_battle_using_item_slot.h"
#include "client/app/qv_app_manager.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_player_view.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_waiting_window.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"

namespace {

using QVNetworkProtocol::ProtocolId;

constexpr auto kCatchPet = static_cast<std::int32_t>(ProtocolId::E_CATCH_PET_2006);
// Covers the whole throw: the 1.5 second delay plus the 18.5 second reply time-out make 20. Change
// one of the three and the others must follow, or input unlocks while a verdict is still awaited.
constexpr float kThrowLockSeconds = 20.0f;
constexpr float kThrowDelay = 1.5f;
// The comparison includes the bound, so at 2 a throw is refused and 3 is the least that allows
// one.
constexpr std::int32_t kMinTiredForBall = 2;

void Popup(const char* key) { QVPopupWindow::ShowPopupWindow(uikit::Localization::Get(key)); }

}  // namespace

void QVBattleItemMgr::OnEnable() {
  using events::Messenger;
  Messenger::AddListener(QVMacro::CST_BATTLE_PRE_USING_ITEM, this, &QVBattleItemMgr::PreUsingItem);
  // The first handler takes an answered catch, the second a refused one: it shows the refusal and
  // then ends the wait as a failed catch.
  m_replies
      .OnFrame(
          kCatchPet, [this](const QVReplyTable::Frame& reply) { OnCatchVerdict(reply); },
          [this](const QVReplyTable::Frame& reply) {
            QVReplyTable::ShowRefusal(reply);
            CatchFailed("refused with code " + std::to_string(reply.code));
          })
      .Listen(this);
}

void QVBattleItemMgr::OnDisable() {
  using events::Messenger;
  Messenger::RemoveListener(QVMacro::CST_BATTLE_PRE_USING_ITEM, this, &QVBattleItemMgr::PreUsingItem);
  m_replies.Stop();
}

void QVBattleItemMgr::PreUsingItem(QVUIBattleUsingItemSlot* slot) {
  // Stored before the checks because UsingPetball reads the slot from here, both at its start and
  // after its delay.
  m_currItemSlot = slot;
  if (!slot || !slot->m_itemData || !slot->m_itemData->m_localItem) {
    engine::Debug::LogError("PreUsingItem: the slot holds no item");
    return;
  }
  const LocalDataProto::QVLocalItemInfo& item = *slot->m_itemData->m_localItem;
  switch (item.m_useType) {
    case QVItem::E_HP_PP:
    case QVItem::E_STATUS: {
      QVBattleEntityManager* manager = QVBattleEntityManager::GetInstance();
      if (!manager) {
        engine::Debug::LogError("PreUsingItem: no battle");
        return;
      }
      if (!QVBattleScreenView::Get().OpenUseItemWindow(Combatants(manager->GetHeroesList()), slot->m_itemData))
        engine::Debug::LogWarning("PreUsingItem: no item-use window");
      return;
    }
    case QVItem::E_PETBALL:
      break;
    default:
      return;
  }

  QVBattleDataMgr* store = QVBattleDataMgr::SharedInstance();
  // Without instance info the creature counts as not catchable.
  const bool canCatch = store->m_currInstanceInfo && store->m_currInstanceInfo->m_isCanCatch;
  if (store->GetCurrInstanceType() != QVInstanceType::E_TYPE_NORMAL || !canCatch) {
    Popup("BATTLE_TIP_008");
    return;
  }
  // Without a player record the stamina is unknown and not checked.
  if (QVPlayerView::Installed() && QVPlayerView::Get().Tired() <= kMinTiredForBall && !store->m_isHunting) {
    Popup("BATTLE_TIP_0026");
    return;
  }
  QVCharacterEntity* wild = QVBattleEntityManager::GetCurrEnemyEntity();
  // With no wild creature or card the species is 0, which is then compared with the ball's one
  // allowed species like any other.
  const std::int32_t wildSpecies = wild && wild->m_cardInfo ? wild->m_cardInfo->cardId : 0;
  if (!QVAppManager::IsApCheck() && item.m_id == QVItem::kUnnamedBall && wildSpecies != QVItem::kUnnamedBallTarget) {
    Popup("BATTLE_TIP_0014");
    return;
  }
  if (item.m_id == QVItem::MasterBall) {
    // The query window can be answered after this component is gone, so the callback holds a
    // handle and does nothing once it is empty. The checks above are not run again on
    // confirmation.
    engine::Handle<QVBattleItemMgr> self = this;
    QVQueryWindow::ShowQueryWindow(uikit::Localization::Get("TIP"), uikit::Localization::Get("BATTLE_TIP_0015"), "", "",
                                   [self] {
                                     if (QVBattleItemMgr* mgr = self.Get()) mgr->DoUsingPetball();
                                   },
                                   nullptr);
    return;
  }
  DoUsingPetball();
}

void QVBattleItemMgr::DoUsingPetball() {
  // A throw still running under this name is stopped first, so two never overlap.
  StopCoroutine("UsingPetball");
  StartCoroutine("UsingPetball", UsingPetball());
}

engine::Routine QVBattleItemMgr::UsingPetball() {
  events::Messenger::Broadcast<>(QVMacro::CST_BATTLE_HIDE_SKILL_PANEL);
  QVLockScreenWindow::Create(kThrowLockSeconds);
  QVUIBattleUsingItemSlot* slot = m_currItemSlot.Get();
  // Each link may be missing here; the tip then simply has an empty ball name, and the real check
  // follows the delay.
  const std::string ballName = slot && slot->m_itemData && slot->m_itemData->m_localItem
                                   ? slot->m_itemData->m_localItem->m_name
                                   : std::string();
  const QVPlayer* player = QVPlayer::sharedInstance();
  // The player's name is free text, so its markup is escaped to be shown literally instead of
  // being parsed.
  QVGameUtils::ShowBattleTips(
      uikit::Localization::Format("BATTLE_DLG_022", player ? uikit::EscapeMarkup(player->GetName()) : std::string(), ballName), nullptr);
  co_await engine::WaitForSeconds(kThrowDelay);

  // Fetched again because the slot or the creature may have gone during the wait, and pointers
  // taken before it could dangle.
  slot = m_currItemSlot.Get();
  QVCharacterEntity* wild = QVBattleEntityManager::GetCurrEnemyEntity();
  if (!slot || !wild || !wild->m_cardInfo) {
    engine::Debug::LogError("UsingPetball: the ball or the wild creature is gone; nothing thrown");
    QVLockScreenWindow::Hide();
    co_return;
  }
  protocol::CatchPetCS request;
  request.itemId = slot->GetItemSerId();
  request.petId = wild->m_cardInfo->cardId;
  request.hp = static_cast<std::int32_t>(wild->GetCurrHp());
  // The creature's buffers go along with the turn count of each; empty entries are skipped.
  for (const auto& buffer : wild->BufferList()) {
    if (!buffer) continue;
    protocol::Buff& buff = request.buff.emplace_back();
    buff.buffId = buffer->GetBuffType();
    buff.rounds = buffer->m_turnCount;
  }
  // The ball id and the flag are set before the request is sent, since OnCatchVerdict drops a
  // reply that finds the flag down and hands this id on with the verdict.
  m_currUsePetBallId = request.itemId;
  m_isWaitingCatchReply = true;
  // The timer of an earlier throw must not cut this one short.
  StopCoroutine("CatchReplyTimeOut");
  StartCoroutine("CatchReplyTimeOut", CatchReplyTimeOut());
  QVNetworkProtocol::HttpMgr::HttpCmdWaitingRequest(kCatchPet, request);
  co_await engine::NextFrame();
}

engine::Routine QVBattleItemMgr::CatchReplyTimeOut() {
  co_await engine::WaitForSeconds(kCatchReplyTimeOut);
  if (m_isWaitingCatchReply) CatchFailed("no answer from the server");
}

void QVBattleItemMgr::CatchFailed(const std::string& why) {
  m_isWaitingCatchReply = false;
  StopCoroutine("CatchReplyTimeOut");
  engine::Debug::LogError("Catch not played: " + why);
  QVLockScreenWindow::Hide();
  QVBattleEntityManager* manager = QVBattleEntityManager::GetInstance();
  // The skill panel hidden at the throw returns only while the player is choosing a skill and
  // auto-play is off.
  if (manager && manager->m_isInSelectingSkill && !QVBattleDataMgr::GetIsAutoPlay())
    events::Messenger::Broadcast<>(QVMacro::CST_BATTLE_SHOW_SKILL_PANEL);
}

void QVBattleItemMgr::OnCatchVerdict(const RspMsgCntx& reply) {
  // A verdict after the time-out would take a turn the player has already
  // been given back.
  if (!m_isWaitingCatchReply) {
    engine::Debug::LogError("Catch reply without a ball in the air: ignored");
    return;
  }
  protocol::CatchPetSC result;
  // A missing body and one that does not decode are treated alike. The flag is still up here, and
  // CatchFailed clears it.
  if (!reply.cmd || !protocol::Decode(std::string_view(*reply.cmd), result)) {
    CatchFailed("the reply could not be read");
    return;
  }
  // Cleared before the verdict is played, so neither a second reply nor the timer can act on the
  // same throw.
  m_isWaitingCatchReply = false;
  StopCoroutine("CatchReplyTimeOut");
  QVBattleEntityManager::CatchPetSuccProc(result, m_currUsePetBallId);
}
