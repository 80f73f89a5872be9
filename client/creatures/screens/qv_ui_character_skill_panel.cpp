/*
 * Runs the skill tab of the creature window: it lists the moves in use, offers more from skill
 * books or by recall, and asks the server to learn one. The study box and the recall panel both
 * end in SendStudy, directly while a place is free and otherwise through the replace panel, where
 * the player picks the move to forget. m_skillBtnType remembers which of the two the player came
 * from, so that closing or a successful answer reopens the right one. Show has to supply the
 * creature first, since the other steps read its card and the lists built there.
 */
#include "client/creatures/screens/qv_ui_character_skill_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/state/qv_skill_data_mgr.h"
#include "client/battle/presentation/qv_skill_preview.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_item_screens.h"
#include "client/creatures/growth/qv_character_show_panel.h"
#include "client/creatures/growth/qv_character_unlock_skill.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/creatures/screens/qv_level_screen_util.h"
#include "client/net/http_mgr.h"
#include "client/protocol/codec.h"
#include "client/net/protocol_id.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_item_slot.h"
#include "client/ui/qv_ui_anim_helpers.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/ui_spring.h"

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;

namespace {

constexpr const char* kOwner = "QVUICharacterSkillPanel";


// Returns null for an unknown id after logging a warning, so callers have to check the result.
// They mostly keep the row and leave its texts unfilled.
const LocalDataProto::QVLocalActiveSkillInfo* SkillInfo(int32_t id) {
  const auto* info = QVSkillDataMgr::SharedInstance()->GetActiveSkillInfo(id);
  if (!info) engine::Debug::LogWarning(std::string(kOwner) + ": no skill record " + std::to_string(id));
  return info;
}

// The species is looked up by cardId. The card's id names the single owned creature instead, and
// that is the one SendStudy puts into the request.
const LocalDataProto::QVLocalCharacterInfo* SpeciesOf(const protocol::Card& card) {
  return QVCharacterDataMgr::SharedInstance()->GetLocalCharacter(card.cardId);
}

// Copies a template under the parent, resets its place and scale and switches it on, whatever
// state the template is in. Null means that the template or the parent is missing, which will not
// change within a loop, so most callers stop there.
engine::GameObject* MakeRow(engine::GameObject* tpl, engine::GameObject* parent) {
  if (!tpl || !parent) return nullptr;
  engine::GameObject* go = engine::Instantiate(tpl, parent);
  go->transform().localPosition = engine::Vector3{};
  go->transform().localScale = engine::Vector3::one();
  go->SetActive(true);
  return go;
}

// Destroys at once instead of at the end of the frame, because callers lay out a grid in the same
// call and rows still waiting to go would take up places. Rows that are already gone have an empty
// handle and are skipped.
void DestroyAll(std::vector<engine::Handle<engine::GameObject>>& rows) {
  for (auto& h : rows)
    if (h) engine::DestroyImmediate(h.Get());
  rows.clear();
}

bool HasSkill(const std::vector<protocol::Skill>& list, int32_t id) {
  return std::any_of(list.begin(), list.end(), [&](const protocol::Skill& s) { return s.skillId == id; });
}

void ShowDescription(int32_t skillId) {
  const auto* info = SkillInfo(skillId);
  if (!info) return;
  QVQueryWindow::ShowQueryWindow(std::string(info->m_name), std::string(info->m_desc), uikit::Localization::Get("CLOSE"),
                                 "", nullptr, nullptr, true);
}

// Finds the skill tab through the open creature window, for rows that have no tab among their
// parents. Null when no window is open.
QVUICharacterSkillPanel* WindowSkillPanel() {
  QVCharacterWindow* w = QVCharacterWindow::GetInstance();
  return w ? dynamic_cast<QVUICharacterSkillPanel*>(w->m_skillPanel.Get()) : nullptr;
}

}  // namespace

// ---- texts ----

std::string QVSkillText::Number(float value) {
  char buf[32];
  // Seven significant digits hide the rounding noise of a float and drop trailing zeros: 95.0
  // prints as 95 and 87.5 stays 87.5.
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
  return buf;
}

std::string QVSkillText::Power(float power, float factor) {
  const double p = std::trunc(static_cast<double>(power) * (factor > 0 ? factor : 1.0));
  return p < 1 ? "--" : std::to_string(static_cast<long long>(p));
}

// The hit rate is a fraction, so 0.95 shows 95%. Zero or less shows dashes instead of a
// percentage.
std::string QVSkillText::Accuracy(float hitRate) { return hitRate > 0 ? Number(hitRate * 100) + "%" : "--"; }

// 15 of 20 gives 0.75. A maximum of zero gives an empty bar instead of a division by zero, and a
// count above the maximum is held at a full bar.
float QVSkillText::PpFraction(int32_t pp, int32_t maxPp) {
  return maxPp > 0 ? std::clamp(static_cast<float>(pp) / static_cast<float>(maxPp), 0.0f, 1.0f) : 0.0f;
}

// Looks up the widgets by child name below the given root. Fill tests each of them before use, so
// a layout may leave some out.
void QVSkillFace::Find(engine::GameObject* root) {
  classIcon = qvui::Part<uikit::UISprite>(root, "ClassIcon");
  elementBg = qvui::Part<uikit::UISprite>(root, "ElementBg");
  name = qvui::Part<uikit::UILabel>(root, "NameLabel");
  elementLabel = qvui::Part<uikit::UILabel>(root, "ElementLabel");
  power = qvui::Part<uikit::UILabel>(root, "PowerLabel");
  accuracy = qvui::Part<uikit::UILabel>(root, "AccuracyLabel");
  pp = qvui::Part<uikit::UILabel>(root, "PpLabel");
  desc = qvui::Part<uikit::UILabel>(root, "DescLabel");
  ppBar = qvui::Part<uikit::UIProgressBar>(root, "PpBar");
}

