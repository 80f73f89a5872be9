/*
 * Runs two tabs of the creature window: evolution, with a turnable model of the next form or a
 * stat comparison, and quality, with the costs and stats of the next step. In both, Show stores
 * the creature and rebuilds costs, names and red dots, and the stat rows compare the creature now
 * with its state after the step. A button sends the request and notes the team's power. Generated
 * objects are kept in lists that are emptied before each refill, and every part of the layout is
 * held by a handle that may be empty.
 */
#include "client/creatures/growth/qv_ui_character_growth_panels.h"

#include <algorithm>

#include "client/core/qv_avatar_mgr.h"
#include "client/app/qv_ext_res_download.h"
#include "client/core/qv_character_anim_name.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_model_parts.h"
#include "client/creatures/qv_character_red_point_data_mgr.h"
#include "client/creatures/qv_teams_data.h"
#include "client/creatures/growth/qv_ui_character_break_panel.h"
#include "client/creatures/screens/qv_ui_character_slot_family.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/net/http_mgr.h"
#include "client/protocol/codec.h"
#include "client/net/protocol_id.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_waiting_window.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_layout.h"

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;

namespace {

// Accepts an empty handle, so a layout may lack an optional part without a test at each call.
void SetActive(const engine::Handle<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

// A list may hold objects or components. For a component its whole object is destroyed, as
// removing just the component would leave the visible cell behind. Handles whose object is already
// gone are skipped, and the list ends up empty.
template <class H>
void DestroyAll(std::vector<H>& list) {
  for (auto& h : list) {
    if (!h) continue;
    if constexpr (std::is_same_v<H, engine::Handle<engine::GameObject>>)
      engine::DestroyImmediate(h.Get());
    else
      engine::DestroyImmediate(h->gameObject());
  }
  list.clear();
}

int32_t PvePower() { return QVTeamsData::SharedInstance()->GetTeamsCombatPower(QVTeamsData::E_TYPE_PVE); }

// Sets the dot on the action button and the one on the tab together, then has the other red dots
// checked again for this card.
void RedDots(bool on, const engine::Handle<engine::GameObject>& a, const engine::Handle<engine::GameObject>& b,
             const protocol::Card& card) {
  SetActive(a, on);
  SetActive(b, on);
  events::Messenger::Broadcast(QVMacro::CST_UPDATE_SPRITE_BTN_RED);
  events::Messenger::Broadcast<protocol::Card>(QVMacro::CST_UPDATE_FIELD_CARD_RED, card);
}

}  // namespace

// ---- evolution ----

void QVUICharacterTransferPanel::Awake() {
  engine::GameObject* go = gameObject();
  m_characterWindow = go->GetComponentInParent<QVCharacterWindow>();
  m_evlutionAvatarPanel = go->Find("AvatarPanel");
  m_nextAvatarRoot = go->Find("AvatarPanel/AvatarRoot");
  m_avatarCollider = go->Find("AvatarPanel/AvatarCollider");
  m_characterTextrue = qvui::Part<uikit::UITexture>(go, "AvatarPanel/Texture");
  m_camera = qvui::Part<engine::Camera>(go, "AvatarPanel/Camera");
  m_evlutionPreviewPanel = go->Find("PreviewPanel");
  m_changeAbilityNode = qvui::Part<uikit::UIGrid>(go, "PreviewPanel/AbilityGrid");
  m_abilityNull = go->Find("PreviewPanel/AbilityNull");
  m_currPetNameLabel = qvui::Part<uikit::UILabel>(go, "PreviewPanel/CurrNameLabel");
  m_nextPetNameLabel = qvui::Part<uikit::UILabel>(go, "PreviewPanel/NextNameLabel");
  m_upgradeQualityBtn = go->Find("UpgradeQualityBtn");
  m_confirmEvolutionBtn = go->Find("EvolutionBtn");
  m_evolutionBtnRedPoint = go->Find("EvolutionBtn/RedPoint");
  m_previewBtn = go->Find("PreviewBtn");
  m_previewLabel = qvui::Part<uikit::UILabel>(go, "PreviewBtn/Label");
  m_evolutionNeddLvLabel = qvui::Part<uikit::UILabel>(go, "NeedLvLabel");
  m_evolutionExpendItemNode = qvui::Part<uikit::UIGrid>(go, "MatGrid");
  m_matItemPrefab = go->Find("MatItem");
  m_expendItemNull = go->Find("ExpendNull");
  m_characterSlotNode = qvui::Part<uikit::UIGrid>(go, "SlotGrid");
  // The slot template is loaded as an asset, while the cost cell template is a child of this tab.
  m_characterSlot = engine::Resources::Load("Characters/UICharacterCollectedSlot");
  m_arrow01 = go->Find("Arrow01");
  m_arrow02 = go->Find("Arrow02");
  // This dot belongs to the window's tab bar, outside this object, so it is searched from the
  // window and stays empty without one.
  if (m_characterWindow) m_evolutionToggleRedPoint = m_characterWindow->gameObject()->Find("Tabs/TransferToggle/RedPoint");
  qvui::OnClick(m_confirmEvolutionBtn.Get(), [this] { EvolutionListen(); });
  qvui::OnClick(m_previewBtn.Get(), [this] { EvolutionPreviewListen(); });
  qvui::OnClick(m_upgradeQualityBtn.Get(), [this] { DoUpgradeQualityEvent(); });
  if (m_avatarCollider)
    uikit::UIEventListener::Get(m_avatarCollider.Get())->onDrag = [this](engine::GameObject*, uikit::Vector2 d) {
      AvatarOnDrag(d.x, d.y);
    };
}

void QVUICharacterTransferPanel::OnEnable() {
  // The idle clip is started again each time the tab is enabled, since an animation does not carry
  // on by itself after its object was disabled.
  if (m_superiorAvatar)
    if (auto* anim = m_superiorAvatar->GetComponentInChildren<QVAnimation>()) {
      anim->loop = true;
      if (!anim->Play(QVCharacterAnimName::IDLE)) engine::Debug::LogWarning("QVUICharacterTransferPanel: the next form has no idle clip");
    }
  // Before the first Show there is no creature and this returns without drawing.
  ChangeAbilityData();
}

// The button's text is the only record of the mode: "EVOLUTION_PREVIEW" means the model is shown,
// "EVOLUTION_MODE" the stats. Anything that changes this text also changes the mode, and without
// the label the tab counts as showing stats.
bool QVUICharacterTransferPanel::InModelView() const {
  return m_previewLabel && m_previewLabel->text() == uikit::Localization::Get("EVOLUTION_PREVIEW");
}

// The chosen view is kept from one creature to the next, as long as there is a next form to show.
void QVUICharacterTransferPanel::Show(const std::shared_ptr<QVUICharacterBaseItem>& item, bool) {
  if (!item || !item->m_pbCharacter) return;
  m_currCharacterSlotData = item;
  const auto* species = item->m_localCharacter;
  // A superior id below 1 means that the line ends here: there is nothing to evolve into, so both
  // buttons go.
  if (!species || species->m_superiorId < 1) {
    SetActive(m_confirmEvolutionBtn, false);
    SetActive(m_previewBtn, false);
    EnterStatView();
    // EnterStatView has just written the stat mode's text. Putting the other text back makes the
    // next creature that can evolve open with its model.
    if (m_previewLabel) m_previewLabel->set_text(uikit::Localization::Get("EVOLUTION_PREVIEW"));
  } else {
    SetActive(m_confirmEvolutionBtn, true);
    SetActive(m_previewBtn, true);
    if (InModelView())
      EnterModelView();
    else
      EnterStatView();
  }
  ShowConditions();
  CheckEvolutionRedPoint(*item->m_pbCharacter);
}

// The model is built anew on each entry, so it matches the creature stored by Show. Writing the
// text at the end is what records the mode.
void QVUICharacterTransferPanel::EnterModelView() {
  SetActive(m_evlutionAvatarPanel, true);
  SetActive(m_evlutionPreviewPanel, false);
  if (m_currCharacterSlotData && m_currCharacterSlotData->m_localCharacter)
    BuildModel(m_currCharacterSlotData->m_localCharacter->m_superiorId);
  if (m_previewLabel) m_previewLabel->set_text(uikit::Localization::Get("EVOLUTION_PREVIEW"));
}

void QVUICharacterTransferPanel::EnterStatView() {
  SetActive(m_evlutionAvatarPanel, false);
  SetActive(m_evlutionPreviewPanel, true);
  if (m_currCharacterSlotData && m_currCharacterSlotData->m_pbCharacter) {
    QVCharacterDataMgr* mgr = QVCharacterDataMgr::SharedInstance();
    const protocol::Card& card = *m_currCharacterSlotData->m_pbCharacter;
    const auto* species = m_currCharacterSlotData->m_localCharacter;
    // No next form covers two cases: an id below 1 and an id without a species row.
    const auto* next = species && species->m_superiorId >= 1 ? mgr->GetLocalCharacter(species->m_superiorId) : nullptr;
    if (!next) {
      DestroyAll(m_attrItemList);
      SetActive(m_abilityNull, true);
      // With nothing to compare, both labels name the present form.
      for (uikit::UILabel* l : {m_currPetNameLabel.Get(), m_nextPetNameLabel.Get()})
        if (l) mgr->SetNameByQuality(card, species, l);
    } else {
      SetActive(m_abilityNull, false);
      ChangeAbilityData();
      if (m_currPetNameLabel) mgr->SetNameByQuality(card, species, m_currPetNameLabel.Get());
      // The next form's name is coloured by the present quality, because evolving is shown as a
      // change of species with the quality kept.
      if (m_nextPetNameLabel) QVCharacterDataMgr::SetNameByQuality(next->m_name, card.quality, m_nextPetNameLabel.Get());
    }
  }
  if (m_previewLabel) m_previewLabel->set_text(uikit::Localization::Get("EVOLUTION_MODE"));
}

void QVUICharacterTransferPanel::EvolutionPreviewListen() {
  if (InModelView())
    EnterStatView();
  else
    EnterModelView();
}

// The old model and its container are destroyed before anything can return, so a failed build
// leaves an empty stage and not the previous creature.
void QVUICharacterTransferPanel::BuildModel(int32_t nextId) {
  if (m_superiorAvatar) engine::DestroyImmediate(m_superiorAvatar.Get());
  if (container) engine::DestroyImmediate(container.Get());
  if (!m_nextAvatarRoot) return;
  const auto* next = QVCharacterDataMgr::SharedInstance()->GetLocalCharacter(nextId);
  // One species stands 45 units lower than the others, at -156 where they use -111.
  m_nextAvatarRoot->transform().localPosition =
      engine::Vector3{0, next && next->m_id == kLowSpecies ? -156.0f : -111.0f, 0};
  m_nextAvatarRoot->transform().localScale = engine::Vector3{130, 130, 130};
  engine::GameObject* model =
      next ? QVAvatarMgr::SharedInstance()->CreateUiAvatarWithAnimation(next->m_modelName, next->m_isFlash) : nullptr;
  if (model) {
    model->SetParent(m_nextAvatarRoot.Get());
    // Set after the parenting, because both values are relative to the new parent; the root's
    // scale of 130 then sizes the model.
    model->transform().localPosition = engine::Vector3{};
    model->transform().localScale = engine::Vector3::one();
    m_superiorAvatar = model;
  } else {
    // Reached when the species row is missing or no model could be made; its resources may still
    // have to be downloaded.
    QVExternalResDownloadDataMgr::SharedInstance()->CheckIfNeedDownload();
  }
  if (engine::GameObject* tpl = engine::Resources::Load("Characters/UICharacterContainer")) {
    engine::GameObject* c = engine::Instantiate(tpl, m_nextAvatarRoot.Get());
    c->transform().localPosition = engine::Vector3{};
    // The root scales by 130, so 0.008 here comes out at about 1.04 overall.
    c->transform().localScale = engine::Vector3{0.008f, 0.008f, 0.008f};
    container = c;
  }
}

// The same card is measured with two species, so the rows show what the species alone changes; no
// copy of the card is needed. The early returns leave existing rows alone, which is why
// EnterStatView clears them itself when there is no next form.
void QVUICharacterTransferPanel::ChangeAbilityData() {
  if (!m_currCharacterSlotData || !m_currCharacterSlotData->m_pbCharacter || !m_characterWindow) return;
  const auto* species = m_currCharacterSlotData->m_localCharacter;
  QVCharacterDataMgr* mgr = QVCharacterDataMgr::SharedInstance();
  const auto* next = species && species->m_superiorId >= 1 ? mgr->GetLocalCharacter(species->m_superiorId) : nullptr;
  if (!next || !m_changeAbilityNode) return;
  DestroyAll(m_attrItemList);
  m_characterWindow->CreateChangeAblityItem(m_changeAbilityNode->gameObject(), m_attrItemList);
  const protocol::Card& card = *m_currCharacterSlotData->m_pbCharacter;
  QVCharacterWindow::ChangeAbilityData(mgr->GetCharacterAbility(card, *species), mgr->GetCharacterAbility(card, *next),
                                       m_attrItemList);
}

void QVUICharacterTransferPanel::ShowConditions() {
  if (!m_currCharacterSlotData || !m_currCharacterSlotData->m_pbCharacter) return;
  QVCharacterDataMgr* mgr = QVCharacterDataMgr::SharedInstance();
  const int32_t speciesId = m_currCharacterSlotData->m_pbCharacter->cardId;
  // A level of -1 means that there is no level to name, and the label is emptied.
  const int32_t lv = mgr->GetEvolutionNeedLv(speciesId);
  if (m_evolutionNeddLvLabel)
    m_evolutionNeddLvLabel->set_text(lv == -1 ? std::string() : uikit::Localization::Format("EVOLUTION_NEED_LV", lv));
  const auto* costs = mgr->GetEvolutionExpendItemList(speciesId);
  // Cleared ahead of the three cases below, since two of them add no cells and would otherwise
  // keep the last creature's.
  DestroyAll(m_evlutionExpendItemList);
  const auto* species = m_currCharacterSlotData->m_localCharacter;
  // Tested before the costs, so a mega species shows no level and no cells even if the table has a
  // row for it.
  if (species && species->m_isMega == 1) {
    SetActive(m_expendItemNull, true);
    if (m_evolutionNeddLvLabel) m_evolutionNeddLvLabel->set_text("");
  } else if (!costs) {
    SetActive(m_expendItemNull, true);
  } else {
    SetActive(m_expendItemNull, false);
    FillCostCells(*costs, m_matItemPrefab.Get(), m_evolutionExpendItemNode ? m_evolutionExpendItemNode->gameObject() : nullptr,
                  m_evlutionExpendItemList);
    if (m_evolutionExpendItemNode) m_evolutionExpendItemNode->Reposition();
  }
  ShowLine();
  // A new picture for the camera; the one it replaces is released with it.
  if (m_camera) {
    auto texture = std::make_shared<engine::RenderTexture>();
    texture->width = kTextureWidth;
    texture->height = kTextureHeight;
    texture->depth = 32;
    m_camera->targetTexture = texture;
    // The camera draws into the same texture that the widget shows; giving the new one to only one
    // of them would freeze or blank the picture.
    if (m_characterTextrue) m_characterTextrue->renderTexture = texture;
    // The aspect has to be worked out again from the new target's width and height.
    m_camera->ResetAspect();
  }
}

void QVUICharacterTransferPanel::ShowLine() {
  DestroyAll(m_characterSlotList);
  if (!m_currCharacterSlotData || !m_currCharacterSlotData->m_pbCharacter) return;
  const int32_t own = m_currCharacterSlotData->m_pbCharacter->cardId;
  const std::vector<int32_t> line = QVCharacterDataMgr::SharedInstance()->GetPetModeNameList(own);
  // One form shows no arrow, two forms show the first and three show both.
  SetActive(m_arrow01, line.size() != 1);
  SetActive(m_arrow02, line.size() != 1 && line.size() != 2);
  if (!m_characterSlot || !m_characterSlotNode) return;
  int n = 0;
  for (int32_t id : line) {
    // Counts from 1, so the first form in the line gets portrait number 1.
    ++n;
    engine::GameObject* go = engine::Instantiate(m_characterSlot.Get(), m_characterSlotNode->gameObject());
    go->transform().localPosition = engine::Vector3{};
    go->SetActive(true);
    if (auto* slot = go->GetComponent<QVUICharacterCollectedSlot>()) {
      slot->Create(id);
      slot->SetPortrait(n);
      slot->HideStars(true);
      slot->HideLvLabel(true);
      slot->HideNameLabel(true);
    }
    // The shown creature's own form stands out at 0.7 against 0.5 for the rest. The scale is set
    // per slot, as each is a fresh copy of the template.
    const float s = id == own ? 0.7f : 0.5f;
    go->transform().localScale = engine::Vector3{s, s, s};
    m_characterSlotList.emplace_back(go);
  }
  m_characterSlotNode->Reposition();
}

// Mega species never get the dot, and for them the data manager is not even asked. The species is
// looked up from the card, so this depends on the argument and not on the stored creature.
void QVUICharacterTransferPanel::CheckEvolutionRedPoint(const protocol::Card& card) {
  const auto* species = QVCharacterDataMgr::SharedInstance()->GetLocalCharacter(card.cardId);
  const bool on = !(species && species->m_isMega == 1) &&
                  QVCharacterRedPointDataMgr::GetInstance()->CheckEvolutionRedPoint(card);
  RedDots(on, m_evolutionBtnRedPoint, m_evolutionToggleRedPoint, card);
}

void QVUICharacterTransferPanel::EvolutionListen() {
  if (!m_currCharacterSlotData) return;
  QVLockScreenWindow::Create(2);
  protocol::CardEvolutionCS req;
  // Despite the field's name this is the creature's own id from GetSerId; in the record, cardId is
  // the species id that ShowConditions looks up.
  req.cardId = m_currCharacterSlotData->GetSerId();
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_CHARACTER_EVOLUTION_1409), req, true);
  m_oldPowerValue = PvePower();
}

