/*
 * Shows one item with its held amount, the panel for compounding it and the places where it drops.
 * Create builds the window and Show fills the left side, then picks the slot that the compound
 * panel works on. A forging reply leads through DelayForging to a fresh amount. The rows of places
 * are QVShowInfoItem components, each deciding in its own Create whether its place is open and in
 * OnClick where to go. Closing also refreshes the creature window's red points when that window is
 * up.
 */
#include "client/items_ui/qv_show_item_info_window.h"

#include "client/config/qv_scene_rows.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_pve_view.h"
#include "client/core/qv_pve_screens.h"
#include "client/core/qv_pvp_screens.h"
#include "client/creatures/growth/qv_character_window.h"
#include "client/creatures/growth/qv_ui_character_growth_panels.h"
#include "client/creatures/growth/qv_ui_character_break_panel.h"
#include "client/creatures/screens/qv_ui_character_skill_panel.h"
#include "client/creatures/screens/qv_ui_choose_card_item.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/items_ui/qv_backpack_window.h"
#include "client/items_ui/qv_equipment_compound_panel.h"
#include "client/items_ui/qv_items_ui_widgets.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_anim_helpers.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/engine/scheduler.h"

namespace {

using events::Messenger;
using qvui::Part;
using qvui::OnClick;
using qvui::Show;
using qvui::SetText;

const uikit::Color kGrey{0.5f, 0.5f, 0.5f, 1};

// Reads 0 when the item or its held record is missing, so the label is filled in either case.
std::string AmountText(const std::shared_ptr<QVUIItemBaseItem>& item) {
  return uikit::Localization::Format("AMOUNT_EX", item && item->m_pbItem ? item->m_pbItem->itemCount : 0);
}

std::string NameText(const std::shared_ptr<QVUIItemBaseItem>& item) {
  return item && item->m_localItem ? QVGetItemNameByQuality(*item->m_localItem) : std::string();
}

void Grey(const engine::Handle<uikit::UISprite>& sprite) {
  if (sprite) sprite->color = kGrey;
}

// The sprite is sized after its name is set, so that the size follows the new picture and not the
// one before.
void SetSprite(const engine::Handle<uikit::UISprite>& sprite, const std::string& name) {
  if (!sprite) return;
  sprite->set_spriteName(name);
  sprite->MakePixelPerfect();
}

}  // namespace

// ---- way-to-obtain row ----

void QVShowInfoItem::Awake() {
  engine::GameObject* r = gameObject();
  m_areaIcon = Part<uikit::UISprite>(r, "AreaIcon");
  m_iconBg = Part<uikit::UISprite>(r, "IconBg");
  m_itemBg = Part<uikit::UISprite>(r, "ItemBg");
  m_areaNameLabel = Part<uikit::UILabel>(r, "AreaNameLabel");
  m_npcNameLabel = Part<uikit::UILabel>(r, "NpcNameLabel");
}

// Fills the row for one place. The id is either one of four fixed places, which have a title of
// their own and count as open, or an NPC whose area and unlock state are looked up. Both records
// are reset first, so a row filled again cannot keep the NPC of its earlier place.
void QVShowInfoItem::Create(int32_t npcId, const LocalDataProto::QVLocalItemInfo*) {
  m_npcId = npcId;
  m_areaInfo.reset();
  m_npcInfo.reset();
  const char* title = nullptr;
  // The id's digits are the default icon name; the activity place replaces it, and the road museum
  // borrows the icon of kFourKings.
  std::string icon = std::to_string(npcId);
  switch (npcId) {
    case kFourKings: title = "PVE_FOUR"; break;
    case kCapsuleEgg: title = "CAPSULE_EGG"; break;
    case kActivity: title = "ACTIVITY_TITLE_128"; icon = "JW_Icon_Champion"; break;
    case kRoadMuseum: title = "ROAD_MUSEUM_TITLE"; icon = std::to_string(kFourKings); break;
    default: break;
  }
  if (title) {
    SetText(m_areaNameLabel, uikit::Localization::Get(title));
    SetSprite(m_areaIcon, icon);
    m_lockType = E_UNLOCK;
    return;
  }
  const auto* npc = QVSceneRows::Npc(npcId);
  // The area is reached through the NPC's record, so an unknown NPC leaves both pointers null and
  // one check covers the two failures.
  const auto* area = npc ? QVSceneRows::Area(npc->m_areaId) : nullptr;
  if (!npc || !area) {
    engine::Debug::LogError("[" + std::to_string(engine::Time::frameCount()) + "] QVShowInfoItem: no NPC or area for place " +
                            std::to_string(npcId));
  } else {
    m_npcInfo = *npc;
    m_areaInfo = *area;
    // Table names are shown as written.
    SetText(m_areaNameLabel, uikit::EscapeMarkup(area->m_areaName) + " :");
    SetText(m_npcNameLabel, uikit::EscapeMarkup(npc->m_name));
    SetSprite(m_areaIcon, area->m_areaIcon);
  }
  const QVPveView& pve = QVPveView::Get();
  // Both the chapter and the NPC must be unlocked. A place without records stops at the first
  // tests and counts as locked, so its row is greyed and a click shows the lock message.
  const bool open = m_npcInfo && m_areaInfo && pve.ChapterUnlocked(m_areaInfo->m_id) && pve.NpcUnlocked(m_npcInfo->m_id);
  m_lockType = open ? E_UNLOCK : E_LOCK;
  if (!open) {
    Grey(m_areaIcon);
    Grey(m_iconBg);
    Grey(m_itemBg);
  }
}