// Without a current value the PP shows as full, for example 20/20. Without a factor the power is
// printed as recorded, so 55.5 stays 55.5, while a factor of 1 would cut it to 55.
void QVSkillFace::Fill(const LocalDataProto::QVLocalActiveSkillInfo& info, std::optional<int32_t> current,
                       std::optional<float> factor) {
  if (classIcon) classIcon->set_spriteName("skill_class_" + std::to_string(info.m_classType));
  if (name) name->set_text(std::string(info.m_name));
  if (elementBg) elementBg->set_spriteName("element_type_" + std::to_string(info.m_elementType));
  if (elementLabel) elementLabel->set_text(uikit::Localization::Get("ELEMENT_TYPE_EX_" + std::to_string(info.m_elementType)));
  if (power) {
    if (info.m_power <= 0) power->set_text("--");
    else power->set_text(factor ? QVSkillText::Power(info.m_power, *factor) : QVSkillText::Number(info.m_power));
  }
  if (accuracy) accuracy->set_text(QVSkillText::Accuracy(info.m_hitRate));
  // This local hides the label member of the same name, which is why the next lines reach the
  // label through this->pp.
  const int32_t pp = current.value_or(info.m_ppVal);
  if (this->pp) this->pp->set_text(std::to_string(pp) + "/" + std::to_string(info.m_ppVal));
  if (ppBar) ppBar->set_value(QVSkillText::PpFraction(pp, info.m_ppVal));
  if (desc) desc->set_text(std::string(info.m_desc));
}

// ---- in-use row ----

void QVUICharacterSkillItem::Awake() {
  engine::GameObject* go = gameObject();
  m_unlockState = go->Find("Unlocked");
  m_lockState = go->Find("Locked");
  // The face is searched below the Unlocked half, because the Locked half has a NameLabel of its
  // own that must not be taken for it.
  m_face.Find(m_unlockState.Get());
  m_lockNameLabel = qvui::Part<uikit::UILabel>(go, "Locked/NameLabel");
  m_unlockLabel = qvui::Part<uikit::UILabel>(go, "Locked/UnlockLabel");
  m_questBtn = go->Find("QuestBtn");
  qvui::OnClick(m_questBtn.Get(), [this] { QuestListen(); });
  // Climbs to the nearest creature window. A row placed elsewhere keeps a null window, and then
  // Panel() answers null and dragging stays off.
  for (engine::GameObject* p = go->parent(); p; p = p->parent())
    if (auto* w = p->GetComponent<QVCharacterWindow>()) {
      characterWindow = w;
      break;
    }
}

// Sets the row to one of two states and keeps exactly one of m_skill and m_lockSkill filled. The
// drag code depends on this: a row without m_skill is left out of the saved order, and a row that
// cannot be dragged marks where the locked ones begin.
void QVUICharacterSkillItem::Create(const protocol::Skill& skill, bool locked, int32_t lockLv,
                                    std::shared_ptr<protocol::Card> card) {
  // The card supplies the strength factor for the power text. Without one given, the window's
  // current creature is used, and without that either the factor is 1.
  m_cardInfo = card ? std::move(card)
                    : (characterWindow && characterWindow->m_currCharacterData ? characterWindow->m_currCharacterData->m_pbCharacter
                                                                               : nullptr);
  const auto* info = SkillInfo(skill.skillId);
  if (m_unlockState) m_unlockState->SetActive(!locked);
  if (m_lockState) m_lockState->SetActive(locked);
  if (locked) {
    m_lockSkill = skill;
    m_skill.reset();
    draggable = false;
    if (m_lockNameLabel && info) m_lockNameLabel->set_text(std::string(info->m_name));
    if (m_unlockLabel) m_unlockLabel->set_text(uikit::Localization::Format("LOCK_SKILL", lockLv));
    return;
  }
  m_skill = skill;
  m_lockSkill.reset();
  draggable = true;
  if (info) m_face.Fill(*info, skill.pp, m_cardInfo ? m_cardInfo->skillStrengthAdd : 1.0f);
}

void QVUICharacterSkillItem::QuestListen() {
  if (m_lockSkill) ShowDescription(m_lockSkill->skillId);
  else if (m_skill) ShowDescription(m_skill->skillId);
}

QVUICharacterSkillPanel* QVUICharacterSkillItem::Panel() const {
  return characterWindow ? dynamic_cast<QVUICharacterSkillPanel*>(characterWindow->m_skillPanel.Get()) : nullptr;
}

// Remembers the resting place so that a bad drop can be undone, and switches the grid to vertical
// sorting, so that the next layout orders the rows by height instead of by child order. Show sets
// the sorting back to None.
void QVUICharacterSkillItem::OnDragStart() {
  m_dragging = draggable && characterWindow != nullptr;
  if (!m_dragging) return;
  m_oldTransform = transform().localPosition;
  if (QVUICharacterSkillPanel* panel = Panel())
    if (panel->m_skillItemGrid) panel->m_skillItemGrid->sorting = uikit::Sorting::Vertical;
}

// Only the height follows the finger, so the row stays in its column.
void QVUICharacterSkillItem::OnDrag(uikit::Vector2 delta) {
  if (m_dragging) transform().localPosition.y += delta.y;
}

// True means the drop is not allowed because the row was let go below a locked one. Heights fall
// towards the bottom: with a locked row at -200, a release at -250 is refused and one at -150 is
// accepted.
bool QVUICharacterSkillItem::IsDragDropRelease() const {
  QVUICharacterSkillPanel* panel = Panel();
  if (!panel) return false;
  const float y = transform().localPosition.y;
  for (const auto& h : panel->m_usingSkillItemList) {
    if (!h || h.Get() == gameObject()) continue;
    auto* row = h->GetComponent<QVUICharacterSkillItem>();
    if (row && !row->draggable && y < h->transform().localPosition.y) return true;
  }
  return false;
}

// The order matters: a refused row returns to its old height first, then the grid sorts by height,
// and the new order is read last. Read any earlier, the order would be that of before the drop.
void QVUICharacterSkillItem::OnDragEnd() {
  if (!m_dragging) return;
  m_dragging = false;
  if (IsDragDropRelease()) transform().localPosition = m_oldTransform;
  if (engine::GameObject* parent = gameObject()->parent())
    if (auto* grid = parent->GetComponent<uikit::UIGrid>()) grid->Reposition();
  DelayDrag();
}

// Rebuilds the tab's list of skill ids from the grid's children, top to bottom. Locked rows carry
// no m_skill and drop out, so the list holds just the moves in use.
void QVUICharacterSkillItem::DelayDrag() {
  QVUICharacterSkillPanel* panel = Panel();
  if (!panel || !panel->m_skillItemGrid) return;
  panel->m_sortSkillIdList.clear();
  for (engine::GameObject* child : panel->m_skillItemGrid->GetChildList()) {
    auto* row = child->GetComponent<QVUICharacterSkillItem>();
    if (row && row->m_skill) panel->m_sortSkillIdList.push_back(row->m_skill->skillId);
  }
}

