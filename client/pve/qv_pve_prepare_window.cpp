/*
 * Builds the chapter list from the scene tables and the player's stored progress, and lets star
 * chests be collected from the server. Opening the window attaches scripts to its two panels and
 * fills the chapter panel with copies of a hidden template. A chest tap swaps that panel for the
 * reward panel, while an enter tap hides the window and opens the level prepare window if the
 * chapter has NPCs. Collecting puts the chapter and step in a shared pending slot and sends
 * command 1211; the reply handler empties the slot, updates the store and redraws the rows from
 * it.
 */
#include "client/pve/qv_pve_prepare_window.h"

#include <algorithm>

#include "client/core/qv_macro.h"
#include "client/net/http_mgr.h"
#include "client/protocol/codec.h"
#include "client/pve/qv_instance_data_mgr.h"
#include "client/pve/qv_instance_prepare_window.h"
#include "client/pve/qv_pve_widgets.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_widget_kinds.h"
#include "client/ui/qv_window_asset.h"
#include "client/ui/qv_window_id.h"
#include "client/world/qv_scene_data_mgr.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using uikit::Localization;

constexpr std::int32_t E_RECEIVE_CHAPTER_REWARD_1211 = 1211;
constexpr const char* kOwner = "QVPvePrePareWindow";

QVInstanceDataMgr& Store() { return *QVInstanceDataMgr::SharedInstance(); }
QVSceneDataMgr& Scene() { return *QVSceneDataMgr::SharedInstance(); }

// Accepts null and objects without a sprite, so callers can pass a handle's content unchecked.
void Gray(engine::GameObject* go) {
  if (auto* sprite = go ? go->GetComponent<uikit::UISprite>() : nullptr) sprite->SetGray();
}

}  // namespace

QVPvePrePareWindow* QVPvePrePareWindow::m_self = nullptr;
QVPveChapterItem* QVPveChapterItem::m_self = nullptr;
QVPveRewardItem* QVPveRewardItem::m_self = nullptr;

// One slot shared by the chest rows and the window: a row fills it before sending, the reply
// handlers empty it, and while it is filled a further collect tap sends nothing.
std::optional<QVPveChestRequest>& QVPveChestRequest::Pending() {
  static std::optional<QVPveChestRequest> pending;
  return pending;
}

// ---- the window ----

QVPvePrePareWindow* QVPvePrePareWindow::Create(const LocalDataProto::QVLocalNpc* showNpc) {
  qvui::RegisterWidgetKinds();
  auto* wnd = qvui::OpenStackWindow<QVPvePrePareWindow>(kAsset, QVWindowID::E_WINDOW_ID_PVE_PREPARE, kOwner);
  if (!wnd) return nullptr;
  wnd->Show(showNpc);
  return wnd;
}

// The panels' scripts are added here in code. The chapter panel comes first because the reward
// panel needs a handle to it, to bring it back on closing.
void QVPvePrePareWindow::Awake() {
  engine::GameObject* r = gameObject();
  m_closeBtn = qvui::Child(r, "CloseBtn", kOwner);
  if (engine::GameObject* panel = qvui::Child(r, "ChapterPanel", kOwner)) {
    m_preparePanel = panel->AddComponent<QVPveChapterPanel>();
    m_preparePanel->m_window = this;
  }
  if (engine::GameObject* panel = qvui::Child(r, "RewardPanel", kOwner)) {
    m_rewardPanel = panel->AddComponent<QVPveRewardPanel>();
    if (m_preparePanel) m_rewardPanel->m_chapterPanel = m_preparePanel;
    panel->SetActive(false);
  }
  m_self = this;
}

void QVPvePrePareWindow::Start() {
  m_self = this;
  qvui::OnClick(m_closeBtn.Get(), [this] { CloseListen(); });
}

// The accepted branch empties the slot with std::exchange and passes on what was in it, so the
// slot is already free when ChestReceived runs.
void QVPvePrePareWindow::OnEnable() {
  // Any answer ends the chest request; only an accepted one marks it received.
  m_replies
      .OnDone(
          E_RECEIVE_CHAPTER_REWARD_1211, [] { ChestReceived(std::exchange(QVPveChestRequest::Pending(), std::nullopt)); },
          [](const QVReplyTable::Frame& frame) {
            QVPveChestRequest::Pending().reset();
            QVReplyTable::ShowRefusal(frame);
          })
      .Listen(this);
}
void QVPvePrePareWindow::OnDisable() { m_replies.Stop(); }
void QVPvePrePareWindow::OnDestroy() {
  // Another window may have taken the pointer since, so it is cleared just when it still points
  // here.
  if (m_self == this) m_self = nullptr;
}

void QVPvePrePareWindow::Show(const LocalDataProto::QVLocalNpc* showNpc) {
  if (m_preparePanel) m_preparePanel->Show(showNpc);
}

