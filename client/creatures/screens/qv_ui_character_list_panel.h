#pragma once
// The collection page of the heroes window: every owned creature (improve
// materials aside) and, below a second title, every summonable species of
// which no family member is owned, with its pieces and a summon button
// (1408), in one two-column list. The count reads owned of all, and a red
// dot lights while a creature can grow or a species can be summoned.
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/creatures/qv_ui_character_slot.h"
#include "client/ui/qv_reply_table.h"
#include "generated/config/records.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_widget.h"

class QVCharacterSmallEquipmentItem;

class QVUICharacterSummonedItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVUICharacterSummonedItem)
  static constexpr const char* kAsset = "Characters/SummonedCharacterItem";

  engine::Handle<uikit::UILabel> m_nameLabel;
  engine::Handle<uikit::UISprite> m_rareSprite;
  engine::Handle<engine::GameObject> m_equipmentsRootTrans;
  engine::Handle<QVUICharacterBaseSlot> m_slotCS;
  std::vector<engine::Handle<QVCharacterSmallEquipmentItem>> m_equipmentItemList;
  std::shared_ptr<QVUICharacterBaseItem> m_characterSlotData;

  static QVUICharacterSummonedItem* Create(engine::GameObject* parent, const std::string& name);
  // Fills the entry; answers the species' family key.
  int32_t Show(std::shared_ptr<protocol::Card> card);
  void CreateEquipmentItems();
  void OnClick();
  bool HasRedPoint() const;
  int32_t GetLv() const;
  int32_t GetStar() const;
  int32_t GetRare() const;
  int32_t GetQuality() const;

 protected:
  void Awake() override;
};

class QVUICharacterUnsummonItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVUICharacterUnsummonItem)
  static constexpr const char* kAsset = "Characters/UnSummonCharacterItem";

  engine::Handle<uikit::UILabel> m_nameLabel, m_pieceLabel;
  engine::Handle<uikit::UIProgressBar> m_slider;
  engine::Handle<engine::GameObject> m_summonBtn, m_bgCollider;
  engine::Handle<uikit::UISprite> m_rareSprite;
  engine::Handle<QVUICharacterBaseSlot> m_slotCS;
  std::shared_ptr<QVUICharacterBaseItem> m_characterSlotData;
  static int32_t m_staCurrSummonId;

  static QVUICharacterUnsummonItem* Create(engine::GameObject* parent, const std::string& name);
  void Show(const LocalDataProto::QVLocalCharacterInfo& species);
  void UpdatePieces();
  void DoSummonEvent();
  void BgOnClick();
  int32_t GetRare() const;
  int32_t GetSummonStar() const;
  float BarValue() const;

 protected:
  void Awake() override;
};

class QVUICharacterListPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVUICharacterListPanel)
  static constexpr const char* kAsset = "Characters/CharacterListPanel";

  engine::Handle<engine::GameObject> m_colletedTitleTrans, m_uncolletedTitleTrans, m_redPoint, m_uiPanel;
  engine::Handle<uikit::UILabel> m_amountLabel;
  std::vector<int32_t> m_existCharacterKeyList;
  std::vector<engine::Handle<QVUICharacterSummonedItem>> m_summonedItemList;
  std::vector<engine::Handle<QVUICharacterUnsummonItem>> m_unsummonItemList;
  bool directToUnsummon = false;

  void Show();
  void ResetAllItemsPosition();
  void UpdateUnsummonItemPieces();
  bool IsCollected(int32_t key) const;
  void SortSummonedItems();
  void SortUnsummonItems();
  void UpdateRedPoint();
  QVReplyTable m_replies{"QVUICharacterListPanel"};
  void DoSummonSuccProc();

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine DelaySummonSucc();
  bool m_started = false;
};
