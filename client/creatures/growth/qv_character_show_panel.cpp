/*
 * Shows one creature at a time: its model, name, level, experience, stars, equipment places and
 * held items, with buttons that lead to other screens about it. Create instantiates the asset,
 * Awake finds the widgets by path and binds the taps, and Show stores the slot data in
 * m_characterSlotData and redraws from it. Button callbacks read that field when tapped, so one
 * binding serves whichever creature is current. Equip-all and improve-all run in two halves: a Do
 * method notes the places involved and sends a request, and the reply handler registered in
 * OnEnable applies the result to the same card. Messenger events refresh single parts between two
 * calls of Show.
 */
#include "client/creatures/growth/qv_character_show_panel.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "client/battle/flow/qv_effect_property.h"
#include "client/app/qv_app_manager.h"
#include "client/core/qv_avatar_mgr.h"
#include "client/core/qv_avatar_roation.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_item_screens.h"
#include "client/creatures/bonds/z_skill_win.h"
#include "client/creatures/centre/qv_property_run.h"
#include "client/creatures/growth/qv_character_mage.h"
#include "client/creatures/growth/qv_character_growth_kinds.h"
#include "client/creatures/growth/qv_character_window.h"
#include "client/creatures/growth/qv_pet_stone_panel.h"
#include "client/creatures/growth/qv_super_training_window.h"
#include "client/creatures/growth/qv_tianzi_panel.h"
#include "client/creatures/growth/qv_ui_equipment_panel.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/screens/qv_rename_window.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_combat_power_window.h"
#include "client/ui/qv_ui_anim_helpers.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "client/ui/qv_window_asset.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;

namespace {

constexpr const char* kOwner = "QVCharacterShowPanel";
constexpr int32_t kMegaSpeciesLowered = 170100006;  // the one species whose model stands lower
// Lies just past the condition ids 3001 to 3005 that ShowCondition accepts from the buff list, so
// no buff can select this badge; hp 0 does.
constexpr int32_t kDeadBadge = 3006;
// Gold and ore are passed as item ids so that the improve-all confirmation can draw both costs as
// ordinary reward slots.
constexpr int32_t kGold = 100000001;
constexpr int32_t kOre = 110000005;

// Takes a localization key, not finished text.
void Popup(const std::string& key) { QVPopupWindow::ShowPopupWindow(uikit::Localization::Get(key)); }

}  // namespace

// ---- panel ----

QVCharacterShowPanel* QVCharacterShowPanel::Create(engine::GameObject* parent, engine::Vector3 rootPosition,
                                                   bool showImproveAllBtn, bool showEquipAllBtn) {
  QVCharacterGrowthKinds::Register();
  engine::GameObject* go = qvui::InstantiateUnder(kAsset, kOwner, parent);
  // Null means there is no panel, either because the asset gave no object or because it carries no
  // panel component; callers have to test the result.
  if (!go) return nullptr;
  auto* panel = go->GetComponent<QVCharacterShowPanel>();
  if (!panel) {
    engine::Debug::LogError(std::string(kOwner) + ": the asset has no panel component");
    // Without this the half-made object would stay under the parent with nobody holding it.
    engine::Destroy(go);
    return nullptr;
  }
  // These handles are filled in by Awake, so the lines rely on Awake having run by the time the
  // instantiated object is returned.
  if (panel->m_improveAllBtn) panel->m_improveAllBtn->SetActive(showImproveAllBtn);
  if (panel->m_equipAllBtn) panel->m_equipAllBtn->SetActive(showEquipAllBtn);
  if (panel->m_characterRootTrans) panel->m_characterRootTrans->transform().localPosition = rootPosition;
  return panel;
}

