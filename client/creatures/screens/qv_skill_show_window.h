#pragma once
// Every skill a species can have, without a particular creature: the grow
// skills with the level each unlocks at on one page, the skills taught by
// books with their book on the other. Each page draws any number of skills
// with at most six row objects, refilled as it scrolls. Activity screens
// open it for the creature they advertise. Main thread only.

#include <cstdint>
#include <vector>

#include "client/creatures/screens/qv_ui_character_skill_panel.h"
#include "generated/config/records.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_wrap_content.h"

class QVUIItemBaseSlot;

class QVSkillShowItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVSkillShowItem)
  static constexpr const char* kAsset = "Flicker/StudySkillItem";

  // A row under `parent` filled for the skill; nullptr when the row asset is missing.
  static QVSkillShowItem* Create(engine::GameObject* parent, int32_t skillId, bool isStudy, int32_t unlockLv);
  void Show(int32_t skillId, bool isStudy, int32_t unlockLv);

  engine::Handle<engine::GameObject> m_skillSprite;
  engine::Handle<QVUIItemBaseSlot> m_studySlot;
  engine::Handle<uikit::UILabel> m_unlockLvLabel;
  QVSkillFace m_face;  // class, element, name, power, accuracy, PP, description

 protected:
  void Awake() override;

 private:
  void FindWidgets();
  bool m_found = false;
};

class QVSkillShowWindow : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVSkillShowWindow)
  static constexpr const char* kAsset = "Flicker/SkillShowWindow_UI Root";
  static constexpr int kRows = 6;

  // The window for a species; nullptr (logged) when its asset is missing.
  static QVSkillShowWindow* Create(int32_t speciesId);
  void Show(int32_t speciesId);
  void ShowGrowPage();
  void ShowStudyPage();
  void Close();

  std::vector<const LocalDataProto::QVLocalCharacterGrowSkillInfo*> growSkillList;
  std::vector<const LocalDataProto::QVLocalCharacterStudySkillInfo*> studySkillList;
  std::vector<engine::Handle<QVSkillShowItem>> m_GrowShowList, m_StudyShowList;
  bool m_IsGrow = true;

  engine::Handle<engine::GameObject> m_closeBtn, m_growBtn, m_studyBtn, m_growPage, m_studyPage;
  engine::Handle<uikit::UIWrapContent> m_growWrap, m_studyWrap;

 protected:
  void Awake() override;

 private:
  void FillGrowRow(engine::GameObject* row, int index);
  void FillStudyRow(engine::GameObject* row, int index);
};