// ---- learnable row ----

void QVUICharacterGrowSkillItem::Awake() {
  engine::GameObject* go = gameObject();
  m_unlockState = go->Find("Unlocked");
  m_lockState = go->Find("Locked");
  m_face.Find(m_unlockState.Get());
  m_studySlot = go->Find("Unlocked/StudySlot");
  m_growSprite = go->Find("Unlocked/GrowSprite");
  m_studyBtn = go->Find("Unlocked/StudyBtn");
  m_getBtn = go->Find("Unlocked/GetBtn");
  m_unlockLabel = qvui::Part<uikit::UILabel>(go, "Locked/UnlockLabel");
  m_lockNameLabel = qvui::Part<uikit::UILabel>(go, "Locked/NameLabel");
  qvui::OnClick(m_studyBtn.Get(), [this] { StudyBtnListen(); });
  qvui::OnClick(m_getBtn.Get(), [this] { GetListen(); });
  // The recall panel lies below the skill tab, so it is picked up on the way and the climb ends at
  // the tab. A row in the study box finds the tab and no recall panel.
  for (engine::GameObject* p = go->parent(); p; p = p->parent()) {
    if (!m_recallPanel) m_recallPanel = p->GetComponent<QVCharacterRecallPanel>();
    if (auto* s = p->GetComponent<QVUICharacterSkillPanel>()) {
      m_skillPanel = s;
      break;
    }
  }
}

// The type decides what the row offers. A move gained by level needs no book and shows the grow
// mark, a move whose book is held shows its book and the study button, and one whose book is
// missing shows the button to get it instead.
void QVUICharacterGrowSkillItem::Create(int32_t skillId, SKILLTYPE type) {
  m_skillId = skillId;
  if (m_unlockState) m_unlockState->SetActive(true);
  if (m_lockState) m_lockState->SetActive(false);
  const auto* info = SkillInfo(skillId);
  // Without a record the row stays visible, but its texts, book and buttons keep what they had.
  if (!info) return;
  m_face.Fill(*info);
  const bool book = type != SKILLTYPE::E_GROW_SKILL;
  m_bookId = book ? info->m_studyMachine : 0;
  if (m_studySlot) {
    m_studySlot->SetActive(book);
    // The book the study spends, with the count held (none for a book not held).
    if (book)
      if (auto* slot = m_studySlot->GetComponent<QVUIItemBaseSlot>()) {
        QVItemDataMgr::Entry held = QVItemDataMgr::SharedInstance()->GetPbItemInfo(info->m_studyMachine);
        // The slot gets a copy of the backpack entry, so later changes to the backpack do not show
        // in it until the row is filled again.
        if (held) slot->Create(std::make_shared<protocol::ItemMsg>(*held));
        else slot->Create(info->m_studyMachine);
        slot->HideAmountLabel(!held);
      }
  }
  if (m_growSprite) m_growSprite->SetActive(!book);
  if (m_studyBtn) m_studyBtn->SetActive(type != SKILLTYPE::E_LOCK_STUDY_SKILL);
  if (m_getBtn) m_getBtn->SetActive(type == SKILLTYPE::E_LOCK_STUDY_SKILL);
}

// A plain number as second argument selects this form, for a move the creature is still too low in
// level to learn. It shows the level needed and offers no button to study it.
void QVUICharacterGrowSkillItem::Create(int32_t skillId, int32_t unlockLv) {
  m_skillId = skillId;
  if (m_unlockState) m_unlockState->SetActive(false);
  if (m_lockState) m_lockState->SetActive(true);
  if (m_studySlot) m_studySlot->SetActive(false);
  if (m_growSprite) m_growSprite->SetActive(true);
  if (m_studyBtn) m_studyBtn->SetActive(false);
  const auto* info = SkillInfo(skillId);
  if (m_unlockLabel) m_unlockLabel->set_text(uikit::Localization::Format("LOCK_SKILL", unlockLv));
  if (m_lockNameLabel && info) m_lockNameLabel->set_text(std::string(info->m_name));
  if (m_face.desc && info) m_face.desc->set_text(std::string(info->m_desc));
}

void QVUICharacterGrowSkillItem::StudyBtnListen() {
  QVUICharacterSkillPanel* panel = m_skillPanel ? m_skillPanel : WindowSkillPanel();
  if (!panel || !panel->Card()) return;
  // The study box sends at once unless four moves are in use; the recall
  // panel's moves go into a free place at once too: there is nothing to
  // forget.
  const bool study = panel->m_skillBtnType == SKILLBTNTYPE::E_STUDY;
  // The two sources ask differently. The study box compares the number of moves in use with the
  // maximum, so with three in use it sends at once and with four it goes on to the replace panel,
  // while recall asks HasFreePlace.
  if (study ? static_cast<int>(panel->m_usingSkillList.size()) != QVUICharacterSkillPanel::kMaxUsing
            : panel->HasFreePlace()) {
    // Zero as the second id means that no move is given up.
    panel->SendStudy(m_skillId, 0);
    return;
  }
  // The box the player came from is hidden while the replace panel is open. CloseListen brings the
  // same one back by reading m_skillBtnType, so the type must not change in between.
  if (study) {
    if (panel->m_studyPanel) panel->m_studyPanel->SetActive(false);
  } else if (panel->m_recallSkillPanel) {
    panel->m_recallSkillPanel->gameObject()->SetActive(false);
  }
  if (panel->m_replaceSkillPanel) panel->m_replaceSkillPanel->Open(m_skillId);
}

void QVUICharacterGrowSkillItem::GetListen() {
  // The item information window is the item windows'; it reopens the study box when it closes.
  auto* slot = m_studySlot ? m_studySlot->GetComponent<QVUIItemBaseSlot>() : nullptr;
  if (!slot) {
    engine::Debug::LogWarning(std::string(kOwner) + ": book " + std::to_string(m_bookId) + " has no slot to show");
    return;
  }
  QVItemScreens::Get().ShowItemInfo(slot);
}

// ---- compact row ----