// The paths are a contract with the asset's tree: renaming a node there means changing it here.
// The drawing methods test a part's handle before using it, so a part that is not found costs its
// own piece of the display and not the whole panel.
void QVCharacterShowPanel::Awake() {
  engine::GameObject* go = gameObject();
  m_characterRootTrans = go->Find("CharacterRoot");
  m_avatarRoot = go->Find("CharacterRoot/AvatarRoot");
  m_avatarCollider = go->Find("CharacterRoot/AvatarCollider");
  m_camera = qvui::Part<engine::Camera>(go, "CharacterRoot/AvatarCamera");
  m_characterTextrue = qvui::Part<uikit::UITexture>(go, "CharacterRoot/CharacterTexture");
  m_nameLabel = qvui::Part<uikit::UILabel>(go, "CharacterRoot/NameLabel");
  m_renameBtn = go->Find("CharacterRoot/RenameBtn");
  m_lvLabel = qvui::Part<uikit::UILabel>(go, "CharacterRoot/LvLabel");
  m_leftLabel = qvui::Part<uikit::UILabel>(go, "CharacterRoot/LeftLvLabel");
  m_expNode = go->Find("CharacterRoot/ExpPanel");
  m_lvExpLabel = qvui::Part<uikit::UILabel>(go, "CharacterRoot/ExpPanel/ExpLabel");
  m_lvExpSlider = qvui::Part<uikit::UIProgressBar>(go, "CharacterRoot/ExpPanel/ExpSlider");
  m_powerLabel = qvui::Part<uikit::UILabel>(go, "CharacterRoot/PowerLabel");
  m_attrTypeSprite = qvui::Part<uikit::UISprite>(go, "CharacterRoot/AttrTypeSprite");
  m_statusSprite = qvui::Part<uikit::UISprite>(go, "CharacterRoot/StatusSprite");
  m_statusLabel = qvui::Part<uikit::UILabel>(go, "CharacterRoot/StatusSprite/StatusLabel");
  m_improveLvGrid = qvui::Part<uikit::UIGrid>(go, "CharacterRoot/ImproveLvGrid");
  m_improveLvItem = go->Find("CharacterRoot/ImproveLvItem");
  m_starGrid = qvui::Part<uikit::UIGrid>(go, "CharacterRoot/StarGrid");
  m_starPrefab = go->Find("CharacterRoot/StarPrefab");
  m_slotsRootTrans = go->Find("CharacterRoot/SlotsRoot");
  m_checkPetFollowBtn = go->Find("CharacterRoot/FollowNode/CheckPetFollowBtn");
  m_checkPet = go->Find("CharacterRoot/FollowNode/CheckPetFollowBtn/Check");
  m_leftTakeBtn = go->Find("CharacterRoot/TakeItems/LeftTakeBtn");
  m_rightTakeBtn = go->Find("CharacterRoot/TakeItems/RightTakeBtn");
  m_leftItemSlot = qvui::Part<QVUIItemBaseSlot>(go, "CharacterRoot/TakeItems/LeftItemSlot");
  m_rightItemSlot = qvui::Part<QVUIItemBaseSlot>(go, "CharacterRoot/TakeItems/RightItemSlot");
  // The final argument is the place, 1 for left here and 2 for right below, the same numbers
  // ShowTakeItem hands to SetInfo.
  qvui::OnClick(m_leftTakeBtn.Get(), [this] {
    if (m_characterSlotData)
      QVItemScreens::Get().ChooseCarriedItem(QVItemScreens::kFruit, [this] { LeftTakeFinish(); }, nullptr, m_characterSlotData->m_pbCharacter, 1);
  });
  qvui::OnClick(m_rightTakeBtn.Get(), [this] {
    if (m_characterSlotData)
      QVItemScreens::Get().ChooseCarriedItem(QVItemScreens::kHeldItem, [this] { RightTakeFinish(); }, nullptr, m_characterSlotData->m_pbCharacter, 2);
  });
  // Both slots get both callbacks, and SetInfo later tells a slot which side it is on. The cast
  // gives null for a missing slot or one of another kind, which is then skipped.
  for (auto* slot : {m_leftItemSlot.Get(), m_rightItemSlot.Get()})
    if (auto* take = dynamic_cast<QVEquipmentTakeSlot*>(slot)) {
      take->m_leftTakeFinish = [this] { LeftTakeFinish(); };
      take->m_rightTakeFinish = [this] { RightTakeFinish(); };
    }
  m_improveAllBtn = go->Find("CharacterRoot/ImproveAllBtn");
  m_equipAllBtn = go->Find("CharacterRoot/EquipAllBtn");
  m_eatExpPotionBtn = go->Find("CharacterRoot/ExpPanel/EatExpPotionBtn");
  m_improveAllConfirmPanel = go->Find("ImproveAllConfirmPanel");
  m_improveAllContentLabel = qvui::Part<uikit::UILabel>(go, "ImproveAllConfirmPanel/ContentLabel");
  m_costSlotsGrid = qvui::Part<uikit::UIGrid>(go, "ImproveAllConfirmPanel/CostGrid");
  m_improveAllConfirmBtn = go->Find("ImproveAllConfirmPanel/ConfirmBtn");
  m_improveAllCancelBtn = go->Find("ImproveAllConfirmPanel/CancelBtn");
  m_improveAllBgCollider = go->Find("ImproveAllConfirmPanel/Bg");
  // Holds a pointer to the member handle, so that one loop can fill eight different fields.
  struct Side {
    engine::Handle<engine::GameObject>* btn;
    const char* path;
  };
  for (Side s : {Side{&m_TrainingBtn, "CharacterRoot/Btns/TrainingBtn"}, Side{&m_sharePetBtn, "CharacterRoot/Btns/SharePetBtn"},
                 Side{&m_PropertyBtn, "CharacterRoot/Btns/PropertyBtn"}, Side{&m_mageBtn, "CharacterRoot/Btns/MageBtn"},
                 Side{&m_runeBtn, "CharacterRoot/Btns/RuneBtn"}, Side{&m_zskillBtn, "CharacterRoot/Btns/ZSkillBtn"},
                 Side{&m_tianZiBtn, "CharacterRoot/Btns/TianZiBtn"}, Side{&m_petStoneBtn, "CharacterRoot/Btns/PetStoneBtn"}}) {
    *s.btn = go->Find(s.path);
    // Copied into a string that the callback captures by value, because the callback outlives this
    // pass of the loop.
    const std::string name = s.path;
    // Each is bound to its screen below; one without a screen only logs.
    qvui::OnClick(s.btn->Get(), [name] { engine::Debug::Log(std::string(kOwner) + ": no screen behind " + name + " yet"); });
  }
  qvui::OnClick(m_zskillBtn.Get(), [this] {
    // The window receives a bare pointer, which gives it no share in the card; the shared pointer
    // in the slot data is what keeps the card alive here.
    if (m_characterSlotData && m_characterSlotData->m_pbCharacter) ZSkillWin::CreatWindow(m_characterSlotData->m_pbCharacter.get());
  });
  qvui::OnClick(m_mageBtn.Get(), [this] {
    if (m_characterSlotData && m_characterSlotData->m_pbCharacter) QVCharacterMageRun::Create(*m_characterSlotData->m_pbCharacter);
  });
  qvui::OnClick(m_runeBtn.Get(), [this] {
    if (!m_characterSlotData || !m_characterSlotData->m_pbCharacter) return;
    QVItemScreens::Get().OpenRuneWindow(*m_characterSlotData->m_pbCharacter);
  });
  qvui::OnClick(m_TrainingBtn.Get(), [this] {
    if (m_characterSlotData) QVSuperTrainingWindow::Create(m_characterSlotData);
  });
  qvui::OnClick(m_sharePetBtn.Get(), [this] {
    if (m_characterSlotData && m_characterSlotData->m_pbCharacter)
      QVUIDataMgr::Instance()->ShowElf(m_characterSlotData->m_pbCharacter->id);
  });
  qvui::OnClick(m_PropertyBtn.Get(), [this] {
    if (!m_characterSlotData || !m_characterSlotData->m_pbCharacter) return;
    QVUISystem* ui = QVUISystem::Instance();
    // Opened from the characteristic window over the creature centre: back to it.
    if (ui->IsOpened("ElfCenter") && ui->IsOpened("QVProperty")) {
      ui->DelUI("ElfCenter");
      QVUIWindowMgr::CloseWindow(53);
      return;
    }
    QVPropertyRun::Open(*m_characterSlotData->m_pbCharacter);
  });
  qvui::OnClick(m_tianZiBtn.Get(), [this] {
    if (!m_characterSlotData || !m_characterSlotData->m_pbCharacter) return;
    // Below the opening level the tap ends in a popup naming that level. The stones button further
    // down follows the same pattern with its own key.
    if (!QVUIDataMgr::Instance()->GetActivityOpenLv(OPENUI_PET_TIANZI)) {
      QVPopupWindow::ShowPopupWindow(
          uikit::Localization::Format("ACTIVITY_TITLE_181", QVUIDataMgr::Instance()->GetActivityOpenLvNum(OPENUI_PET_TIANZI)));
      return;
    }
    if (QVTianziPanel* p = QVTianziPanel::Instantiate(gameObject())) p->CreatWindow(m_characterSlotData->m_pbCharacter.get());
  });
  qvui::OnClick(m_petStoneBtn.Get(), [this] {
    if (!m_characterSlotData || !m_characterSlotData->m_pbCharacter) return;
    if (!QVUIDataMgr::Instance()->GetActivityOpenLv(OPENUI_PET_PSTON)) {
      QVPopupWindow::ShowPopupWindow(
          uikit::Localization::Format("ACTIVITY_TITLE_181", QVUIDataMgr::Instance()->GetActivityOpenLvNum(OPENUI_PET_PSTON)));
      return;
    }
    // The panel's own object is passed along, and Show later looks for the stones panel among this
    // object's children to keep it on the current creature.
    QVPetStonePanel::Open(gameObject(), m_characterSlotData);
  });

  // The follow check shows from the level its key holds.
  const std::string lvText = uikit::Localization::Get("NEW_TIP_LV3");
  // from_chars leaves the number untouched when the text does not start with one, so needLv stays
  // 0 and the check remains visible. With the text "30", a player of level 29 loses the check and
  // one of level 30 keeps it. It is the parent node that gets hidden, so everything under it goes
  // too.
  int needLv = 0;
  std::from_chars(lvText.data(), lvText.data() + lvText.size(), needLv);
  if (m_checkPetFollowBtn && QVPlayer::sharedInstance()->GetLv() < needLv)
    if (engine::GameObject* p = m_checkPetFollowBtn->parent()) p->SetActive(false);

  if (m_improveLvGrid && m_improveLvItem) {
    // Five copies of the template make the row. LightPips and OnImproveAnim go by the size of the
    // list, so they follow if this number changes.
    for (int i = 0; i < 5; ++i) {
      engine::GameObject* pip = engine::Instantiate(m_improveLvItem.Get(), m_improveLvGrid->gameObject());
      pip->transform().localPosition = engine::Vector3{};
      pip->SetActive(true);
      m_improveLvItemList.emplace_back(pip->GetComponent<uikit::UISprite>());
    }
  }
  if (m_slotsRootTrans) {
    // Two columns at x -150 and 150, in rows 95 apart from the top down. Odd places are on the
    // left and even ones on the right: i = 2 gives EquipmentSlot3 at (-150, 95).
    const engine::Vector3 places[] = {{-150, 190, 0}, {150, 190, 0}, {-150, 95, 0}, {150, 95, 0}, {-150, 0, 0}, {150, 0, 0}};
    for (int i = 0; i < 6; ++i) {
      // The place asset, or a bare place when the package lacks it.
      engine::GameObject* slot = nullptr;
      if (engine::GameObject* tpl = engine::Resources::Load("Backpack/UIEquipmentSlot"))
        slot = engine::Instantiate(tpl, m_slotsRootTrans.Get());
      if (!slot) slot = engine::GameObject::Create("EquipmentSlot", m_slotsRootTrans.Get());
      slot->set_name("EquipmentSlot" + std::to_string(i + 1));
      slot->transform().localPosition = places[i];
      slot->transform().localScale = engine::Vector3::one();
      auto* cs = slot->GetComponent<QVCharacterEquipmentSlot>();
      // Covers the bare place as well as an asset that comes without the component, so each place
      // ends up with one.
      if (!cs) cs = slot->AddComponent<QVCharacterEquipmentSlot>();
      // Counted from 1, because it is compared with Equipment::pos in EquipAllSucc and
      // ImprovableSlots. A zero-based index here would match the wrong pieces.
      cs->m_slotIndex = i + 1;
      cs->m_onTap = [](QVCharacterEquipmentSlot* slot) { QVUIEquipmentPanel::OpenFor(slot); };
      m_equipmentSlotList.emplace_back(cs);
    }
  }
  qvui::OnClick(m_equipAllBtn.Get(), [this] { DoEquipAll(); });
  qvui::OnClick(m_checkPetFollowBtn.Get(), [this] { OnFollowCheck(); });
  qvui::OnClick(m_eatExpPotionBtn.Get(), [this] {
    if (m_eatExpPotionBtnCB) m_eatExpPotionBtnCB();
  });
  qvui::OnClick(m_improveAllBtn.Get(), [this] { DoImproveAll(); });
  qvui::OnClick(m_renameBtn.Get(), [this] { OpenRename(); });
  qvui::OnClick(m_improveAllConfirmBtn.Get(), [this] { DoImproveAllNow(); });
  qvui::OnClick(m_improveAllCancelBtn.Get(), [this] { CloseImproveAllConfirm(); });
  qvui::OnClick(m_improveAllBgCollider.Get(), [this] { CloseImproveAllConfirm(); });
  // Runs after the buttons are found. ShowZSkillBtn tests the same condition again, since it would
  // otherwise switch its button back on at the next Show.
  if (QVAppManager::IsApCheck())
    for (auto* b : {&m_sharePetBtn, &m_PropertyBtn, &m_runeBtn, &m_zskillBtn})
      if (*b) (*b)->SetActive(false);
}

