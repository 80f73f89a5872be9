/*
 * Binds the chat rows to their templates, fills them and handles their taps. Both text rows share
 * BindLine for the nodes of the text line. The chat window row takes two steps: Bind finds the
 * widgets, then Start copies the row's fields into them. The ticker row does everything inside
 * Create, which also starts its timers; those call back into QVCityLastChat to rebuild the ticker
 * and to drop the row from its list.
 */
#include "client/social/chat/qv_chat_rows.h"

#include <fmt/format.h>

#include "client/core/qv_screens.h"
#include "client/player/qv_player.h"
#include "client/social/chat/qv_chat_panel.h"
#include "client/social/chat/qv_city_last_chat.h"
#include "client/social/friends/qv_check_other_window.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/tween/tween.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_widget.h"

namespace {

void BindLine(QVChatLine& line, engine::GameObject* root) {
  line.back = root->Find("back");
  line.m_contextNode = root->Find("Content");
  line.Label = root->Find("Label");
  line.FaceTemplate = root->Find("Face");
}

}  // namespace

void QVChatTextItem::Bind() {
  engine::GameObject* r = gameObject();
  BindLine(*this, r);
  m_chatPortrait = qvui::Get<uikit::UISprite>(r, "Portrait");
  m_chatNameLabel = qvui::Get<uikit::UILabel>(r, "Name");
  m_timeLabel = qvui::Get<uikit::UILabel>(r, "Time");
  LoadFaceNames();
}

// Reads the fields once, so they must be filled before the row starts; a later change to
// m_heroname or m_time does not reach the labels from here. The time is padded, so 9:5:7 shows as
// 09:05:07.
void QVChatTextItem::Start() {
  if (m_chatPortrait) m_chatPortrait->set_spriteName(m_heroPortrait);
  if (m_chatNameLabel) m_chatNameLabel->set_text(uikit::EscapeMarkup(m_heroname) + ":");
  if (m_timeLabel)
    m_timeLabel->set_text(fmt::format("{:02}:{:02}:{:02}", m_time.Hour(), m_time.Minute(), m_time.Second()));
  // The player's own rows get no tap handler.
  if (m_id != QVPlayer::sharedInstance()->GetId() && m_chatPortrait) {
    auto* listener = uikit::UIEventListener::Get(m_chatPortrait->gameObject());
    // The handler holds a handle, not a bare pointer, so a tap that comes after the row is gone
    // does nothing.
    engine::Handle<QVChatTextItem> self(this);
    qvui::OnClick(listener->gameObject(), [self](engine::GameObject*) {
      if (self) self->HeroListen();
    });
  }
}

// World and guild rows open the player window. Otherwise a private chat starts under "To" plus the
// sender's name, so "Ann" gives "ToAnn"; m_heroname serves only when m_senderName is empty.
void QVChatTextItem::HeroListen() {
  QVChatPanel* panel = QVChatPanel::GetInstance();
  if (!panel) return;
  if (panel->IsWorldShown() || panel->IsGuildShown()) {
    QVCheckOtherWindow::Create(m_heroPortrait, m_heroname, m_heroLv, m_id, QVCheckOtherWindow::Type::E_CHAT);
    return;
  }
  panel->PrivateChatting(m_id, "To" + (m_senderName.empty() ? m_heroname : m_senderName));
}

void QVCityLastChatItem::Show() {
  engine::GameObject* r = gameObject();
  BindLine(*this, r);
  m_nameLabel = qvui::Get<uikit::UILabel>(r, "Name");
  m_jumpChatPanel = r->Find("Jump");
  LoadFaceNames();
  m_chatLabelList.clear();
  labelCur.clear();
  labelCaches.clear();
  faceCur.clear();
  faceCaches.clear();
}

// Show must come first, because it finds the label nodes and empties the piece lists that belong
// to the text.
void QVCityLastChatItem::Create(const std::string& name, const std::string& text) {
  Show();
  if (m_nameLabel) m_nameLabel->set_text(uikit::EscapeMarkup(name));
  set_text(text);
  DelayDestroyItem();
}

void QVCityLastChatItem::DelayDestroyItem() {
  if (m_jumpChatPanel) {
    qvui::OnClick(m_jumpChatPanel.Get(), &QVCityLastChat::JumpChatPanel);
  }
  // The row fades from the moment it is made: the fades its layout holds on
  // its first sprite and first label are switched on.
  engine::GameObject* row = gameObject();
  for (engine::Component* widget : {static_cast<engine::Component*>(row->GetComponentInChildren<uikit::UISprite>()),
                                    static_cast<engine::Component*>(row->GetComponentInChildren<uikit::UILabel>())}) {
    if (auto* fade = widget ? widget->gameObject()->GetComponent<tween::TweenAlpha>() : nullptr) fade->set_enabled(true);
  }
  // Invoke finds these methods by the same strings, so a rename must change both places.
  BindMethod("ShowNextChat", &QVCityLastChatItem::ShowNextChat);
  BindMethod("RemoveChatItemList", &QVCityLastChatItem::RemoveChatItemList);
  Invoke("ShowNextChat", 3.7f);
  Invoke("RemoveChatItemList", 3.8f);
  engine::Destroy(gameObject(), 3.8f);
  StartCoroutine(CheckOtherSence());
}

// The rebuild destroys the rows the ticker holds, this one included, so nothing here may touch the
// row after the call.
void QVCityLastChatItem::ShowNextChat() {
  if (QVCityLastChat* ticker = QVCityLastChat::GetInstance()) ticker->SetCityChatItem();
}

void QVCityLastChatItem::RemoveChatItemList() {
  if (QVCityLastChat* ticker = QVCityLastChat::GetInstance()) ticker->RemoveRow(gameObject());
}

// Checks once per frame, and ends the row early if the city screen goes before the timers run out.
engine::Routine QVCityLastChatItem::CheckOtherSence() {
  while (true) {
    // The city screen stands on the town's map scene, whatever that scene is called.
    if (!QVScreens::Get().CityScreenDots().screen) {
      engine::Destroy(gameObject());
      co_return;
    }
    co_await engine::NextFrame();
  }
}

void QVChatSpriteItem::OnClick() {
  QVChatPanel* panel = QVChatPanel::GetInstance();
  if (panel && m_spriteItem) panel->AppendFace(m_spriteItem->spriteName());
}
