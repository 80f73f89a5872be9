/*
 * Opens the creature window on the PvE team, tells the shown creature's figures, feeds it one
 * growth drop and closes the window again. Names, level and power are read from the window's
 * labels, the six stats from the character data manager. The presses only start things; the frames
 * run after them let panels open and the server's answers arrive. It returns 1 when there is no
 * team, the window doesn't open or close, or the feeding gets no answer, but having no growth drop
 * is no failure.
 */
#include "app/demo_creature_road.h"

#include "client/creatures/growth/qv_character_show_panel.h"
#include "client/creatures/growth/qv_character_window.h"
#include "client/creatures/growth/qv_ui_character_use_exp_panel.h"
#include "client/creatures/qv_teams_data.h"
#include "client/net/http_mgr.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "platform/engine/engine.h"
#include "platform/uikit/touch.h"
#include "testkit/poll.h"

namespace demo {

int RunCreatureWindowDemo(const std::function<void(const std::string&)>& say) {
  say("---- creature window ----");
  const QVCharacterDataMgr::CardList team = QVTeamsData::SharedInstance()->GetPveTeamCardList();
  if (team.empty() || !QVUIWindowMgr::SharedInstance()) {
    say("no team to look at");
    return 1;
  }
  QVCharacterWindow* window = QVCharacterWindow::Create(team, QVCharacterWindow::E_SPRITE);
  engine::Engine::RunFor(0.2);
  // The window needs both its current creature and its show panel, as everything below
  // dereferences them.
  if (!window || !window->m_currCharacterData || !window->m_characterShowPanel) {
    say("the creature window did not open");
    return 1;
  }
  const QVCharacterShowPanel& show = *window->m_characterShowPanel;
  // A missing label reads as an empty string, which lets the name below fall back to the species
  // row.
  const auto label = [](const engine::Handle<uikit::UILabel>& l) { return l ? l->plainText() : std::string(); };
  const protocol::Card& card = *window->m_currCharacterData->m_pbCharacter;
  const QVCharacterAbility a = QVCharacterDataMgr::SharedInstance()->GetCharacterAbility(card.id);
  // The name label comes with the model; without model files the species row names it.
  const auto* species = window->m_currCharacterData->m_localCharacter;
  const std::string name = !label(show.m_nameLabel).empty() ? label(show.m_nameLabel)
                           : species                       ? std::string(species->m_name)
                                                           : std::string();
  say("creature window on the team (" + std::to_string(window->Entries().size()) + " in the column): \"" + name +
      "\", " + label(show.m_lvLabel) + ", power " + label(show.m_powerLabel) + ", " +
      std::to_string(show.m_starItemList.size()) + " star(s)");
  say("  HP " + std::to_string(a.m_hp) + ", attack " + std::to_string(a.m_physicalDmg) + ", defence " +
      std::to_string(a.m_physicalDef) + ", special attack " + std::to_string(a.m_magicalDmg) + ", special defence " +
      std::to_string(a.m_magicalDef) + ", speed " + std::to_string(a.m_speed));

  // Growth drops: one tap feeds one to the shown creature, Finish sends them.
  uikit::TouchDriver::Press(show.m_eatExpPotionBtn.Get());
  engine::Engine::RunFor(0.2);
  QVUICharacterUseExpPanel* potions = window->m_useExpPanel.Get();
  if (!potions || potions->m_expPotionSlotList.empty() || !potions->m_expPotionSlotList.front()) {
    say("no growth drop to feed");
  } else {
    // Copied before the feeding, since `card` is a reference and the reply may change the level
    // and experience behind it.
    const int32_t lv = card.level, exp = card.exp;
    uikit::TouchDriver::Press(potions->m_expPotionSlotList.front().Get());
    uikit::TouchDriver::Press(potions->m_finishedBtn.Get());
    // The condition itself runs a frame on each poll; without that the engine would stand still
    // and the request could never be answered.
    const bool fed = testkit::PollUntil([] {
      engine::Engine::RunFrame();
      return QVNetworkProtocol::HttpMgr::m_self && QVNetworkProtocol::HttpMgr::m_self->PendingCount() == 0;
    });
    // Looked up again by id, so the new figures come from the data manager's present card.
    const protocol::Card* now = QVCharacterDataMgr::SharedInstance()->GetPbCard(card.id).get();
    say(fed && now ? "fed one growth drop: Lv." + std::to_string(lv) + " (" + std::to_string(exp) + " exp) -> Lv." +
                         std::to_string(now->level) + " (" + std::to_string(now->exp) + " exp), as the server has it"
                   : "the feeding was not answered");
    if (!fed || !now) return 1;
  }
  uikit::TouchDriver::Press(window->m_closeBtn.Get());
  // Closed means both that no request is pending and that id 53 has left the window manager; one
  // without the other keeps polling until it gives up.
  const bool idle = testkit::PollUntil([] {
    engine::Engine::RunFrame();
    return QVNetworkProtocol::HttpMgr::m_self && QVNetworkProtocol::HttpMgr::m_self->PendingCount() == 0 &&
           !QVUIWindowMgr::SharedInstance()->_IsExist(53);
  });
  say(idle ? "creature window closed; the follower choice is saved" : "the creature window did not close");
  return idle ? 0 : 1;
}

}  // namespace demo
