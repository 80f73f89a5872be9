#pragma once
// The special-skill window of one owned creature: grade nodes on a slider,
// the grade looked at (power, hit rate, description), its costs and, at node
// grades, the buff choice. It sends the raise (22014) and the buff change
// (22015) and redraws from the creature store 0.2 s after a success; the
// server decides everything. A stand-alone object, destroyed when closed.
// Main thread only.

#include <cstdint>
#include <vector>

#include "client/ui/qv_reply_table.h"
#include "generated/config/records.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

class ZSkillWin;
class PropertyItem;

class ZSkillNode : public engine::Component {
 public:
  ENGINE_CLONEABLE(ZSkillNode)
  engine::Handle<uikit::UILabel> mLvLbl;
  engine::Handle<uikit::UISprite> mBgSpt;
  engine::Handle<engine::GameObject> mClickObj;
  int mIndex = 0;
  ZSkillWin* m_skillWin = nullptr;
  const LocalDataProto::QVLocalZMoveInfo* m_zSkillInfo = nullptr;

  void Init(int index, const LocalDataProto::QVLocalZMoveInfo* row, ZSkillWin* win);
  void Show(int32_t lv);
  void HandleClick();
  int32_t SkillLv() const { return m_zSkillInfo ? m_zSkillInfo->m_skillGrade : mIndex; }

 protected:
  void Awake() override;
};

class ZSkillToggle : public engine::Component {
 public:
  ENGINE_CLONEABLE(ZSkillToggle)
  engine::Handle<uikit::UILabel> m_ablityDes;
  int m_buffId = 0;
  engine::Handle<uikit::UIToggle> m_uiToggle;

  void Show(int buffId);
  void AddActiveText();
  uikit::UIToggle* UiToggle() const { return m_uiToggle.Get(); }
  bool IsToggleActive() const { return m_uiToggle && m_uiToggle->value(); }
  int GetBuffId() const { return m_buffId; }

 protected:
  void Awake() override;
};

class ZSkillWin : public engine::Component {
 public:
  ENGINE_CLONEABLE(ZSkillWin)
  static constexpr const char* kAsset = "Characters/ZSkillPanelUIRoot";
  static constexpr const char* kMatSlotAsset = "Backpack/UIBreakMatSlot";
  static constexpr int32_t kDefaultMaxLv = 15;

  engine::Handle<engine::GameObject> CloseBtn, UpBtn, NodeArrow;
  engine::Handle<uikit::UILabel> UpBtnLbl, SkillName, SkillLv, PowerValue, HitRateValue, LbDesc, NormalNodeDes;
  engine::Handle<uikit::UIGrid> NodeGrid, MetItemGrid, ToggleGrid;
  engine::Handle<uikit::UISlider> NodeSlider;
  engine::Handle<ZSkillNode> NodeSource;
  engine::Handle<PropertyItem> SkillProperty;
  engine::Handle<ZSkillToggle> SkillToggleSource;

  const LocalDataProto::QVLocalActiveSkillInfo* m_curSkillInfo = nullptr;
  std::vector<const LocalDataProto::QVLocalZMoveInfo*> m_curZMoveList;
  const LocalDataProto::QVLocalZMoveInfo* m_curMaxLvZMoveInfo = nullptr;
  const LocalDataProto::QVLocalZMoveInfo* m_curChooseZMoveInfo = nullptr;
  std::vector<engine::Handle<ZSkillNode>> m_nodeList;
  bool m_upgrade = false;
  protocol::Card m_card;
  bool m_hasCard = false;

  static ZSkillWin* m_self;  // the open window, for tests and callers
  // Opens the window on the creature; a species without a special skill shows "ZSKILL_NOT_OPEN".
  static ZSkillWin* CreatWindow(const protocol::Card* card);

  void InitData(const protocol::Card& card);
  void ShowWin();
  void NodeClick(int position);
  int32_t CurrentSkillLv() const { return m_hasCard ? m_card.zSkillGrade : 0; }
  int32_t MaxSkillLv() const {
    return m_curZMoveList.empty() ? kDefaultMaxLv : static_cast<int32_t>(m_curZMoveList.size());
  }
  int32_t TargetLv() const { return CurrentSkillLv() < MaxSkillLv() ? CurrentSkillLv() + 1 : CurrentSkillLv(); }
  void UpBtnClick();
  void CloseBtnClick() { CloseWin(); }
  void CloseWin();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void ShowWinInfoByNode(const LocalDataProto::QVLocalZMoveInfo* row);
  void ShowSkillLv(int32_t grade);
  void ShowSkillAbility(const LocalDataProto::QVLocalZMoveInfo& row);
  void CreateUpgradeItems(const LocalDataProto::QVLocalZMoveInfo& row);
  void ShowSkillNode(int32_t lv);
  void ShowLittleArrow(const LocalDataProto::QVLocalZMoveInfo* row);
  void RedrawLater();
  engine::Routine DelayShowWin();
  int32_t Grade(const LocalDataProto::QVLocalZMoveInfo* row) const { return row ? row->m_skillGrade : 0; }
  bool m_shown = false;
  QVReplyTable m_replies{"ZSkillWin"};
};
