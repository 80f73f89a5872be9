#pragma once
// The learning machine ("QVLearningMachine"): a reference window of the main
// city. The guide mode lists guide entries in six categories, each with the
// level it opens at and a go button to the feature; the reference mode has
// the study items (the items that teach an active skill, with a name search
// and the owned creatures that can learn each) and the creature index with
// its home finder.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "client/ui/qv_reply_table.h"
#include "client/ui/qv_ui_system.h"
#include "generated/config/records.h"
#include "generated/protocol/messages.h"
#include "platform/engine/camera.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_widget.h"

class QVInstallRecord;

class ElfHomeIndex;

class QVLearningMachine : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVLearningMachine)
  using Widget = engine::Handle<engine::GameObject>;
  using ObjMap = std::unordered_map<int32_t, Widget>;
  static constexpr const char* UIName() { return "QVLearningMachine"; }
  static constexpr int kObjs = 32, kLabels = 25;

  // Registers the window's manager with the UI system in place of its placeholder.
  static void Install(QVInstallRecord& record);

  void OnLMachineResp(const protocol::GetPetIllustrationsSC& msg);
  void OnClickCloseBtn();
  void OnClickGlBtn();
  void OnClickZyBtn();
  void OnClickGlSanBtn(engine::GameObject* button);
  void SetGlUI(int32_t id);
  // An entry (numbered from 1 in the list) with that many sub-entries folds out / in.
  void OnClickGlDownBtn(int32_t entryNumber, int32_t subEntries);
  void OnClickGlUpBtn(int32_t entryNumber, int32_t subEntries);
  void OnClickGlGoBtn(int32_t guideId);
  // The go-to id each guide id's "go" button opens.
  static const std::map<int32_t, int32_t>& GuideRoutes();
  void ClearDic();

  // ---- reference mode ----
  void SetLocalUIData();
  void OnClickItem(engine::GameObject* row, int32_t realIndex);
  void OnClickStudyBtn(engine::GameObject* row);
  void SetLeftUIData(int32_t itemId);
  void SetInputObj();
  void OnClickFindBtn();
  void SetRightUI();
  void OnClickBackBtn();
  void OnClickPetBtn(engine::GameObject* row);
  void OnClickStudysBtn();
  void OnClickElfsBtn();
  void SetElfHomeUI();
  void OnElfHomeItem(engine::GameObject* row, int32_t realIndex);
  void OnClickHomeListButton(engine::GameObject* row);
  void SetElfHomeLeftUI(int32_t id, int32_t id2);
  void ClearElfHomeLeftUUI();
  void OnClickWhereBtn(engine::GameObject* button);

  std::array<Widget, kObjs> m_Obj;
  std::array<engine::Handle<uikit::UILabel>, kLabels> m_Label;
  std::array<engine::Handle<uikit::UITexture>, 1> m_Texture;
  std::array<engine::Handle<engine::Camera>, 1> m_Camera;
  std::array<Widget, 2> m_Tran;

  ObjMap m_DicObjIcon, m_DicObjIcon1, m_DicObjIcon2, m_DicObjIcon3, m_DicObjIcon4, m_DicObjIcon5;
  std::map<int64_t, Widget> m_DicObjIcon6;
  ObjMap m_DicPetObj, m_DicLeftObjIcon;
  std::unordered_map<int32_t, int32_t> m_PetFind;
  std::vector<LocalDataProto::QVLocalItemInfo> m_studyItemInfo;
  int32_t m_maxIdex = 0;
  int32_t m_helpIds = 190300000;
  int32_t m_starHeightNum = 140;
  float m_goTime = 0.2f;
  int32_t m_SelectNum = 1;
  bool m_isEnable = false;
  bool m_isFindStyle = false;
  int32_t m_oldItemId = 0;
  int32_t m_findItemIds = 0;
  std::vector<LocalDataProto::QVLocalItemInfo> m_findItemInfo;
  engine::Vector3 m_findItemPos{};
  uikit::Vector2 m_findItemOffset{};
  engine::Handle<uikit::UIInput> m_UIInput;

 protected:
  void Awake() override;
  void Start() override {
    SetGlUI(m_helpIds + 1);
    MarkTabs();
  }
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Bind(engine::GameObject* go, std::function<void(engine::GameObject*)> click);
  void BindObj(int i, std::function<void()> click);
  ElfHomeIndex HomeIndex();
  void FillGuide(engine::GameObject* entry, int32_t guideId);
  void Fold(int32_t entryNumber, int32_t subEntries, bool expand);
  void MarkTabs();
  void ShowItemRow(engine::GameObject* row, const LocalDataProto::QVLocalItemInfo& item);
  QVReplyTable m_replies{"QVLearningMachine"};
  bool m_shownOnce = false;
};
