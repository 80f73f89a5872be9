/*
 * The panel stays active all the time and is shown or hidden by moving it between its parked
 * position and the origin. F_SetPlayerInfo keeps the result list, brings the panel in and hands
 * the list to the "SD" part, which looks up the local player's item and calls back into
 * F_SetResult to choose the title. A tap on the background ends it all: panel and battle root are
 * destroyed, then the scene close is broadcast.
 */
#include "client/pvp/realtime/royal/qv_ui_royal_settlement.h"

#include <fmt/format.h>

#include "client/core/qv_macro.h"
#include "client/player/qv_player.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/touch.h"

namespace {

engine::Handle<QVUIRoyalSettlement>& Current() {
  static engine::Handle<QVUIRoyalSettlement> current;
  return current;
}

engine::GameObject* ChildOf(engine::GameObject* root, const char* path) { return root ? root->Find(path) : nullptr; }

void SetActive(const engine::Handle<engine::GameObject>& node, bool active) {
  if (node) node->SetActive(active);
}

}  // namespace

// A null node is tolerated: ChildOf passes the null on to both frames, and SetActive skips an
// empty handle.
QVUIRoyalSDSettlement::QVUIRoyalSDSettlement(engine::GameObject* node)
    : m_SelfObj(node), m_PlayFrame(ChildOf(node, "Player")), m_InfoFrame(ChildOf(node, "Level")) {
  if (!node) engine::Debug::LogError("QVUIRoyalSDSettlement: no \"SD\" node; the own result cannot show");
  SetActive(m_SelfObj, false);
}

void QVUIRoyalSDSettlement::F_Settlement(const std::vector<protocol::PVPBattleResultItem>& items,
                                         QVUIRoyalSettlement* settlement) {
  SetActive(m_SelfObj, true);
  // Matched by player id, and the first hit counts if the id is listed twice.
  const std::int32_t me = QVPlayer::sharedInstance()->GetId();
  const protocol::PVPBattleResultItem* own = nullptr;
  for (const protocol::PVPBattleResultItem& item : items) {
    if (item.playerId == me) {
      own = &item;
      break;
    }
  }
  if (!own) {
    // Nothing of this player's to show: a loss without frame or level.
    engine::Debug::LogError(fmt::format("QVUIRoyalSDSettlement: no result of player {} among {}", me, items.size()));
    m_PlayFrame.F_SetVisible(false);
    SetActive(m_InfoFrame.m_SelfObj, false);
    // 2 selects the lost title, as would any value but 1.
    if (settlement) settlement->F_SetResult(2);
    return;
  }
  m_PlayFrame.F_SetVisible(true);
  m_PlayFrame.F_SetInfo(*own);
  if (settlement) settlement->F_SetResult(own->result);
  SetActive(m_InfoFrame.m_SelfObj, true);
  m_InfoFrame.F_SetInfo(*own);
}

void QVUIRoyalSettlement::RegisterKind() {
  engine::ComponentRegistry::Register<QVUIRoyalSettlement>("QVUIRoyalSettlement");
}

QVUIRoyalSettlement* QVUIRoyalSettlement::Instance() { return Current().Get(); }

void QVUIRoyalSettlement::Awake() {
  engine::GameObject* self = gameObject();
  Current() = this;
  m_WinTitleObj = self->Find("Title/Win");
  m_lostTitleObj = self->Find("Title/Lost");
  m_InfoPanel = self->Find("Info");
  // Built anew here so that a copied panel does not go on sharing the part that holds the source
  // panel's nodes.
  m_SD = std::make_shared<QVUIRoyalSDSettlement>(self->Find("SD"));
  if (engine::GameObject* close = self->Find("BG/Sprite_BG"))
    qvui::OnClick(close, [this](engine::GameObject*) { OnClickClose(); });
  else
    engine::Debug::LogError("QVUIRoyalSettlement: no \"BG/Sprite_BG\"; the settlement cannot be closed by a tap");
  self->transform().localPosition = kParked;
  SetActive(m_InfoPanel, false);
}

void QVUIRoyalSettlement::OnDestroy() {
  // Leaves the entry alone when a newer panel has taken it over.
  if (Current().Get() == this) Current() = nullptr;
}

void QVUIRoyalSettlement::SetVisible(bool visible) {
  m_shown = visible;
  gameObject()->transform().localPosition = visible ? engine::Vector3{} : kParked;
}

// Needs Awake to have run, since m_SD is used without a check. The list is copied, so ShownItems
// does not depend on the caller's vector.
void QVUIRoyalSettlement::F_SetPlayerInfo(const std::vector<protocol::PVPBattleResultItem>& items) {
  m_items = items;
  SetActive(m_InfoPanel, false);
  SetVisible(true);
  m_SD->F_Settlement(items, this);
}

void QVUIRoyalSettlement::F_SetResult(std::int32_t result) {
  SetActive(m_WinTitleObj, result == 1);
  SetActive(m_lostTitleObj, result != 1);
}

void QVUIRoyalSettlement::OnClickClose() {
  // The flag is never reset, so a second tap neither destroys nor broadcasts again.
  if (m_closed) return;
  m_closed = true;
  // Fetched before the panel is destroyed. The name is compared as a prefix, so
  // "RoyalPvpRoot(Clone)" goes too, while a root with another name is left standing.
  engine::GameObject* root = gameObject()->root();
  engine::Destroy(gameObject());
  // The battle manager names its copy "RoyalPvpRoot(Clone)": the root this
  // panel sits on is the one to go.
  if (root != gameObject() && root->name().rfind(kRootName, 0) == 0) engine::Destroy(root);
  // Sent last, when both objects have been given up; it reads no member of this panel.
  events::Messenger::Broadcast<>(QVMacro::CST_BATTLE_CLOSE_SCENE);
}
