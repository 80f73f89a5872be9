/*
 * Carries input and callbacks from the rune screens into their popups. The opener fills a record
 * and hands it over as a shared base pointer, and the popup casts it back to the concrete type, so
 * record and popup have to match. The enums and the state struct at the end drive the left list
 * panel.
 */
#pragma once
// The records the rune screens open their popups with (each names its
// template), and the list panel's state record.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/items/runes/endeavor_item_mode.h"
#include "client/ui/qv_popup_framework.h"
#include "client/ui/qv_small_widgets.h"

using EndeavorCallback = std::function<void(const EndeavorItemModePtr&)>;

class WP_CheckRunePopupData : public WindowPopupModeBase {
 public:
  std::string v_PrefabPath() const override { return "UIWindows/CheckRunePopup"; }
  std::shared_ptr<protocol::Card> v_showCard;
};

class WP_EndeavorData : public WindowPopupModeBase {
 public:
  std::string v_PrefabPath() const override { return "Endeavor/QVWindowEndeavorPopup"; }
  std::shared_ptr<protocol::Card> v_CurrentCard;
  EndeavorList v_List;      // the rune bag
  EndeavorList v_WearList;  // the creature's runes
};

class WP_EndeavorItemInfoData : public WindowPopupModeBase {
 public:
  std::string v_PrefabPath() const override { return "Endeavor/EndeavorItemInfoPopup"; }
  EndeavorItemModePtr v_ItemInfo;
  // Optional second rune; if set, a second panel with the take-off button is added.
  EndeavorItemModePtr v_WearPartItemInfo;
  // Decides whether the first panel's button takes the rune off or puts it on.
  bool v_IsWear = false;
  EndeavorCallback v_OnClickStrengthen, v_OnClickWear, v_OnClickDown;
};

class WP_EndeavorRuneAcquireInfoData : public WindowPopupModeBase {
 public:
  std::string v_PrefabPath() const override { return "Endeavor/EndeavorRuneAcquirePopUp"; }
  EndeavorList v_List;
};

class WP_EndeavorStrengthSuccessData : public WindowPopupModeBase {
 public:
  std::string v_PrefabPath() const override { return "Endeavor/EndeavorStrengthenSuccessPanel"; }
  std::shared_ptr<const protocol::Rune> v_Rune;
};

class WP_RuneFuseTargetSelectPanel : public WindowPopupModeBase {
 public:
  std::string v_PrefabPath() const override { return "Endeavor/qvRuneFuseTargetSelectPanel"; }
  std::function<void(int32_t)> onClickBack;
};

class WP_UISelectPanelData : public WindowPopupModeBase {
 public:
  std::string v_PrefabPath() const override { return "Endeavor/QVWindowStriveScreen"; }
  std::function<void(const std::vector<Quality>&, const std::vector<int32_t>&, const std::vector<bool>&)> onClickSelect;
  std::function<void(const std::vector<Quality>&, const std::vector<int32_t>&, const std::vector<int32_t>&,
                     const std::vector<bool>&)>
      onClickSelect2;
  // Button states from the previous confirmation; empty the first time.
  std::vector<bool> BtnSelect;
  bool v_isAcquireWay = false;
};

// Type lists the sets, SelectType the runes of one set, Pos those of one position; the last two
// choose material.
enum class enStateType : int32_t { Type = 0, SelectType = 1, Pos = 2, Strength = 3, Fuse = 4 };
// Back is given to the type tab while a single set is open.
enum class enUIBtnState : int32_t { NormalSelect = 0, NormalNull = 1, Back = 2 };
enum class enUIBtnType : int32_t { None = 0, Type = 1, Pos = 2 };

// v_ItemType matters only in SelectType and v_ItemPos only in Pos; otherwise they keep old values.
struct UIPanelState {
  enStateType v_StateType = enStateType::Type;
  int32_t v_ItemType = 0;
  enEndeavorPosType v_ItemPos = enEndeavorPosType::Top;
};
