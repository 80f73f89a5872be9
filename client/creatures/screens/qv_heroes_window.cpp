#include "client/creatures/screens/qv_heroes_window.h"

#include "client/creatures/exchange/qv_exchange_page_util.h"
#include "client/creatures/screens/qv_creature_widget_kinds.h"
#include "client/creatures/screens/qv_ui_character_list_panel.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"

QVHeroesWindow* QVHeroesWindow::m_self = nullptr;

QVHeroesWindow* QVHeroesWindow::Create() {
  if (!m_self) {
    engine::GameObject* go = engine::GameObject::Create("QVHeroesWindow");
    m_self = go->AddComponent<QVHeroesWindow>();
    m_self->OpenPage(false);
  }
  return m_self;
}

QVHeroesWindow* QVHeroesWindow::CreateAndShowSummonWindow() {
  if (m_self) {
    m_self->ShowSummonWindow();
    return m_self;
  }
  engine::GameObject* go = engine::GameObject::Create("QVHeroesWindow");
  m_self = go->AddComponent<QVHeroesWindow>();
  m_self->OpenPage(true);
  return m_self;
}

void QVHeroesWindow::ShowSummonWindow() {
  // The page scrolls to the summonable group only as it starts: make it again.
  if (m_characterListPanelCS) engine::DestroyImmediate(m_characterListPanelCS->gameObject());
  OpenPage(true);
}

void QVHeroesWindow::OpenPage(bool directToUnsummon) {
  QVCreatureWidgetKinds::Register();
  engine::GameObject* page =
      qvexchange::Spawn(QVUICharacterListPanel::kAsset, gameObject(), {0, 0, 0}, {1, 1, 1}, "QVHeroesWindow");
  m_characterListPanelCS = page ? page->GetComponent<QVUICharacterListPanel>() : nullptr;
  if (m_characterListPanelCS) m_characterListPanelCS->directToUnsummon = directToUnsummon;
}

void QVHeroesWindow::CloseWindow() { engine::Destroy(gameObject()); }

void QVHeroesWindow::OnDestroy() {
  if (m_self == this) m_self = nullptr;
}
