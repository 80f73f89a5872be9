#pragma once
// The heroes window's collection page host: opens the collection page,
// straight at the summonable group from the summon entry. Main thread only.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

class QVUICharacterListPanel;

class QVHeroesWindow : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVHeroesWindow)
  engine::Handle<QVUICharacterListPanel> m_characterListPanelCS;

  static QVHeroesWindow* m_self;
  static QVHeroesWindow* Create();
  // The window opened at the summonable group.
  static QVHeroesWindow* CreateAndShowSummonWindow();
  void ShowSummonWindow();
  void CloseWindow();

 protected:
  void OnDestroy() override;

 private:
  void OpenPage(bool directToUnsummon);
};
