#pragma once
// The city chat ticker: the newest four world messages over the city
// screen, oldest first, each row fading and ending 3.8 s after it is made
// (a rebuild 3.7 s after); rows end as soon as the city screen is gone;
// its camera is off while a battle or the hunting screen runs.
// It also answers the chat feature's 5001 (rebuild), 5007 and 5008 while
// enabled. Main thread only.

#include <vector>

#include "client/net/qv_protocol.h"
#include "client/social/chat/qv_chatting_data_mgr.h"
#include "client/ui/qv_reply_table.h"
#include "platform/engine/camera.h"
#include "platform/engine/component.h"
#include "platform/uikit/ui_layout.h"

class QVCityLastChat : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVCityLastChat)
  static constexpr const char* kAsset = "CityLayout/Friends/LastChatWindow_UI Root";

  static void Create();
  static void Create(const QVChattingDataMgr::ChatList& list);
  static QVCityLastChat* GetInstance() { return m_self; }
  // A tap on the ticker opens the chat window.
  static void JumpChatPanel(engine::GameObject* tapped);

  void AddChatListControl(const QVChattingDataMgr::ChatList& list);
  void SetCityChatItem();
  void RemoveRow(engine::GameObject* row);

  engine::Handle<engine::GameObject> m_jumpChatPanel;
  QVChattingDataMgr::ChatList m_chatContentList;
  std::vector<engine::Handle<engine::GameObject>> m_chatItemList;
  engine::Handle<engine::GameObject> m_chatItem;
  engine::Handle<uikit::UIGrid> m_chatItemNode;
  engine::Handle<engine::Camera> m_camera;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  QVReplyTable m_replies{"QVCityLastChat"};
  static QVCityLastChat* m_self;
};
