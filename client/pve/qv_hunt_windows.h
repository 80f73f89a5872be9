#pragma once
// The hunt's windows: the detection window ("QVHunt": per detector kind its
// showcased creature as a model the player turns, the detector with the
// owned count, and pages of six of the other creatures it can find; enter
// the hunting zone from outside, only OK inside), the owned-contract window
// ("QVBeastDetect") and the chip compounding window ("QVBeastCompound").
// Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "client/items/qv_item_data_mgr.h"
#include "client/ui/qv_reply_table.h"
#include "client/ui/qv_ui_anim_helpers.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

class QVInstallRecord;

class HaveNumItem;
class HuntDetectItemSolt;

enum class DetectType : std::int32_t { PrimaryType = 1, MiddleType = 2, AdvanceType = 3 };

// One page of creatures: a slot per id, copied from its template under its grid.
class CanDetectPageItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(CanDetectPageItem)
  void Init(const std::vector<std::int32_t>& ids);

  engine::GameObject* CanDetectPetModel = nullptr;
  uikit::UIGrid* DetectHang = nullptr;
};

// The pages of one kind's creatures, six to a page.
class CanDetectView : public PageTurn {
 public:
  ENGINE_CLONEABLE(CanDetectView)
  static constexpr int kPerPage = 6;
  void Reset();
  void Init();
  void InitPanel(const std::vector<std::int32_t>& ids);
  void OnCenterItem(engine::GameObject* page);
  int PageCount() const { return static_cast<int>(m_pagesDic.size()); }
  engine::GameObject* Page(int number) const;

  engine::GameObject* DupliItem = nullptr;
  uikit::UIGrid* ScrollGrid = nullptr;
  std::vector<std::int32_t> m_items;

 protected:
  void Awake() override;
};

class CanDetectItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(CanDetectItem)
  static constexpr int kTexWidth = 406, kTexHeight = 398;
  void Init(const protocol::HuntType& kind);
  void Reset();
  void CreateAvartaById(std::int32_t speciesId);
  void AvatarOnDrag(float deltaX);
  DetectType CurDetectType() const { return m_curDetectType; }
  const LocalDataProto::QVLocalItemInfo* Data() const { return m_data; }
  engine::GameObject* avatar() const { return m_avatar.Get(); }

  engine::GameObject* ModelHang = nullptr;
  engine::GameObject* m_avatarCollider = nullptr;
  uikit::UILabel* LbHotName = nullptr;
  uikit::UISprite* Icon = nullptr;
  HaveNumItem* HaveNum = nullptr;
  CanDetectView* CanDetectItems = nullptr;

 protected:
  void Awake() override;

 private:
  DetectType m_curDetectType = DetectType::PrimaryType;
  const LocalDataProto::QVLocalItemInfo* m_data = nullptr;
  engine::Handle<engine::GameObject> m_avatar;
};

class CanDetectWin : public engine::Component {
 public:
  ENGINE_CLONEABLE(CanDetectWin)
  static constexpr const char* kUIName = "QVHunt";
  static constexpr std::int32_t kHuntingZone = 110001099;
  static constexpr float kRigStep = 2000.0f;
  // The window's manager, which puts this component on the window it opens.
  static void Install(QVInstallRecord& record);
  static CanDetectWin* Instance() { return s_instance; }

  void Init(const protocol::GetHuntSC& hunt);
  void Reset();
  void EnterHuntBtnClick();
  void CloseBtnClick();
  QVReplyTable m_replies{"CanDetectWin"};
  std::vector<CanDetectItem*> Entries() const;

  engine::GameObject* CanDetectModel = nullptr;
  uikit::UIGrid* CanDetectHang = nullptr;
  engine::GameObject* EnterHuntBtn = nullptr;
  engine::GameObject* QueDingBtn = nullptr;
  engine::GameObject* CloseBtn = nullptr;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  static inline CanDetectWin* s_instance = nullptr;
  bool m_sending = false;
};

