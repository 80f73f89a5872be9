/*
 * Fills and runs a panel that shows one species and lists the areas where its enemies appear. The
 * species id lives in a static slot shared by the finder objects, so it has to be written before
 * the panel is shown: being enabled is what triggers the fill. Awake resolves the child widgets
 * once, and each fill destroys the icon and list of the previous one before building new ones. A
 * tap on a recorded area stores its id, asks for confirmation and then travels, while a tap on an
 * unrecorded area gives a popup. Widgets that were not found are skipped, so a partly equipped
 * asset still shows the rest.
 */
#include "client/creatures/centre/qv_elf_center_home_find_run.h"

#include <memory>
#include <string>

#include "client/config/qv_scene_rows.h"
#include "client/core/qv_map_view.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/screens/qv_ui_character_slot_family.h"
#include "client/ui/qv_cell_id.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_widget_paths.h"
#include "generated/protocol/messages.h"
#include "platform/engine/log.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_layout.h"

namespace {

std::string Loc(std::string_view key) { return uikit::Localization::Get(key); }

uikit::UILabel* LabelOf(engine::GameObject* go, std::string_view child) {
  engine::GameObject* c = go ? go->Find(child) : nullptr;
  return c ? c->GetComponent<uikit::UILabel>() : nullptr;
}
uikit::UISprite* SpriteOf(engine::GameObject* go, std::string_view child) {
  engine::GameObject* c = go ? go->Find(child) : nullptr;
  return c ? c->GetComponent<uikit::UISprite>() : nullptr;
}

}  // namespace

// Returns a reference, so callers assign through it. The value is 0 until a species is chosen, and
// it survives the panel being hidden or destroyed.
int& QVElfCenterHomeFindRun::elfHomeFindid() {
  static int speciesId = 0;
  return speciesId;
}

QVElfCenterHomeFindRun* QVElfCenterHomeFindRun::On(engine::GameObject* finder) {
  if (!finder) return nullptr;
  auto* run = finder->GetComponent<QVElfCenterHomeFindRun>();
  return run ? run : finder->AddComponent<QVElfCenterHomeFindRun>();
}

void QVElfCenterHomeFindRun::Awake() {
  engine::GameObject* self = gameObject();
  const char* objs[] = {"Body/IcionPos", "Body/Bg/Property1", "Body/Bg/Property2", "Body/Bg/Property3"};
  // The path tables here must hold as many entries as m_Obj and m_Label, and in the same order,
  // because InitUIData addresses the widgets by number.
  for (size_t i = 0; i < m_Obj.size(); ++i) m_Obj[i] = self->Find(objs[i]);
  const char* labels[] = {"Body/Lable/Name", "Body/Lable/PropertyBlue", "Body/Lable/PropertyRed",
                          "Body/Lable/PropertyBlue1", "Body/Lable/Num"};
  for (size_t i = 0; i < m_Label.size(); ++i) m_Label[i] = LabelOf(self, labels[i]);
  // Sprite i belongs to object i + 1, since object 0 is the icon holder: m_Sprite[2] is the sprite
  // on "Body/Bg/Property3".
  for (size_t i = 0; i < m_Sprite.size(); ++i)
    m_Sprite[i] = m_Obj[i + 1] ? m_Obj[i + 1]->GetComponent<uikit::UISprite>() : nullptr;
  if (!m_Obj[0] || !m_Label[0] || !self->Find("Body/Tip"))
    engine::Debug::LogError("QVElfCenterHomeFindRun: the finder lacks its icon holder, name label or tip");
  // The click is bound to the panel's own object, so tapping the panel itself closes it.
  qvui::OnClick(self, [this](engine::GameObject* go) { OnClickCloseBtn(go); });
}

