/*
 * Lists the skills of a species on two scrolling pages, one for grow skills and one for skills
 * taught by books. Show collects both lists from the character and skill tables, then builds a
 * small set of rows for each page. As a page scrolls, its wrap container hands a row and an index
 * to FillGrowRow or FillStudyRow, which refill that row from the same lists. The lists hold raw
 * pointers to table records the window does not own, so those records must outlive it. Awake has
 * to run before Show, since it finds the containers that Show fills.
 */
#include "client/creatures/screens/qv_skill_show_window.h"

#include <algorithm>
#include <string>

#include "client/battle/state/qv_skill_data_mgr.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/screens/qv_creature_widget_kinds.h"
#include "client/ui/qv_ui_item_slot.h"
#include "client/ui/qv_window_asset.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_widget.h"

namespace {

// Skips a button the layout lacks and drops the clicked object, so handlers can be plain functions
// without arguments.
void OnTap(engine::GameObject* button, std::function<void()> action) {
  if (!button) return;
  qvui::OnClick(button, [action = std::move(action)](engine::GameObject*) { action(); });
}

// The window's kinds are the creature widgets'.
void RegisterKinds() { QVCreatureWidgetKinds::Register(); }

}  // namespace

// ---- row ----

QVSkillShowItem* QVSkillShowItem::Create(engine::GameObject* parent, int32_t skillId, bool isStudy, int32_t unlockLv) {
  RegisterKinds();
  engine::GameObject* go = qvui::InstantiateUnder(kAsset, "QVSkillShowItem", parent);
  if (!go) return nullptr;
  // The asset may already carry the component; adding another would leave two of them on one row.
  auto* item = go->GetComponent<QVSkillShowItem>();
  if (!item) item = go->AddComponent<QVSkillShowItem>();
  item->Show(skillId, isStudy, unlockLv);
  return item;
}

void QVSkillShowItem::Awake() { FindWidgets(); }

// Called from both Awake and Show, whichever comes first; the flag makes the second call do
// nothing.
void QVSkillShowItem::FindWidgets() {
  if (m_found) return;
  m_found = true;
  engine::GameObject* go = gameObject();
  m_skillSprite = go->Find("SkillSprite");
  m_studySlot = qvui::Get<QVUIItemBaseSlot>(go, "StudySlot");
  m_unlockLvLabel = qvui::Get<uikit::UILabel>(go, "UnlockLvLabel");
  m_face.Find(go);
}

// Used for the first fill and for each refill while scrolling, so it sets both the shown and the
// hidden state of every part rather than relying on what the row showed before. A book row shows
// the book slot; a grow row shows the sprite and the unlock level.
void QVSkillShowItem::Show(int32_t skillId, bool isStudy, int32_t unlockLv) {
  FindWidgets();  // a row made under a hidden page is filled before it wakes
  const auto* info = QVSkillDataMgr::SharedInstance()->GetActiveSkillInfo(skillId);
  if (m_skillSprite) m_skillSprite->SetActive(!isStudy);
  if (m_studySlot) {
    m_studySlot->gameObject()->SetActive(isStudy);
    if (isStudy && info) m_studySlot->Create(info->m_studyMachine);
  }
  if (m_unlockLvLabel) {
    m_unlockLvLabel->gameObject()->SetActive(!isStudy);
    // A demand level of 0 is shown as level 1, while 35 is shown as 35.
    if (!isStudy)
      m_unlockLvLabel->set_text(uikit::Localization::Format("ACTIVITY_TITLE_586", unlockLv == 0 ? 1 : unlockLv));
  }
  if (!info) {
    engine::Debug::LogError("QVSkillShowItem: skill " + std::to_string(skillId) + " has no row");
    return;
  }
  m_face.Fill(*info);
  // Power as the table has it (not scaled by any creature).
  if (m_face.power) m_face.power->set_text(info->m_power > 0 ? QVSkillText::Number(info->m_power) : "--");
  gameObject()->SetActive(true);
}

// ---- window ----

QVSkillShowWindow* QVSkillShowWindow::Create(int32_t speciesId) {
  RegisterKinds();
  engine::GameObject* go = qvui::InstantiateAsset(kAsset, "QVSkillShowWindow");
  if (!go) return nullptr;
  go->transform().localPosition = engine::Vector3{0, 3000, 0};
  go->transform().localScale = engine::Vector3::one();
  auto* w = go->GetComponent<QVSkillShowWindow>();
  if (!w) w = go->AddComponent<QVSkillShowWindow>();
  w->Show(speciesId);
  return w;
}

void QVSkillShowWindow::Awake() {
  engine::GameObject* go = gameObject();
  m_closeBtn = go->Find("Camera/CloseBtn");
  m_growBtn = go->Find("Camera/GrowBtn");
  m_studyBtn = go->Find("Camera/StudyBtn");
  m_growPage = go->Find("Camera/GrowPage");
  m_studyPage = go->Find("Camera/StudyPage");
  m_growWrap = qvui::Get<uikit::UIWrapContent>(go, "Camera/GrowPage/ScrollView/Wrap");
  m_studyWrap = qvui::Get<uikit::UIWrapContent>(go, "Camera/StudyPage/ScrollView/Wrap");
  OnTap(m_closeBtn.Get(), [this] { Close(); });
  OnTap(m_growBtn.Get(), [this] { ShowGrowPage(); });
  OnTap(m_studyBtn.Get(), [this] { ShowStudyPage(); });
  // The wrap counts downwards from 0, so the third entry arrives as real index -2; negating it
  // gives list index 2.
  if (m_growWrap)
    m_growWrap->onInitializeItem = [this](engine::GameObject* row, int, int realIndex) { FillGrowRow(row, -realIndex); };
  if (m_studyWrap)
    m_studyWrap->onInitializeItem = [this](engine::GameObject* row, int, int realIndex) { FillStudyRow(row, -realIndex); };
}

