/*
 * Lets the player pick creatures to hand over for a task and sends the choice off. Create builds
 * the window and calls Show, which relies on the widget handles Awake looked up and fills the grid
 * with one row per creature that may be given. Each row's OnClick adds its id to, or takes it
 * from, the window's m_cardSerdIdList; the count label and ConfirmListen both read that list, so
 * it is the one record of what is ticked.
 */
#include "client/city/qv_task_submit_window.h"

#include <algorithm>

#include "client/city/qv_city_task_window.h"
#include "client/city/qv_task_controller.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/qv_teams_data.h"
#include "client/creatures/qv_ui_character_slot.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_window_asset.h"
#include "client/world/qv_scene_data_mgr.h"
#include "platform/engine/log.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/touch.h"

namespace {
}  // namespace

QVTaskSubmitWindow* QVTaskSubmitWindow::Create(int32_t cardId, int32_t count, int32_t taskId) {
  engine::GameObject* go = qvui::InstantiateAsset(kAsset, "QVTaskSubmitWindow");
  if (!go) return nullptr;
  go->transform().localPosition = {0, -500, 0};
  go->transform().localScale = {1, 1, 1};
  go->SetActive(true);
  // A component already on the asset is reused, so the window does not end up with two.
  auto* wnd = go->GetComponent<QVTaskSubmitWindow>();
  if (!wnd) wnd = go->AddComponent<QVTaskSubmitWindow>();
  wnd->Show(cardId, count, taskId);
  return wnd;
}

void QVTaskSubmitWindow::Awake() {
  engine::GameObject* go = gameObject();
  m_cardItem = engine::Handle<engine::GameObject>(go->Find("Panel/CardItem"));
  if (engine::GameObject* n = go->Find("Panel/CardNode")) m_cardItemNode = n->GetComponent<uikit::UIGrid>();
  if (engine::GameObject* l = go->Find("Panel/SubmitNumLabel")) m_submitNumLabel = l->GetComponent<uikit::UILabel>();
  m_cancelBtn = engine::Handle<engine::GameObject>(go->Find("Panel/CancelBtn"));
  m_confirmBtn = engine::Handle<engine::GameObject>(go->Find("Panel/ConfirmBtn"));
  m_tipsEff = engine::Handle<engine::GameObject>(go->Find("Panel/TipsEff"));
  // This is the template row. It stays hidden, and Show switches on each clone it makes from it.
  if (engine::GameObject* t = m_cardItem.Get()) t->SetActive(false);
  qvui::OnClick(m_cancelBtn.Get(), [this] { CancelListen(); });
  qvui::OnClick(m_confirmBtn.Get(), [this] { ConfirmListen(); });
}

void QVTaskSubmitWindow::Show(int32_t cardId, int32_t count, int32_t taskId) {
  m_taskId = taskId;
  m_needCount = count;
  if (uikit::UILabel* l = m_submitNumLabel.Get()) l->set_text(uikit::Localization::Format("SUBMIT_PET_NUM", count));
  // With no species asked for, the label is set but no rows are made and the tips effect is left
  // as it was.
  if (cardId == 0) return;
  QVCharacterDataMgr* creatures = QVCharacterDataMgr::SharedInstance();
  QVCharacterDataMgr::CardList candidates = creatures->GetPbCardList(cardId);
  QVTeamsData* teams = QVTeamsData::SharedInstance();
  // Collects the creatures of both teams. PvE slots hold bare ids, so empty slots and ids that no
  // longer resolve are skipped; the PvP call gives cards, which may be null.
  std::vector<int64_t> inTeams;
  for (const auto& [slot, id] : teams->GetPveTeamInfo().m_heroList)
    if (id > 0)
      if (auto card = creatures->GetPbCharacter(id)) inTeams.push_back(card->id);
  for (const auto& card : teams->GetRealPvpTeamCardList())
    if (card) inTeams.push_back(card->id);
  // Null entries go too, so each row gets a real card. With 77001 in the PvE team, 77002 in the
  // PvP team and 77003 in neither, only 77003 stays.
  std::erase_if(candidates, [&](const auto& c) {
    return !c || std::find(inTeams.begin(), inTeams.end(), c->id) != inTeams.end();
  });
  uikit::UIGrid* grid = m_cardItemNode.Get();
  engine::GameObject* tmpl = m_cardItem.Get();
  if (grid && tmpl) {
    for (const auto& card : candidates) {
      engine::GameObject* row = engine::Instantiate(tmpl, grid->gameObject());
      row->transform().localPosition = {0, 0, 0};
      row->transform().localScale = {1, 1, 1};
      row->SetActive(true);
      auto* item = row->GetComponent<QVTaskSubmitCardItem>();
      if (!item) item = row->AddComponent<QVTaskSubmitCardItem>();
      // OnClick does nothing without this link, so it is set before the row can be tapped.
      item->m_submitWindow = this;
      item->Create(card);
    }
    // The clones all sit at the origin until the grid lays them out, once, after the last is
    // added.
    grid->Reposition();
  }
  if (QVCityTaskWindow* tracker = QVCityTaskWindow::getInstance())
    if (QVCityMainTaskItem* row = tracker->MainTask(); row && row->data() && row->data()->taskId == kTipsQuest)
      if (engine::GameObject* eff = m_tipsEff.Get()) eff->SetActive(true);
}

