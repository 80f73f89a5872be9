/*
 * Plays story dialogs in one window that is reused from one dialog to the next. AddTalkItem loads
 * the line table on first use, creates the window when there is none, and opens the chain or
 * queues it while another is showing. Open builds one hidden row per line, and each row also
 * carries the speaker of the line after it. A tap that closes a row leads through RecoverStory to
 * StartTalk, which shows the next row. When no row is left, EndDialog cleans the window, runs the
 * caller's callback and then opens the next queued dialog.
 */
#include "client/player/qv_story_window.h"

#include <algorithm>
#include <set>

#include "client/ui/qv_ui_widget_kinds.h"
#include "client/ui/qv_window_asset.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/uikit/touch.h"

namespace {

const engine::Vector3 kRowPosition{-189, -206, 0};
const engine::Vector3 kLeftBase{-162, 31, 0};
const engine::Vector3 kRightBase{535, 31, 0};
// High enough that the rest of a line appears at once: 100 characters at this rate take 10 ms.
constexpr float kTapFinishSpeed = 10000;
constexpr const char* kIdeographicSpaces = "\xE3\x80\x80\xE3\x80\x80";  // U+3000 twice

void SetActive(engine::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

// Sets the same value on red, green and blue and keeps the alpha: 1 gives back full colour,
// kListenerGrey darkens.
void Tint(uikit::UITexture* tex, float v) {
  if (tex) tex->color = {v, v, v, tex->color.a};
}

// The portrait of a name at its base position, shifted right.
void PlacePortrait(uikit::UITexture* tex, const std::string& name, engine::Vector3 base, float offsetX) {
  if (!tex) return;
  tex->mainTexture = QVStoryWindow::PortraitAsset(name);
  // The size is taken from the texture, so this has to follow the assignment above.
  tex->MakePixelPerfect();
  // The base is a copy, so the shared constants stay as they are: base x -162 with an offset of 20
  // gives -142.
  base.x += offsetX;
  tex->transform().localPosition = base;
}

}  // namespace

// ---- story table ----

QVStoryDataMgr* QVStoryDataMgr::SharedInatance() {
  static auto* instance = new QVStoryDataMgr();
  return instance;
}

void QVStoryDataMgr::LoadStorySetData() {
  // Set before the read, so a failed read also counts as loaded and AddTalkItem does not try it
  // again for each dialog.
  m_loaded = true;
  m_localStoryList.clear();
  try {
    m_localStoryList = QVTextTable::ReadList<QVLocalStoryInfo>();
  } catch (const std::exception& e) {
    // Read errors are logged by the reader; a dialog then finds no lines.
    engine::Debug::LogError(std::string("QVStoryDataMgr: no story lines: ") + e.what());
  }
}

std::vector<QVLocalStoryInfo> QVStoryDataMgr::GetStoryInfo(int firstId) {
  m_storyList.clear();
  std::set<int> taken;
  for (int id = firstId; id != 0 && taken.insert(id).second;) {
    auto it = std::find_if(m_localStoryList.begin(), m_localStoryList.end(),
                           [id](const QVLocalStoryInfo& l) { return l.m_id == id; });
    if (it == m_localStoryList.end()) break;
    m_storyList.push_back(*it);
    id = it->m_nextId;
  }
  return m_storyList;
}

// ---- talk row ----

void QVStoryItem::Awake() {
  engine::GameObject* go = gameObject();
  m_leftPortrait = go->Find("LeftPortrait");
  m_rightPortrait = go->Find("RightPortrait");
  m_leftPortr = qvui::Get<uikit::UITexture>(go, "LeftPortrait/Portrait");
  m_rightPortr = qvui::Get<uikit::UITexture>(go, "RightPortrait/Portrait");
  m_leftHeroNameLabel = qvui::Get<uikit::UILabel>(go, "LeftPortrait/NameLabel");
  m_rightHeroNameLabel = qvui::Get<uikit::UILabel>(go, "RightPortrait/NameLabel");
  m_talkLabel = qvui::Get<uikit::UILabel>(go, "TalkLabel");
  m_arrowNode = go->Find("Arrow");
  if (m_talkLabel) {
    m_typewriter = m_talkLabel->gameObject()->GetComponent<QVTypewriterEffect>();
    if (!m_typewriter) m_typewriter = m_talkLabel->gameObject()->AddComponent<QVTypewriterEffect>();
    // The callback holds a bare pointer to this row. The label lies inside the row's own layout,
    // so the effect goes away together with the row.
    m_typewriter->onFinished = [this] { ShowArrow(); };
  } else {
    engine::Debug::LogError("story row: no TalkLabel in its layout");
  }
  qvui::OnClick(go, [this](engine::GameObject*) { OnClick(); });
}

void QVStoryItem::Show() {
  gameObject()->SetActive(true);
  // OnClick takes a visible arrow to mean that the line is fully typed, so it must be hidden
  // before typing starts; otherwise the first tap would close the line.
  SetActive(m_arrowNode.Get(), false);
  Layout();
  if (m_talkLabel) m_talkLabel->set_text(kIdeographicSpaces + m_talkText);
  // Each line sets the cover from its own flag, so a line without the mask takes away the cover
  // that the line before it put up.
  if (QVStoryWindow* window = QVStoryWindow::GetInstance()) SetActive(window->m_coverBg.Get(), m_isMaskCoverBg);
  // Restarted after the text is set, so that the effect runs over this line's text.
  if (m_typewriter) m_typewriter->ResetToBeginning();
}

void QVStoryItem::ShowSpeakerOnly() {
  const bool left = m_portraitPosition == 1;
  SetActive(m_leftPortrait.Get(), left);
  SetActive(m_rightPortrait.Get(), !left);
  if (left)
    ReadLeftTalkText();
  else
    ReadRightTalkText();
}

// Chooses between the speaker alone and speaker plus listener. Despite its name, m_backName holds
// the name of the next line's speaker, filled in by Open. With this line on side 1 and another
// speaker on side 2 next, both portraits show and the right one is grey. If the next line has the
// same name or the same side, only the speaker shows. The last row has an empty next name and side
// 0, so it has no listener either.
void QVStoryItem::Layout() {
  const int s = m_portraitPosition;
  if (s != 1 && s != 2) return;  // no portrait and no name
  const bool left = s == 1;
  if (m_backName == m_talkName || m_nextPortraitPos == s) {
    ShowSpeakerOnly();
  } else if (!m_backName.empty() || m_nextPortraitPos != 0) {
    // The next speaker listens on the other side, greyed.
    SetActive(m_leftPortrait.Get(), true);
    SetActive(m_rightPortrait.Get(), true);
    uikit::UITexture* listener = left ? m_rightPortr.Get() : m_leftPortr.Get();
    Tint(listener, kListenerGrey);
    PlacePortrait(listener, m_nextPortraitName, left ? kRightBase : kLeftBase, m_nextPortraitOffsetX);
    // Shows the speaker's name label and hides the other one, so the listener stays nameless.
    if (left)
      ReadLeftTalkText();
    else
      ReadRightTalkText();
  } else {
    ShowSpeakerOnly();
  }
  // Done for both layouts: the branches above settle which sides are visible, while the speaker's
  // picture, position and name are set here.
  uikit::UITexture* speaker = left ? m_leftPortr.Get() : m_rightPortr.Get();
  PlacePortrait(speaker, m_portraitRes, left ? kLeftBase : kRightBase, m_portraitOffsetX);
  if (uikit::UILabel* name = left ? m_leftHeroNameLabel.Get() : m_rightHeroNameLabel.Get()) name->set_text(m_talkName);
}

void QVStoryItem::ReadLeftTalkText(engine::GameObject*) {
  SetActive(m_talkLabel ? m_talkLabel->gameObject() : nullptr, true);
  SetActive(m_leftHeroNameLabel ? m_leftHeroNameLabel->gameObject() : nullptr, true);
  SetActive(m_rightHeroNameLabel ? m_rightHeroNameLabel->gameObject() : nullptr, false);
}

void QVStoryItem::ReadRightTalkText(engine::GameObject*) {
  SetActive(m_talkLabel ? m_talkLabel->gameObject() : nullptr, true);
  SetActive(m_rightHeroNameLabel ? m_rightHeroNameLabel->gameObject() : nullptr, true);
  SetActive(m_leftHeroNameLabel ? m_leftHeroNameLabel->gameObject() : nullptr, false);
}

void QVStoryItem::ShowArrow() { SetActive(m_arrowNode.Get(), true); }

// With the arrow up, one tap closes the line. While the text is still typing, the first tap speeds
// it up and sets m_isOnclick; a second tap before the arrow appears closes the line without
// waiting for it.
void QVStoryItem::OnClick() {
  // A row already on its way out must not advance the dialog again, or a line would be skipped.
  if (isDestroying()) return;
  const bool typed = m_arrowNode && m_arrowNode->activeSelf();
  if (!typed) {
    if (!m_isOnclick) {
      // The first tap shows the rest of the line at once.
      if (m_typewriter) m_typewriter->charsPerSecond = kTapFinishSpeed;
      m_isOnclick = true;
      return;
    }
    m_isOnclick = false;
  }
  RecoverStory();
}

void QVStoryItem::RecoverStory() {
  // Hidden at once, so no tap reaches it before it is gone.
  gameObject()->SetActive(false);
  // The steps below still use this row and its children, so the object has to outlive this call.
  engine::Destroy(gameObject());
  if (m_rightPortr) m_rightPortr->transform().localPosition = kRightBase;
  if (m_leftPortr) m_leftPortr->transform().localPosition = kLeftBase;
  Tint(m_rightPortr.Get(), 1);
  Tint(m_leftPortr.Get(), 1);
  SetActive(m_leftPortrait.Get(), false);
  SetActive(m_rightPortrait.Get(), false);
  // Kept last: it shows the next row or ends the dialog, which runs the caller's callback and may
  // open another dialog.
  if (QVStoryWindow* window = QVStoryWindow::GetInstance()) window->StartTalk();
}

// ---- window ----

QVStoryWindow* QVStoryWindow::m_self = nullptr;

// Turns "hero" into "Story/PortraitImg/hero" after finding "Resources/Story/PortraitImg/hero.png".
// The result leaves out the root folder and the extension. An empty or refused name gives an empty
// string without a log entry; a file that is not found is logged.
std::string QVStoryWindow::PortraitAsset(const std::string& name) {
  // Table names are plain file names: no folder part, no step up.
  if (name.empty() || name.find_first_of("/\\") != std::string::npos || name.find("..") != std::string::npos)
    return {};
  const std::string asset = "Story/PortraitImg/" + name;
  if (!engine::Resources::Locate("Resources/" + asset + ".png")) {
    engine::Debug::LogWarning("story dialog: no portrait \"" + name + "\"");
    return {};
  }
  return asset;
}

void QVStoryWindow::Awake() {
  m_self = this;
  engine::GameObject* go = gameObject();
  // Reused by every dialog; a scene change must not lose the callers waiting on it.
  engine::DontDestroyOnLoad(go);
  m_talkItem = go->FindDeep("TalkItem");
  m_talkNode = go->FindDeep("TalkNode");
  m_coverBg = go->FindDeep("CoverBg");
  m_leftGameOb = go->FindDeep("LeftGroup");
  m_rightGameOb = go->FindDeep("RightGroup");
  m_leftPortr = m_leftGameOb ? qvui::Get<uikit::UITexture>(m_leftGameOb.Get(), "Portrait") : nullptr;
  m_rightPortr = m_rightGameOb ? qvui::Get<uikit::UITexture>(m_rightGameOb.Get(), "Portrait") : nullptr;
  m_leftHeroNameLabel = m_leftGameOb ? qvui::Get<uikit::UILabel>(m_leftGameOb.Get(), "NameLabel") : nullptr;
  m_rightHeroNameLabel = m_rightGameOb ? qvui::Get<uikit::UILabel>(m_rightGameOb.Get(), "NameLabel") : nullptr;
  if (!m_talkItem || !m_talkNode) engine::Debug::LogError("story window: no TalkItem or TalkNode in its layout");
}

void QVStoryWindow::OnDestroy() {
  // Cleared only by the window it points to, so destroying an older window does not lose a newer
  // one.
  if (m_self == this) m_self = nullptr;
}

void QVStoryWindow::AddTalkItem(int firstId, Callback finished) {
  QVStoryDataMgr* table = QVStoryDataMgr::SharedInatance();
  if (!table->IsLoaded()) table->LoadStorySetData();
  if (!m_self) {
    qvui::RegisterWidgetKinds();
    engine::GameObject* go = qvui::InstantiateAsset(kAsset, "story window");
    if (!go) {
      // Without a window the caller must still go on.
      if (finished) finished();
      return;
    }
    go->transform().localScale = engine::Vector3::one();
    // AddTalkItem reads m_self right after this, so it counts on the component's Awake having run
    // by then.
    if (!go->GetComponent<QVStoryWindow>()) go->AddComponent<QVStoryWindow>();
  }
  QVStoryWindow* window = m_self;
  // True from Open until EndDialog, so a request made between two lines waits as well.
  if (window->m_talking) {
    window->m_pending.emplace_back(firstId, std::move(finished));
    return;
  }
  window->Open(firstId, std::move(finished));
}

// Builds all rows up front, then shows the first. With an empty chain, or without the row template
// or its parent, no row is made and StartTalk ends the dialog at once, which still runs the
// callback.
void QVStoryWindow::Open(int firstId, Callback finished) {
  gameObject()->SetActive(true);
  m_talking = true;
  GetStoryList(firstId);
  FinishedCallBack = std::move(finished);
  const size_t n = storyList.size();
  for (size_t i = 0; i < n && m_talkItem && m_talkNode; ++i) {
    engine::GameObject* row = engine::Instantiate(m_talkItem.Get(), m_talkNode.Get());
    row->SetActive(false);
    row->transform().localPosition = kRowPosition;
    row->transform().localScale = engine::Vector3::one();
    QVStoryItem* item = row->GetComponent<QVStoryItem>();
    if (!item) item = row->AddComponent<QVStoryItem>();
    const QVLocalStoryInfo& line = storyList[i];
    item->m_portraitPosition = line.m_poatrautPos;
    item->m_portraitRes = line.m_portraitName;
    item->m_talkName = line.m_name;
    item->m_talkText = line.m_content;
    item->m_isMaskCoverBg = line.m_isMask;
    item->m_portraitOffsetX = line.m_offsetX;
    // The last row keeps the defaults, an empty name and side 0, which Layout reads as nobody
    // coming next.
    if (i + 1 < n) {
      const QVLocalStoryInfo& next = storyList[i + 1];
      item->m_backName = next.m_name;
      item->m_nextPortraitName = next.m_portraitName;
      item->m_nextPortraitPos = next.m_poatrautPos;
      item->m_nextPortraitOffsetX = next.m_offsetX;
    }
    m_talkItemList.push_back(row);
  }
  StartTalk();
}

// Replaces storyList but appends to the parallel lists. They match storyList index by index only
// if CleanData has emptied them since the previous chain.
void QVStoryWindow::GetStoryList(int firstId) {
  storyList = QVStoryDataMgr::SharedInatance()->GetStoryInfo(firstId);
  for (const QVLocalStoryInfo& line : storyList) {
    m_portraitPosList.push_back(line.m_poatrautPos);
    m_talkNameList.push_back(line.m_name);
    m_talkTextList.push_back(line.m_content);
    m_portraitList.push_back(line.m_portraitName);
    m_isMaskerList.push_back(line.m_isMask);
    m_offsetXList.push_back(line.m_offsetX);
  }
}

void QVStoryWindow::StartTalk() { ShowTalk(); }

void QVStoryWindow::ShowTalk() {
  while (!m_talkItemList.empty()) {
    engine::Handle<engine::GameObject> row = m_talkItemList.front();
    // Taken off the list before it is shown, so the StartTalk call made when this row closes finds
    // the one after it. Rows whose object is gone are passed over.
    m_talkItemList.erase(m_talkItemList.begin());
    if (!row) continue;
    if (QVStoryItem* item = row->GetComponent<QVStoryItem>()) {
      item->Show();
      return;
    }
  }
  EndDialog();
}

// The callback may itself call AddTalkItem, so the order matters. The callback is moved out first
// because Open stores a new one in the same field, and the cleaning comes before the call because
// it would wipe and hide a dialog opened there. Such a dialog starts at once, and the queued ones
// wait until it ends.
void QVStoryWindow::EndDialog() {
  Callback finished = std::move(FinishedCallBack);
  FinishedCallBack = nullptr;
  m_talking = false;
  CleanData();
  if (finished) finished();
  // The dialogs opened meanwhile, in turn.
  if (!m_talking && !m_pending.empty()) {
    auto [firstId, callback] = std::move(m_pending.front());
    // Removed before Open, because an empty chain ends inside Open and comes back to EndDialog,
    // which must find the entry after this one.
    m_pending.pop_front();
    Open(firstId, std::move(callback));
  }
}

// Returns the window to its resting state between dialogs. The window is hidden rather than
// destroyed, and Open shows it again; queued dialogs are not touched.
void QVStoryWindow::CleanData() {
  QVStoryDataMgr::SharedInatance()->CleanStoryList();
  storyList.clear();
  m_portraitList.clear();
  m_portraitPosList.clear();
  m_talkNameList.clear();
  m_talkTextList.clear();
  m_isMaskerList.clear();
  m_offsetXList.clear();
  SetActive(m_leftHeroNameLabel ? m_leftHeroNameLabel->gameObject() : nullptr, false);
  SetActive(m_rightHeroNameLabel ? m_rightHeroNameLabel->gameObject() : nullptr, false);
  Tint(m_leftPortr.Get(), 1);
  Tint(m_rightPortr.Get(), 1);
  SetActive(m_leftGameOb.Get(), false);
  SetActive(m_rightGameOb.Get(), false);
  SetActive(m_coverBg.Get(), false);
  gameObject()->SetActive(false);
}
