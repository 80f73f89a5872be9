/*
 * Builds the species entries when the panel is enabled and destroys them when it is disabled, so
 * the host has to fill m_area before showing it. The two AreaData checks feed everything else: the
 * greying of portraits, the registered count and whether the claim button is live. Opening the
 * reward panel works out the button's state and makes the item slots; closing it destroys those
 * slots. A claim sends the current scene's id and changes nothing on screen, since the button is
 * greyed through SetRewardStateGray.
 */
#include "client/creatures/screens/qv_hand_book_panel.h"

#include <algorithm>
#include <memory>
#include <string>

#include "client/config/qv_scene_rows.h"
#include "client/core/qv_atlas_res_mgr.h"
#include "client/core/qv_map_view.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_widget_paths.h"
#include "generated/protocol/messages.h"
#include "platform/engine/log.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"

namespace {

// Does nothing for a null object or one without a box collider, so callers may pass an unresolved
// handle's pointer.
void Collider(engine::GameObject* go, bool on) {
  if (auto* box = go ? go->GetComponent<uikit::BoxCollider>() : nullptr) box->set_enabled(on);
}

}  // namespace

bool QVHandBookPanel::AreaData::IsLockPetIllustrated(int32_t speciesId) const {
  return std::ranges::find(AreaPetIdList, speciesId) != AreaPetIdList.end();
}

bool QVHandBookPanel::AreaData::IsFinishIllustrated() const {
  // all_of is true for an empty range, so without this line an area with no species would count as
  // complete.
  if (LocalAreaPetList.empty()) return false;
  // With 2001, 2002 and 2004 registered and the shining 2003 not, this is true: 2003 passes on its
  // flag alone.
  return std::ranges::all_of(LocalAreaPetList,
                             [this](const Species& s) { return s.m_isFlash == 1 || IsLockPetIllustrated(s.m_id); });
}

void QVHandBookPanel::Awake() {
  // The latest panel to awake becomes the shared instance.
  s_instance = this;
  engine::GameObject* self = gameObject();
  m_RewardBtn = self->Find("RewardBtn");
  m_RewardPanel = self->Find("RewardPanel");
  m_BgBtn = self->Find("RewardPanel/BgBtn");
  m_CollectionNum = qvui::Get<uikit::UILabel>(self, "CollectionNum");
  m_ReceiveRewardBtn = self->Find("RewardPanel/ReceiveRewardBtn");
  m_PetGrid = qvui::Get<uikit::UIGrid>(self, "PetGrid");
  m_PetItem = self->Find("PetItem");
  itemGrid = qvui::Get<uikit::UIGrid>(self, "RewardPanel/ItemGrid");
  // A missing widget is logged and set-up goes on; ShowPets tests the template, the grid and the
  // count label again before using them.
  if (!m_RewardBtn || !m_RewardPanel || !m_ReceiveRewardBtn || !m_PetGrid || !m_PetItem || !itemGrid)
    engine::Debug::LogError("QVHandBookPanel: the panel lacks some of its widgets");
  qvui::OnClick(m_RewardBtn.Get(), [this] { OnClickReward(); });
  qvui::OnClick(m_BgBtn.Get(), [this] { OnClickCloseReward(); });
  qvui::OnClick(m_ReceiveRewardBtn.Get(), [this] { OnClickReceive(); });
}

void QVHandBookPanel::OnDestroy() {
  // The check keeps a newer panel registered when an older one is destroyed after it.
  if (s_instance.Get() == this) s_instance = nullptr;
}

void QVHandBookPanel::ShowPets() {
  std::vector<Species>& list = m_area.LocalAreaPetList;
  if (list.empty()) {
    // No species means nothing to complete, so the reward button stops taking taps and no entry is
    // built.
    Collider(m_RewardBtn.Get(), false);
    return;
  }
  Collider(m_RewardBtn.Get(), true);
  int registered = 0, total = 0;
  for (const Species& s : list) {
    // Shining variants are left out of both numbers: three ordinary species with two registered
    // give "2/3", whether or not a shining one is registered.
    if (s.m_isFlash == 1) continue;
    ++total;
    if (m_area.IsLockPetIllustrated(s.m_id)) ++registered;
  }
  if (m_CollectionNum) m_CollectionNum->set_text(std::to_string(registered) + "/" + std::to_string(total));
  // Sorts the panel's own list in place; species with equal index keep the order in which the host
  // supplied them.
  std::ranges::stable_sort(list, {}, &Species::m_zumiIndexId);
  engine::GameObject* grid = m_PetGrid ? m_PetGrid->gameObject() : nullptr;
  for (const Species& s : list) {
    engine::GameObject* entry = m_PetItem ? engine::Instantiate(m_PetItem.Get(), grid) : nullptr;
    // A failed copy ends the loop, because the next species would use the same template and grid.
    if (!entry) break;
    m_PetItemList.emplace_back(entry);
    FillPet(entry, s);
    entry->transform().localScale = {1, 1, 1};
    entry->SetActive(true);
  }
  // Laid out once, after the last entry is in the grid.
  if (m_PetGrid) m_PetGrid->Reposition();
}