// This button only answers with a message and sends nothing. The limit text needs a species
// quality of 15; any other value, or no creature, gives the other text.
void QVUICharacterTransferPanel::DoUpgradeQualityEvent() {
  const auto* species = m_currCharacterSlotData ? m_currCharacterSlotData->m_localCharacter : nullptr;
  QVPopupWindow::ShowPopupWindow(
      uikit::Localization::Get(species && species->m_quality == 15 ? "IMPROVE_TIP_FULL_LV" : "CONDITION_NOT_ARRIVE"));
}

// Only sideways movement counts, one degree per unit: from a yaw of 180, a drag of 15 to the right
// gives 165.
void QVUICharacterTransferPanel::AvatarOnDrag(float dx, float) {
  if (!m_superiorAvatar) return;
  engine::Vector3 e = m_superiorAvatar->transform().localRotation.eulerAngles();
  e.y -= dx;
  m_superiorAvatar->transform().localRotation = engine::Quaternion::Euler(e);
}

// ---- quality ----

void QVUICharacterUpgradePanel::Awake() {
  engine::GameObject* go = gameObject();
  m_characterWindow = go->GetComponentInParent<QVCharacterWindow>();
  m_breakbtn = go->Find("BreakBtn");
  m_updradeQualityBtnRed = go->Find("BreakBtn/RedPoint");
  m_upgradeNeedLvLabel = qvui::Part<uikit::UILabel>(go, "NeedLvLabel");
  m_breakExpendNode = qvui::Part<uikit::UIGrid>(go, "MatGrid");
  m_matItemPrefab = go->Find("MatItem");
  m_expendMaxState = go->Find("ExpendMaxState");
  m_abilityNode = qvui::Part<uikit::UIGrid>(go, "AbilityGrid");
  m_abilityMaxState = go->Find("AbilityMaxState");
  m_beforeLabel = qvui::Part<uikit::UILabel>(go, "BeforeLabel");
  m_afterLabel = qvui::Part<uikit::UILabel>(go, "AfterLabel");
  // As on the evolution tab, this dot sits in the window's tab bar and is found from there.
  if (m_characterWindow) m_upgradeQualityToggleRed = m_characterWindow->gameObject()->Find("Tabs/TupoBtn/RedPoint");
  qvui::OnClick(m_breakbtn.Get(), [this] { BreakListen(); });
}