// Adds the turning component once and gives it the model present at that moment. If Show ran
// before Start, UpdateAvatar found no component to point at the model, and this is where the two
// meet; later models are handed over by UpdateAvatar.
void QVCharacterShowPanel::Start() {
  if (m_avatarCollider && !m_avatarCollider->GetComponent<QVAvatarRoation>())
    m_avatarCollider->AddComponent<QVAvatarRoation>()->m_avatar = m_avatar;
}

void QVCharacterShowPanel::OnEnable() {
  // The answers to the requests sent by DoEquipAll and DoImproveAllNow. They are handled while the
  // panel is enabled, as OnDisable stops the listening.
  m_replies.OnDone(ProtocolId::E_EQUIP_ALL_1412, [this] { EquipAllSucc(); })
      .OnDone(ProtocolId::E_EQUIPMENT_IMPROVE_ALL_1414, [this] { ImproveAllSuccProc(); })
      .Listen(this);
  // The id in the event is ignored; the level is read afresh from the creature currently shown.
  events::Messenger::AddListener<int64_t>(QVMacro::CST_CHARACTER_IMPROVE_LV_UP, this, [this](int64_t) {
    if (m_characterSlotData) LightPips(m_characterSlotData->GetImproveLv());
  });
  events::Messenger::AddListener<int32_t>(QVMacro::CST_CHARACTER_DO_IMPROVE_LV_UP_ANIM, this,
                                          [this](int32_t level) { OnImproveAnim(level); });
  // An upgrade starts the improvement count over, so all pips go gray without asking the slot
  // data.
  events::Messenger::AddListener<int64_t>(QVMacro::CST_CHARACTER_UPGRADE_SUCC, this, [this](int64_t) { LightPips(0); });
  events::Messenger::AddListener(QVMacro::CST_UPDATE_TEAM_FORMATION, this, [this] { OnTeamChanged(); });
  events::Messenger::AddListener(QVMacro::CST_CHARACTER_STAR_LV_UP, this, [this] {
    StopCoroutine("StarGained");
    StartCoroutine("StarGained", StarGained());
  });
  // The two take-finish callbacks carry no item id, so the last id received here is what they
  // draw. The broadcast therefore has to arrive before the callback does.
  events::Messenger::AddListener<int32_t>(QVMacro::CAST_WEAR_ITEM, this, [this](int32_t id) { m_wearItemId = id; });
}