void QVUICharacterReplaceSkillItem::Awake() {
  m_face.Find(gameObject());
  m_selected = gameObject()->Find("Selected");
  if (engine::GameObject* q = gameObject()->Find("QuestBtn")) qvui::OnClick(q, [this] { ShowDescription(m_skillId); });
  // The same row serves the offers window, the item-use window and the replace panel. The climb
  // goes up to the root and keeps the nearest host of each kind, and OnClick later decides which
  // one counts.
  for (engine::GameObject* p = gameObject()->parent(); p; p = p->parent()) {
    if (!m_unLockSkillItem) m_unLockSkillItem = p->GetComponent<QVCharacterSkillUnlockSkillItem>();
    if (!m_replacePanel && p->GetComponent<QVUICharacterReplacePanel>()) m_replacePanel = p;
  }
}

// Fills the row with the record's full PP, except while the item-use window is open, where the
// real PP of that creature matters. The choice mark is cleared in either case.
void QVUICharacterReplaceSkillItem::Create(int32_t skillId) {
  m_skillId = skillId;
  m_skillInfo = SkillInfo(skillId);
  if (m_selected) m_selected->SetActive(false);
  if (!m_skillInfo) return;
  // The backpack's item-use window, while open, shows this card's skill list.
  const std::shared_ptr<protocol::Card> useCard = QVItemScreens::Get().ItemUseSkillCard();
  if (!useCard) {
    m_face.Fill(*m_skillInfo);
    return;
  }
  // The item-use window: the PP that card's skill in use has now; without
  // that skill in use the PP widgets stay as they are.
  const std::string ppText = m_face.pp ? m_face.pp->text() : std::string();
  const float ppValue = m_face.ppBar ? m_face.ppBar->value() : 0.0f;
  m_face.Fill(*m_skillInfo);
  for (const protocol::Skill& s : QVCharacterDataMgr::SortSkill(useCard->skills)) {
    if (s.skillId != skillId) continue;
    // Shows what is left against the record's maximum, such as 12/20, and the bar then stands at
    // 0.6.
    if (m_face.pp) m_face.pp->set_text(std::to_string(s.pp) + "/" + std::to_string(m_skillInfo->m_ppVal));
    if (m_face.ppBar) m_face.ppBar->set_value(QVSkillText::PpFraction(s.pp, m_skillInfo->m_ppVal));
    return;
  }
  if (m_face.pp) m_face.pp->set_text(ppText);
  if (m_face.ppBar) m_face.ppBar->set_value(ppValue);
}

// Records this row's skill as the chosen one at whichever host is open and moves the mark to it.
// The offers window is asked first, then the item-use window, then the replace panel, and the
// first match ends the search. Nothing is sent from here.
void QVUICharacterReplaceSkillItem::OnClick() {
  // Lights the mark of this row and clears it on the others in the list, so one choice at most is
  // visible.
  auto markOnly = [this](const std::vector<engine::Handle<engine::GameObject>>& rows) {
    for (const auto& h : rows)
      if (h)
        if (auto* r = h->GetComponent<QVUICharacterReplaceSkillItem>(); r && r->m_selected) r->m_selected->SetActive(r == this);
  };
  if (QVCharacterUnLockSkillWindow::GetInstance()) {
    if (m_unLockSkillItem) {
      m_unLockSkillItem->m_replaceSkillId = m_skillId;
      markOnly(m_unLockSkillItem->m_rows);
    }
    return;
  }
  if (QVItemScreens::Get().ItemUseSkillCard()) {
    QVItemScreens::Get().ChooseItemUseSkill(m_skillId);
    // The item-use window's rows are not in a list known here, so the children of the common
    // parent stand in for it. Children that are not rows of this kind are passed over.
    std::vector<engine::Handle<engine::GameObject>> siblings;
    if (engine::GameObject* parent = gameObject()->parent())
      for (engine::GameObject* c : parent->children()) siblings.emplace_back(c);
    markOnly(siblings);
    return;
  }
  if (m_replacePanel)
    if (auto* panel = m_replacePanel->GetComponent<QVUICharacterReplacePanel>()) {
      panel->m_replaceSkillId = m_skillId;
      if (panel->m_skillPanel) markOnly(panel->m_skillPanel->m_replaceUsingSkillItemList);
    }
}

// ---- replace panel ----

void QVUICharacterReplacePanel::Awake() {
  engine::GameObject* go = gameObject();
  m_usingSkillItem = go->Find("UsingSkillItem");
  m_usingSkillNode = qvui::Part<uikit::UIGrid>(go, "Grid");
  m_replaceLabel = qvui::Part<uikit::UILabel>(go, "ReplaceLabel");
  m_closeBtn = go->Find("CloseBtn");
  m_replaceBtn = go->Find("ReplaceBtn");
  qvui::OnClick(m_closeBtn.Get(), [this] { CloseListen(); });
  qvui::OnClick(m_replaceBtn.Get(), [this] { ReplaceListen(); });
  // The climb ends at the first tab found and does not start when the tab has already linked
  // itself in its own Awake.
  for (engine::GameObject* p = go->parent(); p && !m_skillPanel; p = p->parent())
    m_skillPanel = p->GetComponent<QVUICharacterSkillPanel>();
}

// The skill to learn has to be set before the rows are built, because the headline names it.
void QVUICharacterReplacePanel::Open(int32_t skillId) {
  gameObject()->SetActive(true);
  m_skillId = skillId;
  CreateUsingSkillPanel();
}

// Lists the moves in use so that one can be given up. The earlier choice is reset to 0, so the
// player has to pick again each time the panel is built. The rows are kept in the tab's list,
// where OnClick finds them to move the mark.
void QVUICharacterReplacePanel::CreateUsingSkillPanel() {
  m_replaceSkillId = 0;
  if (!m_skillPanel) return;
  DestroyAll(m_skillPanel->m_replaceUsingSkillItemList);
  for (const protocol::Skill& s : m_skillPanel->m_usingSkillList) {
    engine::GameObject* row = MakeRow(m_usingSkillItem.Get(), m_usingSkillNode ? m_usingSkillNode->gameObject() : nullptr);
    if (!row) continue;
    if (auto* item = row->GetComponent<QVUICharacterReplaceSkillItem>()) {
      // The link is set directly, so the row's tap reaches this panel without depending on its own
      // search through the parents.
      item->m_replacePanel = gameObject();
      item->Create(s.skillId);
    }
    m_skillPanel->m_replaceUsingSkillItemList.emplace_back(row);
  }
  if (m_usingSkillNode) m_usingSkillNode->Reposition();
  const auto* species = m_skillPanel->m_currCharacterSlotData ? m_skillPanel->m_currCharacterSlotData->m_localCharacter : nullptr;
  const auto* info = SkillInfo(m_skillId);
  if (m_replaceLabel)
    m_replaceLabel->set_text(uikit::Localization::Format("SKILL_MAX", species ? std::string(species->m_name) : std::string(),
                                                         info ? std::string(info->m_name) : std::string()));
}

