#pragma once
// The read-only detail of one creature record that need not be the
// player's ("QVShowElf", window 149): its model in a 426 × 438 picture,
// level, stars, names, elements, nature, stats with the HP bar, effort bars,
// the individual-value radar by reset stage and the skills in use. Opened by
// the profile windows here and, through the player screens, by chat, the
// arena and the creature windows, each with the creature and its trainer's
// name. Closing it shows the profile windows it hid. Main thread only.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "client/ui/qv_ui_system.h"
#include "generated/protocol/messages.h"
#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_widget.h"

// The widgets of the window, by the child paths of its layout.
class QVShowElf {
 public:
  static constexpr const char* kUIName = "QVShowElf";
  static constexpr int kPictureWidth = 426, kPictureHeight = 438;

  engine::Handle<engine::GameObject> m_CloseButton;
  std::array<engine::Handle<engine::GameObject>, 21> m_Obj;
  std::array<engine::Handle<uikit::UILabel>, 30> m_Label;
  std::array<engine::Handle<uikit::UITexture>, 2> m_Texture;
  engine::Handle<uikit::UISprite> m_Sprite;
  engine::Handle<engine::Camera> m_Camera;
  engine::Handle<uikit::UIProgressBar> m_UIProgressBar;

  QVShowElf();
  // Drops the widget references.
  void SetUIData();
  engine::GameObject* root() const { return m_root.Get(); }

 private:
  engine::Handle<engine::GameObject> m_root;
};

class QVShowElfMgr : public QVBaseUIMgr {
 public:
  // Radar scale and colour by reset stage (1 to 12; anything else: 1 and clear).
  struct RadarLook {
    float scale;
    std::array<float, 4> color;
    int picture;
  };
  static RadarLook RadarOf(int32_t stage);
  // "2" per star above six for a mega species, else "1" per star.
  static std::string StarText(bool mega, int32_t stars);

  QVShowElfMgr();
  ~QVShowElfMgr() override;
  static QVShowElfMgr* Current();

  // Opens the window on `card`, `owner` the trainer named on it.
  static void Open(const protocol::Card& card, const std::string& owner);
  // The creature and trainer of the last opening.
  static const protocol::Card& showCard();
  static const std::string& showName();

  void Init() override;
  void Close() override;
  void CloseUI();

  std::unique_ptr<QVShowElf> m_QVShowElf;
  std::map<int32_t, engine::Handle<engine::GameObject>> m_DicPetObj, m_DicLeftObjIcon;
  std::vector<int32_t> m_abilityList;
  // What the radar was given last (tests and the renderer).
  float m_radarScale = 1.0f;
  std::string m_radarImage;

 private:
  void SetUIData();
  void SetUI();
  void SetNlzUI(const protocol::Card& card);
  void SetCharacterPerson(const protocol::Card& card);
  void SetPetItem(const protocol::Card& card);
  void SetRightUpUI(const protocol::Card& card);
  // The radar's picture, colour and scale for the individual-value stage.
  void SetDrawColorBg(int32_t stage);
  void SetRightDownUI(const protocol::Card& card);
  void SetGeTiZhi();
  void ShowPages(bool one, bool two, bool three, bool radar, bool effort);
  // The three tabs, and the two explanation buttons.
  void OnClickOneBtn();
  void OnClickTwoBtn();
  void OnClickThreeBtn();
  static void OnClickBtn1();
  static void OnClickBtn2();
  void OnClickDrag(float dx);
};
