#pragma once
// The full-screen map (window 125): the current area's picture with live
// markers, the world map with a teleport point per area, and the list of the
// main city's function NPCs the trainer can walk to. It also keeps the
// area's handbook data (reply 1660) for the handbook panel.

#include <cstdint>
#include <map>
#include <vector>

#include "client/ui/qv_reply_table.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "client/world/qv_scene_data_mgr.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace uikit {
class UILabel;
class UISprite;
class UITexture;
class UIToggle;
}  // namespace uikit

class QVHandBookPanel;

// One row of the NPC navigation list: the NPC's head, name and function,
// and a button that walks the trainer there.
class QVNpcNavigationItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVNpcNavigationItem)
  static constexpr const char* kAsset = "PvePrepareWindow/NpcNavigationItem";

  // A row under `parent`; nullptr (logged) when its asset is missing.
  static QVNpcNavigationItem* Create(engine::GameObject* parent, const LocalDataProto::QVLocalNpc& npc);
  void Show(const LocalDataProto::QVLocalNpc& npc);
  void OnGo();

  uikit::UISprite* headIcon = nullptr;
  uikit::UISprite* funcIcon = nullptr;
  uikit::UISprite* funcNameIcon = nullptr;
  uikit::UILabel* npcName = nullptr;
  uikit::UILabel* npcDes = nullptr;
  engine::GameObject* m_GoBtn = nullptr;
  std::optional<LocalDataProto::QVLocalNpc> npc;

 protected:
  void Awake() override;

 private:
  void Bind();
};

class QVMapWindow : public QVUIWindow {
 public:
  ENGINE_CLONEABLE(QVMapWindow)
  static constexpr const char* kAsset = "Windows/MapWindow";
  static constexpr const char* kHandBookAsset = "Windows/QVHandBookPanel";
  static constexpr std::int32_t kMainCityArea = 110000005;
  static constexpr double kPictureScale = 1.85;
  static constexpr float kTownMarkerLimit = 150;

  static inline QVMapWindow* Instance = nullptr;

  // Opens the window; nothing in review mode or when the stack refuses it.
  static void Create();
  // Switches the open window to the world map.
  void SetWordMapUI();
  void CloseWindow();
  void ClearRedPoint();

  float ScaleX() const { return m_ScaleX; }
  float ScaleY() const { return m_ScaleY; }
  bool IsLockPetIllustrated(std::int32_t speciesId) const;
  bool IsFinishIllustrated() const;

  void OnCurrentAreaTab();
  void OnWorldMapTab();
  void OnNpcNavigationTab();
  void OnHandBook();
  void OnTransmitPoint(engine::GameObject* point);
  void OnCloseTransmit();
  void RefreshTransmitPoints();

  engine::GameObject* CreateMapItem(engine::Transform* target, QVSceneDataMgr::TargetType kind);
  void ClearMapItem(engine::Transform* target, std::int32_t id);
  engine::GameObject* MarkerOf(const engine::Transform* target) const;

  // Bound from the asset.
  engine::GameObject* m_CloseWindowBtn = nullptr;
  engine::GameObject* m_AreaHandbookBtn = nullptr;
  engine::GameObject* m_CloseTransmitBtn = nullptr;
  engine::GameObject* m_NpcGrid = nullptr;
  uikit::UIToggle* m_CurrentAreaMapToggle = nullptr;
  uikit::UIToggle* m_WorldMapToggle = nullptr;
  uikit::UIToggle* m_NpcNavigationToggle = nullptr;
  engine::GameObject* m_CurrentAreaPanel = nullptr;
  engine::GameObject* m_WorldPanel = nullptr;
  engine::GameObject* m_NpcNavigationPanel = nullptr;
  engine::GameObject* m_HandBookPanel = nullptr;
  engine::GameObject* m_WorldMap = nullptr;
  engine::GameObject* m_AreaMap = nullptr;
  uikit::UILabel* m_AreaNameLabel = nullptr;
  uikit::UILabel* m_CurrentAreaLabel = nullptr;
  engine::GameObject* redPoint = nullptr;
  engine::GameObject* rewardRedPoint = nullptr;
  engine::GameObject* selectCursor = nullptr;
  engine::GameObject* needLoadTips = nullptr;
  engine::GameObject* mapItemGo = nullptr;
  uikit::UITexture* m_AreaMapTexture = nullptr;

  std::vector<engine::GameObject*> m_TransmitPointList;
  std::vector<engine::Handle<QVNpcNavigationItem>> m_NpcItemList;
  std::vector<std::int32_t> m_AreaPetIdList;
  std::vector<std::int32_t> m_CaughtPetIdList;
  std::vector<LocalDataProto::QVLocalCharacterInfo> m_LocalAreaPetList;
  std::map<const engine::Transform*, engine::Handle<engine::GameObject>> m_MapItemDict;
  float m_ScaleX = 0, m_ScaleY = 0;
  int m_Length = 0, m_Heigth = 0;
  bool m_NeedLoad = false;
  bool m_IsSowHandBook = false;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void LoadAreaPicture();
  void CreateInitialMarkers();
  void CollectTransmitPoints();
  void TakeHandBook(const protocol::GetPetIllustrationsSC& msg);
  QVReplyTable m_replies{"QVMapWindow"};
  void FeedHandBook();
  std::vector<engine::Handle<engine::GameObject>> m_tips;
};