// Cancels the replacement: the box named by m_skillBtnType is shown again and the choice is
// dropped, so an old pick cannot be sent the next time.
void QVUICharacterReplacePanel::CloseListen() {
  if (m_skillPanel) {
    if (m_skillPanel->m_skillBtnType == SKILLBTNTYPE::E_STUDY) {
      if (m_skillPanel->m_studyPanel) m_skillPanel->m_studyPanel->SetActive(true);
    } else if (m_skillPanel->m_recallSkillPanel) {
      m_skillPanel->m_recallSkillPanel->gameObject()->SetActive(true);
    }
  }
  m_replaceSkillId = 0;
  gameObject()->SetActive(false);
}

void QVUICharacterReplacePanel::ReplaceListen() {
  // Zero stands for no choice yet, and the player is told to pick a move. Sending it would ask the
  // server to learn without forgetting anything.
  if (m_replaceSkillId < 1) {
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("PLEASE_REPLACE_SKILL"));
    return;
  }
  // The panel stays open after sending. Studied closes it once the server has agreed, so after a
  // refusal the player still has the choice in front of him.
  if (m_skillPanel) m_skillPanel->SendStudy(m_skillId, m_replaceSkillId);
}

// ---- tab ----

void QVUICharacterSkillPanel::Awake() {
  engine::GameObject* go = gameObject();
  // The contents are their own layout, under the window's slot.
  QVLevelScreens::BuildContents(go, kAsset, "SkillItemGrid", kOwner);
  // These lookups have to follow BuildContents, which puts the named children in place.
  m_skillItemGrid = qvui::Part<uikit::UIGrid>(go, "SkillItemGrid");
  m_skillItem = go->Find("SkillItem");
  m_growSkillItem = go->Find("GrowSkillItem");
  m_reviewBtn = go->Find("ReviewBtn");
  m_studyBtn = go->Find("StudyBtn");
  m_recallBtn = go->Find("RecallBtn");
  m_redPoint = go->Find("RedPoint");
  m_bookIcon = qvui::Part<uikit::UISprite>(go, "BookIcon");
  m_bookCountLabel = qvui::Part<uikit::UILabel>(go, "BookCountLabel");
  m_studyPanel = go->Find("StudyPanel");
  m_studyBoxSkillPanel = go->Find("StudyPanel/ScrollView");
  m_studyScroll = qvui::Part<uikit::UIPanel>(go, "StudyPanel/ScrollView");
  m_studyWrap = qvui::Part<uikit::UIWrapContent>(go, "StudyPanel/ScrollView/Wrap");
  m_studyBoxNull = go->Find("StudyPanel/EmptyLabel");
  m_closeStudyBtn = go->Find("StudyPanel/CloseStudyBtn");
  // This note about missing moves lies in the recall panel, although its name speaks of study.
  // SetUnLockGrowSkillList switches it.
  m_studyPanelNull = go->Find("RecallPanel/GrowNull");
  m_recallSkillPanel = qvui::Part<QVCharacterRecallPanel>(go, "RecallPanel");
  m_replaceSkillPanel = qvui::Part<QVUICharacterReplacePanel>(go, "ReplacePanel");
  // Both inner panels get their link to the tab here, since they read its card, its lists and
  // m_skillBtnType.
  if (m_recallSkillPanel) m_recallSkillPanel->m_skillPanel = this;
  if (m_replaceSkillPanel) m_replaceSkillPanel->m_skillPanel = this;
  if (m_studyScroll) {
    // The resting place is taken once, before anything can scroll. BuildStudyBox returns to it,
    // and position and clip offset have to be restored together.
    m_studyRestPos = m_studyScroll->transform().localPosition;
    m_studyRestOffset = m_studyScroll->clipOffset;
  }
  if (m_reviewBtn) m_reviewBtn->SetActive(true);
  qvui::OnClick(m_reviewBtn.Get(), [this] { GoReviewAction(); });
  qvui::OnClick(m_studyBtn.Get(), [this] { StudySkillListen(); });
  qvui::OnClick(m_closeStudyBtn.Get(), [this] { CloseStudyListen(); });
  qvui::OnClick(m_recallBtn.Get(), [this] { RecallListen(); });
  if (m_bookIcon) m_bookIcon->set_spriteName(std::to_string(kSkillBook));
  UpdateSkillBookInfo();
}

void QVUICharacterSkillPanel::OnEnable() {
  // The backpack's answer may change the count of skill books; a refusal is
  // another screen's to show.
  m_replies
      .OnDone(
          ProtocolId::E_UPDATE_BACKPACK_7002,
          [this] {
            UpdateSkillBookInfo();
            StartCoroutine(qvui::After(0.3f, [this] { CheckRedPoint(); }));
          },
          [](const QVReplyTable::Frame&) {})
      .Listen(this);
}

void QVUICharacterSkillPanel::OnDisable() {
  // The tab listens for backpack changes only while it is enabled. OnEnable declares and starts
  // the listening again.
  m_replies.Stop();
  // Another tab taken with the study box open: the creature's own panel
  // (its model, its buttons) comes back; the box is rebuilt when reopened.
  if (engine::GameObject* box = m_studyPanel.Get(); box && box->activeSelf()) {
    if (engine::GameObject* show = m_characterShowPanel.Get()) show->SetActive(true);
    box->SetActive(false);
  }
}

// Null until Show has been given a creature. The pointer belongs to the slot data and is fetched
// anew in each step, because Show may have put another creature in its place.
protocol::Card* QVUICharacterSkillPanel::Card() const {
  return m_currCharacterSlotData ? m_currCharacterSlotData->m_pbCharacter.get() : nullptr;
}

