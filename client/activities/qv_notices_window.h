#pragma once
// The notices shown after entering the city: the server's adverts (6507)
// kept in server order, and the window that shows the adverts of kind 1 as
// full-size pictures of the texture folder, one page at a time. The last
// page hands over to the first-recharge offer or the activity pop-up queue.
// Main thread only.

#include <string>
#include <vector>

#include "client/core/qv_file_utils.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_widget.h"

class QVNoticeWindowData {
 public:
  static QVNoticeWindowData* GetInstance();
  // Appends the adverts with a usable picture name (not empty, "null" or "Null").
  void SetNoticeList(const std::vector<protocol::Advertisement>& list);
  void ReverNoticeList();
  bool IsExistNoctice() const { return !m_noticeList.empty(); }

  std::vector<protocol::Advertisement> m_noticeList;
};

class QVNoticeItem;

class QVNoticesWindow : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVNoticesWindow)
  static constexpr const char* kAsset = "CommonWindows/NoticeWindow_UI Root";

  // Shows every waiting advert; with none, goes on with the pop-up queue.
  static void Create();
  // The first waiting advert alone; nothing at all when none waits.
  static void Create(bool getHero);
  static QVNoticesWindow* GetInstance() { return s_self.Get(); }
  // Ends the window without going on with the chain.
  static void CloseNitoceWindow();

  void GetNoticeTextureList(const std::vector<protocol::Advertisement>& list);
  void ShowNoticeItem();
  void CloseNotice();
  // A page's picture leaves the cache when the page closes.
  void ForgetTexture(const std::string& name);
  // A page's buy: the pages end here, and the window with them.
  void EndOnBuy();

  engine::Handle<engine::GameObject> m_noticeBackGround, m_noticesNode, m_noticeItem, m_camera;
  std::vector<protocol::Advertisement> m_noticeList;
  std::vector<QVFileTexture> m_cacheTextureList;
  std::optional<QVFileTexture> m_cacheTexture;
  engine::Handle<QVNoticeItem> notice;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  static QVNoticesWindow* Open();
  void SetCamera(bool on);
  static engine::Handle<QVNoticesWindow> s_self;
  bool m_closing = false;
};

class QVNoticeItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVNoticeItem)

  void NoticeBtnListen(engine::GameObject* go);
  void BuyBtnListen(engine::GameObject* go);

  engine::Handle<engine::GameObject> m_noticeBtn, m_cancelBtn, m_buyBtn, m_unEventState, m_eventState, m_camera;
  engine::Handle<uikit::UITexture> m_noticeTexture;
  QVFileTexture m_noticeTexture2D;
  int m_noticeIdType = 0;

 protected:
  void Start() override;

 private:
  bool m_done = false;
};
