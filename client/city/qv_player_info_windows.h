#pragma once
// Another player's public profile as the server sends it (8100): the map's
// window (142), the panel embedded in the gym and museum rankings, the
// pop-up of friends and the arena board, and one row of the royal
// settlement. Six team places lead to the creature detail. Every text of
// the server is escaped before it reaches a label. Main thread only.

#include <cstdint>
#include <map>
#include <vector>

#include "client/ui/qv_ui_window_mgr.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_widget.h"

namespace QVPlayerInfoSlots {
constexpr int kPlaces = 6;
// Fills "<folder>/PetIcon/Pos1".. with the cards (at most six; more are
// logged and left out); returns the slot objects made.
std::vector<engine::GameObject*> Fill(engine::GameObject* root, const std::string& folder,
                                      const std::vector<protocol::Card>& cards);
// The serial id a place stands for (its "data" label); 0 for none.
int64_t IdOf(engine::GameObject* place);
}  // namespace QVPlayerInfoSlots

class QVShowPlayerInfoWindow : public QVUIWindow {
 public:
  ENGINE_CLONEABLE(QVShowPlayerInfoWindow)
  static constexpr const char* kAsset = "UIWindows/ShowPlayerInfoWindow";
  engine::Handle<uikit::UILabel> vipLabel, levelLabel, nameLabel, fightingLabel, sociatyNameLabel;
  engine::Handle<engine::GameObject> LoveObj;
  engine::Handle<uikit::UILabel> LoveNum;
  engine::Handle<uikit::UISprite> iconSprite;
  engine::Handle<engine::GameObject> petIcon, closeBg;
  std::vector<engine::Handle<engine::GameObject>> m_Obj;
  protocol::ChallengeTarget m_PlayerInfo;  // the player shown, whose creatures the places open

  static QVShowPlayerInfoWindow* Create(const protocol::ChallengeTarget& playerInfo, bool isStatue);
  void Show(const protocol::ChallengeTarget& playerInfo, bool isStatue);
  void OnClickPetBtn(engine::GameObject* place);
  void OnClickBgClose();

 protected:
  void Awake() override;
  void Start() override;
};

class QVPlayerInfoShowWindow : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVPlayerInfoShowWindow)
  static constexpr const char* kAsset = "Windows/PlayerInfoShowWindow";
  engine::Handle<uikit::UISprite> iconSprite;
  engine::Handle<uikit::UILabel> levelLabel, vipLabel, nameLabel, powerLabel, integralLabel, rangingLabel;
  std::vector<engine::Handle<engine::GameObject>> m_Obj;
  engine::Handle<engine::GameObject> closeBg;
  std::map<int64_t, protocol::Card> m_PetList;
  std::vector<engine::Handle<engine::GameObject>> m_SlotGoList;
  protocol::ChallengeTarget m_PlayerInfo;

  static QVPlayerInfoShowWindow* Create(const protocol::ChallengeTarget& playerInfo, engine::GameObject* parent);
  void Show(const protocol::ChallengeTarget& playerInfo);
  void ResetPos(float y, float transY);
  void OnClickPetBtn(engine::GameObject* place);
  void OnCloseWindow();

 protected:
  void Awake() override;
  void Start() override;
};

class PlayerInfoPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(PlayerInfoPanel)
  static constexpr const char* kAsset = "Windows/QVArenaRoleDetailed";
  static PlayerInfoPanel* CreatePlayerInfoWin(const protocol::ChallengeTarget& playerInfo);
  void OnClickPetBtn(engine::GameObject* place);

  protocol::ChallengeTarget m_PlayerInfo;  // the player shown, whose creatures the places open

 protected:
  void Start() override;
};

