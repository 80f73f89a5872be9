#pragma once
// The royal battle's seat board: four seats by position (seat 1 is the
// local player's team), each with a marker in the colour of the battle index
// sitting there and the place the server last ranked it at. The board turns to the local player's view, fades in once
// the first entrances are over, puts a departed side's marker out for good
// and shows or hides a seat's marker with its creature's HP bar. Lives on
// the royal battle root; one at a time. Main thread only.

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_widget.h"

class QVCharacterEntity;

class QVUIRoyalRank : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVUIRoyalRank)
  static constexpr int kSeats = 4;
  static constexpr float kFadeInSeconds = 0.5f;

  // Layout kind "QVUIRoyalRank"; field "trans": path of the board node that
  // turns ("." for the board's own node); none when absent.
  static void RegisterKind();
  static QVUIRoyalRank* Instance();

  static uikit::Color MarkerColour(std::int32_t battleIndex);
  static float BoardYaw(std::int32_t battleIndex) { return static_cast<float>(battleIndex) * 90.0f - 90.0f; }

  void F_SetBattlePos(std::int32_t posIndex, std::int32_t battleIndex);
  void F_SetVisible(bool visible);
  // Shows the board and writes each ranked place on its battle index's seat.
  void F_SetRank(const protocol::PVPBattleScoreRankingsSC& rankings);
  void OnOffLinePlayer(QVCharacterEntity* creature);
  void OnShowHPBG(QVCharacterEntity* creature, bool visible);

  std::map<int, engine::Handle<uikit::UILabel>> m_RankDic;
  std::map<int, engine::Handle<uikit::UISprite>> m_RankBGDic;
  std::map<int, engine::Handle<uikit::UITexture>> m_RankTBGDic;
  std::map<std::int32_t, engine::Handle<uikit::UILabel>> m_BattlePosLabelDic;
  engine::Handle<engine::GameObject> m_Trans;
  std::string v_transPath;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void SetMarker(int seat, bool on);
  static int SeatOf(const QVCharacterEntity* creature);

  std::set<int> m_departedSeats;
};