void QVPvePrePareWindow::CloseListen() { QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_PVE_PREPARE); }

// Marks the chest in the store and, if the entry whose chest button was tapped last is of the same
// chapter, runs its chest tap again to rebuild the rows. For another chapter the store alone
// changes.
void QVPvePrePareWindow::ChestReceived(const std::optional<QVPveChestRequest>& asked) {
  // The chest asked for, not whatever entry and row are shared by now.
  if (!asked) {
    engine::Debug::LogWarning(std::string(kOwner) + ": a chest reply nobody here asked for");
    return;
  }
  // Must come before the redraw: the rows read their received state from the store, and would
  // offer the chest again otherwise.
  Store().SetChapterChestRewardStateRecved(asked->chapterId, asked->step);
  if (QVPveChapterItem* entry = QVPveChapterItem::m_self; entry && entry->m_areaInfo.m_id == asked->chapterId)
    entry->ChapterBoxListen();
}

// ---- the chapter list ----

void QVPveChapterPanel::Awake() {
  engine::GameObject* r = gameObject();
  m_world01Btn = qvui::Child(r, "World01Btn", kOwner);
  m_chapter_01Panel = qvui::Child(r, "Chapter01Panel", kOwner);
  m_chapterItem = qvui::Child(r, "Chapter01Panel/ChapterItem", kOwner);
  // The template stays hidden in the panel; Show copies it once per listed chapter.
  if (m_chapterItem) m_chapterItem->SetActive(false);
  m_chapter_01Node = qvui::Part<uikit::UIGrid>(r, "Chapter01Panel/Grid", kOwner);
}

// The NPC argument is not used. Areas of the first world with m_uiOrder 0 are left out and the
// rest sorted ascending, equal orders keeping their table order: orders 2, 0, 1 give two entries,
// the area of order 1 named "0" and that of order 2 named "1".
void QVPveChapterPanel::Show(const LocalDataProto::QVLocalNpc*) {
  m_worldList = Scene().GetVxWorldList();
  if (m_worldList.empty()) {
    engine::Debug::LogWarning(std::string(kOwner) + ": the scene table lists no world; no chapters");
    qvui::DestroyAllLater(m_chapterNodeList);
    return;
  }
  qvui::SetText(m_world01Btn.Get(), "Label", m_worldList.front().m_worldName);
  std::vector<LocalDataProto::QVLocalVXAreaInfo> areas;
  for (auto& area : Scene().GetVxAreaList(m_worldList.front().m_id))
    if (area.m_uiOrder != 0) areas.push_back(std::move(area));
  // The old entries go before new ones are added, so that m_chapterNodeList ends up holding the
  // new list alone.
  qvui::DestroyAllLater(m_chapterNodeList);
  std::stable_sort(areas.begin(), areas.end(), [](const auto& a, const auto& b) { return a.m_uiOrder < b.m_uiOrder; });
  if (!m_chapter_01Node) return;
  for (std::size_t i = 0; i < areas.size(); ++i) {
    engine::GameObject* go = qvui::CopyUnder(m_chapterItem.Get(), m_chapter_01Node->gameObject(), std::to_string(i));
    // All copies come from the same template, so the first one that fails ends the list.
    if (!go) break;
    m_chapterNodeList.emplace_back(go);
    auto* entry = go->AddComponent<QVPveChapterItem>();
    entry->m_chapterPanel = this;
    entry->m_pvePreWindow = m_window;
    // The entry gets the reward panel through the window; without a window its chest button has no
    // panel to open.
    if (m_window) entry->m_rewardPanel = m_window->m_rewardPanel;
    entry->Create(areas[i]);
  }
  m_chapter_01Node->Reposition();
}

// ---- a chapter entry ----

void QVPveChapterItem::Awake() { FindWidgets(); }

// Called from both Awake and Create, whichever comes first. A found enter button marks the search
// as done, so the later call returns at once.
void QVPveChapterItem::FindWidgets() {
  if (m_enterBtn) return;
  engine::GameObject* r = gameObject();
  m_chapterPortrait = qvui::Part<uikit::UISprite>(r, "Portrait", kOwner);
  m_chapterNameLabel = qvui::Part<uikit::UILabel>(r, "NameLabel", kOwner);
  m_chapterBoxBtn = qvui::Child(r, "BoxBtn", kOwner);
  m_enterBtn = qvui::Child(r, "EnterBtn", kOwner);
  m_redPoint = qvui::Child(r, "RedPoint", kOwner);
}

void QVPveChapterItem::Start() {
  qvui::OnClick(m_chapterBoxBtn.Get(), [this] { ChapterBoxListen(); });
  qvui::OnClick(m_enterBtn.Get(), [this] { EnterChapterListen(); });
}

void QVPveChapterItem::OnDestroy() {
  if (m_self == this) m_self = nullptr;
}