// Leads to the place if it is open and shows the lock message if not; clickBack runs last in both
// cases. The window in front is hidden before the new one opens: the information window if there
// is one, else the backpack.
void QVShowInfoItem::OnClick() {
  if (m_lockType == E_UNLOCK) {
    if (auto* info = QVShowItemInfoWindow::GetInstance())
      info->gameObject()->SetActive(false);
    else if (auto* backpack = QVBackpackWindow::GetInstance())
      backpack->gameObject()->SetActive(false);
    switch (m_npcId) {
      case kFourKings: QVUIDataMgr::Instance()->OpenUI(OPENUI_FOURKINGS); break;
      case kCapsuleEgg: QVUIDataMgr::Instance()->OpenUI(OPENUI_EGG); break;
      case kActivity:
        if (auto* ui = QVUISystem::Instance()) ui->ShowUI("QVActivity");
        break;
      case kRoadMuseum:
        QVPvpScreens::Get().OpenRoadMuseum();
        break;
      default:
        // For an NPC place Create sets E_UNLOCK only with m_npcInfo filled, so the warning is a
        // guard.
        if (m_npcInfo)
          QVPveScreens::Get().OpenLevelPrepare(*m_npcInfo);
        else
          engine::Debug::LogWarning("QVShowInfoItem: no level prepare window to open for " + std::to_string(m_npcId));
        break;
    }
  } else {
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("LOCK_CHAPTER"));
  }
  if (clickBack) clickBack();
}

// ---- information window ----

QVShowItemInfoWindow* QVShowItemInfoWindow::m_self = nullptr;

QVShowItemInfoWindow* QVShowItemInfoWindow::Create(QVUIItemBaseSlot* slot) {
  return Create(slot ? slot->m_itemData : nullptr);
}

// Refuses an item without a catalogue record with a message and returns nullptr. Otherwise it
// builds the template, moves it into position and fills it. The caller gets a plain pointer; the
// window destroys its own game object in Close.
QVShowItemInfoWindow* QVShowItemInfoWindow::Create(const std::shared_ptr<QVUIItemBaseItem>& item) {
  if (!item || !item->m_localItem) {
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("NULL_ITEM"));
    return nullptr;
  }
  items_ui::RegisterKinds();
  engine::GameObject* go = items_ui::InstantiateUnder(kAsset, nullptr);
  if (!go) return nullptr;
  go->transform().localPosition = {0, -500, 0};
  auto* wnd = go->GetComponent<QVShowItemInfoWindow>();
  // The component is added only when the template does not carry it, so the window does not end up
  // with two.
  if (!wnd) wnd = go->AddComponent<QVShowItemInfoWindow>();
  wnd->Show(item);
  return wnd;
}

void QVShowItemInfoWindow::Awake() {
  engine::GameObject* r = gameObject();
  // The newest window becomes the one GetInstance is meant to find; OnDestroy gives the place up
  // again.
  m_self = this;
  m_leftItemSlot = Part<QVUIItemBaseSlot>(r, "Left/ItemSlot");
  m_leftNameLabel = Part<uikit::UILabel>(r, "Left/NameLabel");
  m_leftHaveNumLabel = Part<uikit::UILabel>(r, "Left/HaveNumLabel");
  m_leftItemDecLabel = Part<uikit::UILabel>(r, "Left/DescLabel");
  m_getBtn = r->Find("Left/GetBtn");
  m_coverBg = r->Find("CoverBg");
  m_rightItemSlot = Part<QVUIItemBaseSlot>(r, "Right/ItemSlot");
  m_rightNameLabel = Part<uikit::UILabel>(r, "Right/NameLabel");
  m_rightHaveNumLabel = Part<uikit::UILabel>(r, "Right/HaveNumLabel");
  m_showItemNode = Part<uikit::UIGrid>(r, "Right/ShowItemNode");
  m_showItem = r->Find("Right/ShowItem");
  m_newBaseSlot = Part<QVUIItemBaseSlot>(r, "NewBaseSlot");
  // Ties the name to the method for the Invoke calls in OnEnable, so the two spellings must agree.
  BindMethod("DelayForging", &QVShowItemInfoWindow::DelayForging);
  qvui::OnClick(m_coverBg.Get(), [this] { CloseListen(); });
  qvui::OnClick(m_getBtn.Get(), [] {});  // the get button does nothing
  qvui::OnClick(r->Find("Left/WaysBtn"), [this] { ShowGetLevelPanel(); });
  qvui::OnClick(r->Find("Left/CompoundSideBtn"), [this] { ShowGetPanel(); });
}