// The counterpart of OnEnable. A listener added there needs its removal here, with the same event
// and argument type, because the callbacks capture this and would go on running for a disabled
// panel.
void QVCharacterShowPanel::OnDisable() {
  m_replies.Stop();
  events::Messenger::RemoveListener<int64_t>(QVMacro::CST_CHARACTER_IMPROVE_LV_UP, this);
  events::Messenger::RemoveListener<int32_t>(QVMacro::CST_CHARACTER_DO_IMPROVE_LV_UP_ANIM, this);
  events::Messenger::RemoveListener<int64_t>(QVMacro::CST_CHARACTER_UPGRADE_SUCC, this);
  events::Messenger::RemoveListener(QVMacro::CST_UPDATE_TEAM_FORMATION, this);
  events::Messenger::RemoveListener(QVMacro::CST_CHARACTER_STAR_LV_UP, this);
  events::Messenger::RemoveListener<int32_t>(QVMacro::CAST_WEAR_ITEM, this);
}

// The argument is the wanted visibility: true shows the experience node and false hides it.
void QVCharacterShowPanel::HideExpProgress(bool show) {
  if (m_expNode) m_expNode->SetActive(show);
}

// Without slot data or a card nothing changes and the former creature stays on screen. The second
// argument is not used. The field is set before anything is drawn, because the helpers called
// below take no slot data and read it from there.
void QVCharacterShowPanel::Show(std::shared_ptr<QVUICharacterBaseItem> slotData, bool) {
  if (!slotData || !slotData->m_pbCharacter) return;
  m_characterSlotData = slotData;
  const protocol::Card& card = *slotData->m_pbCharacter;
  QVCharacterDataMgr* mgr = QVCharacterDataMgr::SharedInstance();
  // The follow flag belongs to the panel and not to the creature, so it carries over when another
  // one is picked.
  if (m_checkPet) m_checkPet->SetActive(m_followPet);
  UpdateAvatar();
  ShowName();  // also without a model: never the name of the creature shown before
  const std::string lv = uikit::Localization::Format("LEVEL", card.level);
  if (m_lvLabel) m_lvLabel->set_text(lv);
  if (m_leftLabel) m_leftLabel->set_text(lv);

  // Clearing all places first matters when the new list is shorter than the last one, or when
  // there is none: the places not refilled below would keep the previous creature's items.
  for (auto& slot : m_equipmentSlotList)
    if (slot) slot->Clear();
  // A handbook entry is shown without its equipment places.
  const bool preview = slotData->m_eSlotType == QVUICharacterBaseSlot::E_TYPE_HANDBOOK;
  for (auto& slot : m_equipmentSlotList)
    if (slot) slot->gameObject()->SetActive(!preview);
  if (!preview && slotData->m_localCharacter) {
    // The list comes from the local table by the species' upgrade condition, not from what the
    // card wears. Entry 0 goes to place 1, entry 1 to place 2 and so on, and the loop stops at the
    // shorter of the two lists.
    if (const auto* list = mgr->GetLocalCharacterEquipList(slotData->m_localCharacter->m_upgradeCond)) {
      for (size_t i = 0; i < list->size() && i < m_equipmentSlotList.size(); ++i)
        if (m_equipmentSlotList[i]) m_equipmentSlotList[i]->Show((*list)[i].m_id, slotData->m_pbCharacter, static_cast<int32_t>(i + 1));
    }
  }
  LightPips(slotData->GetImproveLv());
  UpdateStarLv();

  const int32_t need = mgr->GetCurrLvNeedExp(card.level);
  if (m_lvExpLabel) m_lvExpLabel->set_text(std::to_string(card.exp) + "/" + std::to_string(need));
  // With 30 of 120 the label reads 30/120 and the bar stands at 0.25. A need of 0 gives an empty
  // bar instead of a division by zero.
  if (m_lvExpSlider) m_lvExpSlider->set_value(need > 0 ? static_cast<float>(card.exp) / static_cast<float>(need) : 0.0f);
  if (m_attrTypeSprite) m_attrTypeSprite->set_spriteName(QVCharacterDataMgr::GetAttrTypeSpriteName(slotData->GetAttrType()));
  if (m_powerLabel) m_powerLabel->set_text(std::to_string(mgr->GetPetPowerNum(card)));

  // A new picture for the camera; the one it drew into before goes with its last holder.
  if (m_camera) {
    // The same texture goes to the camera as its target and to the widget as its picture, and that
    // is what makes the model visible in the UI. Setting one without the other would leave the
    // widget with a picture the camera no longer draws into.
    auto texture = std::make_shared<engine::RenderTexture>();
    texture->width = kTextureWidth;
    texture->height = kTextureHeight;
    texture->depth = kTextureDepth;
    m_camera->targetTexture = texture;
    if (m_characterTextrue) m_characterTextrue->renderTexture = texture;
    m_camera->ResetAspect();
  }
  SetTakeItem(card);
  SetStatus(card);
  // Renaming is offered for a card the data manager holds under this id. OpenRename looks the card
  // up again on tap, as it may be gone by then.
  if (m_renameBtn) m_renameBtn->SetActive(mgr->GetPbCard(card.id) != nullptr);
  ShowZSkillBtn();
  // The stones and aptitude panels open over the panel follow the creature picked.
  if (auto* stones = gameObject()->GetComponentInChildren<QVPetStonePanel>();
      stones && stones->m_currBaseItem && stones->m_currBaseItem->GetSerId() != slotData->GetSerId())
    stones->Show(slotData);
  // Refreshed on each Show, while the stones panel above is refreshed when the serial id differs.
  // The pointer leads into the card of the slot data, which m_characterSlotData holds.
  if (auto* talents = gameObject()->GetComponentInChildren<QVTianziPanel>()) talents->CreatWindow(&card);
}

