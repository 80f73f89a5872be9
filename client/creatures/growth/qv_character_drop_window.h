#pragma once
// The summon result popup: the species' model playing its appearance clip
// (then idling), its name in its quality colour, its summon stars and the
// salvage tip; the confirm button or the background closes it and runs the
// caller's step. Not on the window stack. Main thread only.

#include <cstdint>
#include <functional>
#include <string>

#include "generated/config/records.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

class QVCharacterDropWindow : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVCharacterDropWindow)
  static constexpr const char* kAsset = "CommonWindows/CharacterDropWindow_UI Root";
  static constexpr int32_t kMaterialType = 5;  // improvement materials open nothing
  using Callback = std::function<void()>;

  engine::Handle<engine::GameObject> m_confirmBtn, m_avatarRootTrans, m_bgCollider, m_starSprite;
  engine::Handle<uikit::UILabel> m_nameLabel, m_tipLabel;
  engine::Handle<uikit::UIGrid> m_starGrid;
  engine::Handle<engine::GameObject> m_avatar;
  Callback m_closeWindowCB;

  static QVCharacterDropWindow* Create(int32_t speciesId);
  static QVCharacterDropWindow* Create(const LocalDataProto::QVLocalCharacterInfo* species, Callback finished = nullptr);
  static QVCharacterDropWindow* Create(const protocol::LotteryMsg& prize, Callback finished);
  void SetTip(const std::string& text);

 protected:
  void Awake() override;

 private:
  void Show(const LocalDataProto::QVLocalCharacterInfo& species, Callback finished);
  void Close();
  engine::Routine WatchAppearance();
  bool m_closing = false;
};
