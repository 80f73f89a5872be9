/*
 * Runs the single city ticker, from its creation to the rows it shows. Create makes or reuses the
 * ticker, AddChatListControl queues the newest messages, and SetCityChatItem turns the queue into
 * rows and empties it. The rows' own timers call SetCityChatItem again, and a 5001 reply runs
 * Create again while the ticker is enabled. Battle messages switch its camera off and on.
 */
#include "client/social/chat/qv_city_last_chat.h"

#include "client/battle/flow/qv_battle_entity_manager.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_player_screens.h"
#include "client/core/qv_screens.h"
#include "client/protocol/codec.h"
#include "client/social/chat/qv_chat_line.h"
#include "client/social/chat/qv_chat_panel.h"
#include "client/social/chat/qv_chat_rows.h"
#include "client/social/chat/qv_chatting_data_mgr.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_window_asset.h"
#include <algorithm>

#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_widget.h"

using QVNetworkProtocol::QVProtocol;

QVCityLastChat* QVCityLastChat::m_self = nullptr;

namespace {

void SetAlpha(engine::GameObject* go, float alpha) {
  if (auto* panel = go ? go->GetComponent<uikit::UIPanel>() : nullptr) panel->alpha = alpha;
}

}  // namespace

void QVCityLastChat::Create() { Create(QVChattingDataMgr::SharedInstance()->GetWorldChattingList()); }

// A new ticker and a reused one are filled the same way: queue first, then build. Outside the city
// screen a new hidden ticker gets alpha 0, while a reused one keeps the alpha it had.
void QVCityLastChat::Create(const QVChattingDataMgr::ChatList& list) {
  const bool shown = QVChattingDataMgr::SharedInstance()->IsShowChatState;
  if (!m_self) {
    engine::GameObject* go = qvui::InstantiateAsset(kAsset, "QVCityLastChat");
    if (!go) return;
    go->AddComponent<QVCityLastChat>();
    go->transform().localPosition = {10, 0, -200};
    go->transform().localScale = {0.3f, 1, 1};
    // Awake sets m_self while the component is added, so this test stops the function if that did
    // not happen.
    if (!m_self) return;
    m_self->AddChatListControl(list);
    m_self->SetCityChatItem();
    SetAlpha(go, shown ? 1.0f : 0.0f);
  } else {
    if (!m_self->gameObject()->activeSelf()) m_self->gameObject()->SetActive(true);
    m_self->AddChatListControl(list);
    m_self->SetCityChatItem();
  }
  // Over the city screen a hidden ticker stays faintly there.
  if (QVScreens::Get().CityScreenDots().screen) SetAlpha(m_self->gameObject(), shown ? 1.0f : 0.01f);
  // Covers a ticker made when the battle is already running and its open message has passed. This
  // only switches the camera off; the close message switches it on again.
  const bool hunting = QVUISystem::Instance()->IsOpened("QVHunt");
  if ((QVBattleEntityManager::GetInstance() || hunting) && m_self->m_camera) m_self->m_camera->set_enabled(false);
}

void QVCityLastChat::Awake() {
  m_self = this;
  engine::GameObject* r = gameObject();
  engine::GameObject* cam = r->Find("Camera");
  // Uses the camera component already on the node and adds one only if there is none. Without a
  // "Camera" child m_camera stays empty, and the places that use it skip it.
  if (cam) m_camera = cam->GetComponent<engine::Camera>() ? cam->GetComponent<engine::Camera>()
                                                          : cam->AddComponent<engine::Camera>();
  m_jumpChatPanel = r->Find("Camera/JumpBtn");
  m_chatItem = r->Find("Camera/ChatItem");
  if (engine::GameObject* grid = r->Find("Camera/ScrollView/Grid")) m_chatItemNode = grid->GetComponent<uikit::UIGrid>();
  events::Messenger::AddListener(QVMacro::CST_BATTLE_OPEN_SCENE, this, [this] {
    if (m_camera) m_camera->set_enabled(false);
  });
  events::Messenger::AddListener(QVMacro::CST_BATTLE_CLOSE_SCENE, this, [this] {
    if (m_camera) m_camera->set_enabled(true);
  });
}

void QVCityLastChat::JumpChatPanel(engine::GameObject*) { QVChatPanel::Create(); }

void QVCityLastChat::Start() {
  if (m_jumpChatPanel) qvui::OnClick(m_jumpChatPanel.Get(), &QVCityLastChat::JumpChatPanel);
}

