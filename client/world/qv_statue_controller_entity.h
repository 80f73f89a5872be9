#pragma once
// A statue of a top-ranked player on its pedestal in the main city or the
// guild scene: another player's walker that never moves, with a menu to
// like (or worship) it or view the player's profile.

#include <cstdint>
#include <vector>

#include "client/ui/qv_reply_table.h"
#include "client/world/qv_other_controller_entity.h"
#include "generated/protocol/messages.h"

class QVShowNameController;

class QVStatueControllerEntity : public QVOtherControllerEntity {
 public:
  static constexpr const char* kPedestalAsset = "Prefabs/StatueDi/jindipan";
  static constexpr const char* kStatueEffect = "Effects/Maps/VX_Eff_CommonEff_Statue";
  static constexpr const char* kLikeEffect = "Effects/Maps/VX_Eff_CommonEff_StatueLike";
  static constexpr const char* kShadowAsset = "Characters/CharacterContainer";
  static constexpr std::int32_t kMainCity = 110000005;
  static constexpr std::int32_t kGuildScene = 110010000;

  // The current scene's statues, in list order; entries read empty once
  // the scene is unloaded.
  static std::vector<engine::Handle<QVStatueControllerEntity>>& Temps();

  // Builds the scene's statues, or refreshes the built ones in place.
  static void CreateStatue(const std::vector<protocol::StatueInfo>& statues);
  void InitStatueInfo(const protocol::StatueInfo* info, engine::GameObject* pedestal);
  void OpenInteractionUI() override;
  void MakePoint();
  void CheckInfo();

  const std::optional<protocol::StatueInfo>& data() const { return m_data; }
  engine::GameObject* pedestal() const { return statueDi.Get(); }
  engine::GameObject* likeEffect() const { return PointEffect.Get(); }
  QVShowNameController* plate() const { return nameController; }

 protected:
  void OnBaseDestroy() override;

 private:
  void StatueNetworkProc();
  void StopLikeReply();
  std::optional<protocol::StatueInfo> m_data;
  engine::Handle<engine::GameObject> statueDi;
  engine::Handle<engine::GameObject> PointEffect;
  QVShowNameController* nameController = nullptr;
  bool m_listening = false;  // a like sent, its answer not in yet
  QVReplyTable m_likeReply{"QVStatueControllerEntity"};
};
