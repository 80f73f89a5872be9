#pragma once
// The creature hub, window 52 of the window stack: three tabs (all
// creatures, handbook, bond skills) that switch its pages, a title that
// follows the page, and on close the city's creature button red dot told to
// recompute. It holds no data and sends nothing. Main thread only.

#include "client/ui/qv_ui_window_mgr.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_widget.h"

class QVUICharacterListPanel;
class QVCharacterFetterPanel;

class QVHeroesWindow : public QVUIWindow {
 public:
  ENGINE_CLONEABLE(QVHeroesWindow)
  static constexpr const char* kAsset = "UIWindows/HeroesWindow";

  engine::Handle<engine::GameObject> m_closeBtn;
  engine::Handle<QVUICharacterListPanel> m_characterListPanelCS;
  engine::Handle<QVCharacterFetterPanel> m_fetterPanelCS;
  engine::Handle<uikit::UIToggle> m_allCollectedToggle;
  engine::Handle<uikit::UIToggle> m_handbookToggle;
  engine::Handle<uikit::UIToggle> m_fetterToggle;
  engine::Handle<uikit::UISprite> m_titleSprite;

  // A new hub on the window stack; null (nothing left behind) when the asset
  // is missing or the stack refuses it.
  static QVHeroesWindow* Create();
  static QVHeroesWindow* CreateAndShowFetterWindow();
  // Opened at the creatures not yet summoned.
  static QVHeroesWindow* CreateAndShowSummonWindow();
  void ShowFetterWindow();
  void ShowSummonWindow();
  void CloseWindow();

 protected:
  void Awake() override;
  void Start() override;

 private:
  void OnTabChanged(uikit::UIToggle* toggle);
};
