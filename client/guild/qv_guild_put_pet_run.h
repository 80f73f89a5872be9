#pragma once
// The guild's guardian creatures: the window "QVGuildPutPet" lists every
// member's guardian, highest level first, and shows the chosen one; its
// selection panel "QVGuildPutPetShow" posts one of the player's creatures
// (or withdraws the guardian). The window handles the replies of both.
// Main thread only.

#include <array>
#include <cstdint>

#include "client/guild/qv_guild_common.h"
#include "client/guild/qv_guild_creature_cells.h"
#include "client/ui/qv_reply_table.h"
#include "platform/engine/camera.h"
#include "platform/engine/component.h"
#include "platform/uikit/ui_widget.h"

class QVGuildPutPetRun : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVGuildPutPetRun)

  void ClearAvaterUI();
  void SetUIData();
  void OnClickRightIconButton(engine::GameObject* cell);
  void SetAvaterUI(const protocol::Card& card);
  void OnClickDrag(float dx);
  void OnClickCloseBtn();
  void OnClickYesBtn();
  void OnGuardianPut();
  // The guild's guardians (9025): the window shows them again.
  void OnGuildPutPetResp(const protocol::ListGuardianCardSC& msg);
  QVReplyTable m_replies{"QVGuildPutPetRun"};

  std::array<engine::Handle<engine::GameObject>, 13> m_Obj;
  std::array<engine::Handle<engine::GameObject>, 10> m_Label;
  // The model preview: the camera renders into a picture the texture shows.
  std::array<engine::Handle<uikit::UITexture>, 1> m_Texture;
  engine::Handle<engine::Camera> m_Camera;
  qvguild::ObjectMap m_DicObjIcon, m_DicObjIcon2, m_DicObjIcon3;
  qvguild::CellMap m_DicObjIcon1;
  int64_t m_SelectPetId = 0;

  static constexpr int kPreviewWidth = 426;
  static constexpr int kPreviewHeight = 438;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetLabel(int index, const std::string& text);
  // The preview camera renders into a new picture on the preview texture.
  void ShowPreview();
};

class QVGuildPutPetShowRun : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVGuildPutPetShowRun)

  // Sorts: 1 level, 2 rarity, 3 quality, 4 stars.
  void SetUIData(int sort);
  void OnClickRightIconButton(engine::GameObject* cell);
  void OnClickSelectBtn();
  void OnClickYesBtn();
  void OnClickCloseBtn();
  void OnClickListBtn();
  void OnClickListLVBtn();
  void OnClickListXYBtn();
  void OnClickListPJBtn();
  void OnClickLisXSBtn();
  void SortBy(int sort);
  void OnClickListCloseBtn();
  void SetSelectClose();

  std::array<engine::Handle<engine::GameObject>, 11> m_Obj;
  qvguild::ObjectMap m_DicObjIcon, m_DicObjIcon2;
  qvguild::CellMap m_DicObjIcon1;
  int64_t m_SelectPetId = 0;

 protected:
  void Awake() override;
  void Start() override;

 private:
  bool Selected() const;
  void Mark(int64_t id, bool shown);
  bool m_Closing = false;
};
