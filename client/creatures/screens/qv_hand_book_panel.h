#pragma once
// The area handbook of the map window: the species that live in the current
// area, greyed until registered, the registered count (shining variants left
// out), and the area's completion reward with its claim (2011). The map window
// hosts the panel, shows and hides it, and gives it the area's species and the
// registered ids; the scene data manager takes the reply and greys the claim.

#include <cstdint>
#include <functional>
#include <vector>

#include "generated/config/records.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

class QVHandBookPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVHandBookPanel)
  using Species = LocalDataProto::QVLocalCharacterInfo;

  // What the map window supplies: the area's species rows and the species
  // ids registered in the handbook (reply 1660).
  struct AreaData {
    std::vector<Species> LocalAreaPetList;
    std::vector<int32_t> AreaPetIdList;
    bool IsLockPetIllustrated(int32_t speciesId) const;
    // Some species here and every one but the shining variants registered.
    bool IsFinishIllustrated() const;
  };

  static QVHandBookPanel* Instance() { return s_instance.Get(); }

  void SetRewardStateGray();

  AreaData m_area;
  engine::Handle<engine::GameObject> m_RewardBtn;
  engine::Handle<engine::GameObject> m_BgBtn;
  engine::Handle<engine::GameObject> m_RewardPanel;
  engine::Handle<uikit::UILabel> m_CollectionNum;
  engine::Handle<engine::GameObject> m_ReceiveRewardBtn;
  std::vector<engine::Handle<engine::GameObject>> m_RewardItemList;
  engine::Handle<uikit::UIGrid> m_PetGrid;
  engine::Handle<engine::GameObject> m_PetItem;
  std::vector<engine::Handle<engine::GameObject>> m_PetItemList;
  engine::Handle<uikit::UIGrid> itemGrid;

 protected:
  void Awake() override;
  void OnEnable() override { ShowPets(); }
  void OnDisable() override { ClearPets(); }
  void OnDestroy() override;

 private:
  void ShowPets();
  void ClearPets();
  void FillPet(engine::GameObject* entry, const Species& s);
  void OnClickReward();
  void OnClickCloseReward();
  void OnClickReceive();
  void SetClaim(bool enabled, const char* textKey);

  static inline engine::Handle<QVHandBookPanel> s_instance;
};
