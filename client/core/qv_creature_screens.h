#pragma once
// The creature windows as the areas below them open them: whether the
// creature window stands, the effort-value tips, the creature exchange, the
// collection hub and a newly earned badge, and the new-creature window of a
// catch. The creatures' area installs them; until then neutral ones log the
// first request of each kind and open nothing. Main thread only.

#include <cstdint>
#include <functional>
#include <string>

#include "generated/protocol/messages.h"

class QVCreatureScreens {
 public:
  virtual ~QVCreatureScreens() = default;

  // Whether the creature window stands (item slots open their information only from it).
  virtual bool CharacterWindowOpen() = 0;
  // The effort-value gain tips of a creature (0: none chosen).
  virtual void ShowEffortValueTips(int64_t cardId) = 0;
  // The creature exchange window; from another screen it opens on the page
  // the UI store's exchange style names.
  virtual void OpenCreatureExchange(bool fromOtherScreen) = 0;
  // The collection hub on one of its tabs, and a newly earned badge.
  enum class CollectionTab { Creatures, Mounts, Badges };
  virtual void OpenCollection(CollectionTab tab) = 0;
  virtual void AnnounceBadge(int32_t badgeId) = 0;
  // The new-creature window of a catch (keep and, when it may be declined,
  // release; false when none opens: the creature is kept at once).
  virtual bool ShowGetCharacterWindow(const protocol::Card& card, const std::string& name, std::function<void()> keep,
                                      std::function<void()> release, bool isToMail) = 0;

  // The installed screens, or the neutral ones.
  static QVCreatureScreens& Get();
  // `screens` serve from now on (kept, not owned); nullptr brings back the neutral ones.
  static void Install(QVCreatureScreens* screens);
  static bool Installed();
};
