#pragma once
// The small widgets the rune screens build on: the tab button, the sort
// menu, the property comparison row, the rune item and the label pairs of
// the acquisition popup. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "client/items_ui/runes/endeavor_popup_records.h"
#include "client/ui/qv_endless_scroll_view.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

namespace endeavor_ui {

using GoHandle = engine::Handle<engine::GameObject>;
using LabelHandle = engine::Handle<uikit::UILabel>;

// Hides the children of the object and destroys them at the end of the frame.
void DestroyChildren(engine::GameObject* go);
// Instantiates a packaged template under the parent (unit scale, origin);
// nullptr (logged) when missing.
engine::GameObject* Spawn(const std::string& asset, engine::GameObject* parent);
// Copies a template object under a parent and shows it.
engine::GameObject* CloneUnder(engine::GameObject* tpl, engine::GameObject* parent);
// The height of the active widgets under the object together.
float ContentHeight(engine::GameObject* root);
std::string Frame();  // "[" + frame number + "]"
// A recycling list under the parent, every line drawn from the first.
engine::GameObject* MakeList(const QVEndlessScrollView::Info& info, engine::GameObject* parent, engine::Vector3 pos);
// Runs fn after that much game time on the application manager's object (a
// persistent stand-in when there is none), so it outlives the popup that
// asked; fn checks that what it touches still exists.
void RunLater(const char* name, float seconds, std::function<void()> fn);

}  // namespace endeavor_ui

class UIBtn {
 public:
  using Callback = std::function<void(enUIBtnType)>;
  UIBtn() = default;
  UIBtn(engine::GameObject* root, enUIBtnType type, Callback onNormal, Callback onBack);

  endeavor_ui::GoHandle m_NormalBtn, m_NormalSelect, m_BackBtn, m_SelfObj;
  enUIBtnState m_BtnState = enUIBtnState::NormalNull;
  enUIBtnType m_BtnType = enUIBtnType::None;
  Callback m_OnClickNormal, m_OnClickBack;

  void F_SetBtn(enUIBtnState state);
  void F_SetVisible(bool visible);
};

struct UIDropDownMenuMode {
  engine::GameObject* v_Parent = nullptr;
  engine::Vector3 v_Pos;
  // Entry text to its action, in insertion order.
  std::vector<std::pair<std::string, std::function<void()>>> v_OnClickCallback;
};

class UIDropDownMenu {
 public:
  static std::unique_ptr<UIDropDownMenu> F_CreateDropDownMenu(UIDropDownMenuMode mode);
  explicit UIDropDownMenu(engine::GameObject* root);

  endeavor_ui::GoHandle m_CurrentBtnObj;
  endeavor_ui::LabelHandle m_CurrentLabel;
  struct UISortTable {
    engine::Handle<uikit::UITable> m_Table;
    engine::Handle<uikit::UISprite> m_BG;
    endeavor_ui::GoHandle m_ItemObj, m_SelfObj;
  } m_SortTable;
  endeavor_ui::GoHandle m_SelfTrans;
  UIDropDownMenuMode m_Mode;

  void SetMode(UIDropDownMenuMode mode);
  void Open();
  void Close();
  void Select(const std::string& text);
  void F_SetVisible(bool visible);
};

class UIPropertyItem {
 public:
  explicit UIPropertyItem(engine::GameObject* root);
  endeavor_ui::LabelHandle m_CurrentLabel, m_NextLabel, m_Name;
  endeavor_ui::GoHandle m_SelfObj;
  void F_SetMode(const LocalDataProto::QVLocalRunesProperty& current, const LocalDataProto::QVLocalRunesProperty* next);
  void F_SetVisible(bool visible);
};

// One rune drawn with its icon, quality frame, stars and level.
class UIEndeavorItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(UIEndeavorItem)
  static constexpr const char* kAsset = "Endeavor/EndeavorItem";

  engine::Handle<uikit::UISprite> item_img, item_Mark, item_bg;
  endeavor_ui::GoHandle btn_item, item_frame;
  std::vector<endeavor_ui::GoHandle> stars;
  endeavor_ui::LabelHandle item_count;
  EndeavorItemModePtr m_Data;
  engine::Handle<uikit::UIGrid> m_StarGrid;
  EndeavorCallback m_OnClick;
  endeavor_ui::GoHandle m_SelectStateObj, m_Select2;

  static UIEndeavorItem* F_Create(engine::GameObject* parent, const EndeavorItemModePtr& mode, EndeavorCallback onClick);
  void F_SetMode(const EndeavorItemModePtr& mode, EndeavorCallback onClick);
  void SetStar(int32_t count);
  void SetLevel(int32_t level);
  void F_HideLevel(bool isHide);
  void SetIconImg(const std::string& name);
  void F_SetWearState();
  void F_SetPosition(float x, float y, float z);
  const EndeavorItemModePtr& F_GetMode() const { return m_Data; }
  void F_SetClickVislble(bool enabled);
  void F_SetMarkVisible(bool show);
  void F_SetSelect2(bool show);
  void F_SetSelectState(bool selected);
  bool F_GetSelectState() const { return m_Data && m_Data->v_SelectStrength; }
  void OnBtnItem();

 protected:
  void Awake() override;
};

class UIRuneAddsDescItem {
 public:
  explicit UIRuneAddsDescItem(engine::GameObject* root);
  endeavor_ui::LabelHandle m_addsName, m_addsValue;
  endeavor_ui::GoHandle v_self;
  void F_SetData(const std::string& name, const std::string& value);
  void F_SetVisible(bool visible);
};

class UIRuneSuitDescItem {
 public:
  explicit UIRuneSuitDescItem(engine::GameObject* root);
  endeavor_ui::LabelHandle m_Name, m_Value;
  void F_SetData(const std::string& name, const std::string& value);
};
