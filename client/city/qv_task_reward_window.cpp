/*
 * Shows a list of dropped items one after another, then opens the creature window if a card was
 * among them. Entries are built hidden and queued in m_rewardItemList, and a coroutine takes them
 * from the front and shows them. Meanwhile a server reply may fill m_updateCard, which the
 * creature window receives at the end. Closing by the cover or being destroyed both lead to the
 * finished callback, which runs once.
 */
#include "client/city/qv_task_reward_window.h"

#include "client/city/qv_task_controller.h"
#include "client/city/qv_task_items_support.h"
#include "client/creatures/growth/qv_get_character_window.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/ui/qv_ui_item_slot.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_window_asset.h"
#include "platform/engine/log.h"
#include "platform/uikit/touch.h"

namespace {
constexpr int32_t kCreatures = 1401;
constexpr float kRevealStep = 0.2f;
}  // namespace

QVTaskRewardWindow* QVTaskRewardWindow::Create(const std::vector<DropInfo>& dropInfoList, std::function<void()> finished) {
  engine::GameObject* go = qvui::InstantiateAsset(kAsset, "QVTaskRewardWindow");
  if (!go) {
    // Nothing to close: the sequence goes on as if it had been closed.
    if (finished) finished();
    QVTaskController::Get()->m_isActive = false;
    return nullptr;
  }
  go->transform().localPosition = {0, -500, -2000};
  go->transform().localScale = {1, 1, 1};
  auto* wnd = go->GetComponent<QVTaskRewardWindow>();
  if (!wnd) wnd = go->AddComponent<QVTaskRewardWindow>();
  // Stored before the rows are built, so the callback is in place if the window goes away early.
  wnd->FinishedCallBack = std::move(finished);
  wnd->ShowRewardItem(dropInfoList);
  return wnd;
}

void QVTaskRewardWindow::Awake() {
  s_current = this;
  engine::GameObject* go = gameObject();
  m_coverBackg = engine::Handle<engine::GameObject>(go->Find("CoverBg"));
  m_rewardItem = engine::Handle<engine::GameObject>(go->Find("Panel/RewardItem"));
  if (engine::GameObject* grid = go->Find("Panel/ItemNode")) m_itemNode = grid->GetComponent<uikit::UIGrid>();
  if (engine::GameObject* cover = m_coverBackg.Get())
    qvui::OnClick(cover, [this](engine::GameObject*) { ClosePanelListen(); });
}

void QVTaskRewardWindow::OnEnable() {
  m_replies
      .On<protocol::GetCardsSC>(kCreatures,
                                [this](const protocol::GetCardsSC& cards) {
                                  // An empty reply also drops a record kept from an earlier one;
                                  // otherwise the first card is taken.
                                  if (cards.cards.empty()) m_updateCard.reset();
                                  else m_updateCard = cards.cards.front();
                                })
      .Listen(this);
}

void QVTaskRewardWindow::OnDisable() { m_replies.Stop(); }

void QVTaskRewardWindow::OnDestroy() {
  m_replies.Stop();
  // Gone other than by its cover: the queue must not wait on it for good.
  RunFinished();
  // A newer window may have put itself in s_current since, and its entry must stay.
  if (s_current.Get() == this) s_current.Reset();
}

void QVTaskRewardWindow::RunFinished() {
  if (!FinishedCallBack) return;
  // Moved out and cleared before the call, so a second call, such as OnDestroy after a close by
  // the cover, finds nothing to run.
  std::function<void()> finished = std::move(FinishedCallBack);
  FinishedCallBack = nullptr;
  finished();
}

void QVTaskRewardWindow::ShowRewardItem(const std::vector<DropInfo>& dropInfoList) {
  uikit::UIGrid* grid = m_itemNode.Get();
  engine::GameObject* node = grid ? grid->gameObject() : gameObject();
  for (const DropInfo& row : dropInfoList) {
    if (QVItemDataMgr::IsCard(row.m_itemId)) {
      // Set before the card entry is built, so the creature window still follows when the card
      // asset can't be instantiated.
      m_dropPetId = QVItemDataMgr::GetCharacterPetId(row.m_itemId);
      InstantiatePetCard(node, row.m_itemId, row.m_amount);
    } else if (engine::GameObject* tmpl = m_rewardItem.Get()) {
      engine::GameObject* entry = engine::Instantiate(tmpl, node);
      entry->transform().localPosition = {0, 0, 0};
      entry->transform().localScale = {0.9f, 0.9f, 0};
      qvtask::FillItemSlot(entry, row.m_itemId, row.m_amount, "test01");
      entry->SetActive(false);
      m_rewardItemList.emplace_back(entry);
    }
    if (grid) grid->Reposition();
    DelayShowItem();
  }
}

void QVTaskRewardWindow::InstantiatePetCard(engine::GameObject* itemNode, int32_t cardId, int32_t amount) {
  engine::GameObject* entry = qvui::InstantiateAsset(kPetCardAsset, "QVTaskRewardWindow", itemNode);
  if (!entry) return;
  entry->transform().localPosition = {0, 0, 0};
  entry->transform().localScale = {1, 1, 1};
  qvtask::FillItemSlot(entry, cardId, amount, "test001");
  if (auto* slot = entry->GetComponent<QVUIItemBaseSlot>()) slot->m_eSlotType = QVUIItemBaseSlot::E_TYPE_SHOW_ATTR;
  entry->SetActive(false);
  m_rewardItemList.emplace_back(entry);
}

void QVTaskRewardWindow::DelayShowItem() {
  // Called once per row, so the pending routine is replaced each time and a single one reveals the
  // whole queue.
  StopCoroutine("_DelayShowItem");
  StartCoroutine("_DelayShowItem", _DelayShowItem());
}

// With three entries they appear at about 0.2, 0.4 and 0.6 seconds; the loop ends at 0.8 and the
// creature window follows at 0.9.
engine::Routine QVTaskRewardWindow::_DelayShowItem() {
  co_await engine::WaitForSeconds(kRevealStep);
  while (!m_rewardItemList.empty()) {
    // Copied out before the erase, which would invalidate a reference to the front. An entry
    // already destroyed is skipped but still takes its step of time.
    engine::Handle<engine::GameObject> first = m_rewardItemList.front();
    m_rewardItemList.erase(m_rewardItemList.begin());
    if (engine::GameObject* go = first.Get()) go->SetActive(true);
    co_await engine::WaitForSeconds(kRevealStep);
  }
  co_await engine::WaitForSeconds(0.1f);
  // Zero means that no card was in the list.
  if (m_dropPetId == 0) co_return;
  // Without the server's record the creature window opens with an empty one.
  if (!m_updateCard)
    engine::Debug::Log("QVTaskRewardWindow: no creature record from the server for species " +
                       std::to_string(m_dropPetId) + "; the creature window opens without one");
  const auto* species = QVCharacterDataMgr::SharedInstance()->GetLocalCharacter(m_dropPetId);
  // The creature window can outlive this one, so its callbacks go through a handle and do nothing
  // once this window is gone.
  engine::Handle<QVTaskRewardWindow> self(this);
  auto clear = [self] {
    if (QVTaskRewardWindow* w = self.Get()) w->ClearCardInfo();
  };
  QVGetCharacterWindow::Create(m_updateCard.value_or(protocol::Card{}), species ? species->m_name : std::string(), clear,
                               clear);
}

void QVTaskRewardWindow::ClosePanelListen() {
  RunFinished();
  QVTaskController::Get()->m_isActive = false;
  engine::Destroy(gameObject());
}
