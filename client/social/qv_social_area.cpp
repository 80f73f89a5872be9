#include "client/social/qv_social_area.h"

#include <cstdint>
#include <memory>

#include "client/core/qv_client_events.h"
#include "client/creatures/growth/qv_get_character_window.h"
#include "client/creatures/screens/qv_ui_character_slot_family.h"
#include "client/social/chat/qv_chat_panel.h"
#include "client/social/chat/qv_chatting_data_mgr.h"
#include "client/social/friends/qv_check_other_window.h"
#include "client/social/friends/qv_friend_data_manager.h"
#include "client/social/friends/qv_friend_list_window.h"
#include "client/social/interaction/qv_friend_fight_window.h"
#include "client/social/interaction/qv_interaction_data_mgr.h"
#include "client/social/mail/qv_mailbox_mgr.h"
#include "client/social/qv_social_hooks.h"
#include "client/ui/qv_ui_data_hooks.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_ui_system.h"

namespace {

constexpr const char* kActions[] = {"QVChatPanel.Create", "QVFriendListWindow.Create", "QVFriendFightWindow.Create",
                                    "QVFriendFightWindow.CtrateRingWindow"};

// The city's chat line, the mailbox's creature attachments and item icons.
void InstallCreatureWays() {
  QVSocialHooks& hooks = QVSocialHooks::Current();
  hooks.showElf = [] { QVUISystem::Instance()->ShowUI("QVShowElf"); };
  hooks.huntShown = [] { return QVUISystem::Instance()->IsOpened("QVHunt"); };
  // A window that cannot open keeps the creature at once.
  hooks.getCharacterWindow = [](const protocol::Card& card, const std::string& name, std::function<void()> keep,
                                std::function<void()> release) {
    if (!QVGetCharacterWindow::Create(card, name, keep, std::move(release)) && keep) keep();
  };
  hooks.reviewSlotByCard = [](const protocol::Card& card, engine::GameObject* parent) {
    return QVUICharacterReviewSlot::CreateByCardInfo(std::make_shared<protocol::Card>(card), false, parent);
  };
  // Item icons are the icon asset's slot filled by id.
  hooks.fillItemSlot = [](engine::GameObject* icon, std::int32_t itemId) {
    if (!icon) return;
    auto* slot = icon->GetComponent<QVRegnRun>();
    if (!slot) slot = icon->AddComponent<QVRegnRun>();
    slot->Create(itemId);
  };
}

struct SocialEvents : QVClientEvents {
  // Back at the login screen the waiting invitations are refused first, and
  // the last login's chat is forgotten.
  void ClearServerData() override {
    QVInteractionDataMgr::SharedInstance()->ClearData();
    QVChattingDataMgr::Release();
  }
};
SocialEvents& Events() {
  static SocialEvents listener;
  return listener;
}

}  // namespace

void QVSocialArea::Install() {
  QVChattingDataMgr::InstallReplyRoutes();
  QVFriendDataManager::InstallReplyRoutes();
  QVMailboxMgr::Install();
  QVSocialHooks::Current().openPlayerCard = [](const std::string& portrait, const std::string& name, int32_t level,
                                               int32_t playerId) {
    QVCheckOtherWindow::Create(portrait, name, level, playerId, QVCheckOtherWindow::Type::E_CHAT);
  };
  InstallCreatureWays();
  auto& actions = QVUIDataHooks::Get().actions;
  actions[kActions[0]] = [](int64_t) { QVChatPanel::Create(); };
  actions[kActions[1]] = [](int64_t) { QVFriendListWindow::Create(); };
  actions[kActions[2]] = [](int64_t) { QVFriendFightWindow::Create(); };
  actions[kActions[3]] = [](int64_t) { QVFriendFightWindow::CtrateRingWindow(); };
  QVClientEvents::Add(&Events());
}

void QVSocialArea::Uninstall() {
  QVClientEvents::Remove(&Events());
  QVSocialHooks::Current() = QVSocialHooks();
  for (const char* a : kActions) QVUIDataHooks::Get().actions.erase(a);
}
