/*
 * Opens the creature windows on behalf of code that knows only the abstract screens interface.
 * Most calls go straight to a window's own create function; the new-creature window also chooses
 * which card record to show and makes sure an answer is given.
 */
#include "client/creatures/qv_creatures_area_screens.h"

#include <memory>
#include <utility>

#include "client/creatures/exchange/qv_character_exchange_window.h"
#include "client/creatures/growth/qv_character_window.h"
#include "client/creatures/growth/qv_effort_value_gain_windows.h"
#include "client/creatures/growth/qv_get_character_window.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/screens/qv_fun_collect_win.h"

QVCreaturesAreaScreens& QVCreaturesAreaScreens::Instance() {
  static QVCreaturesAreaScreens screens;
  return screens;
}

bool QVCreaturesAreaScreens::CharacterWindowOpen() { return QVCharacterWindow::GetInstance() != nullptr; }

void QVCreaturesAreaScreens::ShowEffortValueTips(int64_t cardId) { QVEffortValueGainTipsWindow::Create(cardId); }

void QVCreaturesAreaScreens::OpenCreatureExchange(bool fromOtherScreen) {
  if (fromOtherScreen) QVCharacterExchangeWindow::OtherUICreate();
  else QVCharacterExchangeWindow::Create(QVCharacterExchangeWindow::E_EXCHANGE);
}

void QVCreaturesAreaScreens::OpenCollection(CollectionTab tab) {
  switch (tab) {
    case CollectionTab::Creatures: QVFunCollectWin::CreateWinByCharacter(); return;
    case CollectionTab::Mounts: QVFunCollectWin::CreateWinFirstZQ(); return;
    case CollectionTab::Badges: QVFunCollectWin::CreateWinFirstBadge(); return;
  }
}

void QVCreaturesAreaScreens::AnnounceBadge(int32_t badgeId) {
  // Only the id is filled in; the other badge fields keep their defaults.
  protocol::BadgeInfo badge;
  badge.badgeId = badgeId;
  QVGetBadgeWindow::Create(badge);
}

// A window that cannot open answers "keep" at once, so the battle never waits on it.
bool QVCreaturesAreaScreens::ShowGetCharacterWindow(const protocol::Card& card, const std::string& name,
                                           std::function<void()> keep, std::function<void()> release,
                                           bool isToMail) {
  // An empty release callback selects the second form of Create below, where keep stands in for
  // both answers.
  const bool releasable = static_cast<bool>(release);
  // The battle knows the wild one only as it was met; the server's record of
  // the catch, come with the catch's reply, has its characteristic too.
  const auto owned = QVCharacterDataMgr::SharedInstance()->GetPbCard(card.id);
  // The stored card replaces the one passed in only when its species matches too; otherwise the
  // battle's card is shown. The local shared pointer keeps the stored card alive while this
  // reference is in use.
  const protocol::Card& shown = owned && owned->cardId == card.cardId ? *owned : card;
  QVGetCharacterWindow* window = releasable
                                     ? QVGetCharacterWindow::Create(shown, name, keep, std::move(release), isToMail)
                                     : QVGetCharacterWindow::Create(shown, name, keep, keep, isToMail, true);
  // Create is given keep without std::move, unlike release, so it can still be called here.
  if (!window && keep) keep();
  // True even when no window opened, because keep has then already been called if there was one.
  return true;
}