void QVElfCenterHomeFindRun::InitUIData() {
  // The panel is refilled on each showing, so the icon and list of the last species must go first
  // or they would pile up. DestroyImmediate removes them before the new ones are added below.
  for (auto* map : {&m_DicObjIcon1, &m_DicObjIcon2}) {
    for (auto& [k, obj] : *map)
      if (obj) engine::DestroyImmediate(obj.Get());
    map->clear();
  }
  engine::GameObject* self = gameObject();
  if (engine::GameObject* tip = self->Find("Body/Tip")) tip->SetActive(false);
  const int32_t speciesId = elfHomeFindid();
  const auto& store = *QVCharacterDataMgr::SharedInstance();
  const auto* species = store.GetLocalCharacter(speciesId);

  // The icon builder takes a card, not a species id, so a level 1 card that belongs to nobody is
  // made up for display.
  auto card = std::make_shared<protocol::Card>();
  card->cardId = speciesId;
  card->level = 1;
  card->locked = false;
  card->quality = 1;
  card->star = 1;
  if (engine::GameObject* icon = QVUICharacterReviewSlot::CreateByCardInfo(card, true, m_Obj[0].Get())) {
    icon->transform().localScale = {0.8f, 0.8f, 0.8f};
    icon->transform().localPosition = {12, 0, 0};
    // Just the quality 0 background and frame are replaced by their quality 1 versions; an icon
    // that already carries another sprite keeps it.
    if (auto* s = SpriteOf(icon, "BgSprite1"); s && s->spriteName() == "quality_bg_0") s->set_spriteName("quality_bg_1");
    if (auto* s = SpriteOf(icon, "BgSprite"); s && s->spriteName() == "quality_frame_0")
      s->set_spriteName("quality_frame_1");
    if (engine::GameObject* status = icon->Find("StatusSprite")) status->SetActive(false);
    m_DicObjIcon1[0] = icon;
  }
  // The element slots are hidden and their texts emptied before the choice below, so a one-type
  // species shown after a two-type one does not keep the old slots.
  for (int i = 1; i <= 3; ++i)
    if (m_Obj[i]) m_Obj[i]->SetActive(false);
  for (int i = 1; i <= 3; ++i)
    if (m_Label[i]) m_Label[i]->set_text("");
  if (m_Label[0]) m_Label[0]->set_text(species ? species->m_name : "");
  if (m_Label[4]) m_Label[4]->set_text(std::to_string(species ? species->m_zumiIndexId : 0));
  // A negative type means none, while 0 counts as a real type. An unknown species shows no
  // element, an empty name and index number 0.
  if (species && species->m_elementType1 >= 0) {
    auto element = [this](int obj, int label, int32_t type) {
      if (m_Obj[obj]) m_Obj[obj]->SetActive(true);
      if (m_Sprite[obj - 1]) m_Sprite[obj - 1]->set_spriteName("element_type_" + std::to_string(type));
      if (m_Label[label]) m_Label[label]->set_text(Loc("ELEMENT_TYPE_EX_" + std::to_string(type)));
    };
    // Types 4 and -1 use slot 3 alone with the sprite "element_type_4"; types 4 and 7 use slots 1
    // and 2 and leave slot 3 hidden.
    if (species->m_elementType2 < 0) {
      element(3, 3, species->m_elementType1);
    } else {
      element(1, 1, species->m_elementType1);
      element(2, 2, species->m_elementType2);
    }
  }

  const std::vector<int32_t> enemies = store.GetEnemyIdByPetId(speciesId);
  QVUISystem::ObjectMap views;
  engine::GameObject* body = self->Find("Body");
  engine::GameObject* view =
      QVUISystem::Instance()->AddScrollView(1, body, {22, -118, 0}, {-23, 10, 404, 360}, {0, 120, 0}, 1, 70, 100, views, 0);
  if (!view) return;
  m_DicObjIcon2[0] = view;
  if (auto* panel = view->GetComponent<uikit::UIPanel>()) panel->depth = 130;
  engine::GameObject* grid = view->FindChild("Grid");
  // Counts the rows really made, not the enemies found: enemies without an appearance area add
  // nothing, and if that holds for the whole list the tip is shown.
  int made = 0;
  for (int32_t enemy : enemies) {
    const auto* area = QVSceneRows::EnemyAppearArea(enemy);
    if (!area) continue;
    engine::GameObject* row = QVUISystem::GetResourcesObj(kRowAsset, grid);
    if (!row) continue;
    ++made;
    if (auto* l = LabelOf(row, "NameLabel")) l->set_text(area->m_areaName);
    if (auto* s = SpriteOf(row, "Portrait/Icon")) s->set_spriteName(area->m_areaIcon);
    if (QVMapView::Get().CheckRecordScene(area->m_id)) {
      // The area id is put on the row because the click handler receives just the row and reads
      // the id back from it.
      qvui::SetCellId(row, area->m_id);
      qvui::OnClick(row, [this](engine::GameObject* go) { OnClickGotoMapBtn(go); });
    } else {
      for (const char* part : {"Bg", "Portrait/Bg", "Portrait/Icon"})
        if (auto* s = SpriteOf(row, part)) s->SetGray();
      qvui::OnClick(row, [this](engine::GameObject* go) { OnClickNoMapBtn(go); });
    }
  }
  if (auto* g = grid ? grid->GetComponent<uikit::UIGrid>() : nullptr) g->Reposition();
  if (made == 0)
    if (engine::GameObject* tip = self->Find("Body/Tip")) tip->SetActive(true);
}

void QVElfCenterHomeFindRun::OnClickGotoMapBtn(engine::GameObject* row) {
  // Kept in a member because the travel happens later, when the confirmation is answered.
  m_SceenId = static_cast<int32_t>(qvui::CellId(row));
  QVQueryWindow::ShowQueryWindow(Loc("QVDRAGONCORRIDOR_TITLE_6"), Loc("ACTIVITY_TITLE_206"), Loc("CONFIRM"),
                                 Loc("CANCEL"),
                                 [self = engine::Handle<QVElfCenterHomeFindRun>(this)] {
                                   if (self) self->GotoScreen();
                                 },
                                 [] {});
}

void QVElfCenterHomeFindRun::GotoScreen() {
  // The panel may go with the centre's window: keep what travel needs first.
  const int32_t area = m_SceenId;
  QVUISystem::Instance()->DelUI("ElfCenter");
  QVMapView::Get().TransmitToTargetForSceneId(area, 0);
}

void QVElfCenterHomeFindRun::OnClickNoMapBtn(engine::GameObject*) {
  QVPopupWindow::ShowPopupWindow(Loc("LOCK_CHAPTER"));
}

// Hides the panel without destroying it; the next showing runs InitUIData again through OnEnable.
void QVElfCenterHomeFindRun::OnClickCloseBtn(engine::GameObject*) { gameObject()->SetActive(false); }