// Rebuilds the tab for a creature: moves in use first, then locked ones in the free places.
// Without a card it returns with both skill lists and the rows empty, so nothing of the previous
// creature remains.
void QVUICharacterSkillPanel::Show(const std::shared_ptr<QVUICharacterBaseItem>& item) {
  m_currCharacterSlotData = item;
  m_usingSkillList.clear();
  m_replaceedSkillList.clear();
  DestroyAll(m_usingSkillItemList);
  protocol::Card* card = Card();
  if (!card || !m_skillItemGrid) return;
  // Known moves that are not in use are kept apart. SetUnLockGrowSkillList reads this list so that
  // a move which can be recalled is not offered a second time as a new one.
  for (const protocol::Skill& s : card->skills)
    if (!s.using_) m_replaceedSkillList.push_back(s);
  m_usingSkillList = QVCharacterDataMgr::SortSkill(card->skills);
  for (const protocol::Skill& s : m_usingSkillList) {
    engine::GameObject* row = MakeRow(m_skillItem.Get(), m_skillItemGrid->gameObject());
    if (!row) break;
    if (auto* r = row->GetComponent<QVUICharacterSkillItem>()) r->Create(s, false, 0, item->m_pbCharacter);
    m_usingSkillItemList.emplace_back(row);
  }
  const int used = static_cast<int>(m_usingSkillList.size());
  if (used < kMaxUsing) {
    const auto* species = SpeciesOf(*card);
    const auto locked = species ? QVCharacterDataMgr::SharedInstance()->GetLockGrowSkillList(species->m_growSkillReference, card->level)
                                : std::vector<const LocalDataProto::QVLocalCharacterGrowSkillInfo*>{};
    // Locked moves fill what is left up to the maximum: with two of four places in use, at most
    // two are shown, even if the species has more to come.
    for (size_t i = 0; i < locked.size() && static_cast<int>(i) < kMaxUsing - used; ++i) {
      engine::GameObject* row = MakeRow(m_skillItem.Get(), m_skillItemGrid->gameObject());
      if (!row) break;
      protocol::Skill s;
      s.skillId = locked[i]->m_skillId;
      if (auto* r = row->GetComponent<QVUICharacterSkillItem>()) r->Create(s, true, locked[i]->m_demandLevel, item->m_pbCharacter);
      m_usingSkillItemList.emplace_back(row);
    }
  }
  // Sorting None lays the rows out in the order they were made. It also undoes the vertical
  // sorting that a drag leaves behind.
  m_skillItemGrid->sorting = uikit::Sorting::None;
  m_skillItemGrid->Reposition();
}

void QVUICharacterSkillPanel::StudySkillListen() {
  m_skillBtnType = SKILLBTNTYPE::E_STUDY;
  // The creature's own panel gives way to the study box. Its handle is kept so that
  // CloseStudyListen and OnDisable can show it again.
  if (QVCharacterWindow* w = QVCharacterWindow::GetInstance())
    if (w->m_characterShowPanel) m_characterShowPanel = w->m_characterShowPanel->gameObject();
  if (m_characterShowPanel) m_characterShowPanel->SetActive(false);
  if (m_studyPanel) m_studyPanel->SetActive(true);
  BuildStudyBox();
}

// Collects the moves that books can teach this creature and shows them in a scrolling list with
// few rows. The rows are reused: the wrap moves them while scrolling and asks FillStudyRow to give
// them new contents.
void QVUICharacterSkillPanel::BuildStudyBox() {
  DestroyAll(m_studyBoxSkillItemList);
  m_localStudyBoxList.clear();
  protocol::Card* card = Card();
  const auto* species = card ? SpeciesOf(*card) : nullptr;
  if (card && species) {
    // The skills whose book is held, then those still to be bought.
    std::vector<const LocalDataProto::QVLocalActiveSkillInfo*> skillStudyList, skillStudyIdList;
    const auto& backpack = QVItemDataMgr::SharedInstance()->GetPbItemList();
    // An entry in the backpack is enough to count as held; its amount is not looked at. Empty
    // entries are skipped.
    auto held = [&](int32_t itemId) {
      return std::any_of(backpack.begin(), backpack.end(), [&](const auto& e) { return e && e->itemId == itemId; });
    };
    for (const auto* row : QVCharacterDataMgr::SharedInstance()->GetStudySkillList(species->m_studySkillReference, card->level)) {
      const auto* info = QVSkillDataMgr::SharedInstance()->GetActiveSkillInfo(row->m_skillId);
      // Leaves out moves without a record, moves that no book teaches and moves already in use.
      // The manager is asked directly here, so a missing record is passed over without a warning.
      if (!info || info->m_studyMachine <= 0 || HasSkill(m_usingSkillList, info->m_id)) continue;
      (held(info->m_studyMachine) ? skillStudyList : skillStudyIdList).push_back(info);
    }
    // Moves whose book is held come first, so what can be studied now stands at the top of the
    // list.
    for (const auto* info : skillStudyList) m_localStudyBoxList.push_back({info, SKILLTYPE::E_STUDY_SKILL});
    for (const auto* info : skillStudyIdList) m_localStudyBoxList.push_back({info, SKILLTYPE::E_LOCK_STUDY_SKILL});
  }
  const int n = static_cast<int>(m_localStudyBoxList.size());
  // Back to the top before the rows are laid out; a scroll spring still
  // running would carry the list away again.
  if (m_studyScroll) {
    if (auto* spring = m_studyScroll->gameObject()->GetComponent<uikit::SpringPanel>()) engine::DestroyImmediate(spring);
    m_studyScroll->transform().localPosition = m_studyRestPos;
    m_studyScroll->clipOffset = m_studyRestOffset;
  }
  if (m_studyWrap) {
    m_studyWrap->itemSize = kStudyPitch;
    // No more rows are made than there are entries, so a short list has no blank rows at its end.
    for (int i = 0; i < std::min(kStudyRows, n); ++i) {
      engine::GameObject* row = MakeRow(m_growSkillItem.Get(), m_studyWrap->gameObject());
      if (!row) break;
      // Row i is placed i steps down, because the wrap works out an entry's index from the height.
      // Placed elsewhere, a row would be filled with the wrong move.
      row->transform().localPosition = engine::Vector3{0, static_cast<float>(-kStudyPitch * i), 0};
      FillStudyRow(row, i);
      m_studyBoxSkillItemList.emplace_back(row);
    }
    // The wrap counts downwards with negative numbers: ten entries run from 0 at the top to -9, so
    // the lower limit is 1 - 10. The callback turns the sign round, and -3 becomes entry 3.
    m_studyWrap->minIndex = 1 - n;
    m_studyWrap->maxIndex = 0;
    m_studyWrap->onInitializeItem = [this](engine::GameObject* row, int, int realIndex) { FillStudyRow(row, -realIndex); };
    // This comes last, when rows, limits and callback are in place.
    m_studyWrap->SortBasedOnScrollMovement();
  }
  if (m_studyBoxNull) m_studyBoxNull->SetActive(n == 0);
}