// The old model goes before it is known whether a new one can be made, so an unknown species or a
// missing model leaves an empty stage and not the previous creature.
void QVCharacterShowPanel::UpdateAvatar() {
  const auto* species = m_characterSlotData ? m_characterSlotData->m_localCharacter : nullptr;
  // Shown for a species with a mega form or with an evolution rank above 3: rank 3 without a mega
  // form hides the button, rank 4 shows it. No species also hides it.
  if (m_mageBtn) m_mageBtn->SetActive(species && (species->m_megaPetId != 0 || species->m_petEvoRank > 3));
  // Destroyed at once and not at the end of the frame, so that the old and the new model do not
  // stand under the same root together.
  if (m_avatar) engine::DestroyImmediate(m_avatar.Get());
  if (m_container) engine::DestroyImmediate(m_container.Get());
  m_avatar = engine::Handle<engine::GameObject>();
  m_container = engine::Handle<engine::GameObject>();
  if (!species || !m_avatarRoot) return;
  engine::GameObject* model = QVAvatarMgr::SharedInstance()->CreateUiAvatarWithAnimation(
      std::string(species->m_modelName), static_cast<int>(species->m_isFlash));
  if (!model) {
    engine::Debug::LogWarning(std::string(kOwner) + ": no model for " + std::string(species->m_modelName));
    return;
  }
  // Set for each model, not just for the exception, because the root is reused and would keep the
  // offset of the creature before. The one lowered species stands 62 units further down, at -171
  // instead of -109.
  m_avatarRoot->transform().localPosition =
      species->m_id == kMegaSpeciesLowered ? engine::Vector3{0, -171, -173} : engine::Vector3{0, -109, -173};
  // Parented first, as the scale and position that follow are relative to the root.
  model->SetParent(m_avatarRoot.Get(), false);
  model->transform().localScale = engine::Vector3{130, 130, 130};
  model->transform().localPosition = engine::Vector3{};
  m_avatar = model;
  ShowName();
  // The container is optional in the package.
  if (engine::GameObject* tpl = engine::Resources::Load("Characters/UICharacterContainer")) {
    m_container = engine::Instantiate(tpl, m_avatarRoot.Get());
    m_container->transform().localPosition = engine::Vector3{};
    m_container->transform().localScale = engine::Vector3::one();
  }
  // The component still points at the model destroyed above, so it has to be given the new one.
  // Before Start has run it may not exist yet.
  if (m_avatarCollider)
    if (auto* turn = m_avatarCollider->GetComponent<QVAvatarRoation>()) turn->m_avatar = m_avatar;
}

// Redraws the whole row from a count: with lit = 3 the pips 0 to 2 become stars and the rest turn
// gray. 0 grays them all, and a count beyond the row lights them all.
void QVCharacterShowPanel::LightPips(int lit) {
  for (size_t i = 0; i < m_improveLvItemList.size(); ++i)
    if (m_improveLvItemList[i])
      m_improveLvItemList[i]->set_spriteName(static_cast<int>(i) < lit ? "star_04" : "improve_lv_point_gray");
}

void QVCharacterShowPanel::OnImproveAnim(int32_t level) {
  // Levels count from 1, so level 3 lights the pip at index 2. The test for less than 1 stands
  // first so that no negative number reaches the cast to size_t, where it would turn into a huge
  // one.
  if (level < 1 || static_cast<size_t>(level) > m_improveLvItemList.size()) return;
  uikit::UISprite* pip = m_improveLvItemList[static_cast<size_t>(level - 1)].Get();
  if (!pip) return;
  pip->set_spriteName("star_04");
  if (engine::GameObject* eff = QVEffectProperty::CreateUiEffect(pip->gameObject(), kImproveEffect)) {
    eff->transform().localPosition = engine::Vector3{};
    eff->transform().localScale = engine::Vector3{90, 90, 90};
    // The effect is handed to QVGOKillSelf for its removal; the panel keeps no handle to it.
    QVGOKillSelf::Create(eff, 2);
  }
}

// The window's creature after a team change: its Z-skill button, power and name.
void QVCharacterShowPanel::OnTeamChanged() {
  QVCharacterWindow* window = QVCharacterWindow::GetInstance();
  if (!window || !window->m_currCharacterData || !window->m_currCharacterData->m_pbCharacter) return;
  // The panel adopts the window's slot data, so taps from here on act on that creature. The model,
  // equipment and stars are not redrawn here; that is the work of Show.
  m_characterSlotData = window->m_currCharacterData;
  ShowZSkillBtn();
  if (m_powerLabel)
    m_powerLabel->set_text(std::to_string(QVCharacterDataMgr::SharedInstance()->GetPetPowerNum(*m_characterSlotData->m_pbCharacter)));
  ShowName();
}

void QVCharacterShowPanel::ShowZSkillBtn() {
  const auto* species = m_characterSlotData ? m_characterSlotData->m_localCharacter : nullptr;
  if (m_zskillBtn) m_zskillBtn->SetActive(species && species->m_zSkillId != 0 && !QVAppManager::IsApCheck());
}

void QVCharacterShowPanel::ShowName() {
  if (!m_nameLabel || !m_characterSlotData || !m_characterSlotData->m_pbCharacter) return;
  QVCharacterDataMgr::SharedInstance()->SetNameByQuality(*m_characterSlotData->m_pbCharacter,
                                                         m_characterSlotData->m_localCharacter, m_nameLabel.Get());
}

void QVCharacterShowPanel::OpenRename() {
  if (!m_characterSlotData || !m_characterSlotData->m_pbCharacter) return;
  QVCharacterDataMgr* mgr = QVCharacterDataMgr::SharedInstance();
  // Looks up the stored record by id instead of using the shown card, so a creature that is not in
  // the data manager cannot be renamed from here.
  const auto owned = mgr->GetPbCard(m_characterSlotData->m_pbCharacter->id);
  if (!owned) return;
  // The server's creature frame renames the stored record; the label follows it.
  engine::Handle<QVCharacterShowPanel> self(this);
  // The rename window may still be open when the panel is gone. The callback therefore holds a
  // handle instead of this, and does nothing once the handle is empty.
  QVRenameWindow::Create(owned->id, mgr->GetNameByCard(*owned), [self] {
    if (self) self->ShowName();
  }, nullptr, nullptr);
}

