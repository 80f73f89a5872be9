#pragma once
// The mount tab of the collection hub: every mount of the personality table,
// the ridden one first, then the ones held or with all four debris kinds,
// then by debris kinds held; the selected mount's speed and encounter
// factors, its combine view (debris slots and the forging request 1141) or
// its ride view (1440), and a turnable preview of the trainer riding it.
// Also the pieces the cultivation tab shares with it. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "client/net/qv_protocol.h"
#include "generated/config/records.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

class QVEntityAppearence;

// What both mount tabs share: lookups, the ride reply's notice and the
// preview of the trainer on the mount.
namespace QVMountShared {
// First mount of the table whose creature is `petId`, or null.
const LocalDataProto::QVMountInfo* MountByPetId(int32_t petId);
// The mount's condition row, or null.
const LocalDataProto::QVMountConditionInfo* ConditionOf(const LocalDataProto::QVMountInfo& mount);
// "150%" for 1.5.
std::string Percent(float factor);
// The notice of a ride reply: riding `id` (above 0), or leaving `before`.
void ShowRideTip(int32_t id, int32_t before);
// The mount model under `root` with the trainer at its riding point, the
// rider playing `pose`; models that cannot be made are logged and left out.
struct Preview {
  engine::Handle<engine::GameObject> mount;
  engine::Handle<QVEntityAppearence> rider;
};
Preview BuildPreview(engine::GameObject* root, int32_t petId, const std::string& pose);
// Rebuilds the rider of a preview (the old one goes at once).
void RebuildRider(engine::GameObject* root, Preview& preview, const std::string& pose);
void DestroyChildren(engine::GameObject* go);
// Turns the preview's mount by a drag of `dx` about its vertical axis.
void TurnPreview(const Preview& preview, float dx);
// A tab's panel from its asset under `parent`, at its origin and scale one,
// carrying `T`; nullptr when the asset is missing.
template <class T>
engine::GameObject* CreateTab(const char* asset, const char* owner, engine::GameObject* parent);
}  // namespace QVMountShared

class MountDebrisItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(MountDebrisItem)
  engine::Handle<uikit::UISprite> Item;
  engine::Handle<uikit::UILabel> LbNum;
  const LocalDataProto::QVLocalItemInfo* m_data = nullptr;
  int32_t m_curNum = 0, m_needNum = 0;

  void Init(int32_t itemId);
  void SetNumOfCur(int32_t held, int32_t needed);
  bool IsGray() const { return m_gray; }

 protected:
  void Awake() override;

 private:
  bool m_gray = true;
};

class MountItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(MountItem)
  engine::Handle<uikit::UISprite> Icon, MountIconBg, Bg;
  engine::Handle<uikit::UILabel> LbName, LbCurNum;
  engine::Handle<engine::GameObject> SelectObj;
  bool isGray = true;
  const LocalDataProto::QVMountInfo* m_QVMountInfo = nullptr;
  const LocalDataProto::QVMountConditionInfo* m_unlockInfo = nullptr;
  int32_t m_index = 0;
  int32_t m_curHaveDebris = 0;
  static inline engine::Handle<MountItem> m_curMountItem;

  void Init(const LocalDataProto::QVMountInfo* mount, int32_t index);
  void SetItemGray();
  void ItemActive();
  // Debris kinds of the mount item's recipe the backpack holds.
  int32_t IsHaveNum() const;
  void CurItemClick();
  // The mount item is in the backpack.
  bool Owned() const;

 protected:
  void Awake() override;
};

class MountPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(MountPanel)
  static constexpr const char* kAsset = "Windows/QVMountPanel";
  static constexpr int kDebrisKinds = 4;

  engine::Handle<engine::GameObject> MountItemModel, AvataRoot, CombinePanel, CombineBtn, RidePanel, RideBtn,
      CancelRideBtn, Tips, m_avatarCollider;
  engine::Handle<uikit::UIGrid> MountGrid;
  engine::Handle<uikit::UILabel> LbTips, LbSpeed, LbYuguai;
  std::vector<engine::Handle<MountDebrisItem>> ChipItems;
  QVMountShared::Preview m_preview;
  const LocalDataProto::QVMountConditionInfo* unlockInfo = nullptr;
  int32_t m_curMountId = 0;
  std::vector<engine::Handle<MountItem>> m_items;  // in list order

  // The panel under `parent` (the hub's mount tab).
  static engine::GameObject* Create(engine::GameObject* parent);

  void Init();
  void ShowPanel(MountItem* item);
  void Reset();
  void SetRideTips(const LocalDataProto::QVMountInfo& mount);
  void InitChipItems(const LocalDataProto::QVMountConditionInfo& condition);
  void CombineBtnClick();
  void RideBtnClick();
  void CancelRideBtnClick();
  void SuccessCompound();
  void AvatarOnDrag(float dx);
  // The rider's pose for a mount item.
  static std::string RiderPose(int32_t mountItemId);
  static std::vector<MountItem*> Paixu(std::vector<MountItem*> list);
  static std::string SortKey(int position);

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void NetworkProc(const QVNetworkProtocol::QVProtocol::RspMsgCntx& rsp);
  std::string Pose() const;
  bool m_started = false;
  bool m_sending = false;
};