// An index outside the list leaves the row as it is, so a request from the wrap beyond either end
// does no harm.
void QVUICharacterSkillPanel::FillStudyRow(engine::GameObject* row, int index) {
  if (!row || index < 0 || index >= static_cast<int>(m_localStudyBoxList.size())) return;
  if (auto* item = row->GetComponent<QVUICharacterGrowSkillItem>()) {
    item->m_skillPanel = this;
    item->Create(m_localStudyBoxList[static_cast<size_t>(index)].m_info->m_id, m_localStudyBoxList[static_cast<size_t>(index)].m_type);
  }
}

// The callback goes before the rows, so the wrap cannot ask for a refill while they are being
// destroyed. The creature's own panel then returns in place of the box.
void QVUICharacterSkillPanel::CloseStudyListen() {
  if (m_studyWrap) m_studyWrap->onInitializeItem = nullptr;
  DestroyAll(m_studyBoxSkillItemList);
  if (m_characterShowPanel) m_characterShowPanel->SetActive(true);
  if (m_studyPanel) m_studyPanel->SetActive(false);
}

// The short wait moves the reopening out of the current call, so closing and rebuilding are
// finished before the box is built again.
void QVUICharacterSkillPanel::_DelayOpenStudyBox() {
  StartCoroutine(qvui::After(0.001f, [this] { DelayOpenStudyBox(); }));
}

void QVUICharacterSkillPanel::DelayOpenStudyBox() { StudySkillListen(); }

void QVUICharacterSkillPanel::RecallListen() {
  // Set before the rest, because the study button, CloseListen and Studied read it to tell recall
  // from study.
  m_skillBtnType = SKILLBTNTYPE::E_RECALL;
  if (!m_recallSkillPanel || !Card()) return;
  m_recallSkillPanel->gameObject()->SetActive(true);
  m_recallSkillPanel->Show(*Card());
}

// Adds the moves whose level has been reached but which the creature does not know. Both lists it
// checks come from the last Show, so the tab has to be refreshed before the recall panel after a
// change.
void QVUICharacterSkillPanel::SetUnLockGrowSkillList(engine::GameObject* parent) {
  ClearStudySkillItemList();
  protocol::Card* card = Card();
  const auto* species = card ? SpeciesOf(*card) : nullptr;
  if (species && parent) {
    for (const auto* row : QVCharacterDataMgr::SharedInstance()->GetUnLockGrowSkillList(species->m_growSkillReference, card->level)) {
      if (HasSkill(m_replaceedSkillList, row->m_skillId) || HasSkill(m_usingSkillList, row->m_skillId)) continue;
      engine::GameObject* go = MakeRow(m_growSkillItem.Get(), parent);
      if (!go) break;
      if (auto* item = go->GetComponent<QVUICharacterGrowSkillItem>()) {
        item->m_skillPanel = this;
        item->Create(row->m_skillId, SKILLTYPE::E_GROW_SKILL);
      }
      // These rows stand under the recall panel's node but are kept in the tab's own list, which
      // is why the recall panel calls ClearStudySkillItemList when it rebuilds.
      m_studySkillItemList.emplace_back(go);
    }
    if (auto* grid = parent->GetComponent<uikit::UIGrid>()) grid->Reposition();
  }
  if (m_studyPanelNull) m_studyPanelNull->SetActive(m_studySkillItemList.empty());
}

void QVUICharacterSkillPanel::ClearStudySkillItemList() { DestroyAll(m_studySkillItemList); }

void QVUICharacterSkillPanel::GoReviewAction() {
  protocol::Card* card = Card();
  const auto* species = card ? SpeciesOf(*card) : nullptr;
  if (!species) {
    engine::Debug::LogError(std::string(kOwner) + ": no species to preview");
    return;
  }
  // The preview stands on the first field map.
  QVInstanceItemInfo stage;
  stage.m_mapIdNameList = {"map_01_01"};
  // The stage has to be in place before the preview opens. The broadcast then hides the windows
  // that would cover it.
  QVBattleDataMgr::SharedInstance()->m_currInstanceInfo = std::move(stage);
  events::Messenger::Broadcast<bool>(QVMacro::CST_UIWINDOW_VISABLE, false);
  QVSkillActionReviewMgr::OpenAsync(*species);
}

void QVUICharacterSkillPanel::UpdateSkillBookInfo() {
  QVItemDataMgr::Entry book = QVItemDataMgr::SharedInstance()->GetPbItemInfo(kSkillBook);
  // A book that is not in the backpack has no entry, so the label shows x0.
  if (m_bookCountLabel) m_bookCountLabel->set_text("x" + std::to_string(book ? book->itemCount : 0));
}

void QVUICharacterSkillPanel::CheckRedPoint() {
  if (m_redPoint) m_redPoint->SetActive(false);
}

// Asks the server to teach the move to this one creature; a replaceSkillId of 0 means that nothing
// is forgotten. The card and the rows are not touched here, and the tab is rebuilt when the answer
// reaches Studied.
void QVUICharacterSkillPanel::SendStudy(int32_t studySkillId, int32_t replaceSkillId) {
  protocol::Card* card = Card();
  if (!card) return;
  protocol::CardStudySkillCS req;
  req.cardId = card->id;
  req.studySkillId = studySkillId;
  req.replaceSkillId = replaceSkillId;
  QVNetworkProtocol::HttpMgr::HttpCmdWaitingRequest(ToInt(ProtocolId::E_STUDY_SKILL_1423), req);
}

void QVUICharacterSkillPanel::DeclareReplies(QVReplyTable& replies) {
  // The handle becomes empty when the tab is destroyed, so an answer that arrives later does
  // nothing. A plain pointer would then point at a tab that is gone.
  replies.OnDone(ProtocolId::E_STUDY_SKILL_1423, [h = engine::Handle<QVUICharacterSkillPanel>(this)] {
    if (h) h->Studied();
  });
}

void QVUICharacterSkillPanel::Studied() {
  QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("REPLACE_SUCC"));
  // The offers window refreshes its own way.
  if (QVCharacterUnLockSkillWindow::GetInstance()) return;
  // Closes the replace panel first, which was opened only if a move had to go, and then refreshes
  // the box the player came from.
  StartCoroutine(qvui::After(0.1f, [this] {
    if (m_replaceSkillPanel) {
      m_replaceSkillPanel->m_replaceSkillId = 0;
      m_replaceSkillPanel->gameObject()->SetActive(false);
    }
    if (m_skillBtnType == SKILLBTNTYPE::E_STUDY) DelayReplaceSkill();
    else DelayReplaceRecallSkill();
  }));
}

