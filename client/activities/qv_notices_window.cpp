/*
 * Keeps the adverts that have a usable picture name and shows those with desplayType 1 as pages,
 * one after another. Create hands the stored list to a new window, which copies it into its own
 * queue; ShowNoticeItem builds a page from the front, and closing that page calls it again. When
 * the queue runs out, CloseNotice destroys the window and passes control to the recharge offer or
 * the next queued panel. m_closing makes that hand-over happen at most once per window. A buy on
 * kinds 2 and 3 ends the window without the hand-over and opens the shop.
 */
#include "client/activities/qv_notices_window.h"

#include <algorithm>

#include "client/ui/qv_widget_paths.h"
#include "client/protocol/codec.h"
#include "client/activities/qv_popup_chain.h"
#include "client/core/qv_macro.h"
#include "client/shop/qv_first_recharge.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_waiting_window.h"
#include "client/ui/qv_window_asset.h"
#include "platform/engine/camera.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"

namespace {

using GO = engine::GameObject;
using events::Messenger;

// An absent picture name may also arrive as text. Only these two spellings are caught; "NULL"
// would pass as a name.
bool UsableUrl(const std::optional<std::string>& url) {
  return url && !url->empty() && *url != "null" && *url != "Null";
}

// After the pages: the first-recharge offer, or else the next queued pop-up.
void GoOnWithChain() {
  // If the recharge window is due but cannot be created, control still falls through to the queue,
  // so the chain does not stop here.
  if (QVFirstRechargeData::GetInstance()->IsShowFirstBtn() && QVFirstRechargeWindow::Create()) return;
  QVCheckActivityPanelMgr::GetInstance()->OpenNextActivityPanel();
}

}  // namespace

engine::Handle<QVNoticesWindow> QVNoticesWindow::s_self;

QVNoticeWindowData* QVNoticeWindowData::GetInstance() {
  static QVNoticeWindowData self;
  return &self;
}

void QVNoticeWindowData::SetNoticeList(const std::vector<protocol::Advertisement>& list) {
  // Kinds are not checked here but in GetNoticeTextureList, so a non-empty list does not mean that
  // a page will show.
  for (const protocol::Advertisement& a : list)
    if (UsableUrl(a.url)) m_noticeList.push_back(a);
}

void QVNoticeWindowData::ReverNoticeList() {
  // Runs whenever the player's data is released (log-out, account change).
  engine::Debug::Trace("ReverNoticeList: notice list cleared");
  m_noticeList.clear();
}

// ---- window ----

QVNoticesWindow* QVNoticesWindow::Open() {
  GO* go = qvui::InstantiateAsset(kAsset, "QVNoticesWindow");
  if (!go) return nullptr;
  go->transform().localPosition = engine::Vector3{50, 0, -200};
  go->transform().localScale = engine::Vector3::one();
  auto* win = go->GetComponent<QVNoticesWindow>();
  if (!win) win = go->AddComponent<QVNoticesWindow>();
  QVActiveRechargeData* flags = QVActiveRechargeData::GetInstance();
  // Set only once the window exists; a missing asset returns earlier and leaves both flags as they
  // were.
  flags->m_isShowActive = true;
  flags->m_isShowPanel = true;
  return win;
}

void QVNoticesWindow::Create() {
  const auto& waiting = QVNoticeWindowData::GetInstance()->m_noticeList;
  // None waiting is the ordinary case: the chain goes on to the next panel.
  engine::Debug::Trace("QVNoticesWindow: " + std::to_string(waiting.size()) + " notices waiting");
  if (waiting.empty()) return QVCheckActivityPanelMgr::GetInstance()->OpenNextActivityPanel();
  QVNoticesWindow* win = Open();
  if (!win) return GoOnWithChain();
  // The window copies what it needs, so showing the pages does not empty the stored list;
  // ReverNoticeList does that.
  win->GetNoticeTextureList(waiting);
}

void QVNoticesWindow::Create(bool) {
  const auto& waiting = QVNoticeWindowData::GetInstance()->m_noticeList;
  if (waiting.empty()) return;
  QVNoticesWindow* win = Open();
  if (!win) return GoOnWithChain();
  // Only the front advert is passed on. If its desplayType is not 1, the window closes at once and
  // the chain continues, even when a later advert could have been shown.
  win->GetNoticeTextureList({waiting.front()});
}

