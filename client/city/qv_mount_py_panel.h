#pragma once
// The mount training tab of the collection hub: the server's owned mounts
// (251008) first, the selected mount's level, the points of its stage, the
// costs and requirement of its next level (266000), its bonus, and the
// window that sums the bonuses of all owned mounts with the power they add.
// Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/city/qv_mount_panel.h"
#include "generated/protocol/messages.h"
#include "platform/uikit/ui_controls.h"

class MountPyItem : public QVMountEntry<MountPyItem> {
 public:
  ENGINE_CLONEABLE(MountPyItem)
  static constexpr QVMacro kSelectedEvent = QVMacro::CST_PYMOUNT_ITEM;
  engine::Handle<uikit::UILabel> LbMoveSpeed, LbType;
  engine::Handle<engine::GameObject> NullBg;
  bool m_isHave = false;
  std::string NameStr;
  LocalDataProto::QVMountUpgradeConditionsInfo m_curConditionData;
  std::optional<LocalDataProto::QVMountUpgradeConditionsInfo> m_nextConditionData;
  // What the panel reads of the entry.
  bool IsHave() const { return m_isHave; }
  const LocalDataProto::QVMountUpgradeConditionsInfo& CurConditionData() const { return m_curConditionData; }
  const std::optional<LocalDataProto::QVMountUpgradeConditionsInfo>& NextConditionData() const { return m_nextConditionData; }

  void Init(const LocalDataProto::QVMountInfo* mount, const std::optional<protocol::Mount>& owned);
  void SetItemGray();
  void ItemActive();

 protected:
  void Awake() override;
};

class QVMountAttriAddWin : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVMountAttriAddWin)
  static constexpr const char* kAsset = "Characters/Research/MountAttriAddWin";
  static constexpr int kKinds = 6;
  engine::Handle<engine::GameObject> CloseBtn, IKnowBtn;
  engine::Handle<uikit::UILabel> LbPower;
  std::vector<engine::Handle<uikit::UILabel>> AddAttris;

  static QVMountAttriAddWin* CreateWin();
  void Init(const std::vector<protocol::Mount>& owned);
  void CloseWinClick();
  // The bonus sums of kinds 1 to 6 (index 0 is kind 1).
  static std::vector<int32_t> Sums(const std::vector<protocol::Mount>& owned);

 protected:
  void Awake() override;
};

class MountPyPanel : public QVMountTab<MountPyItem> {
 public:
  ENGINE_CLONEABLE(MountPyPanel)
  static constexpr const char* kAsset = "Windows/QVMountPyPanel";
  static constexpr int kPointsWidth = 394;

  engine::Handle<engine::GameObject> AttriAddBtn, UpgradeBtn, AddPointRoot, AddPointObj, UpConditionObj, UpTopObj;
  engine::Handle<uikit::UIGrid> materialGrid;
  engine::Handle<uikit::UILabel> LevelName, LbAddType, LbLevelLimit, LbAttriType, LbAttriValue;
  engine::Handle<uikit::UISlider> curGressSlide;
  std::vector<protocol::Mount> m_canRideMountId;
  int32_t m_oldPowerValue = 0, m_newPowerValue = 0;

  static engine::GameObject* Create(engine::GameObject* parent);

  MountPyPanel() : QVMountTab("MountPyPanel") {}
  void Init();
  void ShowPanel(MountPyItem* item) override;
  void Reset();
  void SetAddPoints(const LocalDataProto::QVMountUpgradeConditionsInfo& c);
  void SetUpCondition(const std::optional<LocalDataProto::QVMountUpgradeConditionsInfo>& n,
                      const LocalDataProto::QVMountUpgradeConditionsInfo& c);
  void UpgradeBtnClick();
  void UpgradeAction(const protocol::MountLevelUpSC& up);
  void AttriAddBtnClick();
  void AddPowerWindow();
  static std::string PlayPlayerMountIdleAnim(int32_t petId);

 protected:
  void Awake() override;
  void Start() override;

 private:
  void DeclareReplies() override;
  std::string Pose() const override;
  bool m_sending = false;
};