// Reads the rows back from the grid's direct children, and gives an empty list when the grid is
// missing.
std::vector<QVTaskSubmitCardItem*> QVTaskSubmitWindow::Rows() const {
  std::vector<QVTaskSubmitCardItem*> rows;
  if (uikit::UIGrid* grid = m_cardItemNode.Get())
    for (engine::GameObject* c : grid->gameObject()->children())
      if (auto* r = c->GetComponent<QVTaskSubmitCardItem>()) rows.push_back(r);
  return rows;
}

// Shows how many are still to be ticked: 2 asked and 1 ticked gives 1. OnClick refuses ticks
// beyond m_needCount, which keeps this from going negative.
void QVTaskSubmitWindow::UpdateCountLabel() {
  if (uikit::UILabel* l = m_submitNumLabel.Get())
    l->set_text(uikit::Localization::Format("SUBMIT_PET_NUM", m_needCount - static_cast<int32_t>(m_cardSerdIdList.size())));
}

void QVTaskSubmitWindow::CancelListen() {
  QVSceneDataMgr::playerState = QVSceneDataMgr::PlayerState::Normal;
  engine::Destroy(gameObject());
}

void QVTaskSubmitWindow::ConfirmListen() {
  // A second tap while the window is still going away must not hand in the same creatures twice.
  if (m_sent) return;
  if (m_cardSerdIdList.empty()) {
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("No_Choice_Pet"));
    return;
  }
  // The tracked main task; in review mode there is no tracker row, and the
  // window's own task is the one handed in.
  QVTaskController* ctl = QVTaskController::Get();
  std::optional<protocol::TaskData> task;
  if (QVCityTaskWindow* tracker = QVCityTaskWindow::getInstance())
    if (QVCityMainTaskItem* row = tracker->MainTask()) task = row->data();
  // Also reached when the tracker's row exists but holds no task.
  if (!task) task = ctl->taskList.FindOfId(m_taskId);
  if (!task) {
    engine::Debug::LogError("QVTaskSubmitWindow: no task " + std::to_string(m_taskId) + " to hand the creatures in for");
    return;
  }
  // Set only once a task is found, so the early returns above leave the window usable for another
  // try.
  m_sent = true;
  ctl->CompleteTask(*task, m_cardSerdIdList);
  engine::Destroy(gameObject());
}

void QVTaskSubmitCardItem::Create(std::shared_ptr<protocol::Card> card) {
  engine::GameObject* go = gameObject();
  auto label = [go](const char* path) {
    engine::GameObject* c = go->Find(path);
    return engine::Handle<uikit::UILabel>(c ? c->GetComponent<uikit::UILabel>() : nullptr);
  };
  m_nameLabel = label("NameLabel");
  m_progressLabel = label("HpLabel");
  if (engine::GameObject* p = go->Find("Hp")) m_progress = p->GetComponent<uikit::UISlider>();
  m_checkSprite = engine::Handle<engine::GameObject>(go->Find("Check"));
  if (engine::GameObject* bg = go->Find("Bg")) m_cardItemBg = bg->GetComponent<uikit::UISprite>();
  if (engine::GameObject* s = go->Find("Slot")) m_characterSlot = s->GetComponent<QVUICharacterBaseSlot>();
  qvui::OnClick(go, [this](engine::GameObject*) { OnClick(); });
  m_characterBaseItem = card;
  m_cardSerdId = card ? card->id : 0;
  if (!card) return;
  QVCharacterDataMgr* creatures = QVCharacterDataMgr::SharedInstance();
  const auto* species = creatures->GetLocalCharacter(*card);
  if (uikit::UILabel* l = m_nameLabel.Get()) l->set_text(uikit::EscapeMarkup(species ? species->m_name : std::string()));
  if (species) {
    // The card stores only current HP; the full value is worked out from the card and its species.
    const int32_t full = creatures->GetCharacterAbility(*card, *species).m_hp;
    // The cast keeps the fraction: 30 of 120 gives 0.25, where integer division would give 0. A
    // full value of 0 shows an empty bar instead of dividing by zero.
    if (uikit::UISlider* bar = m_progress.Get()) bar->set_value(full > 0 ? static_cast<float>(card->hp) / full : 0.0f);
    if (uikit::UILabel* l = m_progressLabel.Get())
      l->set_text("HP:" + std::to_string(card->hp) + "/" + std::to_string(full));
  }
  if (QVUICharacterBaseSlot* slot = m_characterSlot.Get()) {
    slot->Create(card);
    slot->HideNameLabel(true);
  }
}

// Toggles the row. Unticking is tested before the limit, so a full selection can still be changed:
// with 2 asked and 2 ticked, a third row only brings the popup, but tapping a ticked row frees a
// place.
void QVTaskSubmitCardItem::OnClick() {
  QVTaskSubmitWindow* wnd = m_submitWindow.Get();
  if (!wnd) return;
  auto& ticked = wnd->m_cardSerdIdList;
  if (m_isOnclick) {
    if (engine::GameObject* c = m_checkSprite.Get()) c->SetActive(false);
    if (uikit::UISprite* bg = m_cardItemBg.Get()) bg->set_spriteName("slice_bg_34");
    std::erase(ticked, m_cardSerdId);
    m_isOnclick = false;
  } else if (static_cast<int32_t>(ticked.size()) >= wnd->m_needCount) {
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("ENOUGH_SUBMIT"));
    return;
  } else {
    if (engine::GameObject* c = m_checkSprite.Get()) c->SetActive(true);
    if (uikit::UISprite* bg = m_cardItemBg.Get()) bg->set_spriteName("slice_bg_66");
    ticked.push_back(m_cardSerdId);
    m_isOnclick = true;
  }
  wnd->UpdateCountLabel();
}
