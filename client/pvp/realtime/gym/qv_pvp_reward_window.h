#pragma once
// The gym reward tiers (a plain object above the window that opened it, not
// on the window stack): one tab per gym and the chosen gym's tiers, each with
// the rank it asks for, its title and its weekly items. Shows the table as
// it is and marks no tier as reached. Main thread only.

#include <cstdint>
#include <vector>

#include "generated/config/records.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace uikit {
class UIGrid;
class UILabel;
class UIPanel;
}  // namespace uikit

// One reward tier (asset "PVPRoadMuseum/RoadMuseumRewardItem").
class QVRoadMuseumRewardItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVRoadMuseumRewardItem)
  static constexpr const char* kAsset = "PVPRoadMuseum/RoadMuseumRewardItem";
  static constexpr float kItemScale = 0.8f;

  // nullptr when the tier or the parent is missing, or the asset is.
  static QVRoadMuseumRewardItem* Create(const LocalDataProto::QVLocalRoadMuseumReward* tier, engine::GameObject* parent);
  void Show(const LocalDataProto::QVLocalRoadMuseumReward& tier);

  engine::Handle<uikit::UILabel> nameLabel, needRankLabel, rewardTitleLabel;
  engine::Handle<uikit::UIGrid> rewardGrid;

 protected:
  void Awake() override;
};

class QVPVPRewardWindow : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVPVPRewardWindow)
  static constexpr const char* kAsset = "PVPRoadMuseum/PVPRewardWindow_UI Root";

  // Placed at (0, 3000, 0); nullptr when the asset is missing.
  static QVPVPRewardWindow* Create(int32_t gymId);
  void Show(int32_t gymId);
  void UpdateRewardInfo(int32_t gymId);
  void OnClickItem(engine::GameObject* tab);
  void OnCloseWindow(engine::GameObject* touched);

  // The tab of a gym; nullptr when there is none.
  engine::GameObject* TabOf(int32_t gymId) const;

  engine::Handle<engine::GameObject> closeBtn, roadMuseumItem, itemTrans;
  engine::Handle<uikit::UIGrid> itemGrid, rewardGtid;
  engine::Handle<uikit::UIPanel> itemPanel;
  int32_t m_CurrentShowId = 0;
  std::vector<engine::Handle<QVRoadMuseumRewardItem>> rewardItemList;

 protected:
  void Awake() override;
};
