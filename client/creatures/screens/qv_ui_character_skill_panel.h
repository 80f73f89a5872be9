#pragma once
// The skill tab of the creature detail window: the skills in use (dragged
// to change the battle order) topped up with locked grow skills, the study
// box of book skills (a wrap-around list of four rows), the recall panel,
// the replace panel in which the player picks the skill that gives way, and
// the rows they are made of. Learning, replacing and recalling send one
// request (1423) whose reply the window hands back. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/creatures/growth/qv_character_window.h"
#include "client/ui/qv_reply_table.h"
#include "generated/config/records.h"
#include "generated/protocol/messages.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"
#include "platform/uikit/ui_wrap_content.h"

class QVUICharacterSkillPanel;
class QVCharacterRecallPanel;
class QVCharacterSkillUnlockSkillItem;

// How skills read on their rows.
namespace QVSkillText {
// A power: "--" below 1 after `factor` (0 or less counts 1), else the whole part.
std::string Power(float power, float factor);
// A plain number of the tables: up to seven significant digits, no trailing zeros.
std::string Number(float value);
// An accuracy: "--" at 0, else the percentage.
std::string Accuracy(float hitRate);
// A PP bar's value; 0 when the maximum is 0.
float PpFraction(int32_t pp, int32_t maxPp);
}  // namespace QVSkillText

// The face every skill row shares: class, name, element, power, accuracy, PP.
struct QVSkillFace {
  engine::Handle<uikit::UISprite> classIcon, elementBg;
  engine::Handle<uikit::UILabel> name, elementLabel, power, accuracy, pp, desc;
  engine::Handle<uikit::UIProgressBar> ppBar;

  void Find(engine::GameObject* root);
  // Full PP unless `pp` is given. With a card's `factor` the power is scaled
  // and cut to a whole number; without one it reads as the table has it.
  void Fill(const LocalDataProto::QVLocalActiveSkillInfo& info, std::optional<int32_t> pp = std::nullopt,
            std::optional<float> factor = std::nullopt);
};

enum class SKILLTYPE : int32_t { E_GROW_SKILL = 0, E_STUDY_SKILL = 1, E_LOCK_STUDY_SKILL = 2 };
enum class SKILLBTNTYPE : int32_t { E_RECALL = 0, E_STUDY = 1, E_NONE = 2 };

struct QVLocalStudyBoxList {
  const LocalDataProto::QVLocalActiveSkillInfo* m_info = nullptr;
  SKILLTYPE m_type = SKILLTYPE::E_GROW_SKILL;
};

// A row of the in-use column: a skill in use (draggable) or a locked grow skill.
class QVUICharacterSkillItem : public engine::Component, public uikit::TouchTarget {
 public:
  ENGINE_CLONEABLE(QVUICharacterSkillItem)

  std::optional<protocol::Skill> m_skill, m_lockSkill;
  std::shared_ptr<protocol::Card> m_cardInfo;
  QVCharacterWindow* characterWindow = nullptr;
  engine::Vector3 m_oldTransform;
  bool draggable = true;
  QVSkillFace m_face;
  engine::Handle<engine::GameObject> m_unlockState, m_lockState, m_questBtn;
  engine::Handle<uikit::UILabel> m_lockNameLabel, m_unlockLabel;

  void Create(const protocol::Skill& skill, bool locked, int32_t lockLv, std::shared_ptr<protocol::Card> card);
  void QuestListen();
  bool IsDragDropRelease() const;
  void DelayDrag();

  void OnDragStart() override;
  void OnDrag(uikit::Vector2 delta) override;
  void OnDragEnd() override;

 protected:
  void Awake() override;

 private:
  QVUICharacterSkillPanel* Panel() const;
  bool m_dragging = false;
};

// A learnable skill (study box entry or a grow skill of the recall panel), or a locked grow skill.
class QVUICharacterGrowSkillItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVUICharacterGrowSkillItem)

  int32_t m_skillId = 0;
  QVUICharacterSkillPanel* m_skillPanel = nullptr;
  QVCharacterRecallPanel* m_recallPanel = nullptr;
  engine::Handle<engine::GameObject> m_studySlot, m_growSprite, m_studyBtn, m_getBtn, m_unlockState, m_lockState;
  engine::Handle<uikit::UILabel> m_unlockLabel, m_lockNameLabel;
  QVSkillFace m_face;
  int32_t m_bookId = 0;

  void Create(int32_t skillId, SKILLTYPE type);
  void Create(int32_t skillId, int32_t unlockLv);
  void StudyBtnListen();
  void GetListen();

 protected:
  void Awake() override;
};

// A compact skill row: the replace panel's, the unlock offer's, the item-use window's.
class QVUICharacterReplaceSkillItem : public engine::Component, public uikit::TouchTarget {
 public:
  ENGINE_CLONEABLE(QVUICharacterReplaceSkillItem)

  int32_t m_skillId = 0;
  const LocalDataProto::QVLocalActiveSkillInfo* m_skillInfo = nullptr;
  engine::Handle<engine::GameObject> m_replacePanel;
  QVCharacterSkillUnlockSkillItem* m_unLockSkillItem = nullptr;
  QVSkillFace m_face;
  engine::Handle<engine::GameObject> m_selected;

  void Create(int32_t skillId);
  void OnClick() override;

 protected:
  void Awake() override;
};

class QVUICharacterReplacePanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVUICharacterReplacePanel)

  QVUICharacterSkillPanel* m_skillPanel = nullptr;
  int32_t m_skillId = 0;
  int32_t m_replaceSkillId = 0;
  engine::Handle<engine::GameObject> m_usingSkillItem, m_closeBtn, m_replaceBtn;
  engine::Handle<uikit::UIGrid> m_usingSkillNode;
  engine::Handle<uikit::UILabel> m_replaceLabel;

  void Open(int32_t skillId);
  void CreateUsingSkillPanel();
  void CreateUsingSkill(int32_t skillId) { Open(skillId); }
  void CloseListen();
  void ReplaceListen();

 protected:
  void Awake() override;
};

class QVUICharacterSkillPanel : public QVCharacterTabPanel {
 public:
  ENGINE_CLONEABLE(QVUICharacterSkillPanel)
  static constexpr const char* kAsset = "Characters/CharacterSkillPanel";
  static constexpr int kMaxUsing = 4;
  static constexpr int32_t kSkillBook = 110000022;
  static constexpr int kStudyPitch = 140;
  static constexpr int kStudyRows = 4;

  std::shared_ptr<QVUICharacterBaseItem> m_currCharacterSlotData;
  std::vector<protocol::Skill> m_usingSkillList, m_replaceedSkillList;
  std::vector<int32_t> m_sortSkillIdList;
  SKILLBTNTYPE m_skillBtnType = SKILLBTNTYPE::E_NONE;
  std::vector<QVLocalStudyBoxList> m_localStudyBoxList;
  std::vector<engine::Handle<engine::GameObject>> m_usingSkillItemList, m_studySkillItemList, m_studyBoxSkillItemList,
      m_replaceUsingSkillItemList;

  engine::Handle<uikit::UIGrid> m_skillItemGrid;
  engine::Handle<engine::GameObject> m_skillItem, m_growSkillItem;
  engine::Handle<engine::GameObject> m_reviewBtn, m_studyBtn, m_closeStudyBtn, m_recallBtn, m_redPoint;
  engine::Handle<uikit::UISprite> m_bookIcon;
  engine::Handle<uikit::UILabel> m_bookCountLabel;
  engine::Handle<engine::GameObject> m_studyPanel, m_studyBoxSkillPanel, m_studyBoxNull, m_studyPanelNull;
  engine::Handle<uikit::UIPanel> m_studyScroll;
  engine::Handle<uikit::UIWrapContent> m_studyWrap;
  engine::Handle<QVCharacterRecallPanel> m_recallSkillPanel;
  engine::Handle<QVUICharacterReplacePanel> m_replaceSkillPanel;
  engine::Handle<engine::GameObject> m_characterShowPanel;
  engine::Vector3 m_studyRestPos;
  uikit::Vector2 m_studyRestOffset;

  void Show(const std::shared_ptr<QVUICharacterBaseItem>& item) override;
  void DeclareReplies(QVReplyTable& replies) override;
  // The server took the learned or replaced skill.
  void Studied();
  // After a move is learnt from the study list, and after one is recalled.
  void DelayReplaceSkill();
  void DelayReplaceRecallSkill();
  const std::vector<int32_t>* PendingSkillOrder() const override { return &m_sortSkillIdList; }
  void ClearPendingSkillOrder() override { m_sortSkillIdList.clear(); }

  void StudySkillListen();
  void CloseStudyListen();
  void _DelayOpenStudyBox();
  void DelayOpenStudyBox();
  void RecallListen();
  void SetUnLockGrowSkillList(engine::GameObject* parent);
  void ClearStudySkillItemList();
  void GoReviewAction();
  void UpdateSkillBookInfo();
  void CheckRedPoint();
  // The card shown, or null.
  protocol::Card* Card() const;
  // Sends the learn or replace request.
  void SendStudy(int32_t studySkillId, int32_t replaceSkillId);
  // Fewer than four moves in use: a move learnt goes into a place of its own.
  bool HasFreePlace() const { return static_cast<int>(m_usingSkillList.size()) < kMaxUsing; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void BuildStudyBox();
  void FillStudyRow(engine::GameObject* row, int index);
  QVReplyTable m_replies{"QVUICharacterSkillPanel"};
};

// Skills the creature knew and gave up (recalled for a cost), its unlocked
// grow skills never learned, and the grow skills still locked.
class QVCharacterRecallPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVCharacterRecallPanel)

  QVUICharacterSkillPanel* m_skillPanel = nullptr;
  engine::Handle<engine::GameObject> m_recallSkillItem, m_unlockSkillItem, m_skillItemNode, m_closeBtn;
  engine::Handle<uikit::UIPanel> m_recallScroll;
  engine::Vector3 m_panelPos;
  uikit::Vector2 m_offset;
  std::vector<engine::Handle<engine::GameObject>> m_skillItemList;

  void Show(const protocol::Card& card);
  void SetUnLockSkillList(const protocol::Card& card);
  void CloseListen();

 protected:
  void Awake() override;
};

class QVCharacterRecallSkillItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVCharacterRecallSkillItem)

  int32_t m_skillId = 0;
  int32_t m_recoverCost = 0;
  QVUICharacterSkillPanel* m_skillPanel = nullptr;
  QVCharacterRecallPanel* m_recallPanel = nullptr;
  QVSkillFace m_face;
  engine::Handle<engine::GameObject> m_recallBtn;
  engine::Handle<uikit::UILabel> m_expendLabel;  // the cost slot: the gold a recall takes

  void Show(int32_t skillId);
  void RecallListen();

 protected:
  void Awake() override;
};
