#pragma once
// The mount tab of the collection hub: every mount of the personality table,
// the ridden one first, then the ones held or with all four debris kinds,
// then by debris kinds held; the selected mount's speed and encounter
// factors, its combine view (debris slots and the forging request 1141) or
// its ride view (1440), and a turnable preview of the trainer riding it.
// Also the pieces the cultivation tab shares with it. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/core/qv_macro.h"
#include "client/ui/qv_reply_table.h"
#include "generated/protocol/messages.h"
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
  engine::Handle<engine::GameObject> m_mountAvatar;
  engine::Handle<QVEntityAppearence> m_mountPlayer;
};
Preview BuildPreview(engine::GameObject* root, int32_t petId, const std::string& pose);
// Rebuilds the rider of a preview (the old one goes at once).
void CreateMountPlayer(engine::GameObject* root, Preview& preview, const std::string& pose);
void DestroyChildren(engine::GameObject* go);
// Turns the preview's mount by a drag of `dx` about its vertical axis.
void TurnPreview(const Preview& preview, float dx);
// A tab's panel from its asset under `parent`, at its origin and scale one,
// carrying `T`; nullptr when the asset is missing.
template <class T>
engine::GameObject* CreateTab(const char* asset, const char* owner, engine::GameObject* parent);
void Show(const engine::Handle<engine::GameObject>& go, bool on);
// Greys a widget's sprites, or gives them their colour back.
void Gray(engine::GameObject* go, bool grey);
}  // namespace QVMountShared

// What both tabs' list entries share: icon, background, name and selection
// mark, the grey look, and the one selection a tab follows (broadcast as
// `Self::kSelectedEvent`).
template <class Self>
class QVMountEntry : public engine::Component {
 public:
  engine::Handle<uikit::UISprite> Icon, MountIconBg;
  engine::Handle<uikit::UILabel> LbName;
  engine::Handle<engine::GameObject> SelectObj;
  bool isGray = true;
  const LocalDataProto::QVMountInfo* m_QVMountInfo = nullptr;
  static inline engine::Handle<Self> m_curMountItem;

  void CurItemClick();

 protected:
  // Finds the shared widgets; a tap on the entry selects it.
  void BindEntry();
  void SetGray(bool grey);
};

// What both tabs share: the list built from a template entry, the turnable
// preview, the selection that shows an entry, the ride reply and the
// leaving of the ridden mount.
template <class Entry>
class QVMountTab : public engine::Component {
 public:
  engine::Handle<engine::GameObject> MountItemModel, AvataRoot, m_avatarCollider, RideBtn, CancelRideBtn;
  engine::Handle<uikit::UIGrid> MountGrid;
  QVMountShared::Preview m_preview;
  int32_t m_curMountId = 0;
  std::vector<engine::Handle<Entry>> m_items;  // in list order

  virtual void ShowPanel(Entry* item) = 0;
  void CancelRideBtnClick();
  void SuccessCompound();
  void AvatarOnDrag(float dx) { QVMountShared::TurnPreview(m_preview, dx); }

 protected:
  explicit QVMountTab(const char* owner) : owner_(owner), m_replies(owner) {}

  // Finds the list, its template entry and the preview root.
  void FindList();
  // The preview turns on a drag and the selected entry is shown.
  void FollowSelection();
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  static void OnTap(const engine::Handle<engine::GameObject>& go, std::function<void()> fn);
  // An empty list and a new entry in it.
  void ClearList();
  Entry* AddEntry();
  // Selects the first entry a moment after the list is laid out.
  void SelectFirstSoon();
  // The ride reply: its notice and the mount now ridden.
  void TakeRide(const protocol::MountSC& ride);
  // Shows the selected entry again a moment later.
  void SuccessCompoundSoon();

  virtual std::string Pose() const = 0;
  // A tab's replies beyond the ride (1440) and forging (1141) ones.
  virtual void DeclareReplies() = 0;

  const char* owner_;
  QVReplyTable m_replies;
};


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

class MountItem : public QVMountEntry<MountItem> {
 public:
  ENGINE_CLONEABLE(MountItem)
  static constexpr QVMacro kSelectedEvent = QVMacro::CST_MOUNT_ITEM;
  engine::Handle<uikit::UISprite> Bg;
  engine::Handle<uikit::UILabel> LbCurNum;
  const LocalDataProto::QVMountConditionInfo* m_unlockInfo = nullptr;
  int32_t m_index = 0;
  int32_t m_curHaveDebris = 0;

  void Init(const LocalDataProto::QVMountInfo* mount, int32_t index);
  void SetItemGray();
  void ItemActive();
  // Debris kinds of the mount item's recipe the backpack holds.
  int32_t IsHaveNum() const;
  // The mount item is in the backpack.
  bool Owned() const;

 protected:
  void Awake() override;
};

class MountPanel : public QVMountTab<MountItem> {
 public:
  ENGINE_CLONEABLE(MountPanel)
  static constexpr const char* kAsset = "Windows/QVMountPanel";
  static constexpr int kDebrisKinds = 4;

  engine::Handle<engine::GameObject> CombinePanel, CombineBtn, RidePanel, Tips;
  engine::Handle<uikit::UILabel> LbTips, LbSpeed, LbYuguai;
  std::vector<engine::Handle<MountDebrisItem>> ChipItems;
  const LocalDataProto::QVMountConditionInfo* unlockInfo = nullptr;

  // The panel under `parent` (the hub's mount tab).
  static engine::GameObject* Create(engine::GameObject* parent);

  MountPanel() : QVMountTab("MountPanel") {}
  void Init();
  void ShowPanel(MountItem* item) override;
  void Reset();
  void SetRideTips(const LocalDataProto::QVMountInfo& mount);
  void InitChipItems(const LocalDataProto::QVMountConditionInfo& condition);
  void CombineBtnClick();
  void RideBtnClick();
  // The rider's pose for a mount item.
  static std::string RiderPose(int32_t mountItemId);
  static std::vector<MountItem*> Paixu(std::vector<MountItem*> list);
  static std::string SortKey(int position);

 protected:
  void Awake() override;
  void Start() override;

 private:
  void DeclareReplies() override;
  std::string Pose() const override;
  bool m_started = false;
  bool m_sending = false;
};