// An open chapter gets its red dot worked out; a locked one is greyed instead. Its buttons still
// take taps, which answer with the locked popup.
void QVPveChapterItem::Create(const LocalDataProto::QVLocalVXAreaInfo& area) {
  FindWidgets();  // the list may be rebuilt while hidden
  m_areaInfo = area;
  if (m_chapterPortrait) m_chapterPortrait->set_spriteName(area.m_areaIcon);
  if (Store().IsChapterUnLock(area.m_id)) {
    m_lockType = E_UNLOCK;
    SetRedPointActive();
  } else {
    m_lockType = E_LOCK;
    Gray(m_enterBtn.Get());
    Gray(m_chapterBoxBtn.Get());
    if (m_chapterPortrait) m_chapterPortrait->SetGray();
  }
  if (m_chapterNameLabel) m_chapterNameLabel->set_text(area.m_areaName);
}

// The dot shows when at least one of the first three chests has its stars reached and is not yet
// received. With 4 stars, needs of 3, 6 and 9 and the first chest received, none qualifies and the
// dot is hidden.
void QVPveChapterItem::SetRedPointActive() {
  const auto* chests = Scene().GetAreaRewardInfo(m_areaInfo.m_AreaRewardId);
  if (!chests || !m_redPoint) return;
  const std::int32_t stars = Store().GetChapterStarNum(m_areaInfo.m_id);
  bool collectable = false;
  for (std::size_t k = 0; k < 3 && k < chests->m_resetItemList.size(); ++k)
    collectable = collectable || (stars >= chests->m_resetItemList[k].m_needStars &&
                                  !Store().IsRewardReceiveed(m_areaInfo.m_id, static_cast<std::int32_t>(k)));
  m_redPoint->SetActive(collectable);
}

// Runs on a tap and again from ChestReceived, where the panels are already swapped and the call
// serves to refill the rows.
void QVPveChapterItem::ChapterBoxListen() {
  if (m_lockType == E_LOCK) {
    QVPopupWindow::ShowPopupWindow(Localization::Get("LOCK_CHAPTER"));
    return;
  }
  // Remembered for the chest reply, which looks here for the entry to redraw.
  m_self = this;
  if (!Scene().GetAreaRewardInfo(m_areaInfo.m_AreaRewardId)) {
    QVPopupWindow::ShowPopupWindow(Localization::Get("AREA_NO_REWARD"));
    return;
  }
  if (m_chapterPanel) m_chapterPanel->gameObject()->SetActive(false);
  if (m_rewardPanel) {
    m_rewardPanel->gameObject()->SetActive(true);
    m_rewardPanel->Show(m_areaInfo);
  }
}

void QVPveChapterItem::EnterChapterListen() {
  if (m_lockType == E_LOCK) {
    QVPopupWindow::ShowPopupWindow(Localization::Get("LOCK_CHAPTER"));
    return;
  }
  if (m_pvePreWindow) m_pvePreWindow->gameObject()->SetActive(false);
  if (!Scene().GetChapterNpcList(m_areaInfo.m_id).empty()) QVInstancePrepareWindow::Create(m_areaInfo);
}

// ---- the star chest panel ----

void QVPveRewardPanel::Awake() {
  engine::GameObject* r = gameObject();
  m_closeBtn = qvui::Child(r, "CloseBtn", kOwner);
  m_starNumLabel = qvui::Part<uikit::UILabel>(r, "StarNumLabel", kOwner);
  m_rewardItem = qvui::Child(r, "RewardItem", kOwner);
  if (m_rewardItem) m_rewardItem->SetActive(false);
  m_rewardItemNode = qvui::Part<uikit::UIGrid>(r, "Grid", kOwner);
}

void QVPveRewardPanel::Start() { qvui::OnClick(m_closeBtn.Get(), [this] { CloseListen(); }); }

void QVPveRewardPanel::Show(const LocalDataProto::QVLocalVXAreaInfo& area) {
  m_areaInfo = area;
  // Set before the rows are built, since each row compares its need with this number.
  m_chapterStarNum = Store().GetChapterStarNum(area.m_id);
  if (m_starNumLabel) m_starNumLabel->set_text(std::to_string(m_chapterStarNum));
  qvui::DestroyAllLater(m_rewardItemList);
  const auto* chests = Scene().GetAreaRewardInfo(area.m_AreaRewardId);
  if (!chests || !m_rewardItemNode) return;
  for (std::size_t k = 0; k < chests->m_resetItemList.size(); ++k) {
    engine::GameObject* go = qvui::CopyUnder(m_rewardItem.Get(), m_rewardItemNode->gameObject(), std::to_string(k));
    if (!go) break;
    m_rewardItemList.emplace_back(go);
    auto* row = go->AddComponent<QVPveRewardItem>();
    // Must be set before Create, which reads the star count through it; without the panel the
    // count is taken as 0 and an uncollected chest that needs stars would read as not reached.
    row->m_rewardPanel = this;
    const auto index = static_cast<std::int32_t>(k);
    // The received state is looked up by an index from 0, while the row and its request use a step
    // from 1. The first chest is thus index 0 and step 1.
    row->Create(chests->m_resetItemList[k], Store().IsRewardReceiveed(area.m_id, index), index + 1);
  }
  m_rewardItemNode->Reposition();
}