void QVHandBookPanel::ClearPets() {
  // An entry may already be gone with its grid, so the handle is tested before it is destroyed.
  for (auto& entry : m_PetItemList)
    if (entry) engine::DestroyImmediate(entry.Get());
  m_PetItemList.clear();
}

void QVHandBookPanel::FillPet(engine::GameObject* entry, const Species& s) {
  auto* head = qvui::Get<uikit::UISprite>(entry, "PetHeadSprite/head");
  if (head) {
    head->set_atlas(QVAtlasResMgr::SharedInstance()->GetCharacterPortraitAtlas(s.m_modelName, s.m_isFlash, s.m_zumiIndexId));
    head->set_spriteName(s.m_modelName);
  }
  engine::GameObject* flash = entry->Find("FlashSprite");
  engine::GameObject* quality = entry->Find("QualityLabel");
  if (flash) flash->SetActive(s.m_isFlash == 1);
  // The quality label and the shining mark exclude each other, so both are set explicitly on the
  // copied entry.
  if (quality) quality->SetActive(s.m_isFlash != 1);
  if (s.m_isFlash != 1)
    if (auto* l = qvui::Get<uikit::UILabel>(entry, "QualityLabel")) QVCharacterDataMgr::SetPetRareLabel(s.m_rare, l);
  // Appearance times are kept by enemy, not by species, so the species is first turned into its
  // enemy ids and then narrowed to the current scene.
  const std::vector<int32_t> enemies = QVCharacterDataMgr::SharedInstance()->GetEnemyIdByPetId(s.m_id);
  // The trailing space belongs to the widget's name; without it the lookup would ask for a
  // different child.
  if (auto* l = qvui::Get<uikit::UILabel>(entry, "appearanceTime "))
    l->set_text(QVSceneRows::PetAppearTime(enemies, QVMapView::Get().CurrentSceneId()));
  if (auto* l = qvui::Get<uikit::UILabel>(entry, "PetName")) l->set_text(s.m_name);
  // Applies to shining variants too: they don't count towards the total, but an unregistered one
  // is still greyed.
  if (head && !m_area.IsLockPetIllustrated(s.m_id)) head->SetGray();
}

void QVHandBookPanel::OnClickReward() {
  if (m_RewardPanel) m_RewardPanel->SetActive(true);
  // The received state is tested first, because an area whose reward was taken can also be fully
  // registered and would otherwise offer the claim again.
  if (QVMapView::Get().CheckReceiveAreaReward()) {
    SetRewardStateGray();
  } else if (m_area.IsFinishIllustrated()) {
    SetClaim(true, "RECEIVE_REWARD");
  } else {
    SetClaim(false, "Condition_No_Satisfied");
  }
  const auto* area = QVSceneRows::Area(QVMapView::Get().CurrentSceneId());
  const int32_t dropId = area ? area->m_AtlasRewardId : 0;
  // An area without a row or with reward id 0 leaves the grid empty; the button's state is already
  // set by then.
  if (dropId == 0) return;
  const auto* drop = QVItemDataMgr::GetDropInfo(dropId);
  if (!drop) return;
  engine::GameObject* grid = itemGrid ? itemGrid->gameObject() : nullptr;
  for (size_t i = 0; i < drop->m_dropInfoList.size(); ++i) {
    auto item = std::make_shared<protocol::ItemMsg>();
    item->itemId = drop->m_dropInfoList[i].m_itemId;
    item->itemCount = drop->m_dropInfoList[i].m_amount;
    // A slot that can't be made is skipped; the others are remembered so that closing can destroy
    // them.
    if (QVUIBackpackSlot* slot = QVUIBackpackSlot::Create(item, static_cast<int32_t>(i), grid)) {
      slot->m_eSlotType = QVUIItemBaseSlot::E_TYPE_NONE;
      m_RewardItemList.emplace_back(slot->gameObject());
    }
  }
  if (itemGrid) itemGrid->Reposition();
}

void QVHandBookPanel::OnClickCloseReward() {
  if (m_RewardPanel) m_RewardPanel->SetActive(false);
  // Destroying the slots here lets the next opening start from an empty grid.
  for (auto& slot : m_RewardItemList)
    if (slot) engine::DestroyImmediate(slot.Get());
  m_RewardItemList.clear();
}

void QVHandBookPanel::SetClaim(bool enabled, const char* textKey) {
  engine::GameObject* btn = m_ReceiveRewardBtn.Get();
  if (!enabled)
    if (auto* bg = qvui::Get<uikit::UISprite>(btn, "Background")) bg->SetGray();
  // The collider decides whether the button takes taps; the text alone doesn't block a claim.
  Collider(btn, enabled);
  if (auto* l = qvui::Get<uikit::UILabel>(btn, "Label")) l->set_text(uikit::Localization::Get(textKey));
}

void QVHandBookPanel::SetRewardStateGray() { SetClaim(false, "HAD_RECEIVED"); }

void QVHandBookPanel::OnClickReceive() {
  protocol::ReceiveAreaRewardCS claim;
  claim.sceneId = QVMapView::Get().CurrentSceneId();
  QVNetworkProtocol::HttpMgr::HttpCmdWaitingRequest(
      QVNetworkProtocol::ToInt(QVNetworkProtocol::ProtocolId::E_ReceiveAreaRewardCS_2011), claim);
}
