/*
 * Fills a scrolling index of species and a detail panel with a 3D model of the selected one.
 * SetElfHomeUI builds the list, sets the scroll range and selects number 1; OnElfHomeItem refills
 * a row for the scroll position it is given, and OnClickHomeListButton moves the selection. Both
 * the build and a click end in SetElfHomeLeftUI, which clears the panel and then shows either a
 * seen species in full or an unseen one as a silhouette. The list object, the selected number and
 * the model objects live in state reached through s_, so they outlast a single call. Row cells
 * carry the species id, while selection and scrolling work in index numbers.
 */
#include "client/creatures/centre/elf_home_index.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "client/core/qv_avatar_mgr.h"
#include "client/core/qv_model_parts.h"
#include "client/creatures/centre/qv_elf_center_home_find_run.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/ui/qv_cell_id.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_wrap_content.h"

namespace {

QVCharacterDataMgr& Store() { return *QVCharacterDataMgr::SharedInstance(); }
std::string Loc(std::string_view key) { return uikit::Localization::Get(key); }

// A missing widget is skipped here and in the helpers below, so a layout lacking a label or child
// still gets the rest of its content.
void SetText(uikit::UILabel* label, const std::string& text) {
  if (label) label->set_text(text);
}
void SetChild(engine::GameObject* go, std::string_view child, const std::string& text) {
  engine::GameObject* c = go ? go->Find(child) : nullptr;
  SetText(c ? c->GetComponent<uikit::UILabel>() : nullptr, text);
}
void Show(engine::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}
void ShowChild(engine::GameObject* go, std::string_view child, bool on) {
  Show(go ? go->Find(child) : nullptr, on);
}
// The shortest decimal form of the number ("1.5", "12").
std::string Decimal(float v) {
  char buf[32];
  // The result reads back as the same float, so 0.7f gives "0.7" rather than 0.69999999. Whichever
  // notation is shorter wins, so 100000 comes out as "1e+05".
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

bool Listed(const ElfHomeIndex::Species& s, int32_t number) {
  return s.m_zumiIndexId == number && s.m_isInZumiindex == 1;
}

}  // namespace

// Searches the map's values, since its keys are positions and not species ids. Without a seen map,
// every species counts as unseen.
bool ElfHomeIndex::IsSeen(int32_t speciesId) const {
  if (!s_.seen) return false;
  for (const auto& [pos, id] : *s_.seen)
    if (id == speciesId) return true;
  return false;
}

void ElfHomeIndex::SetElfHomeUI(const RowFill& fill, const std::function<void(engine::GameObject*)>& click) {
  for (auto& [k, obj] : *s_.list)
    if (obj) engine::DestroyImmediate(obj.Get());
  s_.list->clear();
  // Sorted as a copy, which leaves the store's own order alone.
  std::vector<Species> sorted = Store().GetLocalCharacterList();
  engine::GameObject* list = QVUISystem::GetResourcesObj(kListAsset, w_.listParent.Get());
  // The old list is already gone by now, so on failure the map has no entry 0, and OnElfHomeItem
  // does nothing until a later build succeeds.
  if (!list) {
    engine::Debug::LogError(std::string("ElfHomeIndex: no index list \"") + kListAsset + "\"");
    return;
  }
  list->transform().localPosition = {0, 0, 0};
  list->transform().localRotation = engine::Quaternion::identity();
  (*s_.list)[0] = list;
  const auto seenCount = static_cast<int32_t>(s_.seen ? s_.seen->size() : 0);
  // Exchange sort by index number (not stable, as the index has always been).
  for (size_t i = 0; i < sorted.size(); ++i)
    for (size_t j = i + 1; j < sorted.size(); ++j)
      if (sorted[j].m_zumiIndexId < sorted[i].m_zumiIndexId) std::swap(sorted[i], sorted[j]);
  // Counts the unbroken run of listed numbers from 1. With 1, 2 and 4 listed, rows ends at 2,
  // because 4 is never the number being waited for; a repeated number is counted once.
  int32_t rows = 0;
  for (const Species& s : sorted)
    if (Listed(s, rows + 1)) ++rows;
  *s_.selectNum = 1;

  engine::GameObject* grid = list->Find("QVScrollViewY/Grid");
  auto* wrap = grid ? grid->GetComponent<uikit::UIWrapContent>() : nullptr;
  if (wrap) {
    // Real indexes run downwards from 0, so 12 rows give the range -11 to 0. With no rows the
    // minimum is 1, which makes OnElfHomeItem hide whatever row it is given.
    wrap->minIndex = 1 - rows;
    wrap->maxIndex = 0;
    // The callback holds its own copy of fill, as it can run on scrolling long after this call has
    // returned.
    wrap->onInitializeItem = [fill](engine::GameObject* row, int, int realIndex) { fill(row, realIndex); };
  }
  // b is the last number placed. The same run as above is followed, but for the first six at most,
  // whose widgets are found by name as "1" to "6".
  int32_t b = 0;
  for (const Species& s : sorted) {
    if (b >= 6) break;
    if (!Listed(s, b + 1)) continue;
    if (engine::GameObject* row = list->Find("QVScrollViewY/Grid/" + std::to_string(s.m_zumiIndexId))) {
      FillRow(row, s, click);
      // The selected row's species fills the detail panel.
      if (s.m_zumiIndexId == *s_.selectNum) IsSeen(s.m_id) ? SetElfHomeLeftUI(s.m_id, 0) : SetElfHomeLeftUI(0, s.m_id);
    }
    b = s.m_zumiIndexId;
  }
  SetText(w_.whereText.Get(), Loc("ACTIVITY_TITLE_60"));
  SetText(w_.detailText.Get(), Loc("ACTIVITY_TITLE_60"));
  SetText(w_.listCaption.Get(), Loc("ACTIVITY_TITLE_47"));
  SetText(w_.totalCaption.Get(), Loc("ACTIVITY_TITLE_62"));
  SetText(w_.total.Get(), std::to_string(rows));
  SetText(w_.seenCount.Get(), std::to_string(seenCount));
  SetText(w_.seenCaption.Get(), Loc("ACTIVITY_TITLE_63"));
  if (wrap) {
    wrap->set_enabled(true);
    // Working, the list fills each of its rows once.
    for (engine::GameObject* row : std::vector<engine::GameObject*>(grid->children()))
      fill(row, static_cast<int>(std::lround(row->transform().localPosition.y / static_cast<float>(wrap->itemSize))));
  }
}

void ElfHomeIndex::OnElfHomeItem(engine::GameObject* row, int realIndex,
                                 const std::function<void(engine::GameObject*)>& click) {
  // Real index 0 is number 1 and -4 is number 5.
  const int32_t n = 1 - realIndex;
  auto it = s_.list->find(0);
  if (it == s_.list->end() || !it->second || !row) return;
  // Rows past the index's end stay hidden, so nothing after a missing
  // number can be seen or chosen.
  if (const auto* wrap = row->parent() ? row->parent()->GetComponent<uikit::UIWrapContent>() : nullptr) {
    // 1 - minIndex gives back the row count set by SetElfHomeUI: a minimum of -11 means 12 rows.
    const bool inside = n >= 1 && n <= 1 - wrap->minIndex;
    row->SetActive(inside);
    if (!inside) return;
  }
  const Species* species = nullptr;
  for (const Species& s : Store().GetLocalCharacterList())
    if (Listed(s, n)) {
      species = &s;
      break;
    }
  if (!species) return;
  const bool selected = n == *s_.selectNum;
  if (auto* toggle = row->GetComponent<uikit::UIToggle>()) toggle->Set(selected, false);
  ShowChild(row, "Select", selected);
  ShowChild(row, "Select1", !selected);
  // Refilling a row as the list scrolls leaves the detail panel on the
  // selected species.
  FillRow(row, *species, click);
}

void ElfHomeIndex::FillRow(engine::GameObject* row, const Species& s,
                           const std::function<void(engine::GameObject*)>& click) {
  const bool seen = IsSeen(s.m_id);
  SetChild(row, "Number", std::to_string(s.m_zumiIndexId));
  SetChild(row, "Name", seen ? s.m_name : std::string(kUnseenName));
  // The cell holds the species id, not the index number; OnClickHomeListButton reads it back to
  // find the species.
  qvui::SetCellId(row, s.m_id);
  qvui::OnClick(row, click);
}

void ElfHomeIndex::OnClickHomeListButton(engine::GameObject* row) {
  if (!row) return;
  const auto id = static_cast<int32_t>(qvui::CellId(row));
  const Species* species = Store().GetLocalCharacter(id);
  if (!species) return engine::Debug::LogWarning("ElfHomeIndex: row of unknown species " + std::to_string(id));
  *s_.selectNum = species->m_zumiIndexId;
  ShowChild(row, "Select", true);
  ShowChild(row, "Select1", false);
  // An unseen species shows its silhouette only.
  if (IsSeen(id)) SetElfHomeLeftUI(id, 0);
  else SetElfHomeLeftUI(0, id);
}

// Only switches icons on and fills labels, so it relies on ClearElfHomeLeftUUI having reset them.
// A single type uses icon 2 and label 8; a pair uses icons 0 and 1 with labels 6 and 7. Negative
// means no type, while 0 is a valid one.
void ElfHomeIndex::ShowElements(const Species& s) {
  if (s.m_elementType1 < 0) return;
  auto sprite = [](engine::GameObject* go, int32_t element) {
    if (!go) return;
    go->SetActive(true);
    if (auto* sp = go->GetComponent<uikit::UISprite>()) sp->set_spriteName("element_type_" + std::to_string(element));
  };
  auto name = [](int32_t element) { return Loc("ELEMENT_TYPE_EX_" + std::to_string(element)); };
  if (s.m_elementType2 < 0) {
    sprite(w_.elements[2].Get(), s.m_elementType1);
    SetText(w_.detail[8].Get(), name(s.m_elementType1));
  } else {
    sprite(w_.elements[0].Get(), s.m_elementType1);
    sprite(w_.elements[1].Get(), s.m_elementType2);
    SetText(w_.detail[6].Get(), name(s.m_elementType1));
    SetText(w_.detail[7].Get(), name(s.m_elementType2));
  }
}

// A non-zero id shows that species in full; with id 0, id2 is shown as a silhouette with its name,
// height and weight masked.
void ElfHomeIndex::SetElfHomeLeftUI(int32_t id, int32_t id2) {
  ClearElfHomeLeftUUI();
  engine::GameObject* model = nullptr;
  const Species* species = nullptr;
  if (id != 0) {
    species = Store().GetLocalCharacter(id);
    if (species) model = QVAvatarMgr::SharedInstance()->CreateUiAvatarWithAnimation(species->m_modelName, species->m_isFlash);
    if (model && !model->GetComponent<QVPetAnimationRecovery>()) model->AddComponent<QVPetAnimationRecovery>();
    Show(w_.whereBtn.Get(), true);
    Show(w_.detailBtn.Get(), false);
    // OnClickWhereBtn takes the species to look for from this cell.
    qvui::SetCellId(w_.whereBtn.Get(), id);
    if (model && species) {
      Show(w_.petBg.Get(), false);
      Show(w_.pet.Get(), true);
      SetText(w_.detail[0].Get(), species->m_name);
      SetText(w_.detail[2].Get(), Decimal(species->m_height) + "m");
      SetText(w_.detail[4].Get(), Decimal(species->m_weight) + "kg");
      ShowElements(*species);
    }
  } else {
    model = QVAvatarMgr::SharedInstance()->CreateBlackAvatar(id2);
    species = Store().GetLocalCharacter(id2);
    Show(w_.whereBtn.Get(), false);
    Show(w_.detailBtn.Get(), true);
    if (model) {
      Show(w_.petBg.Get(), false);
      Show(w_.pet.Get(), true);
      for (int i : {0, 2, 4}) SetText(w_.detail[i].Get(), "? ? ?");
    }
  }
  // Can only happen for a silhouette, since the other branch makes no model without a species. The
  // placement below reads the species, so such a model is destroyed first.
  if (model && !species) {
    engine::DestroyImmediate(model);
    model = nullptr;
  }
  if (model) {
    // True when either element type is 2, not when the species has two types. Such a model sits 40
    // units lower.
    const bool two = species->m_elementType1 == 2 || species->m_elementType2 == 2;
    model->SetParent(w_.pet.Get(), false);
    model->transform().localPosition = {0, two ? -177.0f : -137.0f, -338};
    model->transform().localRotation = engine::Quaternion::identity();
    const float scale = species->m_id == kSmallSpecies ? 130.0f : 150.0f;
    model->transform().localScale = {scale, scale, scale};
    if (engine::GameObject* holder = QVUISystem::GetResourcesObj("Characters/UICharacterContainer", model)) {
      holder->transform().localScale = {0.008f, 0.008f, 0.008f};
      (*s_.leftObj)[0] = holder;
    }
    (*s_.petObj)[0] = model;
  }
  QVUISystem::DelayShowTex(w_.show.Get(), w_.camera.Get(), 426, 438);
}

void ElfHomeIndex::ClearElfHomeLeftUUI() {
  for (auto& e : w_.elements) Show(e.Get(), false);
  Show(w_.pet.Get(), false);
  Show(w_.petBg.Get(), true);
  if (uikit::UITexture* t = w_.show.Get()) t->renderTexture.reset();
  // Both maps are emptied after their objects are destroyed, so the next model starts without
  // leftover handles.
  for (ObjMap* map : {s_.petObj, s_.leftObj}) {
    for (auto& [k, obj] : *map)
      if (obj) engine::DestroyImmediate(obj.Get());
    map->clear();
  }
  // Blanking comes before the captions, or it would wipe them. Labels 1, 3 and 5 are fixed
  // captions; the others stay empty until a species fills them.
  for (auto& label : w_.detail) SetText(label.Get(), "");
  SetText(w_.detail[1].Get(), Loc("ACTIVITY_TITLE_58"));
  SetText(w_.detail[3].Get(), Loc("ACTIVITY_TITLE_59"));
  SetText(w_.detail[5].Get(), Loc("ACTIVITY_TITLE_43"));
}

void ElfHomeIndex::OnClickWhereBtn(engine::GameObject* button) {
  const auto id = static_cast<int32_t>(qvui::CellId(button));
  if (id == 0) return;
  // Set before the finder is shown, because it reads the id while filling itself.
  QVElfCenterHomeFindRun::elfHomeFindid() = id;
  // The finder fills itself as it is shown, so a shown one is shown anew.
  Show(w_.finder.Get(), false);
  Show(w_.finder.Get(), true);
}
