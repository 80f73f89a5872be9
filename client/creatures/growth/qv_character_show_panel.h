#pragma once
// The left half of the creature detail window: the creature's turnable
// model drawn into a texture, its name, level, experience, power, element,
// condition badge, stars and improve pips, the held items, the follow check
// and the equip-all action. The window calls Show for each creature it
// shows. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "client/creatures/growth/qv_character_equipment_slot.h"
#include "client/creatures/qv_ui_character_slot.h"
#include "client/ui/qv_reply_table.h"
#include "client/ui/qv_ui_item_slot.h"
#include "generated/protocol/messages.h"
#include "platform/engine/camera.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

class QVCharacterShowPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVCharacterShowPanel)
  static constexpr const char* kAsset = "Characters/CharacterShowPanel";
  static constexpr int kTextureWidth = 406;
  static constexpr int kTextureHeight = 398;
  static constexpr int kTextureDepth = 32;

  std::shared_ptr<QVUICharacterBaseItem> m_characterSlotData;
  engine::Handle<engine::GameObject> m_avatar;
  engine::Handle<engine::GameObject> m_container;  // made with the model
  std::vector<engine::Handle<QVCharacterEquipmentSlot>> m_equipmentSlotList;
  std::vector<engine::Handle<uikit::UISprite>> m_improveLvItemList;
  std::vector<engine::Handle<engine::GameObject>> m_starItemList;
  std::vector<engine::Handle<QVCharacterEquipmentSlot>> m_equipmentSlotEquipAllList;
  std::function<void()> m_eatExpPotionBtnCB;
  bool m_followPet = false;

  engine::Handle<engine::GameObject> m_avatarRoot;
  engine::Handle<engine::GameObject> m_avatarCollider;
  engine::Handle<engine::Camera> m_camera;
  engine::Handle<uikit::UITexture> m_characterTextrue;
  engine::Handle<engine::GameObject> m_characterRootTrans;
  engine::Handle<uikit::UILabel> m_nameLabel, m_lvLabel, m_leftLabel, m_lvExpLabel, m_powerLabel, m_statusLabel;
  engine::Handle<uikit::UIProgressBar> m_lvExpSlider;
  engine::Handle<uikit::UISprite> m_attrTypeSprite, m_statusSprite;
  engine::Handle<engine::GameObject> m_expNode;
  engine::Handle<uikit::UIGrid> m_improveLvGrid, m_starGrid;
  engine::Handle<engine::GameObject> m_improveLvItem, m_starPrefab, m_slotsRootTrans;
  engine::Handle<engine::GameObject> m_checkPetFollowBtn, m_checkPet;
  // The two held-item places: an add button, or the item.
  engine::Handle<engine::GameObject> m_leftTakeBtn, m_rightTakeBtn;
  engine::Handle<QVUIItemBaseSlot> m_leftItemSlot, m_rightItemSlot;
  engine::Handle<engine::GameObject> m_improveAllBtn, m_equipAllBtn, m_eatExpPotionBtn;
  // The improve-all confirmation and its cost slots.
  engine::Handle<engine::GameObject> m_improveAllConfirmPanel, m_improveAllConfirmBtn, m_improveAllCancelBtn,
      m_improveAllBgCollider;
  engine::Handle<uikit::UILabel> m_improveAllContentLabel;
  engine::Handle<uikit::UIGrid> m_costSlotsGrid;
  std::vector<engine::Handle<engine::GameObject>> m_improveAllSlotList;
  int32_t m_currGoldCost = 0;
  int32_t m_currOreCost = 0;
  // Side buttons whose screens belong to other areas: logged until they land.
  engine::Handle<engine::GameObject> m_TrainingBtn, m_sharePetBtn, m_PropertyBtn, m_mageBtn, m_runeBtn, m_zskillBtn,
      m_tianZiBtn, m_petStoneBtn;

  static QVCharacterShowPanel* Create(engine::GameObject* parent, engine::Vector3 rootPosition, bool showImproveAllBtn,
                                      bool showEquipAllBtn);
  void Show(std::shared_ptr<QVUICharacterBaseItem> slotData, bool isUpgradeQuality = false);
  void SetStatus(const protocol::Card& card);
  // The condition badge of a creature: fainted, its last condition, or none.
  static void ShowCondition(uikit::UISprite* sprite, uikit::UILabel* label, const protocol::Card& card);
  void HideExpProgress(bool show);
  void UpdateStarLv();
  // The quality-up effect on the model, gone after 3 s.
  void AddBreakEff();
  static constexpr const char* kBreakEffect = "Effects/UI/VX_Eff_UIEff_VxUI_QualityIncrease";
  static constexpr const char* kImproveEffect = "Effects/UI/JW_Eff_UI_PetUI_PetStrengthen_4";
  void OnFollowCheck();
  void DoEquipAll();
  void DoImproveAll();
  void DoImproveAllNow();
  void CloseImproveAllConfirm();
  // The choose window's confirmations: the item put on shows in its place.
  void LeftTakeFinish();
  void RightTakeFinish();
  int32_t m_wearItemId = 0;  // the item of the last CAST_WEAR_ITEM
  // Beside the name: opens the rename window for an owned creature.
  engine::Handle<engine::GameObject> m_renameBtn;
  void OpenRename();
  // Reads the window's creature again: its power and name.
  void OnTeamChanged();

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void UpdateAvatar();
  void ShowName();
  void ShowZSkillBtn();
  // The improve pips: the first `lit` lit, the rest grey.
  void LightPips(int lit);
  void OnImproveAnim(int32_t level);
  engine::GameObject* MakeStar(int index, bool mega);
  void SetTakeItem(const protocol::Card& card);
  void ShowTakeItem(bool left, int32_t itemId);
  void ShowTakeBtn(bool left);
  QVReplyTable m_replies{"QVCharacterShowPanel"};
  void EquipAllSucc();
  void ImproveAllSuccProc();
  // The worn equipment improve-all raises: below the top level, with its current level.
  std::vector<std::pair<QVCharacterEquipmentSlot*, protocol::Equipment*>> ImprovableSlots();
  // Each costed slot's level when the request went, by slot index.
  std::vector<std::pair<int32_t, int32_t>> m_improveAllFrom;
  engine::Routine StarGained();
};
