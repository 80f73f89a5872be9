#pragma once
// The NPC portrait dialog of trainer battles: the portrait slides in, the
// lines type out one by one and a tap on the arrow goes on; after the last
// line the portrait leaves (before the battle) or hides at once (after it).
// The battle waits on IsDialogEnd through the battle screen view, and that wait is
// bounded: an empty line list ends the dialog at once, the arrow comes once
// a line's typing time has passed even when the typer never reports, and a
// hidden or destroyed dialog holds nothing up. Main thread only.

#include <deque>
#include <string>
#include <vector>

#include "generated/config/records.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/uikit/ui_widget.h"

class QVTypewriterEffect;

class QVBattleNpcIllustration : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVBattleNpcIllustration)
  static constexpr const char* kAsset = "Battle/BattleNpcIllustration";
  using Lines = std::vector<LocalDataProto::QVLocalStoryChatInfo>;

  // The lines of a story chat (empty when the table has none).
  static Lines StoryLines(std::int32_t chatId);

  // The pre-battle dialog of the NPC: `openingLine` when given, else the
  // lines of its pre-battle chat.
  void OpenBattleStartDialog(const LocalDataProto::QVLocalNpc* npc, const std::string& openingLine);
  void UpdateDialog(Lines storyInfoList);
  void UpdateDialog(const std::string& content);
  bool IsDialogEnd() const { return m_isDialogFinished; }
  // Still to be waited on: shown and not finished.
  bool IsRunning() const;
  void DoBattleEndDialog(Lines storyInfoList);

  void DialogFinished();
  void DialogFinishedOnClick();
  void DialogEnd();

  engine::Handle<uikit::UILabel> m_contentLabel;
  engine::Handle<QVTypewriterEffect> m_twEffect;
  engine::Handle<engine::GameObject> m_arrowGo;
  engine::Handle<uikit::UITexture> m_illustrationTex;
  engine::Handle<engine::GameObject> m_bgEffect;
  engine::Handle<engine::GameObject> m_panelRoot;
  engine::Handle<uikit::UITexture> m_fadeOverlay;
  bool m_isDialogFinished = false;
  bool isBattleEndDialog = false;
  std::deque<LocalDataProto::QVLocalStoryChatInfo> m_currStoryInfoList;
  std::string m_npcResName;

 protected:
  void Awake() override;
  void Start() override;

 private:
  static constexpr float kTypingSlack = 0.5f;  // seconds past a line's typing time
  void ShowText(const std::string& text);
  void ShowNextLine();
  void EndAtOnce();
  void LoadPortrait();
  engine::Routine DoLeave();
  engine::Routine FadeOut();
  engine::Routine FadePortrait(float from, float to, float seconds);
};
