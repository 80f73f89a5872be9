#pragma once
// The badge tab of the collection hub: four kinds (collection, battle, club,
// activity), the count of finished badges, and one row per server badge of
// the chosen kind with its progress, finished ones first. It fills itself the
// first time it shows. Main thread only.

#include <cstdint>
#include <vector>

#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

class QVBadgeItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVBadgeItem)
  static constexpr const char* kAsset = "Badge/BadgeItem";
  engine::Handle<uikit::UILabel> m_nameLabel, m_badgeDecLabel, m_progressLabel;
  engine::Handle<uikit::UITexture> m_icon;
  engine::Handle<engine::GameObject> m_finishBtn;
  int32_t m_badgeId = 0;

  void Show(const protocol::BadgeInfo& badge);

 protected:
  void Awake() override;
};

class QVBadgePanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVBadgePanel)
  static constexpr const char* kAsset = "Badge/BadagePanel";
  // The badge kind the panel started on (the announced badge's, 0 for none).
  int32_t m_startType = 0;
  engine::Handle<engine::GameObject> m_closeBtn, m_collectBtn, m_battleBtn, m_clubBtn, m_activityBtn;
  engine::Handle<uikit::UIGrid> m_badgeItemNode;
  engine::Handle<uikit::UILabel> m_collectLabel;

  static engine::GameObject* Create(engine::GameObject* parent);

  // The server badges of the kind, in stored order, finished ones first.
  // The four tabs: the badges of one kind.
  void CollectListen();
  void BattleListen();
  void ClubListen();
  void ActivityListen();
  void Listen(int32_t kind);
  void SortBadgelist(const std::vector<protocol::BadgeInfo>& list);
  void CreateBageItem(const std::vector<protocol::BadgeInfo>& list);
  // The rows, in shown order.
  std::vector<QVBadgeItem*> Rows() const;

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void DelayShowPanel();
  bool m_started = false;
};
