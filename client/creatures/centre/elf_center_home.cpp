// The homes page of the creature centre: the species index and its detail
// panel (ElfHomeIndex on the centre's widgets) and the home finder.

#include "client/creatures/centre/elf_center_mgr.h"
#include "client/creatures/centre/elf_home_index.h"
#include "client/creatures/centre/qv_elf_center_home_find_run.h"
#include "platform/uikit/touch.h"

// Makes a new index object at each call. What must last between calls (seen species, rows, models,
// the selected number) lives in the manager's own members, passed here by pointer. With the window
// closed the widgets stay empty.
ElfHomeIndex ElfCenterMgr::HomeIndex() {
  ElfHomeIndexWidgets w;
  if (m_ElfCenter) {
    const ElfCenter& c = *m_ElfCenter;
    w.listParent = c.m_Tran[1];
    w.whereText = c.m_Label[30];
    w.detailText = c.m_Label[31];
    w.listCaption = c.m_Label[32];
    w.totalCaption = c.m_Label[33];
    w.total = c.m_Label[34];
    w.seenCount = c.m_Label[35];
    w.seenCaption = c.m_Label[36];
    w.whereBtn = c.m_Obj[29];
    w.detailBtn = c.m_Obj[30];
    w.pet = c.m_Obj[27];
    w.petBg = c.m_Obj[28];
    w.finder = c.m_Obj[77];
    // Objects 24 to 26 are the element icons and labels 21 to 29 the detail texts. Objects and
    // labels are numbered separately, so object 29 is the where button while label 29 is a detail
    // text.
    for (int i = 0; i < 3; ++i) w.elements[i] = c.m_Obj[24 + i];
    for (int i = 0; i < 9; ++i) w.detail[i] = c.m_Label[21 + i];
    w.show = c.m_Texture[1];
    w.camera = c.m_Camera[1];
  }
  return ElfHomeIndex(w, {&m_PetFind, &m_DicObjIcon1, &m_DicPetObj, &m_DicLeftObjIcon, &m_SelectNum});
}

void ElfCenterMgr::OnClickElfHomeBtn() {
  ShowPage(22);
  SetElfHomeUI();
  if (m_ElfCenterRun) m_ElfCenterRun->CloseElfCenterRune();
}

void ElfCenterMgr::SetElfHomeUI() {
  if (!m_ElfCenter) return;
  QVElfCenterHomeFindRun::On(m_ElfCenter->m_Obj[77].Get());
  // The button is looked up again at each click, so the handler holds no pointer to a widget.
  Bind(Obj(29), [this] { OnClickWhereBtn(Obj(29)); });
  Bind(Obj(30), [this] { OnClickDetailBtn(Obj(30)); });
  HomeIndex().SetElfHomeUI([this](engine::GameObject* row, int realIndex) { OnElfHomeItem(row, 0, realIndex); },
                           [this](engine::GameObject* row) { OnClickHomeListButton(row); });
}

// The unnamed second number is ignored; the row is filled by `realIndex` alone. The click handler
// is passed along so that a refilled row answers taps too.
void ElfCenterMgr::OnElfHomeItem(engine::GameObject* row, int32_t, int32_t realIndex) {
  HomeIndex().OnElfHomeItem(row, realIndex, [this](engine::GameObject* r) { OnClickHomeListButton(r); });
}

void ElfCenterMgr::OnClickHomeListButton(engine::GameObject* row) { HomeIndex().OnClickHomeListButton(row); }
void ElfCenterMgr::SetElfHomeLeftUI(int32_t id, int32_t id2) { HomeIndex().SetElfHomeLeftUI(id, id2); }
void ElfCenterMgr::ClearElfHomeLeftUUI() { HomeIndex().ClearElfHomeLeftUUI(); }
void ElfCenterMgr::OnClickWhereBtn(engine::GameObject* button) { HomeIndex().OnClickWhereBtn(button); }