void QVUICharacterUpgradePanel::OnEnable() {
  // The tab can be enabled before it was given a creature; m_shown stays false until the first
  // Show and keeps this from drawing.
  if (!m_shown || !m_characterSlotData || !m_characterSlotData->m_pbCharacter) return;
  SetUpgradeQualityRedPoint(*m_characterSlotData->m_pbCharacter);
  // The window may have moved to another creature, or replaced its record, while the tab was
  // hidden. Showing it again also starts the grid layout that a hidden tab skips.
  if (m_characterWindow && m_characterWindow->m_currCharacterData) Show(m_characterWindow->m_currCharacterData);
}

// Reads the stored creature, so Show must set it before asking for the cap. A creature without a
// species row counts as not mega.
bool QVUICharacterUpgradePanel::IsMega() const {
  return m_characterSlotData && m_characterSlotData->m_localCharacter && m_characterSlotData->m_localCharacter->m_isMega == 1;
}

void QVUICharacterUpgradePanel::Show(const std::shared_ptr<QVUICharacterBaseItem>& item) {
  if (!item || !item->m_pbCharacter) return;
  m_shown = true;
  m_characterSlotData = item;
  DestroyAll(m_upgradeExpendItemList);
  QVCharacterDataMgr* mgr = QVCharacterDataMgr::SharedInstance();
  const protocol::Card& card = *item->m_pbCharacter;
  const int32_t cap = IsMega() ? kMegaCap : kCap;
  if (card.quality < cap) {
    const auto* costs = mgr->GetCharacterUpgradeExpendList(card.cardId, card.quality);
    if (costs && !costs->empty()) {
      SetActive(m_expendMaxState, false);
      if (m_breakExpendNode) m_breakExpendNode->gameObject()->SetActive(true);
      FillCostCells(*costs, m_matItemPrefab.Get(), m_breakExpendNode ? m_breakExpendNode->gameObject() : nullptr,
                    m_upgradeExpendItemList);
      // A hidden tab lays its cells out when it is shown (and shown again).
      if (gameObject()->activeInHierarchy()) {
        // Restarting the wait means that several calls to Show in a row end in one layout, done on
        // the latest cells.
        StopCoroutine("DelayNode");
        StartCoroutine("DelayNode", DelayNode());
      }
    } else if (!costs) {
      // A null list means that the table has no row, unlike a row whose list is empty, so only
      // this case is logged.
      engine::Debug::LogWarning("QVUICharacterUpgradePanel: no quality row for species " + std::to_string(card.cardId) +
                                " at quality " + std::to_string(card.quality));
    }
    // No quality row (-1): no level to name, as for evolution.
    const int32_t needLv = mgr->GetCharacterUpgradeLv(card.cardId, card.quality);
    if (m_upgradeNeedLvLabel)
      m_upgradeNeedLvLabel->set_text(needLv == -1 ? std::string() : uikit::Localization::Format("UPGRADE_NEED_LV", needLv));
  } else {
    if (m_upgradeNeedLvLabel) m_upgradeNeedLvLabel->set_text(uikit::Localization::Get("UPGRADE_LIMIT"));
    // At the cap the grid is hidden as a whole and the full state takes its place; the branch for
    // lower qualities switches them back.
    SetActive(m_expendMaxState, true);
    if (m_breakExpendNode) m_breakExpendNode->gameObject()->SetActive(false);
  }
  ChangeAbilityData();
  // The species' name, not the creature's own.
  const std::string name = item->m_localCharacter ? item->m_localCharacter->m_name : std::string();
  if (m_beforeLabel) QVCharacterDataMgr::SetNameByQuality(name, card.quality, m_beforeLabel.Get());
  // Below the cap the second label is one quality higher, so 4 is followed by 5; at the cap both
  // labels look the same.
  if (m_afterLabel)
    QVCharacterDataMgr::SetNameByQuality(name, card.quality == cap ? card.quality : card.quality + 1, m_afterLabel.Get());
  SetUpgradeQualityRedPoint(card);
}