void QVNoticesWindow::CloseNitoceWindow() {
  if (QVNoticesWindow* win = GetInstance()) {
    // Set before Destroy so that a later ShowNoticeItem or CloseNotice on this window returns
    // early and cannot move the chain on.
    win->m_closing = true;
    engine::Destroy(win->gameObject());
    s_self = nullptr;
  }
}

void QVNoticesWindow::Awake() {
  s_self = this;
  GO* root = gameObject();
  m_noticeBackGround = qvui::At(root, "Camera/Panel/BackGround");
  m_noticesNode = qvui::At(root, "Camera/Panel/NoticesNode");
  m_noticeItem = qvui::At(root, "Camera/Panel/NoticeItem");
  m_camera = qvui::At(root, "Camera");
}

void QVNoticesWindow::OnEnable() {
  // The notices have their own camera, switched off while a battle scene is open. Only the camera
  // component is disabled, so the current page and the queue survive the battle.
  Messenger::AddListener<>(QVMacro::CST_BATTLE_OPEN_SCENE, this, [this] { SetCamera(false); });
  Messenger::AddListener<>(QVMacro::CST_BATTLE_CLOSE_SCENE, this, [this] { SetCamera(true); });
}

void QVNoticesWindow::OnDisable() {
  Messenger::RemoveListener<>(QVMacro::CST_BATTLE_OPEN_SCENE, this);
  Messenger::RemoveListener<>(QVMacro::CST_BATTLE_CLOSE_SCENE, this);
}

void QVNoticesWindow::OnDestroy() {
  // Another window may have taken s_self by now; the old one must not clear its handle.
  if (s_self.Get() == this) s_self = nullptr;
}

void QVNoticesWindow::SetCamera(bool on) {
  if (GO* c = m_camera.Get())
    if (auto* cam = c->GetComponent<engine::Camera>()) cam->set_enabled(on);
}

void QVNoticesWindow::GetNoticeTextureList(const std::vector<protocol::Advertisement>& list) {
  for (const protocol::Advertisement& a : list)
    if (a.desplayType == 1) m_noticeList.push_back(a);
  if (!m_noticeList.empty()) return ShowNoticeItem();
  // Nothing of kind 1 to show: the window would stay blank and hold the chain.
  engine::Debug::LogWarning("QVNoticesWindow: no advert to show; the pop-ups go on");
  CloseNotice();
}

void QVNoticesWindow::ShowNoticeItem() {
  if (m_closing) return;
  qvui::Show(m_noticesNode.Get(), "", true);
  qvui::Show(m_noticeBackGround.Get(), "", true);
  // Each pass takes one advert, and the first page built ends the loop. With three adverts and the
  // first picture missing, pass one logs and continues, pass two shows its page and returns, and
  // the third advert waits until that page closes.
  while (!m_noticeList.empty()) {
    QVWaitingWindow::HideWaitingWindow();
    // Taken by value because the erase below would invalidate a reference to the front element.
    const protocol::Advertisement advert = m_noticeList.front();
    m_noticeList.erase(m_noticeList.begin());
    const std::string url = advert.url.value_or("");
    std::optional<QVFileTexture> picture;
    // The name becomes a file name by adding ".png", so "spring" loads "spring.png". A name
    // holding a slash or backslash is not loaded at all and counts as a missing picture.
    if (url.find_first_of("/\\") == std::string::npos) picture = QVFileUtils::CreateTextureFromFile(url + ".png", false);
    if (!picture) {
      // One missing picture costs its own page only.
      engine::Debug::LogError("notice picture missing, url=" + url);
      continue;
    }
    GO* page = m_noticeItem ? engine::Instantiate(m_noticeItem.Get(), m_noticesNode.Get()) : nullptr;
    if (!page) {
      engine::Debug::LogError("QVNoticesWindow: no page template");
      // Without a template no later advert could be shown either, so the rest are dropped and the
      // window closes.
      break;
    }
    m_cacheTexture = picture;
    m_cacheTextureList.push_back(*picture);
    page->set_name("Notice");
    page->transform().localPosition = engine::Vector3{-87, 60, 0};
    page->transform().localScale = engine::Vector3::one();
    // The page's Start reads these fields to wire its buttons and pick its state, so they are all
    // filled before the page is activated.
    auto* item = page->AddComponent<QVNoticeItem>();
    item->m_camera = qvui::At(page, "Camera");
    item->m_noticeBtn = qvui::At(page, "Camera/NoticeTexture");
    item->m_cancelBtn = qvui::At(page, "Camera/UnEventState/CancelBtn");
    item->m_buyBtn = qvui::At(page, "Camera/EventState/BuyBtn");
    item->m_unEventState = qvui::At(page, "Camera/UnEventState");
    item->m_eventState = qvui::At(page, "Camera/EventState");
    item->m_noticeTexture = qvui::TextureAt(page, "Camera/NoticeTexture");
    item->m_noticeTexture2D = *picture;
    if (uikit::UITexture* t = item->m_noticeTexture.Get()) {
      t->mainTexture = picture->name;
      // Without a positive width and height the widget keeps the template's size.
      if (picture->width > 0 && picture->height > 0) {
        t->width = picture->width;
        t->height = picture->height;
      }
    }
    item->m_noticeIdType = advert.desplayType;
    page->SetActive(true);
    notice = item;
    return;
  }
  CloseNotice();
}