// Adds one star to the grid and to m_starItemList, which UpdateStarLv uses to clear the row. It
// does not lay out the grid; the caller does that when its stars are in place. Null means the grid
// or the template is missing.
engine::GameObject* QVCharacterShowPanel::MakeStar(int index, bool mega) {
  if (!m_starGrid || !m_starPrefab) return nullptr;
  engine::GameObject* star = engine::Instantiate(m_starPrefab.Get(), m_starGrid->gameObject());
  star->transform().localPosition = engine::Vector3{};
  star->transform().localScale = engine::Vector3::one();
  star->SetActive(true);
  // Two digits keep the order of names equal to the order of numbers: Star02 sorts before Star10,
  // where Star2 would not.
  star->set_name(uikit::Format("Star{0:D2}", index));
  if (mega)
    if (auto* sprite = star->GetComponent<uikit::UISprite>()) sprite->set_spriteName("star_mega");
  m_starItemList.emplace_back(star);
  return star;
}

void QVCharacterShowPanel::UpdateStarLv() {
  // The old stars are removed at once, so the layout that follows deals with the new ones alone.
  for (auto& star : m_starItemList)
    if (star) engine::DestroyImmediate(star.Get());
  m_starItemList.clear();
  if (!m_characterSlotData) return;
  const auto* species = m_characterSlotData->m_localCharacter;
  const bool mega = species && species->m_isMega == 1;
  // A mega creature's first six star levels are not drawn: level 8 shows two mega stars. At 6 or
  // below the count is zero or negative and the loop makes none. Other species show one star per
  // level.
  const int count = m_characterSlotData->GetStarLv() - (mega ? 6 : 0);
  for (int i = 0; i < count; ++i) MakeStar(i, mega);
  // The layout waits until the whole row has been made, and tests the grid again because time has
  // passed.
  StartCoroutine(qvui::After(0.01f, [this] {
    if (m_starGrid) m_starGrid->Reposition();
  }));
}

engine::Routine QVCharacterShowPanel::StarGained() {
  const auto* species = m_characterSlotData ? m_characterSlotData->m_localCharacter : nullptr;
  // The list size is the next free index: with Star00 to Star02 present the new one becomes
  // Star03.
  engine::GameObject* star = MakeStar(static_cast<int>(m_starItemList.size()), species && species->m_isMega == 1);
  if (!star) co_return;
  // UpdateStarLv can destroy the star during the waits below, and the handle lets the routine
  // notice this where the bare pointer could not.
  engine::Handle<engine::GameObject> kept(star);
  // Hidden for 0.3 seconds, then shown, and the row is laid out again 0.4 seconds after that.
  star->SetActive(false);
  co_await engine::WaitForSeconds(0.3f);
  if (kept) kept->SetActive(true);
  co_await engine::WaitForSeconds(0.4f);
  if (m_starGrid) m_starGrid->Reposition();
}

// Each side shows either its button or its slot. This method switches a side to the slot and
// ShowTakeBtn switches it back to the button, so the two should stay mirror images.
void QVCharacterShowPanel::ShowTakeItem(bool left, int32_t itemId) {
  engine::GameObject* btn = (left ? m_leftTakeBtn : m_rightTakeBtn).Get();
  QVUIItemBaseSlot* slot = (left ? m_leftItemSlot : m_rightItemSlot).Get();
  if (btn) btn->SetActive(false);
  if (!slot) return;
  slot->gameObject()->SetActive(true);
  slot->Create(itemId);
  slot->HideAmountLabel(true);
  if (auto* take = dynamic_cast<QVEquipmentTakeSlot*>(slot))
    take->SetInfo(m_characterSlotData ? m_characterSlotData->m_pbCharacter : nullptr, left ? 1 : 2);
}

void QVCharacterShowPanel::LeftTakeFinish() {
  ShowTakeItem(true, m_wearItemId);
  StartCoroutine(qvui::After(0.01f, [this] {
    // Read when the delay has passed and not when the item was put on, so the card sent out is
    // that of the creature shown by then.
    if (m_characterSlotData)
      events::Messenger::Broadcast<std::shared_ptr<protocol::Card>>(QVMacro::CST_SORT_SKILL,
                                                                     m_characterSlotData->m_pbCharacter);
  }));
}

void QVCharacterShowPanel::RightTakeFinish() {
  ShowTakeItem(false, m_wearItemId);
  StartCoroutine(qvui::After(0.01f, [this] {
    if (m_characterSlotData)
      events::Messenger::Broadcast<std::shared_ptr<protocol::Card>>(QVMacro::CST_SORT_SKILL,
                                                                     m_characterSlotData->m_pbCharacter);
  }));
}

void QVCharacterShowPanel::ShowTakeBtn(bool left) {
  if (engine::GameObject* btn = (left ? m_leftTakeBtn : m_rightTakeBtn).Get()) btn->SetActive(true);
  if (QVUIItemBaseSlot* slot = (left ? m_leftItemSlot : m_rightItemSlot).Get()) slot->gameObject()->SetActive(false);
}

// Held items by their place: 1 the left one, anything else the right one.
// The equipment's six places share the numbers, so equipment (kind 100)
// does not count here.
void QVCharacterShowPanel::SetTakeItem(const protocol::Card& card) {
  std::vector<protocol::Equipment> held;
  for (const protocol::Equipment& e : card.equipments) {
    const auto* item = QVItemDataMgr::GetLocalItemInfo(e.itemId);
    // An item without a row in the local table also counts as held.
    if (!item || item->m_type != QVItem::ItemType::E_EQUIPMENT) held.push_back(e);
  }
  if (held.size() == 1) {
    // A single item at pos 2 fills the right slot and leaves the button on the left; at pos 1 it
    // is the other way round.
    const bool left = held[0].pos == 1;
    ShowTakeItem(left, held[0].itemId);
    ShowTakeBtn(!left);
  } else if (held.size() == 2) {
    for (const auto& e : held) ShowTakeItem(e.pos == 1, e.itemId);
  } else {
    ShowTakeBtn(true);
    ShowTakeBtn(false);
  }
}

void QVCharacterShowPanel::SetStatus(const protocol::Card& card) { ShowCondition(m_statusSprite.Get(), m_statusLabel.Get(), card); }