void QVShowItemInfoWindow::OnEnable() {
  m_replies.OnDone(E_FORGING_EQUIPMENT_1141, [this] { Invoke("DelayForging", 0.01f); }).Listen(this);
  // Create calls Show after the window is built, so this refresh serves a window that is enabled
  // again with its item already set.
  if (m_leftItemSlot && m_leftItemSlot->m_itemData) Invoke("DelayForging", 0.1f);
}

// Being hidden normally means being closed. While the compound panel's back button is showing, the
// panel is told to go back instead and the window stays.
void QVShowItemInfoWindow::OnDisable() {
  m_replies.Stop();
  if (m_compoundPanel && m_compoundPanel->m_backCompoundBtn && m_compoundPanel->m_backCompoundBtn->activeSelf()) {
    m_compoundPanel->BackCompoundBtnListen();
    return;
  }
  Close();
}

void QVShowItemInfoWindow::Close() {
  // CloseListen and OnDisable both lead here, and destroying the window can itself disable it; the
  // flag lets only the first call destroy the object.
  if (m_closing) return;
  m_closing = true;
  engine::Destroy(gameObject());
}

void QVShowItemInfoWindow::OnDestroy() {
  // If a second window has taken m_self before this one is destroyed, the pointer must go on
  // naming the second.
  if (m_self == this) m_self = nullptr;
}

void QVShowItemInfoWindow::Show(const std::shared_ptr<QVUIItemBaseItem>& item) {
  if (!item || !item->m_localItem) return;
  if (m_leftItemSlot) m_leftItemSlot->ReCreate(item);
  SetText(m_leftNameLabel, NameText(item));
  SetText(m_leftHaveNumLabel, AmountText(item));
  SetText(m_leftItemDecLabel, item->m_localItem->m_desc);
  // The slot that the button label and the compound panel work on. It is the item itself, except
  // for a piece, where the left side goes on showing the piece while m_newBaseSlot carries the
  // equipment made from it. If that equipment has no data, the piece's own slot is used.
  QVUIItemBaseSlot* side = m_leftItemSlot.Get();
  if (item->m_localItem->m_isPiece) {
    const int32_t made = QVItemDataMgr::GetForgingequipmentId(item->m_id);
    auto data = items_ui::ItemDataOf(made);
    if (data && m_newBaseSlot) {
      m_newBaseSlot->ReCreate(data);
      side = m_newBaseSlot.Get();
    } else {
      engine::Debug::LogError("QVShowItemInfoWindow: no equipment is made from piece " + std::to_string(item->m_id));
    }
  }
  SetGetBtnState(side);
  CreateCompoundPanel(side);
}

// Sets only the button's text. The E_WHITE_EQUIPMENT verdict gives GET_LEVEL, and every other
// verdict, a possible forging or a refused one, gives COMPOUND.
void QVShowItemInfoWindow::SetGetBtnState(QVUIItemBaseSlot* slot) {
  if (!slot || !slot->m_itemData || !m_getBtn) return;
  const bool white = QVItemDataMgr::SharedInstance()->IsCompoundEquipment(slot->m_itemData->m_id) ==
                     QVItemDataMgr::E_WHITE_EQUIPMENT;
  SetText(Part<uikit::UILabel>(m_getBtn.Get(), "Label"), uikit::Localization::Get(white ? "GET_LEVEL" : "COMPOUND"));
}

void QVShowItemInfoWindow::CreateCompoundPanel(QVUIItemBaseSlot* slot) {
  // The old panel is destroyed at once and not later, so that it does not stand beside the new one
  // under the same window.
  if (m_compoundPanel) engine::DestroyImmediate(m_compoundPanel->gameObject());
  m_compoundPanel = QVEquipmentCompoundPanel::CreateEquipmentCompound(gameObject(), slot);
  if (m_compoundPanel) m_compoundPanel->gameObject()->transform().localPosition = {240, -20, 0};
}