// Can be called again for another species: both lists are replaced and the old rows destroyed. An
// unknown species is logged and leaves the current content as it is.
void QVSkillShowWindow::Show(int32_t speciesId) {
  QVCharacterDataMgr* mgr = QVCharacterDataMgr::SharedInstance();
  const auto* species = mgr->GetLocalCharacter(speciesId);
  if (!species) {
    engine::Debug::LogError("QVSkillShowWindow: species " + std::to_string(speciesId) + " has no row");
    return;
  }
  studySkillList.clear();
  for (const auto* study : mgr->GetStudySkillList(species->m_studySkillReference)) {
    const auto* info = study ? QVSkillDataMgr::SharedInstance()->GetActiveSkillInfo(study->m_skillId) : nullptr;
    // Keeps a study entry only if its skill has a row and names a book. Of skills 501, 502 and
    // 503, where 502 has book id 0, the list keeps 501 and 503.
    if (info && info->m_studyMachine > 0) studySkillList.push_back(study);
  }
  growSkillList = mgr->GetGrowSkillList(species->m_growSkillReference);
  // Null entries go before anything is counted, because the row code dereferences each entry and
  // the scroll range depends on the size.
  std::erase(growSkillList, nullptr);

  // Entry k of a page: its skill id, book flag and unlock level.
  struct Entry {
    int32_t skillId, unlockLv;
  };
  // Both pages share this builder. The entry function turns a list index into the skill id and
  // unlock level of a row.
  auto build = [](uikit::UIWrapContent* wrap, std::vector<engine::Handle<QVSkillShowItem>>& rows, int count, bool isStudy,
                  const std::function<Entry(int)>& entry) {
    if (!wrap) return;
    // Destroyed at once instead of at the end of the frame, so the old rows are no longer under
    // the container when it is sorted below.
    for (auto& row : rows)
      if (row) engine::DestroyImmediate(row->gameObject());
    rows.clear();
    // Eight skills give six row objects and two skills give two; the remaining entries appear when
    // rows are refilled.
    for (int i = 0; i < std::min(kRows, count); ++i) {
      const Entry e = entry(i);
      QVSkillShowItem* item = QVSkillShowItem::Create(wrap->gameObject(), e.skillId, isStudy, e.unlockLv);
      if (!item) break;
      // Rows run downwards from the top: with an item size of 100, row 2 sits at y -200.
      item->transform().localPosition = engine::Vector3{0, static_cast<float>(-wrap->itemSize * i), 0};
      rows.emplace_back(item);
    }
    // The range mirrors the negated indexes: eight entries give -7 to 0, so scrolling ends at list
    // index 7.
    wrap->minIndex = 1 - count;
    wrap->maxIndex = 0;
    // Sorted last, once the rows are in place and the index range is set.
    wrap->SortBasedOnScrollMovement();
  };
  build(m_growWrap.Get(), m_GrowShowList, static_cast<int>(growSkillList.size()), false, [this](int i) {
    const auto* grow = growSkillList[static_cast<size_t>(i)];
    return Entry{grow->m_skillId, grow->m_demandLevel};
  });
  // Book rows pass level 0 as a filler, since Show hides the unlock label for them.
  build(m_studyWrap.Get(), m_StudyShowList, static_cast<int>(studySkillList.size()), true,
        [this](int i) { return Entry{studySkillList[static_cast<size_t>(i)]->m_skillId, 0}; });
}

// A row without the component or an index outside the list is ignored, and the row keeps its
// content. This guards the list access against whatever index the container asks for.
void QVSkillShowWindow::FillGrowRow(engine::GameObject* row, int index) {
  auto* item = row ? row->GetComponent<QVSkillShowItem>() : nullptr;
  if (!item || index < 0 || index >= static_cast<int>(growSkillList.size())) return;
  const auto* grow = growSkillList[static_cast<size_t>(index)];
  item->Show(grow->m_skillId, false, grow->m_demandLevel);
}

void QVSkillShowWindow::FillStudyRow(engine::GameObject* row, int index) {
  auto* item = row ? row->GetComponent<QVSkillShowItem>() : nullptr;
  if (!item || index < 0 || index >= static_cast<int>(studySkillList.size())) return;
  item->Show(studySkillList[static_cast<size_t>(index)]->m_skillId, true, 0);
}

// Does nothing if the page is already up. The flag starts as true, so the layout is expected to
// open with the grow page active.
void QVSkillShowWindow::ShowGrowPage() {
  if (m_IsGrow) return;
  m_IsGrow = true;
  if (m_growPage) m_growPage->SetActive(true);
  if (m_studyPage) m_studyPage->SetActive(false);
}

void QVSkillShowWindow::ShowStudyPage() {
  if (!m_IsGrow) return;
  m_IsGrow = false;
  if (m_studyPage) m_studyPage->SetActive(true);
  if (m_growPage) m_growPage->SetActive(false);
}

void QVSkillShowWindow::Close() { engine::Destroy(gameObject()); }