// Works on the widgets it is given and reads no field of the panel; SetStatus passes the panel's
// own badge and label.
void QVCharacterShowPanel::ShowCondition(uikit::UISprite* sprite, uikit::UILabel* label, const protocol::Card& card) {
  if (!sprite) return;
  // Tested before the buffs, so a creature at 0 hp shows the dead badge whatever conditions it
  // still carries.
  if (card.hp == 0) {
    sprite->gameObject()->SetActive(true);
    QVCharacterDataMgr::SetDebuffBgSpriteName(sprite, kDeadBadge);
    if (label) label->set_text(uikit::Localization::Get("PET_DIE"));
    return;
  }
  if (card.buff.empty()) {
    sprite->gameObject()->SetActive(false);
    if (label) label->set_text("");
    return;
  }
  // The last condition of the list shows; other buffs change nothing.
  for (const auto& b : card.buff) {
    // With the ids 3002, 4000 and 3005 the badge is first set for 3002, 4000 is skipped, and 3005
    // overwrites the first, with its text under BUFF_TYPE_3005.
    if (b.buffId < 3001 || b.buffId > 3005) continue;
    sprite->gameObject()->SetActive(true);
    QVCharacterDataMgr::SetDebuffBgSpriteName(sprite, b.buffId);
    if (label) label->set_text(uikit::Localization::Get("BUFF_TYPE_" + std::to_string(b.buffId)));
  }
}

void QVCharacterShowPanel::OnFollowCheck() {
  if (!m_characterSlotData) return;
  // The flag is flipped before the check mark and the broadcast use it, so both carry the new
  // state.
  m_followPet = !m_followPet;
  if (m_checkPet) m_checkPet->SetActive(m_followPet);
  events::Messenger::Broadcast<int64_t, bool>(QVMacro::CST_CHARACTER_FOLLOW_PET, m_characterSlotData->GetSerId(),
                                              m_followPet);
}

// ---- equip-all ----

void QVCharacterShowPanel::DoEquipAll() {
  if (!m_characterSlotData || !m_characterSlotData->m_pbCharacter) return;
  // EquipAllSucc goes through this list when the answer comes, so places noted by an earlier
  // attempt must not remain in it.
  m_equipmentSlotEquipAllList.clear();
  // Counts how many places have asked for each item so far. If two places want the same item and
  // the bag holds one, the first has count 1 and gets it, and the second has count 2 and gets 0.
  std::map<int32_t, int32_t> wanted;
  std::vector<int32_t> positions;
  bool qualified = false;
  const int32_t level = m_characterSlotData->GetLv();
  for (auto& h : m_equipmentSlotList) {
    QVCharacterEquipmentSlot* slot = h.Get();
    if (!slot || slot->GetState() != QVCharacterEquipmentSlot::E_CAN_EQUIP || slot->GetRqrLv() > level) {
      // Each path through the loop adds exactly one entry, and 0 stands for a place left alone.
      // That keeps an entry's position in the list equal to its place, which the request depends
      // on.
      positions.push_back(0);
      continue;
    }
    // Set before the bag is checked, so the popup below means that no place passed the state and
    // level test, not that an item is missing.
    qualified = true;
    const int32_t id = slot->GetItemSerId();
    const int32_t count = ++wanted[id];
    QVItemDataMgr::Entry owned = QVItemDataMgr::SharedInstance()->GetPbItemInfo(id);
    if ((owned ? owned->itemCount : 0) < count) {
      positions.push_back(0);
      continue;
    }
    positions.push_back(id);
    m_equipmentSlotEquipAllList.emplace_back(slot);
  }
  if (!qualified) {
    Popup("NO_EQUIPMENT_TO_EQUIP");
    return;
  }
  protocol::PutOnEquipmentsCS req;
  req.cardId = m_characterSlotData->GetSerId();
  std::string info;
  // Joins the entries with commas in the order of the places: items for places 1 and 3 of six give
  // id,0,id,0,0,0.
  for (size_t i = 0; i < positions.size(); ++i) info += (i ? "," : "") + std::to_string(positions[i]);
  req.info = info;
  QVNetworkProtocol::HttpMgr::HttpCmdWaitingRequest(ToInt(ProtocolId::E_EQUIP_ALL_1412), req);
}

void QVCharacterShowPanel::EquipAllSucc() {
  if (!m_characterSlotData || !m_characterSlotData->m_pbCharacter) return;
  protocol::Card& card = *m_characterSlotData->m_pbCharacter;
  for (auto& h : m_equipmentSlotEquipAllList) {
    QVCharacterEquipmentSlot* slot = h.Get();
    if (!slot) continue;
    // The answer's creature list may have put it on already.
    const bool worn = std::any_of(card.equipments.begin(), card.equipments.end(),
                                  [&](const protocol::Equipment& e) { return e.pos == slot->m_slotIndex; });
    // Compared by place, so a piece that is already on the card is not added a second time.
    if (!worn) {
      protocol::Equipment e;
      e.itemId = slot->GetItemSerId();
      e.pos = slot->m_slotIndex;
      card.equipments.push_back(e);
    }
    // Comes after the card is changed, because the slot is drawn anew with that card.
    slot->Show(slot->GetItemSerId(), m_characterSlotData->m_pbCharacter, slot->m_slotIndex);
  }
  // The callback captures nothing, so it does not depend on the panel or on the creature still
  // being the same.
  StartCoroutine(qvui::After(0.15f, [] {
    events::Messenger::Broadcast(QVMacro::CST_EQUIP_SUCC);
    events::Messenger::Broadcast(QVMacro::CST_CHARACTER_UPDATE_RED_POINT);
  }));
}

// ---- improve-all ----

std::vector<std::pair<QVCharacterEquipmentSlot*, protocol::Equipment*>> QVCharacterShowPanel::ImprovableSlots() {
  // The pairs point straight into card.equipments. Adding or removing a piece can invalidate them,
  // so callers use the result at once and do not keep it.
  std::vector<std::pair<QVCharacterEquipmentSlot*, protocol::Equipment*>> out;
  if (!m_characterSlotData || !m_characterSlotData->m_pbCharacter) return out;
  protocol::Card& card = *m_characterSlotData->m_pbCharacter;
  const int32_t top = QVItemDataMgr::GetEquipmentMaxImproveLv();
  for (auto& h : m_equipmentSlotList) {
    QVCharacterEquipmentSlot* slot = h.Get();
    if (!slot || slot->IsEmpty() || slot->GetState() != QVCharacterEquipmentSlot::E_EQUIPED) continue;
    auto worn = std::find_if(card.equipments.begin(), card.equipments.end(),
                             [&](const protocol::Equipment& e) { return e.pos == slot->m_slotIndex; });
    // A piece at the top level is left out: with a top of 10, level 9 is listed and level 10 is
    // not.
    if (worn != card.equipments.end() && worn->strengthenLevel < top) out.emplace_back(slot, &*worn);
  }
  return out;
}

