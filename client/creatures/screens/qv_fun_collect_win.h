#pragma once
// The collection hub: a row of tabs (creatures, mounts, badges, potential,
// equipment, mount training) over one panel at a time under a shared title;
// and the popup that announces an earned badge, whose check button opens the
// hub on its badge tab. Main thread only.

#include <cstdint>
#include <functional>
#include <string>

#include "client/creatures/screens/qv_badge_panel.h"
#include "client/ui/qv_type_base_btn.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

enum class FunCollectTypeBtns : int {
  FUNCOLLECT_TYPE_CHARACTER = 1,
  FUNCOLLECT_TYPE_MOUNT = 2,
  FUNCOLLECT_TYPE_BADGE = 6,
  FUNCOLLECT_TYPE_POTENTIAL = 7,
  FUNCOLLECT_TYPE_EQUIPMENT = 8,
  FUNCOLLECT_MOUNT_PY = 9,
};

// The tabs in declaration order, and each one's name (also its text key).
inline constexpr FunCollectTypeBtns kFunCollectTypes[] = {
    FunCollectTypeBtns::FUNCOLLECT_TYPE_CHARACTER, FunCollectTypeBtns::FUNCOLLECT_TYPE_MOUNT,
    FunCollectTypeBtns::FUNCOLLECT_TYPE_BADGE,     FunCollectTypeBtns::FUNCOLLECT_TYPE_POTENTIAL,
    FunCollectTypeBtns::FUNCOLLECT_TYPE_EQUIPMENT, FunCollectTypeBtns::FUNCOLLECT_MOUNT_PY};
std::string FunCollectTypeName(FunCollectTypeBtns type);

class QVFunTypeBtn : public TypeBaseBtn {
 public:
  ENGINE_CLONEABLE(QVFunTypeBtn)
  FunCollectTypeBtns m_type = FunCollectTypeBtns::FUNCOLLECT_TYPE_CHARACTER;
  static inline engine::Handle<QVFunTypeBtn> m_curTypeBtn;
  static inline FunCollectTypeBtns m_firstOpenType = FunCollectTypeBtns::FUNCOLLECT_TYPE_CHARACTER;

  FunCollectTypeBtns Type() const { return m_type; }
  static FunCollectTypeBtns FirstOpenType() { return m_firstOpenType; }
  static void SetFirstOpenType(FunCollectTypeBtns t) { m_firstOpenType = t; }

  void Init(FunCollectTypeBtns type);
  void ClickObj() override;
};

class QVFunCollectWin : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVFunCollectWin)
  static constexpr const char* kAsset = "QVFunCollect/QVFunCollect";
  static constexpr const char* kCharacterPanelAsset = "Windows/QVPlayerSelect";
  static constexpr int kOpenLevel = 15;
  // The upper areas' pages come through the screens: the equipment page
  // under the hub, the mount, mount training and character (skin) pages
  // under its page root. Without one the tab shows the layout's placeholder
  // (logged); the character tab, the bare layout of kCharacterPanelAsset.

  engine::Handle<engine::GameObject> FunTypeBtnModel, CharacterTitlePanel, m_mountPanel, CloseBtn, FuntionRoot,
      m_fashionPanel, m_followPanel, m_potentialWindow, m_equipmentWindow, m_mountPyWindow;
  engine::Handle<uikit::UIGrid> FunTypeBtnGrid;
  engine::Handle<uikit::UILabel> LbTitle;
  engine::Handle<engine::GameObject> m_characterPanel, m_badgePanel;

  static QVFunCollectWin* Create();
  static QVFunCollectWin* CreateWinByCharacter();
  static QVFunCollectWin* CreateWinFirstZQ();
  static QVFunCollectWin* CreateWinFirstBadge();

  void ChangeFunPanel(FunCollectTypeBtns type);
  void Close();
  // The tab of the type, or null.
  QVFunTypeBtn* Tab(FunCollectTypeBtns type) const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  void ResetPanels();
};

// What connects the badge popup, the hub and the badge screen.
class QVGetBadgeWindowData {
 public:
  static QVGetBadgeWindowData* GetInstance();
  static void Release();
  int32_t m_badgeType = 0;
  engine::Handle<engine::GameObject> m_getBadgeWindow;
  void ResetType() { m_badgeType = 0; }
};

class QVGetBadgeWindow : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVGetBadgeWindow)
  static constexpr const char* kAsset = "Badge/BadgeRewardWindow_UI Root";
  static inline engine::Handle<QVGetBadgeWindow> m_self;

  engine::Handle<engine::GameObject> m_checkBtn, m_closeBtn;
  engine::Handle<uikit::UITexture> m_badgeIcon;
  engine::Handle<uikit::UILabel> m_nameLabel;

  static QVGetBadgeWindow* Create(const protocol::BadgeInfo& badge);
  static QVGetBadgeWindow* GetInstance() { return m_self.Get(); }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Show(const protocol::BadgeInfo& badge);
  void Check();
  void CloseBtn();
  static void Forget();
};
