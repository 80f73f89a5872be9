#pragma once
// The gym rankings (stack window 165): one tab per gym, the gym's ranking
// rows and a fixed row with the player's own entry. Stored rankings show at
// once; a gym never asked for is asked for (1723). Touching a row asks for
// that player's information (8100), shown in the panel of this window.
// Main thread only.

#include <cstdint>
#include <set>
#include <vector>

#include "client/net/qv_protocol.h"
#include "client/ui/qv_reply_table.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace uikit {
class UIGrid;
class UILabel;
class UIPanel;
class UISprite;
}  // namespace uikit

// One ranking row (asset "PVPRoadMuseum/ChartItem").
class QVChartItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVChartItem)
  static constexpr const char* kAsset = "PVPRoadMuseum/ChartItem";
  static constexpr int kListRankFont = 50;
  static constexpr int kUnrankedFont = 30;

  // A list row under `parent`; nullptr when the asset is missing.
  static QVChartItem* Create(engine::GameObject* parent, const protocol::RankingsItem& item, int32_t gymId);
  void Show(const protocol::RankingsItem& item, int32_t gymId, bool isFixed);
  void OnClickItem(engine::GameObject* touched);

  engine::Handle<uikit::UILabel> rankingLabel, levelLabel, nameLabel, scoreLabel;
  engine::Handle<uikit::UISprite> rankingSprite, iconSprite;
  engine::Handle<engine::GameObject> myChartGo;
  protocol::RankingsItem m_RankingItem{};
  int32_t m_RoadMuseumId = 0;

 protected:
  void Awake() override;

 private:
  int assetRankFont_ = kListRankFont;
};

class QVRoadMuseumChartWindow : public QVUIWindow {
 public:
  ENGINE_CLONEABLE(QVRoadMuseumChartWindow)
  using Rsp = QVNetworkProtocol::QVProtocol::RspMsgCntx;
  static constexpr const char* kAsset = "PVPRoadMuseum/RoadMuseumChartWindow";

  // nullptr when the asset is missing or the stack refuses the window.
  static QVRoadMuseumChartWindow* Create(int32_t gymId);
  void Show(int32_t gymId);
  void UpdateRankingInfo(int32_t gymId);
  void UpdateRanking(const std::vector<protocol::RankingsItem>& list, int32_t gymId);
  void OnClickChartTypeItem(engine::GameObject* tab);
  void OnCloseWindow(engine::GameObject* touched);

  // The tab of a gym; nullptr when there is none.
  engine::GameObject* TabOf(int32_t gymId) const;

  engine::Handle<engine::GameObject> chartTypeItem, closeBtn, nullTips, chartTrans;
  engine::Handle<uikit::UIGrid> chartTypeGrid, chartItemGrid;
  engine::Handle<uikit::UIPanel> chartPanel;
  engine::Handle<QVChartItem> myChartItem;
  std::vector<engine::Handle<QVChartItem>> m_ChartItemList;
  engine::Handle<engine::GameObject> m_InfoShow;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // Rankings that do not decode free every gym to be asked again.
  void OnRankings(const Rsp& rsp);
  void ShowPlayer(const protocol::HPSeeOtherPlayerInfoSC& see);
  QVReplyTable m_replies{"QVRoadMuseumChartWindow"};
  // Gyms asked for and not answered yet: asked once however often touched.
  std::set<int32_t> asking_;
};
