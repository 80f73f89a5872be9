/*
 * Builds a grid of portraits from the local creature table and hides or shows them by toggle.
 * Awake binds the layout's widgets, records where the scroll area starts and calls Show, which
 * makes the portraits and stripes once. After that a toggle only switches existing objects on or
 * off through Filter and lays both grids out again. A tapped portrait hands its visible siblings
 * to the detail window, so the filter in force also limits what can be leafed through there.
 * PropertyItem stands apart and only shares the spawning helper.
 */
#include "client/creatures/screens/qv_ui_character_handbook_panel.h"

#include <fmt/format.h>

#include "client/creatures/exchange/qv_exchange_page_util.h"
#include "client/creatures/growth/qv_character_window.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/screens/qv_creature_widget_kinds.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/uikit/localization.h"

using qvui::FindDeepComponent;
using qvui::Deep;

namespace {
// Rounds up to full rows of six, with a floor of three: 0 or 13 portraits give 3, since (13 + 5) /
// 6 is 3, and 19 give 4.
size_t StripesFor(size_t portraits) { return std::max<size_t>(3, (portraits + 5) / 6); }
}  // namespace

// ---- portrait ----

void QVUICharacterHandbookSlot::Init() {
  m_eSlotType = E_TYPE_HANDBOOK;
  SetLongPressable(false);
}

void QVUICharacterHandbookSlot::ClickHandler() {
  if (IsEmpty()) return;
  // Portraits that Filter switched off are inactive and stay out of the list, which follows the
  // order of the parent's children.
  std::vector<QVUICharacterBaseSlot*> shown;
  if (engine::GameObject* parent = gameObject()->parent())
    for (engine::GameObject* child : parent->children())
      if (child->activeSelf())
        if (auto* s = child->GetComponent<QVUICharacterBaseSlot>()) shown.push_back(s);
  QVCharacterWindow::Create(m_itemData, shown, false, false);
}

// ---- panel ----

bool QVUICharacterHandbookPanel::IsMonster(const LocalDataProto::QVLocalCharacterInfo& species) {
  return species.m_modelName.find("Monster") != std::string::npos;
}

void QVUICharacterHandbookPanel::Awake() {
  QVCreatureWidgetKinds::Register();
  engine::GameObject* go = gameObject();
  m_slotsGridCS = FindDeepComponent<uikit::UIGrid>(go, "SlotsGrid");
  m_slotBarsGrid = FindDeepComponent<uikit::UIGrid>(go, "SlotBarsGrid");
  m_slotBarSprite = Deep(go, "SlotBarSprite");
  m_allToggle = FindDeepComponent<uikit::UIToggle>(go, "AllToggle");
  m_heroToggle = FindDeepComponent<uikit::UIToggle>(go, "HeroToggle");
  m_monsterToggle = FindDeepComponent<uikit::UIToggle>(go, "MonsterToggle");
  m_clipPanel = FindDeepComponent<uikit::UIPanel>(go, "ClipPanel");
  if (!m_slotsGridCS || !m_slotBarsGrid || !m_slotBarSprite)
    engine::Debug::LogError("QVUICharacterHandbookPanel: its layout lacks a grid or the stripe");
  // The layout's own stripe serves as the template that Show copies, so it is hidden itself.
  if (m_slotBarSprite) m_slotBarSprite->SetActive(false);
  if (m_allToggle) m_allToggle->onChange.Add([this] { ShowAll(); });
  if (m_heroToggle) m_heroToggle->onChange.Add([this] { ShowHeroesOnly(); });
  if (m_monsterToggle) m_monsterToggle->onChange.Add([this] { ShowMonstersOnly(); });
  // Taken before the player can scroll, because Filter puts the panel back to exactly these
  // values.
  if (m_clipPanel) {
    m_clipOffset = m_clipPanel->clipOffset;
    m_clipPos = m_clipPanel->transform().localPosition;
  }
  Show();
}

