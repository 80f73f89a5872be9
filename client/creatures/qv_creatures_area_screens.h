#pragma once
// The answer of the creature windows to the lower areas' requests for them.

#include "client/core/qv_creature_screens.h"

class QVCreaturesAreaScreens final : public QVCreatureScreens {
 public:
  static QVCreaturesAreaScreens& Instance();

  bool CharacterWindowOpen() override;
  void ShowEffortValueTips(int64_t cardId) override;
  void OpenCreatureExchange(bool fromOtherScreen) override;
  void OpenCollection(CollectionTab tab) override;
  void AnnounceBadge(int32_t badgeId) override;
  bool ShowGetCharacterWindow(const protocol::Card& card, const std::string& name, std::function<void()> keep,
                                      std::function<void()> release, bool isToMail) override;
};
