#pragma once
// The rows of the chat feature: the chat window's message row
// (QVChatTextItem: portrait, name, time and the text line), the city
// ticker's row (QVCityLastChatItem: name and text line, fading and ending on
// timers) and one face picker item (QVChatSpriteItem). Main thread only.

#include <cstdint>
#include <string>

#include "client/core/qv_date_time.h"
#include "client/social/chat/qv_chat_line.h"
#include "platform/engine/routine.h"
#include "platform/uikit/touch.h"

class QVChatPanel;

class QVChatTextItem : public QVChatLine {
 public:
  ENGINE_CLONEABLE(QVChatTextItem)

  int32_t m_id = 0;
  QVDateTime m_time;
  std::string m_heroname;
  // The sender's own name: a private row shows a format around it, and its
  // portrait tap takes the sender from here.
  std::string m_senderName;
  int32_t m_heroLv = 0;
  std::string m_heroPortrait;
  std::string m_chatText;
  engine::Handle<uikit::UISprite> m_chatPortrait;
  engine::Handle<uikit::UILabel> m_chatNameLabel;
  engine::Handle<uikit::UILabel> m_timeLabel;

  // Finds the row's parts in its template ("back", "Portrait", "Name",
  // "Time", "Content", "Label", "Face") and loads the face names.
  void Bind();
  void HeroListen();

 protected:
  QVChatText::RowClass rowClass() const override { return QVChatText::RowClass::ChatWindow; }
  void Start() override;
};

class QVCityLastChatItem : public QVChatLine {
 public:
  ENGINE_CLONEABLE(QVCityLastChatItem)

  engine::Handle<uikit::UILabel> m_nameLabel;
  engine::Handle<engine::GameObject> m_jumpChatPanel;

  // Prepares the row (face names, piece lists), shows the escaped name and
  // sets the text (already made safe). The row starts its end at once.
  void Create(const std::string& name, const std::string& text);
  void Show();
  void DelayDestroyItem();
  void ShowNextChat();
  void RemoveChatItemList();

 protected:
  QVChatText::RowClass rowClass() const override { return QVChatText::RowClass::CityTicker; }

 private:
  engine::Routine CheckOtherSence();
};

class QVChatSpriteItem : public engine::Component, public uikit::TouchTarget {
 public:
  ENGINE_CLONEABLE(QVChatSpriteItem)
  engine::Handle<uikit::UISprite> m_spriteItem;
  void OnClick() override;
};