// Closes the box, rebuilds the tab from the changed card and reopens the box a moment later. A
// move just learned is then among those in use and leaves the list of offers. The broadcast tells
// other screens which creature changed.
void QVUICharacterSkillPanel::DelayReplaceSkill() {
  CloseStudyListen();
  // Show receives its own member here. It may therefore not clear that member before it has
  // finished reading the argument.
  Show(m_currCharacterSlotData);
  _DelayOpenStudyBox();
  if (m_currCharacterSlotData)
    events::Messenger::Broadcast<int64_t>(QVMacro::CST_CHARACTER_CHANGE_SUCC, m_currCharacterSlotData->GetSerId());
}

// The tab is refreshed before the recall panel, because the panel's list of new moves is filtered
// by the lists Show builds.
void QVUICharacterSkillPanel::DelayReplaceRecallSkill() {
  Show(m_currCharacterSlotData);
  RecallListen();
  if (m_currCharacterSlotData)
    events::Messenger::Broadcast<int64_t>(QVMacro::CST_CHARACTER_CHANGE_SUCC, m_currCharacterSlotData->GetSerId());
}

// ---- recall ----

void QVCharacterRecallPanel::Awake() {
  engine::GameObject* go = gameObject();
  m_recallSkillItem = go->Find("RecallSkillItem");
  m_unlockSkillItem = go->Find("UnlockSkillItem");
  m_skillItemNode = go->Find("ScrollView/Node");
  m_recallScroll = qvui::Part<uikit::UIPanel>(go, "ScrollView");
  m_closeBtn = go->Find("CloseBtn");
  if (m_recallScroll) {
    m_panelPos = m_recallScroll->transform().localPosition;
    m_offset = m_recallScroll->clipOffset;
  }
  qvui::OnClick(m_closeBtn.Get(), [this] { CloseListen(); });
}

// Fills one grid with three groups in this order: known moves not in use, moves whose level is
// reached but which are not yet learned, and moves still locked by level. They share a node, so
// the order of the calls is the order on screen.
void QVCharacterRecallPanel::Show(const protocol::Card& card) {
  DestroyAll(m_skillItemList);
  if (m_skillPanel) m_skillPanel->ClearStudySkillItemList();
  for (const protocol::Skill& s : card.skills) {
    if (s.using_) continue;
    engine::GameObject* row = MakeRow(m_recallSkillItem.Get(), m_skillItemNode.Get());
    if (!row) break;
    if (auto* item = row->GetComponent<QVCharacterRecallSkillItem>()) {
      item->m_skillPanel = m_skillPanel;
      item->m_recallPanel = this;
      item->Show(s.skillId);
    }
    m_skillItemList.emplace_back(row);
  }
  if (m_skillPanel) m_skillPanel->SetUnLockGrowSkillList(m_skillItemNode.Get());
  SetUnLockSkillList(card);
}

// Locked rows go into the panel's own list and are destroyed with the next Show. The final layout
// covers all three groups, so it runs even when the species is unknown.
void QVCharacterRecallPanel::SetUnLockSkillList(const protocol::Card& card) {
  const auto* species = SpeciesOf(card);
  if (species)
    for (const auto* row : QVCharacterDataMgr::SharedInstance()->GetLockGrowSkillList(species->m_growSkillReference, card.level)) {
      engine::GameObject* go = MakeRow(m_unlockSkillItem.Get(), m_skillItemNode.Get());
      if (!go) break;
      if (auto* item = go->GetComponent<QVUICharacterGrowSkillItem>()) item->Create(row->m_skillId, row->m_demandLevel);
      m_skillItemList.emplace_back(go);
    }
  if (m_skillItemNode)
    if (auto* grid = m_skillItemNode->GetComponent<uikit::UIGrid>()) grid->Reposition();
}

// The scroll goes back to its resting place on closing, so the next opening starts at the top.
void QVCharacterRecallPanel::CloseListen() {
  if (m_recallScroll) {
    m_recallScroll->transform().localPosition = m_panelPos;
    m_recallScroll->clipOffset = m_offset;
  }
  gameObject()->SetActive(false);
}

void QVCharacterRecallSkillItem::Awake() {
  m_face.Find(gameObject());
  m_recallBtn = gameObject()->Find("RecallBtn");
  m_expendLabel = qvui::Part<uikit::UILabel>(gameObject(), "ExpendSlot/Label", "QVCharacterRecallSkillItem");
  qvui::OnClick(m_recallBtn.Get(), [this] { RecallListen(); });
}

void QVCharacterRecallSkillItem::Show(int32_t skillId) {
  m_skillId = skillId;
  const auto* info = SkillInfo(skillId);
  // Without a record the price is taken as 0, and the label is still set, so no price from an
  // earlier use remains.
  m_recoverCost = info ? info->m_recoveryCost : 0;
  if (info) m_face.Fill(*info);
  if (m_expendLabel) m_expendLabel->set_text(uikit::Localization::Format("RECALL_SKILL_COST", m_recoverCost));
}

// Asks before recalling and names the price. The skill and both panels are copied out of the row
// first, since the row may be destroyed by a rebuild while the question is still open.
void QVCharacterRecallSkillItem::RecallListen() {
  const int32_t skillId = m_skillId;
  QVUICharacterSkillPanel* panel = m_skillPanel;
  QVCharacterRecallPanel* recall = m_recallPanel;
  QVQueryWindow::ShowQueryWindow(
      uikit::Localization::Get("RECALL_SKILL"), uikit::Localization::Format("RECOVERY_SKILL", m_recoverCost),
      uikit::Localization::Get("CONFIRM"), uikit::Localization::Get("CANCEL"),
      [panel, recall, skillId] {
        // The free place is checked on confirming, not when the question opens. With one free the
        // move is sent at once; otherwise the recall panel makes way for the choice of a move to
        // forget.
        if (panel && panel->HasFreePlace()) {
          panel->SendStudy(skillId, 0);
          return;
        }
        if (recall) recall->gameObject()->SetActive(false);
        if (panel && panel->m_replaceSkillPanel) panel->m_replaceSkillPanel->CreateUsingSkill(skillId);
      },
      nullptr);
}
