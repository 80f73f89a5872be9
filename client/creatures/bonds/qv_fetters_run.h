#pragma once
// The bond window's logic: the bond groups of the property table in a list
// by tab (two tabs open at a player level), one group's members, level,
// member condition and stat bonuses on the right, the level arrows, the
// unlock and help popups, the picker that puts a creature in, and the look,
// take-out and train buttons. Every change sends the group's whole new
// member text (1742). The level shown is computed here for display only; the
// server keeps the groups. Main thread only.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "client/ui/qv_reply_table.h"
#include "generated/config/records.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

class QVFettersRun : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVFettersRun)
  static constexpr const char* kCellAsset = "Windows/QVFettersSan";
  static constexpr const char* kPickerAsset = "Windows/QVFettersUpElf";
  static constexpr const char* kPickerCellAsset = "Windows/ElfCenterIcon";
  enum FettersType { FETTERS_TYPE_ALL = 1, FETTERS_TYPE_TX = 2, FETTERS_TYPE_JG = 3, FETTERS_TYPE_FY = 4, MAX = 5 };
  // Set when a creature was taken out of a team while the bonds window
  // stood; the window takes it on its next team update.
  static bool& downPet();

  FettersType m_FettersType = FETTERS_TYPE_ALL;
  int32_t m_nowGrounpId = 0;
  int32_t m_nowGrounpLv = 1;
  int32_t m_maxGrounpLv = 4;
  int32_t m_pos = 1;
  std::string info;
  std::string m_nowName;
  int32_t m_FirstEnter = 0;
  std::vector<engine::Handle<engine::GameObject>> m_Obj;   // "Obj0" … "Obj22"
  std::vector<engine::Handle<uikit::UILabel>> m_Label;     // "Label0" … "Label10"
  engine::Handle<uikit::UISprite> m_UISprite;              // the element icon
  engine::Handle<uikit::UIGrid> m_listGrid;
  std::map<int32_t, engine::Handle<engine::GameObject>> m_DicObjIcon1;  // group id -> list cell
  std::map<int32_t, engine::Handle<engine::GameObject>> m_DicObjIcon2;  // position index -> species icon
  std::map<int32_t, engine::Handle<engine::GameObject>> m_DicObjIcon3;  // position index -> member icon
  std::map<int32_t, engine::Handle<engine::GameObject>> m_DicObjIcon5;  // 0 -> the open picker
  engine::Handle<engine::GameObject> m_nowSelectObj;    // the selected position's cell
  int64_t m_selectPetId = 0;
  engine::Handle<engine::GameObject> m_upElfSelectObj;  // the picked picker cell
  engine::Handle<engine::GameObject> m_downElfObj;      // the picker cell sent to the take-out window
  int32_t m_TwoEnterLv = 0, m_ThreeEnterLv = 0;         // player levels that open the attack and defence tabs

  static QVFettersRun* m_self;
  // The group's level 0 to 4: levels tried from the top, a missing condition row passed over.
  static int32_t GetGroupLv(const protocol::Group& group);
  static const protocol::Group* GetGroup(int32_t groupId);
  static int32_t MaxLevel(const LocalDataProto::QVVxGroupData& row);
  // The level-1 member condition of the group; 0 without one.
  static int32_t GetMinQuality(int32_t groupId);
  static int32_t GetMinStar(int32_t groupId);
  // The percent shown for a fraction: times 100 plus 0.5, truncated.
  static int32_t Percent(float fraction) { return static_cast<int32_t>(fraction * 100.0f + 0.5f); }

  void SetLocalUIData();
  void SetRightUI(int32_t groupId, int32_t level);
  void SetRightUpUI(int32_t groupId, int32_t level);
  void SetRightUpUISan(int32_t statType, float fraction);
  void GetGroupTip(const protocol::Group* group, int32_t level);
  void SetRightDownIconUI(int32_t groupId);
  void SetRightDownUI(int32_t groupId);
  void OnClickRightIconBtn(int32_t pos);
  void OnClickDownBtn();
  void OnClickLeftBtn();
  void OnClickRightBtn();
  void OnClickLeftZhBtn(int32_t groupId, int32_t level);
  void OnClickLeftZhBtn(engine::GameObject* cell, int32_t groupId);
  // The level a group's entry opens at: its level, 1 before it is raised.
  static int32_t ShownLevel(int32_t groupId);
  void OpenRuleBtn(int32_t groupId);
  void OnClickAllBtn();
  void OnClickSpecialBtn();
  void OnClickAttackBtn();
  void OnClickDefenseBtn();
  void OnClickAttack1Btn();
  void OnClickDefense1Btn();
  void OnClickLookBtn();
  void OnClickCultureBtn();
  void OnClickUpElfBtn(engine::GameObject* cell);
  void OnClickUpElfNoBtn();
  void OnClickUpElfYesBtn();

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void OnFettersResp();
  void Send(std::string text);
  engine::Routine ElfCenterRuning();
  engine::GameObject* Layout() const;
  std::vector<std::string> Members() const;
  void SwitchTab(FettersType type);
  void SetShown(size_t obj, bool on) {
    if (obj < m_Obj.size() && m_Obj[obj]) m_Obj[obj]->SetActive(on);
  }
  void OpenPicker();
  // The owned creature standing in the selected position; none when empty.
  std::shared_ptr<protocol::Card> SelectedMember() const;
  // The species the shown group asks for at a position (from 1), 0 when none.
  int32_t SpeciesAtPos(int32_t pos) const;
  QVReplyTable m_replies{"QVFettersRun"};
};