// Reads the held record again after a forging, since the count shown may have changed. With 5 held
// before and 3 now, the slot and the label go to 3; when the store has no record, the label goes
// to 0.
void QVShowItemInfoWindow::DelayForging() {
  if (!m_leftItemSlot || !m_leftItemSlot->m_itemData) return;
  auto& item = m_leftItemSlot->m_itemData;
  if (auto held = QVItemDataMgr::SharedInstance()->GetPbItemInfo(item->m_id)) {
    item->m_pbItem = held;
    m_leftItemSlot->UpdateIconSet();
    SetText(m_leftHaveNumLabel, uikit::Localization::Format("AMOUNT_EX", held->itemCount));
  } else {
    SetText(m_leftHaveNumLabel, uikit::Localization::Format("AMOUNT_EX", 0));
  }
}

// Handles a tap on the cover. With the creature window up, its views are refreshed before this
// window goes, as forging here can change what the creature has at hand.
void QVShowItemInfoWindow::CloseListen() {
  if (QVCharacterWindow* creature = QVCharacterWindow::GetInstance()) {
    // An item looked at from the study box: the box opens again with what is held now.
    auto* skills = dynamic_cast<QVUICharacterSkillPanel*>(creature->m_skillPanel.Get());
    // The cast gives null when the panel is missing or of another type, and the study box is then
    // left alone. A box that is not visible is not reopened.
    if (skills && skills->m_studyBoxSkillPanel && skills->m_studyBoxSkillPanel->activeInHierarchy()) {
      skills->CloseStudyListen();
      skills->_DelayOpenStudyBox();
    }
    SetlChooseCardItemRed();
  }
  Close();
}

// Has the creature window work out its red points again: first each row of the list by broadcast,
// then the panels of the creature shown. Without a creature window, or without a card for the
// shown creature, the rest is skipped.
void QVShowItemInfoWindow::SetlChooseCardItemRed() {
  QVCharacterWindow* creature = QVCharacterWindow::GetInstance();
  if (!creature) return;
  for (QVUIChooseCardItem* row : creature->Entries())
    if (row && row->m_characterBaseItem)
      Messenger::Broadcast<std::shared_ptr<protocol::Card>>(QVMacro::CST_UPDATE_CHOOSECARDITEM_REDPOINT,
                                                            row->m_characterBaseItem);
  const auto& shown = creature->m_currCharacterData;
  if (!shown || !shown->m_pbCharacter) return;
  const protocol::Card& card = *shown->m_pbCharacter;
  // The three panels are tested one by one, so a missing panel does not keep the others from being
  // refreshed.
  if (auto* upgrade = dynamic_cast<QVUICharacterUpgradePanel*>(creature->m_upgradePanel.Get()))
    upgrade->SetUpgradeQualityRedPoint(card);
  if (auto* evolution = dynamic_cast<QVUICharacterTransferPanel*>(creature->m_trasferPanel.Get()))
    evolution->CheckEvolutionRedPoint(card);
  if (auto* stars = dynamic_cast<QVUICharacterBreakPanel*>(creature->m_breakPanel.Get()))
    stars->SetUpgradeStarRedPoint(card);
}

void QVShowItemInfoWindow::ShowGetPanel() {
  if (!m_compoundPanel) return;
  m_compoundPanel->gameObject()->SetActive(true);
  // The target is the resting place that CreateCompoundPanel gives the panel, so the two positions
  // must be changed together.
  QVMoveTowards::Create(m_compoundPanel->gameObject(), 1500, 200, {240, -20, 0}, nullptr, false);
}

// Fills the right side with the same item as the left and adds one row for each place in
// m_droppingAreaList. An item with places 1, 2 and 3 gets three rows, in that order.
void QVShowItemInfoWindow::ShowGetLevelPanel() {
  if (!m_leftItemSlot || !m_leftItemSlot->m_itemData) return;
  const auto& item = m_leftItemSlot->m_itemData;
  if (m_rightItemSlot) m_rightItemSlot->ReCreate(item);
  SetText(m_rightNameLabel, NameText(item));
  SetText(m_rightHaveNumLabel, AmountText(item));
  if (!m_showItem || !m_showItemNode || !item->m_localItem) return;
  for (int32_t place : item->m_localItem->m_droppingAreaList) {
    engine::GameObject* row = engine::Instantiate(m_showItem.Get(), m_showItemNode->gameObject());
    if (!row) continue;
    row->transform().localPosition = {};
    row->transform().localScale = engine::Vector3::one();
    // The row is switched on before it is filled, so a template kept inactive still gives visible
    // rows, and Create finds the labels that Awake looks up.
    row->SetActive(true);
    if (auto* way = row->GetComponent<QVShowInfoItem>()) way->Create(place);
  }
  // The grid is laid out once, after the last row is in.
  m_showItemNode->Reposition();
}