void QVCharacterShowPanel::DoImproveAll() {
  // The totals are fields because DoImproveAllNow compares them with the player's gold and ore
  // when the confirmation is tapped.
  m_currGoldCost = 0;
  m_currOreCost = 0;
  const auto slots = ImprovableSlots();
  for (const auto& [slot, worn] : slots) {
    const auto* row = QVItemDataMgr::GetLocalItemInfo(worn->itemId);
    // The cost row is that of the level to be reached: a piece at level 4 is priced by the row for
    // 5 in its quality.
    const auto* cost = row ? QVItemDataMgr::GetEquipmentImproveCostInfo(row->m_qulity, worn->strengthenLevel + 1) : nullptr;
    if (!cost) continue;
    m_currGoldCost += cost->m_goldCost;
    m_currOreCost += cost->m_oreCost;
  }
  if (slots.empty()) {
    Popup("EQ_IMPROVE_NONE");
    return;
  }
  if (!m_improveAllConfirmPanel) return;
  // Removes the cost slots of an earlier opening, which would otherwise pile up in the grid. It
  // also hides the panel, so it has to come before the panel is switched on.
  CloseImproveAllConfirm();
  m_improveAllConfirmPanel->SetActive(true);
  if (m_improveAllContentLabel) m_improveAllContentLabel->set_text(uikit::Localization::Format("EQ_IMPROVE_ALL_TIP", 1));
  if (!m_costSlotsGrid) return;
  // A cost of zero gets no slot, so the grid may hold one entry or two.
  if (m_currGoldCost > 0)
    m_improveAllSlotList.emplace_back(QVUIItemRewardSlot::Create(kGold, m_currGoldCost, m_costSlotsGrid->gameObject()));
  if (m_currOreCost > 0)
    m_improveAllSlotList.emplace_back(QVUIItemRewardSlot::Create(kOre, m_currOreCost, m_costSlotsGrid->gameObject()));
  m_costSlotsGrid->Reposition();
}

void QVCharacterShowPanel::DoImproveAllNow() {
  if (!m_characterSlotData) return;
  QVPlayer* player = QVPlayer::sharedInstance();
  // Having exactly the cost is enough. When both are short the ore window opens, as ore is tested
  // first; the gold popup appears when gold alone is lacking.
  if (player->GetCityOre() >= m_currOreCost && player->GetGold() >= m_currGoldCost) {
    // Place and level are noted instead of pointers, because the card's equipment list may change
    // before the answer arrives. ImproveAllSuccProc uses the noted level to tell whether a piece
    // has been raised yet.
    m_improveAllFrom.clear();
    for (const auto& [slot, worn] : ImprovableSlots()) m_improveAllFrom.emplace_back(slot->m_slotIndex, worn->strengthenLevel);
    protocol::EquipmentOneKeyStrengthenCS req;
    req.cardId = m_characterSlotData->GetSerId();
    QVNetworkProtocol::HttpMgr::HttpCmdWaitingRequest(ToInt(ProtocolId::E_EQUIPMENT_IMPROVE_ALL_1414), req);
  } else if (player->GetCityOre() < m_currOreCost) {
    events::Messenger::Broadcast(QVMacro::CST_SHOW_BUY_ORE_WINDOW);
  } else {
    Popup("GOLD_NOT_ENOUGH");
  }
}

// Shared by the cancel button, the background, a new opening and the reply, so it must also work
// when nothing is open: the list is then empty and hiding the panel again changes nothing.
void QVCharacterShowPanel::CloseImproveAllConfirm() {
  for (auto& h : m_improveAllSlotList)
    if (h) engine::DestroyImmediate(h.Get());
  m_improveAllSlotList.clear();
  if (m_improveAllConfirmPanel) m_improveAllConfirmPanel->SetActive(false);
}

void QVCharacterShowPanel::ImproveAllSuccProc() {
  CloseImproveAllConfirm();
  if (!m_characterSlotData || !m_characterSlotData->m_pbCharacter) return;
  QVCharacterDataMgr* mgr = QVCharacterDataMgr::SharedInstance();
  protocol::Card& card = *m_characterSlotData->m_pbCharacter;
  const auto* species = m_characterSlotData->m_localCharacter;
  // Has to be worked out ahead of the loop below, which changes the levels the power is computed
  // from. Without a species both figures are 0.
  const int32_t before = species ? mgr->GetCombatPowerValue(mgr->GetCharacterAbility(card, *species), card) : 0;
  // One level each, unless the answer's creature list raised it already.
  for (const auto& [index, from] : m_improveAllFrom) {
    // For a noted place 2 at level 4, a piece still at 4 becomes 5, while one that already stands
    // at 5 no longer matches and stays.
    for (protocol::Equipment& e : card.equipments)
      if (e.pos == index && e.strengthenLevel == from) e.strengthenLevel = from + 1;
  }
  // The notes serve one answer; left in place they could be applied to another creature.
  m_improveAllFrom.clear();
  // Sent once the card holds the new levels, so that listeners reading it see them.
  events::Messenger::Broadcast(QVMacro::CST_UPDATE_EQUIPMENT_IMPROVE_LV);
  const int32_t after = species ? mgr->GetCombatPowerValue(mgr->GetCharacterAbility(card, *species), card) : 0;
  QVCombatPowerUpdateWindow::Create(before, after);
}

// The effect hangs on the model's root and not on the model, so it plays without a model too, and
// UpdateAvatar does not destroy it when it swaps the model.
void QVCharacterShowPanel::AddBreakEff() {
  engine::GameObject* root = m_avatarRoot.Get();
  if (!root) return engine::Debug::LogWarning("QVCharacterShowPanel: no model root for the quality-up effect");
  if (engine::GameObject* eff = QVEffectProperty::CreateUiEffect(root, kBreakEffect)) QVGOKillSelf::Create(eff, 3);
}