// Adds to m_slotList and m_barList without clearing them, so it is meant to run once, from Awake.
void QVUICharacterHandbookPanel::Show() {
  if (!m_slotsGridCS || !m_slotBarsGrid) return;
  const auto& table = QVCharacterDataMgr::SharedInstance()->GetLocalCharacterList();
  for (size_t i = 0; i < table.size(); ++i) {
    if (!table[i].m_isInHandBook) continue;
    engine::GameObject* go = qvexchange::Spawn(QVUICharacterHandbookSlot::kAsset, m_slotsGridCS->gameObject(), {0, 0, 0},
                                               {1, 1, 1}, "QVUICharacterHandbookPanel");
    auto* slot = go ? go->GetComponent<QVUICharacterHandbookSlot>() : nullptr;
    if (!slot) continue;
    // Name and slot index use the row in the table, not the place in the grid: if row 1 is not in
    // the handbook, slot000 is followed by slot002.
    go->set_name(fmt::format("slot{0:03d}", i));
    // The portrait needs a card to draw from, so one is made up here with only a species and level
    // 100; it is no creature the player owns.
    auto card = std::make_shared<protocol::Card>();
    card->cardId = table[i].m_id;
    card->level = 100;
    slot->m_itemData = std::make_shared<QVUICharacterBaseItem>();
    slot->m_itemData->m_pbCharacter = card;
    // Points straight into the manager's table, so the table's rows must stay in place as long as
    // the portraits live.
    slot->m_itemData->m_localCharacter = &table[i];
    slot->m_slotIndex = static_cast<int32_t>(i);
    slot->CreateIconSet();
    m_slotList.push_back(slot);
  }
  m_slotsGridCS->Reposition();
  for (size_t b = 0; b < StripesFor(m_slotList.size()); ++b) {
    engine::GameObject* bar = qvexchange::Spawn(m_slotBarSprite.Get(), m_slotBarsGrid->gameObject(), {0, 0, 0}, {1, 1, 1});
    if (!bar) continue;
    bar->set_name(fmt::format("bar{0:03d}", b));
    // Even bars are set to plain white and odd ones keep the template's colour, which makes the
    // stripes alternate.
    if (b % 2 == 0)
      if (auto* s = bar->GetComponent<uikit::UISprite>()) s->color = {1, 1, 1, 1};
    m_barList.push_back(bar);
  }
  m_slotBarsGrid->Reposition();
}

template <class Keep>
void QVUICharacterHandbookPanel::Filter(uikit::UIToggle* toggle, Keep keep) {
  // The handler is bound to a change of the toggle, so the value is tested to act only for the one
  // that is now on.
  if (!toggle || !toggle->value() || !isActiveAndEnabled()) return;
  size_t shown = 0;
  for (auto& slot : m_slotList) {
    if (!slot) continue;
    const auto* species = slot->GetLocalCharacter();
    // A portrait without a species record is hidden under every filter, ShowAll included.
    const bool on = species && keep(*species);
    slot->gameObject()->SetActive(on);
    shown += on ? 1 : 0;
  }
  if (m_slotsGridCS) m_slotsGridCS->Reposition();
  // Show made enough bars for the whole list, so a filter never needs more: with 25 of the
  // portraits left, bars 0 to 4 stay and the rest go dark.
  const size_t stripes = StripesFor(shown);
  for (size_t b = 0; b < m_barList.size(); ++b)
    if (m_barList[b]) m_barList[b]->SetActive(b < stripes);
  if (m_slotBarsGrid) m_slotBarsGrid->Reposition();
  // A shorter list could leave the old scroll position past its end, so every filter starts again
  // from the top.
  if (m_clipPanel) {
    m_clipPanel->clipOffset = m_clipOffset;
    m_clipPanel->transform().localPosition = m_clipPos;
  }
}

void QVUICharacterHandbookPanel::ShowAll() {
  Filter(m_allToggle.Get(), [](const LocalDataProto::QVLocalCharacterInfo&) { return true; });
}
void QVUICharacterHandbookPanel::ShowHeroesOnly() {
  Filter(m_heroToggle.Get(), [](const LocalDataProto::QVLocalCharacterInfo& s) { return !IsMonster(s); });
}
void QVUICharacterHandbookPanel::ShowMonstersOnly() {
  Filter(m_monsterToggle.Get(), [](const LocalDataProto::QVLocalCharacterInfo& s) { return IsMonster(s); });
}

// ---- element chip ----

void PropertyItem::Init(int32_t elementType) {
  // Looks up only what is still unset, so Init can be called again to show another element.
  if (!ElementLabel) ElementLabel = FindDeepComponent<uikit::UILabel>(gameObject(), "ElementLabel");
  if (!ElementSprite) ElementSprite = FindDeepComponent<uikit::UISprite>(gameObject(), "ElementSprite");
  if (ElementLabel) ElementLabel->set_text(uikit::Localization::Get("ELEMENT_TYPE_EX_" + std::to_string(elementType)));
  if (ElementSprite) ElementSprite->set_spriteName("element_type_" + std::to_string(elementType));
}

PropertyItem* PropertyItem::Create(engine::GameObject* parent, int32_t elementType, float scale) {
  QVCreatureWidgetKinds::Register();
  // A missing asset ends here with null, before anything is spawned; the caller must test the
  // result.
  if (!engine::Resources::Load(kAsset)) return nullptr;
  engine::GameObject* go = qvexchange::Spawn(kAsset, parent, {0, 0, 0}, {scale, scale, scale}, "PropertyItem");
  auto* chip = go ? go->GetComponent<PropertyItem>() : nullptr;
  if (chip) chip->Init(elementType);
  return chip;
}