// The layout follows a moment after the cells are made. The grid is tested after the wait, as it
// may be gone by then.
engine::Routine QVUICharacterUpgradePanel::DelayNode() {
  co_await engine::WaitForSeconds(0.03f);
  if (m_breakExpendNode) m_breakExpendNode->Reposition();
}

// The rows are cleared before any return, so each early exit leaves none of the previous
// creature's stats.
void QVUICharacterUpgradePanel::ChangeAbilityData() {
  DestroyAll(m_attrItemList);
  if (!m_characterSlotData || !m_characterSlotData->m_pbCharacter) return;
  const protocol::Card& card = *m_characterSlotData->m_pbCharacter;
  // From quality 15, or 21 for a mega species, there is no next step to compare. An ordinary
  // creature at 14 still gets its rows, showing 14 against 15.
  if (card.quality > (IsMega() ? 20 : 14)) {
    SetActive(m_abilityMaxState, true);
    if (m_abilityNode) m_abilityNode->gameObject()->SetActive(false);
    return;
  }
  SetActive(m_abilityMaxState, false);
  if (!m_abilityNode || !m_characterWindow || !m_characterSlotData->m_localCharacter) return;
  m_abilityNode->gameObject()->SetActive(true);
  m_characterWindow->CreateChangeAblityItem(m_abilityNode->gameObject(), m_attrItemList);
  QVCharacterDataMgr* mgr = QVCharacterDataMgr::SharedInstance();
  const auto& species = *m_characterSlotData->m_localCharacter;
  // The quality is raised on a copy, so the record shared with the window keeps its real value.
  protocol::Card next = mgr->CloneCardInfo(card);
  next.quality += 1;
  QVCharacterWindow::ChangeAbilityData(mgr->GetCharacterAbility(card, species), mgr->GetCharacterAbility(next, species),
                                       m_attrItemList);
}

// Runs at the end of each Show and also when the tab is enabled, as owned materials may have
// changed while it was hidden.
void QVUICharacterUpgradePanel::SetUpgradeQualityRedPoint(const protocol::Card& card) {
  RedDots(QVCharacterRedPointDataMgr::GetInstance()->CheckUpgradeQualityRedPoint(card), m_updradeQualityBtnRed,
          m_upgradeQualityToggleRed, card);
}

void QVUICharacterUpgradePanel::BreakListen() {
  if (!m_characterSlotData) return;
  protocol::CardUpQualityCS req;
  // The request names the creature by its own id, while the cost and level lookups in Show go by
  // species id and quality.
  req.cardId = m_characterSlotData->GetSerId();
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_CHARACTER_UPGRADE_QUALITY_1404), req, true);
  // The team's power is kept as the value to measure the gain against.
  m_oldPowerValue = PvePower();
}