void QVNoticesWindow::ForgetTexture(const std::string& name) {
  auto it = std::find_if(m_cacheTextureList.begin(), m_cacheTextureList.end(),
                         [&](const QVFileTexture& t) { return t.name == name; });
  // Removes one entry only, so a second advert using the same picture keeps its own.
  if (it != m_cacheTextureList.end()) m_cacheTextureList.erase(it);
}

void QVNoticesWindow::CloseNotice() {
  if (m_closing) return;
  m_closing = true;
  qvui::Show(m_noticesNode.Get(), "", false);
  qvui::Show(m_noticeBackGround.Get(), "", false);
  engine::Destroy(gameObject());
  // Cleared before the chain goes on, so whatever opens next does not find this window through
  // GetInstance.
  if (s_self.Get() == this) s_self = nullptr;
  GoOnWithChain();
}

void QVNoticesWindow::EndOnBuy() {
  m_noticeList.clear();
  m_cacheTextureList.clear();
  // Ends the window through the path that skips GoOnWithChain; otherwise the next pop-up would
  // open together with the shop.
  CloseNitoceWindow();
}

// ---- page ----

void QVNoticeItem::Start() {
  // The picture and the cancel button share one handler: either closes this page and moves to the
  // next advert.
  qvui::OnClick(m_noticeBtn.Get(), [this](GO* go) { NoticeBtnListen(go); });
  qvui::OnClick(m_cancelBtn.Get(), [this](GO* go) { NoticeBtnListen(go); });
  qvui::OnClick(m_buyBtn.Get(), [this](GO* go) { BuyBtnListen(go); });
  const bool plain = m_noticeIdType == 1;
  qvui::Show(m_unEventState.Get(), "", plain);
  qvui::Show(m_eventState.Get(), "", !plain);
  StartCoroutine("ShowWindow", QVPopInRoutine(m_camera));
}

void QVNoticeItem::NoticeBtnListen(GO*) {
  if (m_done) return;
  // A page answers one tap. A second one before the object is gone would call ShowNoticeItem again
  // and put up another page beside the new one.
  m_done = true;
  QVNoticesWindow* win = QVNoticesWindow::GetInstance();
  // The code below still reads this page's fields, so this has to remain the deferred Destroy and
  // not DestroyImmediate.
  engine::Destroy(gameObject());
  if (!win) return;
  win->ForgetTexture(m_noticeTexture2D.name);
  win->ShowNoticeItem();
}

void QVNoticeItem::BuyBtnListen(GO*) {
  if (m_done) return;
  m_done = true;
  QVNoticesWindow* win = QVNoticesWindow::GetInstance();
  engine::Destroy(gameObject());
  if (win) win->ForgetTexture(m_noticeTexture2D.name);
  QVUISystem* ui = QVUISystem::Instance();
  if (m_noticeIdType == 3 || m_noticeIdType == 2) {
    // Kind 3 differs from kind 2 only in this flag, which is set before the shop is shown.
    if (m_noticeIdType == 3) ui->m_isTopMonthCards = true;
    // The shop's close goes on with the chain.
    if (win) win->EndOnBuy();
    ui->ShowUI("QVShop");
    return;
  }
  // Any other kind has no shop to open, so the window closes, drops the adverts still queued and
  // lets the chain continue.
  if (win) win->CloseNotice();
}
