#pragma once
// Red dots: the badges telling the player that a button leads to something
// new. QVSetRedPoint keeps at most one badge per style on the buttons of the
// main city and feature windows; QVButtonRedMgr shows one button's badge from
// the creature data. Main thread only.

#include <map>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/vector_math.h"

enum class RenPointStyle : int {
  E_REDPOINT_MAILBOX = 1,
  E_REDPOINT_ARENACHART = 2,
  E_REDPOINT_RWGN = 3,
  E_REDPOINT_ACTIVITYING = 4,
  E_REDPOINT_ACTIVITYING_1 = 5,
  E_REDPOINT_ACTIVITYING_2 = 6,
  E_REDPOINT_LIGHTTEAMPOPENBTN = 7,
  E_REDPOINT_LIGHTTEAMPGLOD = 8,
  E_REDPOINT_LIGHTTEAMPDIAMOND = 9,
  E_REDPOINT_LIGHTTEAMPCITY = 10,
  E_REDPOINT_ARENACITY = 11,
  E_REDPOINT_GUILD = 12,
  E_REDPOINT_GUILDBTN = 13,
  E_REDPOINT_CITYPLAYER = 14,
  E_REDPOINT_POTENTIA = 15,
  E_REDPOINT_EQUIPMENT = 16,
  E_MAX = 17,
};

class QVSetRedPoint {
 public:
  static QVSetRedPoint* GetInstance();
  // Drops the shared instance (a fresh process for tests).
  static void Release();

  void SetCityRedPoint(RenPointStyle Style, engine::GameObject* parent, engine::Vector3 RedPos);
  void CloseCityRedPoint(RenPointStyle Style);
  // A badge like SetCityRedPoint's that is not recorded: the caller owns it.
  engine::GameObject* GetRedPoint(engine::GameObject* parent, engine::Vector3 RedPos);
  engine::GameObject* InitOperationRedPoint(engine::GameObject* go, engine::Vector3 redPos);
  void ClearRedPoint();

  std::map<RenPointStyle, engine::Handle<engine::GameObject>> RedPoint;

 private:
  engine::GameObject* MakeBadge(engine::GameObject* parent, engine::Vector3 pos);
};

class QVButtonRedMgr : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVButtonRedMgr)

  engine::Handle<engine::GameObject> m_redPoint;

  void UpdateRedPoint();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};