// One contract or chip entry: its slot, name, "cur/need" count and ready mark.
class BeastItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(BeastItem)
  static constexpr std::int32_t kContractType = 12;
  void Init(std::int32_t itemId);
  void Init(const protocol::ItemMsg* msg);
  void SetNumOfCur(std::int32_t cur, std::int32_t need);
  void SetNumByString(const std::string& text);
  // Grey icon and background, or their normal look.
  void SetGrey(bool iconGrey, bool backgroundGrey);
  void CurItemClick();
  void UseBtnClick();
  const LocalDataProto::QVLocalItemInfo* Data() const { return m_data; }
  bool iconGrey() const { return m_iconGrey; }
  bool backgroundGrey() const { return m_bgGrey; }
  std::string NumText() const { return LbNum ? LbNum->text() : std::string(); }
  bool Ready() const { return Effect && Effect->activeSelf(); }

  HuntDetectItemSolt* Item = nullptr;
  uikit::UILabel* LbName = nullptr;
  uikit::UILabel* LbNum = nullptr;
  engine::GameObject* UseBtn = nullptr;
  engine::GameObject* Effect = nullptr;
  std::int32_t m_curNum = 0, m_needNum = 0;

 protected:
  void Awake() override;

 private:
  const LocalDataProto::QVLocalItemInfo* m_data = nullptr;
  bool m_iconGrey = false, m_bgGrey = false, m_used = false;
};

// The contracts in the backpack, each with its Use button.
class BeastFind : public engine::Component {
 public:
  ENGINE_CLONEABLE(BeastFind)
  static constexpr const char* kUIName = "QVBeastDetect";
  static void Install(QVInstallRecord& record);
  void Init();
  void Reset();
  std::vector<BeastItem*> Entries() const;
  static void GoCompoundClick();

  engine::GameObject* NullContractPanel = nullptr;
  engine::GameObject* BeastItemModel = nullptr;
  uikit::UIGrid* BeastGrid = nullptr;
  engine::GameObject* GoCompoundBtn = nullptr;
  engine::GameObject* CloseBtn = nullptr;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
};

// Every contract with how many of its chip kinds are held; the chosen one's
// recipe, gold cost and compound button.
class BeastCompound : public engine::Component {
 public:
  ENGINE_CLONEABLE(BeastCompound)
  static constexpr const char* kUIName = "QVBeastCompound";
  static constexpr const char* kEffectAsset = "Effects/UI/VX_Eff_UIEff_VxHunterUI_ItemCombine";
  static constexpr float kRefreshDelay = 0.5f;
  static void Install(QVInstallRecord& record);
  static BeastCompound* Instance() { return s_instance; }
  void Init();
  void Reset();
  void InitChipPanel(BeastItem* entry);
  // Material kinds of the row's recipe the backpack holds; 0 without a recipe.
  static std::int32_t IsMeetNum(const LocalDataProto::QVLocalItemInfo& row);
  static int CompareTo(const LocalDataProto::QVLocalItemInfo* a, const LocalDataProto::QVLocalItemInfo* b);
  static std::int32_t MaterialCount(const LocalDataProto::QVLocalItemInfo& row);
  void CompoundBtnClick();
  QVReplyTable m_replies{"BeastCompound"};
  void SuccessCompound();
  std::vector<BeastItem*> Entries() const;
  std::size_t EffectCount() const;

  engine::GameObject* BeastItemModel = nullptr;
  uikit::UIGrid* BeastItemGrid = nullptr;
  std::vector<BeastItem*> ChipItems;
  BeastItem* BeastItemCompound = nullptr;
  engine::GameObject* CompoundBtn = nullptr;
  engine::GameObject* CloseBtn = nullptr;
  HaveNumItem* Gold = nullptr;
  engine::Handle<BeastItem> m_curItem;
  engine::Handle<engine::GameObject> m_compoundEffect;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  static inline BeastCompound* s_instance = nullptr;
};