void QVPveRewardPanel::CloseListen() {
  if (m_chapterPanel) {
    m_chapterPanel->gameObject()->SetActive(true);
    // Building the list again works out the red dots anew, as a chest may have been collected
    // meanwhile.
    m_chapterPanel->SetPassToChapter(nullptr);
  }
  gameObject()->SetActive(false);
}

// ---- a chest row ----

void QVPveRewardItem::Awake() {
  engine::GameObject* r = gameObject();
  m_needStarLabel = qvui::Part<uikit::UILabel>(r, "NeedStarLabel", kOwner);
  m_rewardNode = qvui::Part<uikit::UIGrid>(r, "RewardNode", kOwner);
  m_getRewardBtn = qvui::Child(r, "GetRewardBtn", kOwner);
  m_getRewardLabel = qvui::Part<uikit::UILabel>(r, "GetRewardBtn/Label", kOwner);
  m_boxSprite = qvui::Part<uikit::UISprite>(r, "BoxSprite", kOwner);
}

void QVPveRewardItem::Start() { qvui::OnClick(m_getRewardBtn.Get(), [this] { GetRewardListen(); }); }

void QVPveRewardItem::OnDestroy() {
  if (m_self == this) m_self = nullptr;
}

// Received is tested first, so a collected chest stays E_GET whatever the star count. Otherwise,
// with 4 stars, a chest needing 6 becomes E_UNLOCK and one needing 3 becomes E_UNGET.
void QVPveRewardItem::Create(const LocalDataProto::QVLocalVXAreaRewardInfo_Reward& chest, bool received,
                             std::int32_t step) {
  qvui::DestroyAllLater(m_rewardItemslotList);
  m_needStarNum = chest.m_needStars;
  if (m_needStarLabel) m_needStarLabel->set_text(std::to_string(m_needStarNum));
  m_stepIndex = step;
  // The sprite number is one above the step: step 1 shows "box_02".
  if (m_boxSprite) m_boxSprite->set_spriteName("box_0" + std::to_string(step + 1));
  m_rewardItemslotList = qvpve::AddDropIcons(chest.m_rewardDropId, m_rewardNode.Get());
  const std::int32_t stars = m_rewardPanel ? m_rewardPanel->m_chapterStarNum : 0;
  if (received) {
    m_receiveType = E_GET;
    Gray(m_getRewardBtn.Get());
    if (m_getRewardLabel) {
      m_getRewardLabel->set_text(Localization::Get("HAD_RECEIVED"));
      m_getRewardLabel->color = uikit::Color{0.3f, 0.3f, 0.3f, 1.0f};
    }
  } else if (stars < m_needStarNum) {
    m_receiveType = E_UNLOCK;
    if (m_getRewardLabel) m_getRewardLabel->set_text(Localization::Get("NO_REACH"));
  } else {
    m_receiveType = E_UNGET;
    if (m_getRewardLabel) m_getRewardLabel->set_text(Localization::Get("RECEIVE_REWARD"));
  }
}

// Acts on the state that Create chose: E_UNGET alone sends a request, the other two answer with a
// popup.
void QVPveRewardItem::GetRewardListen() {
  switch (m_receiveType) {
    case E_UNGET: {
      // One request at a time: a second tap before the reply sends nothing.
      if (QVPveChestRequest::Pending()) return;
      protocol::ReceiveChapterRewardCS req;
      req.chapterId = m_rewardPanel ? m_rewardPanel->m_areaInfo.m_id : 0;
      req.step = m_stepIndex;
      m_self = this;
      // Filled before the request goes out, so that the reply finds the chapter and step it
      // belongs to.
      QVPveChestRequest::Pending() = QVPveChestRequest{req.chapterId, req.step};
      HttpMgr::HttpCmdRequest(E_RECEIVE_CHAPTER_REWARD_1211, req, true);
      return;
    }
    case E_GET: QVPopupWindow::ShowPopupWindow(Localization::Get("HAD_RECEIVED")); return;
    case E_UNLOCK:
      // The popup names the stars still missing: a need of 6 with 4 held gives 2.
      QVPopupWindow::ShowPopupWindow(Localization::Format("CANT_RECEIVE_1", m_needStarNum -
                                                                  (m_rewardPanel ? m_rewardPanel->m_chapterStarNum : 0)));
      return;
  }
}
