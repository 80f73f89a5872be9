#pragma once
// The field state panel of the map HUD outside towns: up to six cards of the
// adventure team with health and experience bars, dragged sideways to
// reorder the team (saved at once), the recover button with its free count,
// the right-hand buttons, and the fold that slides them out and back.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/creatures/qv_character_data_mgr.h"
#include "client/ui/qv_reply_table.h"
#include "client/world/qv_field_recovery.h"
#include "client/world/qv_scene_data_mgr.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_drag_drop.h"

namespace uikit {
class UIGrid;
class UILabel;
class UIProgressBar;
class UISprite;
}  // namespace uikit
class QVCheckFieldCardBtnMgr;
class QVFieldStatePanel;

class QVFieldCardItem : public uikit::UIDragDropItem {
 public:
  ENGINE_CLONEABLE(QVFieldCardItem)
  static constexpr const char* kAsset = "Characters/Field/fieldCardItem";
  enum CARDTYPE : int32_t { E_NONE = 0, E_HAVE = 1 };

  engine::GameObject* m_noneCardState = nullptr;
  engine::GameObject* m_haveCardState = nullptr;
  engine::GameObject* m_petSlot = nullptr;
  uikit::UIProgressBar* m_hpProgress = nullptr;
  uikit::UIProgressBar* m_expProgress = nullptr;
  std::shared_ptr<protocol::Card> m_cardInfo;
  CARDTYPE m_cardType = E_NONE;
  engine::Vector3 m_oldTransform;
  QVFieldStatePanel* m_panel = nullptr;

  void Show(std::shared_ptr<protocol::Card> card, bool draggable);
  void RefreshFromCard();

  void OnClick() override;

 protected:
  void Awake() override;
  void OnDestroy() override;
  void OnDragDropStart() override;
  void OnDragDropMove(uikit::Vector2 delta) override;
  void OnDragDropRelease(engine::GameObject* surface) override;
  void OnDragDropEnd() override;

 private:
  void SnapBackPastEmptySlots();
};

class QVFieldStatePanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVFieldStatePanel)
  static constexpr const char* kAsset = "CityLayout/FieldStatePanel";
  static constexpr const char* kRecoverButtonAsset = "CityLayout/RecoverButton";
  static constexpr const char* kRecoverEffect = "Effects/UI/VX_Eff_UIEff_VxUI_Recover_OutSide";
  static constexpr int m_pveMaxCards = 6;
  static constexpr float CST_ITEM_WIDTH = 110;

  static QVFieldStatePanel* GetInstance() { return s_instance; }
  // The panel from its asset under the HUD's field button group.
  static QVFieldStatePanel* Create(engine::GameObject* parent);

  void Show();
  bool FoldBtnIsOn() const { return m_foldBtnIsOn; }
  void FoldBtnOnClick();
  void OnRecoverClick();
  // The recovery itself (after the dialog for a paid one).
  void Recover(bool paid, int32_t price);
  void OnCardClick(QVFieldCardItem* card);
  // Saves the adventure team in the grid's order of the cards (1502).
  void SaveTeamFromGrid();
  void ResetGrid();
  void RefreshRecoverLabel();
  bool recoverPending() const { return m_recoverPending; }

  uikit::UIGrid* m_cardItemNode = nullptr;
  engine::GameObject* m_undragableItemsRoot = nullptr;
  engine::GameObject* ButtomRoot = nullptr;
  engine::GameObject* m_dragRoot = nullptr;
  engine::GameObject* m_backCityBtn = nullptr;
  engine::GameObject* m_eggBtn = nullptr;
  engine::GameObject* m_shopBtn = nullptr;
  engine::GameObject* m_spriteCenterBtn = nullptr;
  engine::GameObject* m_backPackBtn = nullptr;
  engine::GameObject* m_showHideBtn = nullptr;
  uikit::UISprite* m_showSprite = nullptr;
  engine::Handle<engine::GameObject> m_recoverBtn;
  uikit::UILabel* m_recoverLabel = nullptr;
  QVCharacterDataMgr::CardList m_pveCardList;
  std::vector<engine::Handle<engine::GameObject>> m_cardItemList;
  std::vector<engine::Handle<engine::GameObject>> m_haveCardItemList;
  std::vector<engine::GameObject*> m_rightBtnsList;
  QVRecoverCounters m_counters;
  int32_t expendCrystalCount = 0;
  bool m_foldBtnIsOn = true;
  const LocalDataProto::QVLocalVXAreaInfo* m_curAreaInfo = nullptr;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void MakeCard(int index, std::shared_ptr<protocol::Card> card);
  void MakeRecoverButton();
  void Recovered();
  QVReplyTable m_replies{"QVFieldStatePanel"};
  void BroadcastRecoverField();
  void OnBackpack();

  static inline QVFieldStatePanel* s_instance = nullptr;
  bool m_bound = false;
  bool m_recoverPending = false;
};