void QVCityLastChat::OnEnable() {
  m_replies
      .OnDone(5001,
              [this] {
                // Create reads the store's world list, not this reply, so a frame with only
                // private or guild messages also rebuilds the rows.
                Create();
                QVUIDataMgr& ui = *QVUIDataMgr::Instance();
                // The flag works once: it is cleared before the window opens, so the next reply
                // does not open it again.
                if (ui.bShowPetItem()) {
                  ui.bShowPetItem() = false;
                  QVChatPanel::Create();
                }
              })
      .OnDone(5007, [] { QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("ACTIVITY_TITLE_335")); })
      .On<protocol::ItemExhibitionInfoSC>(5008,
                                          [](const protocol::ItemExhibitionInfoSC& reply) {
                                            // A reply without a card shows a default one. The name
                                            // is read when the reply arrives, so it belongs to the
                                            // last link tapped by then.
                                            QVPlayerScreens::Get().ShowCreature(reply.cardInfo ? *reply.cardInfo : protocol::Card(),
                                                                                QVChattingDataMgr::SharedInstance()->showName);
                                          })
      .Listen(this);
}

void QVCityLastChat::OnDisable() {
  m_replies.Stop();
}

// The listeners capture a bare this, so they must be removed before the object goes. m_self is
// cleared only if it still points here, which leaves another ticker's pointer alone.
void QVCityLastChat::OnDestroy() {
  events::Messenger::RemoveListener(QVMacro::CST_BATTLE_OPEN_SCENE, this);
  events::Messenger::RemoveListener(QVMacro::CST_BATTLE_CLOSE_SCENE, this);
  if (m_self == this) m_self = nullptr;
}

// Takes up to four from the end, then restores the order: from messages 1 to 7 it pushes 7, 6, 5,
// 4 and reverses them to 4, 5, 6, 7. The reversal covers the whole queue, so the queue must be
// empty on entry; SetCityChatItem leaves it so.
void QVCityLastChat::AddChatListControl(const QVChattingDataMgr::ChatList& list) {
  size_t taken = 0;
  for (auto it = list.rbegin(); it != list.rend() && taken < 4; ++it, ++taken) m_chatContentList.push_back(*it);
  std::reverse(m_chatContentList.begin(), m_chatContentList.end());
}

// Replaces all rows with the queued messages. The queue is emptied at the end, so a call with
// nothing newly queued, such as the one from a row's timer, just clears the ticker.
void QVCityLastChat::SetCityChatItem() {
  // A row may have ended by itself, so its handle can be empty.
  for (auto& row : m_chatItemList)
    if (row) engine::DestroyImmediate(row.Get());
  m_chatItemList.clear();
  engine::GameObject* parent = m_chatItemNode ? m_chatItemNode->gameObject() : nullptr;
  if (m_chatItem && parent) {
    for (const protocol::ChatMsg& msg : m_chatContentList) {
      engine::GameObject* go = engine::Instantiate(m_chatItem.Get(), parent);
      if (!go) continue;
      go->transform().localPosition = {};
      go->transform().localScale = engine::Vector3::one();
      go->SetActive(true);
      m_chatItemList.emplace_back(go);
      const std::string raw = msg.chatStr.value_or("");
      const std::string name = msg.playerInfo ? msg.playerInfo->name.value_or("") : std::string();
      // Type 1 links to an item by itemId and type 2 to a creature by petId; other types get no
      // link. A message without player info links with an empty name and id 0.
      if (msg.msgType == 1 || msg.msgType == 2) {
        if (engine::GameObject* show = go->Find("Show/Show")) {
          const bool item = msg.msgType == 1;
          QVChatPanel::BindLink(show, {item, item ? msg.itemId : msg.petId, name,
                                       msg.playerInfo ? msg.playerInfo->id : 0});
        }
      }
      // ShownText prepares the raw message here, because Create escapes only the name.
      go->AddComponent<QVCityLastChatItem>()->Create(
          name, QVChatText::ShownText(raw, msg.msgType, QVChatText::RowClass::CityTicker));
    }
  }
  if (m_chatItemNode) m_chatItemNode->repositionNow = true;
  m_chatContentList.clear();
}

// Only takes the row out of the list, along with entries whose objects are already gone;
// destroying it is left to the row.
void QVCityLastChat::RemoveRow(engine::GameObject* row) {
  std::erase_if(m_chatItemList, [row](const engine::Handle<engine::GameObject>& h) { return !h || h.Get() == row; });
}

