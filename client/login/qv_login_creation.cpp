// The login scene's part a new player sees after the game login: the
// opening (the professor's speech, the throw, the mascot, the fade), the
// trainer creation stage and the starter choice with its three balls.
#include <functional>
#include <iterator>
#include <optional>
#include <utility>

#include "client/config/creature_lookup.h"
#include "client/config/qv_config_load.h"
#include "client/app/qv_app_manager.h"
#include "client/core/qv_avatar_mgr.h"
#include "client/core/qv_character_anim_name.h"
#include "client/core/qv_creature_view.h"
#include "client/core/qv_file_utils.h"
#include "client/core/qv_map_view.h"
#include "client/core/qv_model_parts.h"
#include "client/core/qv_name_random.h"
#include "client/core/qv_platform_view.h"
#include "client/core/qv_sound_mgr.h"
#include "client/login/qv_login_labels.h"
#include "client/login/qv_login_paths.h"
#include "client/login/qv_login_scene.h"
#include "client/net/http_mgr.h"
#include "client/protocol/codec.h"
#include "client/net/protocol_id.h"
#include "client/net/qv_login_window.h"
#include "client/net/qv_platform_data_mgr.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_typewriter_effect.h"
#include "client/ui/qv_ui_anim_helpers.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/application.h"
#include "platform/engine/asset_bundle.h"
#include "platform/engine/animator.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/scheduler.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_widget.h"

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;
using uikit::Localization;
using namespace qvlogin;

namespace {

constexpr int32_t kMascotCardId = 170100002;
constexpr const char* kProfessorModel = "VX_NPC_Professor_001";
constexpr const char* kStageMap = "VX_BattleScene_PVPArea";
constexpr float kCrossFade = 0.2f;
constexpr int kFaceNormal = 0;
constexpr int kFaceSpeak = 7;

QVPlatformDataMgr& Platform() { return *QVPlatformDataMgr::SharedInstance(); }

// The first starter entry of a slot, in file order; none when the table has
// no entry for it.
const MakePlayerXmlData* StarterOfSlot(int32_t slot) {
  // The pointer refers to the entry inside the table, so it holds only as long as the table keeps
  // that entry.
  for (const auto& [row, entry] : QVConfigTables::Instance().makePlayer)
    if (entry.orederId == slot) return &entry;
  return nullptr;
}

// UTF-16 code units of a UTF-8 text, split by whether they are above 127.
std::pair<int, int> CodeUnits(const std::string& utf8) {
  int wide = 0;
  int narrow = 0;
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    // The lead byte alone gives the length: 0x41 is 1 byte, 0xC3 is 2, 0xE4 is 3 and 0xF0 is 4.
    // Later bytes of a sequence are stepped over unread, so a text cut short in its last character
    // simply ends the loop.
    const size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    if (c < 0x80) ++narrow;
    else wide += len == 4 ? 2 : 1;  // a 4-byte sequence is a surrogate pair
    i += len;
  }
  return {wide, narrow};
}

// Null goes in and null comes out, which lets Play and the waiting routines below take a model
// that failed to load or is already gone.
QVAnimation* AnimationOf(engine::GameObject* model) {
  return model ? model->GetComponentInChildren<QVAnimation>(true) : nullptr;
}

void Play(engine::GameObject* model, std::string_view clip, bool loop, float crossFade = kCrossFade) {
  if (QVAnimation* a = AnimationOf(model)) QVModelUtils::PlayAnimation(a, clip, crossFade, loop, 1);
}

// The off step matters when the object is already active: switching it on alone would change
// nothing, and an effect would not start over.
void Toggle(engine::GameObject* go) {
  if (!go) return;
  go->SetActive(false);
  go->SetActive(true);
}

// A model stands on a container: the packaged template, else a bare object.
void PutOnContainer(engine::GameObject* model, engine::Vector3 position, engine::Vector3 scale) {
  // The container is made as a child of the model, so the position and scale given here are
  // relative to the model, which PlaceUnder has put at scale one.
  engine::GameObject* container = nullptr;
  if (const engine::GameObject* tpl = engine::Resources::Load("Characters/CharacterContainer"))
    container = engine::Instantiate(tpl, model);
  if (!container) container = engine::GameObject::Create("CharacterContainer", model);
  container->transform().localPosition = position;
  container->transform().localRotation = {};
  container->transform().localScale = scale;
}

// The parent is set first because the local values are relative to it; resetting them afterwards
// puts the model exactly on its anchor.
void PlaceUnder(engine::GameObject* model, engine::GameObject* parent) {
  model->SetParent(parent);
  model->transform().localPosition = {};
  model->transform().localRotation = {};
  model->transform().localScale = engine::Vector3::one();
}

// A missing panel, renderer or material is passed over, so the fades below keep their timing even
// when there is nothing to darken.
void SetBlackAlpha(engine::GameObject* panel, float alpha) {
  auto* r = panel ? panel->GetComponentInChildren<QVRenderer>(true) : nullptr;
  if (r && r->material()) r->material()->color[3] = alpha;
}

}  // namespace

int QVLoginScene::GetHanNumFromString(const std::string& utf8) { return CodeUnits(utf8).first; }
int QVLoginScene::GetABCNumFromString(const std::string& utf8) { return CodeUnits(utf8).second; }

// A wide unit counts as two columns: two Latin letters and two Han characters give 2 + 2 * 2 = 6.
// A character outside the basic plane is two wide units and so takes four.
int QVLoginScene::NameWidth(const std::string& utf8) {
  const auto [wide, narrow] = CodeUnits(utf8);
  return narrow + 2 * wide;
}

engine::GameObject* QVLoginScene::StageFind(const std::string& path) const { return Find(std::string(kStage) + "/" + path); }

engine::GameObject* QVLoginScene::Ball(int32_t slot) const {
  return StageFind("SelectPet/Pos" + std::to_string(slot) + "/Ball");
}

// Null while a newly picked ball is still opening: SetPetData empties the map at once, and MakePet
// fills it again about 0.7 seconds later.
engine::GameObject* QVLoginScene::shownStarter() const {
  auto it = m_DicPet.find(OpenStyle);
  return it == m_DicPet.end() ? nullptr : it->second.Get();
}

// Stopping the old run first keeps a single routine under a name. The speech, the hero's gesture
// and the starter reveal rely on this when the player taps faster than their waits run out.
void QVLoginScene::Restart(const char* name, engine::Routine routine) {
  StopCoroutine(name);
  StartCoroutine(name, std::move(routine));
}

// Has to run before SetMakePlay, which builds both heroes from these two names and takes the boy's
// as the first choice.
void QVLoginScene::ChooseHeroModels() {
  if (QVAppManager::IsApCheck()) {
    m_boyModelName = Platform().GetReviewModelMale();
    m_girlModelName = Platform().GetReviewModelFemale();
  } else {
    m_boyModelName = Settings().boyModelName;
    m_girlModelName = Settings().girlModelName;
  }
}

// The stage's map: the main asset of its bundle, downloaded copy first.
void QVLoginScene::PlaceMapObject(engine::GameObject* parent) {
  if (!parent) return;
  const std::string path = std::string("/AssetBundles/Maps/") + kStageMap + ".assetbundle";
  const std::string file = QVFileUtils::GetFilePath(path);
  std::shared_ptr<engine::AssetBundle> bundle =
      engine::Resources::FileExists(file) ? engine::AssetBundle::LoadFromFile(file) : nullptr;
  std::shared_ptr<engine::Asset> main = bundle ? bundle->LoadMainAsset() : nullptr;
  const engine::GameObject* tpl = main ? main->gameObject() : nullptr;
  // A missing file, a bundle that does not load and a bundle without a main object all end here,
  // with m_DicMap left as it was.
  if (!tpl) {
    engine::Debug::LogWarning("login: no stage map \"" + path + "\"");
    return;
  }
  engine::GameObject* map = engine::Instantiate(tpl, parent);
  map->transform().localPosition = {};
  map->transform().localScale = engine::Vector3::one();
  QVModelUtils::MeshRendererResetMaterialsInChrildren(map);
  // There is one map at a time, under key 0. SetMakePlay destroys it by this handle, and
  // SetSelectPet takes an empty table as the sign that the stage still needs a map.
  m_DicMap[0] = engine::Handle<engine::GameObject>(map);
  // Passing false releases the bundle but keeps the assets loaded from it, which the placed map
  // still uses; true would take its meshes and materials away.
  bundle->Unload(false);
}

// ---- the opening ----

void QVLoginScene::SetOpenAnimationUI() {
  openingSeen_ = true;
  ChooseHeroModels();
  if (auto* speech = Find(kSpeechPanel)) {
    qvui::OnClick(speech, [this](engine::GameObject*) { OnClickTakeButton(); });
    // The effect is added just once, so opening the scene again does not stack a second typewriter
    // on the label.
    if (auto* label = Find(kSpeechLabel); label && !label->GetComponent<QVTypewriterEffect>())
      label->AddComponent<QVTypewriterEffect>();
  }
  Show(kButtonPanel, false);
  Show(kLoginPanel, false);
  Show(kStageBg, false);
  // The login screen's agreements and age notes go with its panels: the
  // opening and the creation take every tap.
  Show(kPrivacyPanel, false);
  RandPlayerName();
  Show(kOpening, true);
  engine::GameObject* opening = Find(kOpening);
  // ShowPlayerCPanel looks for the opening as well, finds none and goes straight to the creation
  // panel, so the two methods do not call each other in a circle.
  if (!opening) {
    engine::Debug::LogError("login window: no opening scene in its layout; the creation opens at once");
    return ShowPlayerCPanel();
  }
  if (engine::GameObject* anchor = opening->Find("Penson/penson")) {
    if (engine::GameObject* prof = QVAvatarMgr::SharedInstance()->CreateAvatar(kProfessorModel, 0)) {
      PlaceUnder(prof, anchor);
      prof->AddComponent<QVPetAnimationRecovery>();
      Play(prof, QVCharacterAnimName::CARRY, true);
      PutOnContainer(prof, {0, 0.01f, 0}, engine::Vector3::one() * 0.8f);
      professor_ = engine::Handle<engine::GameObject>(prof);
    }
  }
  PlaceMapObject(opening);
  if (engine::GameObject* anchor = opening->Find("Pet/pet")) {
    // The mascot's model by its creature row (the fallback model without one).
    engine::GameObject* model = QVAvatarMgr::SharedInstance()->CreateUiAvatarWithAnimation(static_cast<int>(kMascotCardId));
    if (model) {
      PlaceUnder(model, anchor);
      PutOnContainer(model, {0, 0.02f, 0}, engine::Vector3::one() * 0.6f);
      mascot_ = engine::Handle<engine::GameObject>(model);
    }
  }
  // The count drives the whole opening: 0 and 1 are speech lines, 2 is the throw, 3 to 7 are
  // speech lines again and 8 starts the fade. It has to be zero before AnimationTake starts.
  m_TaskNum = 0;
  Restart("AnimationTake", AnimationTake());
  QVAppManager::SetBallTexForReview(opening);
}

// The count is the last digit of the text key, so count 3 shows ACTIVITY_TITLE_213. The typewriter
// is reset after the text is set, so that it types the new line and not the old one.
void QVLoginScene::ShowSpeechLine() {
  Toggle(Find(kSpeechPanel));
  auto* go = Find(kSpeechLabel);
  SetLabel(go, Localization::Get("ACTIVITY_TITLE_21" + std::to_string(m_TaskNum)));
  if (auto* tw = go ? go->GetComponent<QVTypewriterEffect>() : nullptr) tw->ResetToBeginning();
}

engine::Routine QVLoginScene::AnimationTake() {
  auto* label = Find(kSpeechLabel);
  auto* tw = label ? label->GetComponent<QVTypewriterEffect>() : nullptr;
  for (;;) {
    // Reached when a tap has raised the count to 2 and restarted this routine; the speech panel is
    // then hidden. When the wait below runs out instead, the last line stays up during the throw.
    if (m_TaskNum == 2) {
      Show(kSpeechPanel, false);
      Restart("AnimationTake1", AnimationTake1());
      co_return;
    }
    ShowSpeechLine();
    co_await engine::WaitForSeconds(4);
    ++m_TaskNum;
    // A tap that completes a line leaves the typewriter disabled, so it is enabled again here or
    // the next line would not be typed out.
    if (tw) tw->set_enabled(true);
    if (m_TaskNum == 2) {
      Restart("AnimationTake1", AnimationTake1());
      co_return;
    }
    if (m_TaskNum == 8) {
      Restart("AnimationTake4", AnimationTake4());
      co_return;
    }
  }
}

void QVLoginScene::OnClickTakeButton() {
  // While the ball flies (the last line still up) or the screen fades there
  // is no line to move on: the throw and the fade raise the count themselves.
  if (m_TaskNum == 2 || m_TaskNum >= 8) return;
  auto* label = Find(kSpeechLabel);
  auto* tw = label ? label->GetComponent<QVTypewriterEffect>() : nullptr;
  if (tw && tw->isActive() && tw->enabled()) {
    // Still typing: the whole line at once.
    tw->Finish();
    // Disabling it marks the line as complete: the next tap fails the test above and moves on to
    // the following line.
    tw->set_enabled(false);
    return;
  }
  ++m_TaskNum;
  if (tw) tw->set_enabled(true);
  if (m_TaskNum == 8) {
    // The speech routine may still be in its four-second wait. Left running, it would raise the
    // count to 9, miss its test for 8 and bring up another line during the fade.
    StopCoroutine("AnimationTake");
    Show(kSpeechPanel, false);
    Restart("AnimationTake4", AnimationTake4());
    return;
  }
  // The restart also drops the wait of the line just left, which would otherwise raise the count a
  // second time.
  Restart("AnimationTake", AnimationTake());
}

// The model is held by handle and the clip by value because the routine outlives its caller. If
// the model is destroyed during the wait, the condition finds no animation, the wait ends and the
// last Play does nothing.
engine::Routine QVLoginScene::BackToIdle(engine::GameObject* model, std::string clip) {
  engine::Handle<engine::GameObject> held(model);
  // A named condition: a capturing lambda made inside the co_await
  // expression is destroyed twice by this compiler.
  std::function<bool()> ended = [held, clip] {
    QVAnimation* a = AnimationOf(held.Get());
    return !a || !a->IsPlaying(clip);
  };
  co_await engine::PollUntil(ended);
  Play(held.Get(), QVCharacterAnimName::IDLE, true);
}

// The throw: the camera moves, the professor throws, the ball opens.
engine::Routine QVLoginScene::AnimationTake1() {
  engine::GameObject* opening = Find(kOpening);
  if (auto* cam = opening ? opening->Find("Camera") : nullptr)
    if (auto* animator = cam->GetComponent<engine::Animator>()) animator->set_enabled(true);
  co_await engine::WaitForSeconds(0.5f);
  if (engine::GameObject* prof = professor_.Get()) {
    Play(prof, QVCharacterAnimName::DROP2, false);
    // Started after the clip: before it, BackToIdle would find DROP2 not playing, take it as ended
    // and go to idle at once.
    Restart("ProfessorIdle", BackToIdle(prof, QVCharacterAnimName::DROP2));
  }
  // The sound runs beside this routine, so its half second does not delay the 1.2 seconds below.
  // From the start of the routine, the throw comes at 0.5 s, the sound at 1.0 s and the ball's
  // effect at 1.7 s. The lambda captures nothing because its closure is gone after this statement,
  // while the coroutine runs on.
  StartCoroutine([]() -> engine::Routine {
    co_await engine::WaitForSeconds(0.5f);
    QVSoundMgr::PlaySeByBigPackage("VX_SE_Petball_Throw", "shout");
  }());
  co_await engine::WaitForSeconds(1.2f);
  if (auto* effect = opening ? opening->Find("Pet/Effect") : nullptr) effect->SetActive(true);
  Restart("AnimationTake3", AnimationTake3());
}

// The mascot appears and speaks; the speech goes on.
engine::Routine QVLoginScene::AnimationTake3() {
  co_await engine::WaitForSeconds(0.5f);
  // The object is switched on before its clip is played, since an inactive model would not run it.
  if (auto* pet = Find(std::string(kOpening) + "/Pet/pet")) pet->SetActive(true);
  Play(mascot_.Get(), QVCharacterAnimName::SPEACT, false);
  // Moves the count from 2 to 3, which ends the throw: until then OnClickTakeButton ignores taps,
  // and AnimationTake would start the throw again instead of showing a line.
  ++m_TaskNum;
  Restart("AnimationTake", AnimationTake());
  co_await engine::WaitForSeconds(0.2f);
  QVSoundMgr::PlayUiSeByAb(UISoundEffectType::E_VX_BRAMBLO_SCREAM);
  Restart("BrambloSpeak", BrambloSpeak());
}

engine::Routine QVLoginScene::BrambloSpeak() {
  // The handle is looked up again at each change of face, because the mascot may be gone after any
  // of the waits.
  auto face = [this](int f) {
    if (mascot_.Get()) QVMapView::Get().SetModelFace(mascot_.Get(), f);
  };
  // Blinking is off while the routine sets the face itself and comes back on once the last change
  // is done.
  if (mascot_.Get()) QVMapView::Get().BlinkModel(mascot_.Get(), false);
  // Six openings of the mouth, with a longer pause after the third and a longer last one: 5 * 0.15
  // + 0.5 seconds open and 5 * 0.15 + 0.3 closed, 2.3 seconds together.
  for (int i = 1; i <= 6; ++i) {
    face(kFaceSpeak);
    co_await engine::WaitForSeconds(i == 6 ? 0.5f : 0.15f);
    face(kFaceNormal);
    co_await engine::WaitForSeconds(i == 3 ? 0.3f : 0.15f);
  }
  if (mascot_.Get()) QVMapView::Get().BlinkModel(mascot_.Get(), true);
  co_await engine::PollUntil([this] {
    QVAnimation* a = AnimationOf(mascot_.Get());
    return !a || !a->IsPlaying(QVCharacterAnimName::SPEACT);
  });
  Play(mascot_.Get(), QVCharacterAnimName::IDLE, true, 0);
}

// The fade from the opening to the creation stage.
engine::Routine QVLoginScene::AnimationTake4() {
  engine::GameObject* black = Find(std::string(kOpening) + "/BlackPanel");
  if (black) black->SetActive(true);
  float alpha = 0;
  SetBlackAlpha(black, alpha);
  // Alpha grows by the frame time, so reaching 0.5 takes about half a second at whatever frame
  // rate. The last step may overshoot, hence the cap: with frames of 0.2 s the panel gets 0.2, 0.4
  // and then 0.5.
  while (alpha <= 0.5f) {
    co_await engine::NextFrame();
    alpha += engine::Time::deltaTime();
    SetBlackAlpha(black, std::min(alpha, 0.5f));
  }
  // The speech has to stop before its panel is hidden, because ShowSpeechLine would switch the
  // panel on again.
  StopCoroutine("AnimationTake");
  Show(kSpeechPanel, false);
  Show(kOpening, false);
  // The stage is built while the opening is already hidden, and shown afterwards. This also
  // destroys the opening's map and places a new one under the stage.
  SetMakePlay();
  Show(kStage, true);
  Show(kCreatorPanel, true);
  ShowCreationWidgets(true);
  if (auto* names = Find(std::string(kCreatorPanel) + "/Root/PlayerNameSet")) ToolkitPanelTweenAlpha::AlphaTo(names, 1, 0.3f);
  engine::GameObject* black2 = StageFind("BlackPanel2");
  if (black2) black2->SetActive(true);
  // The second panel starts at the darkness the first one ended with, so the change of scene shows
  // no jump in brightness.
  alpha = 0.5f;
  SetBlackAlpha(black2, alpha);
  while (alpha > 0) {
    co_await engine::NextFrame();
    // The lower bound lands alpha exactly on 0, which clears the panel fully and ends the loop.
    alpha = std::max(0.0f, alpha - engine::Time::deltaTime());
    SetBlackAlpha(black2, alpha);
  }
}

// ---- trainer creation and starter choice ----

void QVLoginScene::ShowCreationWidgets(bool creation) {
  const std::string root = std::string(kCreatorPanel) + "/Root/";
  for (const char* p : {"PlayerNameSet", "BoyBtn", "GirlBtn", "MakePlayButton", "RandBtn", "Sprite"})
    Show(root + p, creation);
  // Hidden in both modes: for the starter choice, ElfCenterRuning2 shows these once the balls have
  // dropped.
  for (const char* p : {"SelectPet", "ConfirmButton", "Pet1", "Pet2", "Pet3"}) Show(root + p, false);
}

void QVLoginScene::ShowPlayerCPanel() {
  if (engine::GameObject* opening = Find(kOpening)) QVAppManager::SetBallTexForReview(opening);
  ChooseHeroModels();
  if (QVAppManager::IsApCheck()) QVSoundMgr::PlayBgMsc("Sounds/BgMusic/Create_bg", true);
  Show(kButtonPanel, false);
  Show(kLoginPanel, false);
  Show(kStageBg, false);
  // The login screen's agreements and age notes go with its panels: the
  // opening and the creation take every tap.
  Show(kPrivacyPanel, false);
  RandPlayerName();
  if (!Find(kOpening)) {
    // Without the scene objects the creation panel opens at once.
    SetMakePlay();
    Show(kCreatorPanel, true);
    ShowCreationWidgets(true);
    return;
  }
  // The opening is shown here for its black panel, which AnimationTake4 darkens before it hides
  // the opening again.
  Show(kOpening, true);
  Restart("AnimationTake4", AnimationTake4());
}

void QVLoginScene::SetMakePlay() {
  const bool review = QVAppManager::IsApCheck();
  auto make = [review](const std::string& model) { return QVMapView::Get().CreateTrainerModel(model, review); };
  SetLabel(Find(std::string(kCreatorPanel) + "/Root/Title"), Localization::Get("ACTIVITY_TITLE_174"));
  if (auto* boy = StageFind("Boy/boy")) boy->SetActive(true);
  if (auto* girl = StageFind("Girl/girl")) girl->SetActive(false);
  for (int slot = 1; slot <= 3; ++slot)
    if (auto* ball = Ball(slot)) ball->SetActive(false);
  // Gender 1 goes with the boy's model and 0 with the girl's, as in PlayHero. Both defaults match
  // the boy shown above, so confirming without a choice sends what is on screen.
  m_PlayerGender = 1;
  m_Modename = m_boyModelName;
  auto dress = [&](engine::Handle<engine::GameObject>& held, const std::string& model, const char* anchor) {
    // The previous hero is destroyed and its handle cleared before the new one is made. Entering
    // the stage again therefore leaves no second model on the anchor, and a failed load leaves an
    // empty handle.
    if (engine::GameObject* old = held.Get()) engine::Destroy(old);
    held = {};
    engine::GameObject* parent = StageFind(anchor);
    engine::GameObject* hero = parent ? make(model) : nullptr;
    if (!hero) return;
    PlaceUnder(hero, parent);
    hero->AddComponent<QVPetAnimationRecovery>();
    PutOnContainer(hero, {0, 0.01f, 0}, {0.5f, 0.5f, 0.7f});
    held = engine::Handle<engine::GameObject>(hero);
  };
  dress(m_MakePlayerBoy, m_boyModelName, "Boy/boy");
  dress(m_MakePlayerGirl, m_girlModelName, "Girl/girl");
  // The old map has to go first: PlaceMapObject writes to key 0 without looking, and the handle to
  // the map placed before would be lost.
  for (auto& [key, map] : m_DicMap)
    if (engine::GameObject* go = map.Get()) engine::Destroy(go);
  m_DicMap.clear();
  PlaceMapObject(Find(kStage));
}

void QVLoginScene::RandPlayerName() {
  const std::string input = std::string(kCreatorPanel) + "/Root/PlayerNameSet/NameInput";
  QVNameRandom* names = QVNameRandom::SharedInstance();
  if (names->m_randNameList.empty()) names->LoadData();
  // Without a name from the generator the field is emptied, and OnClickMakeOKBtn then refuses it
  // until the player types one.
  SetInput(input, names->GetRandName(InputText(input)).value_or(""));
}

void QVLoginScene::PlayerCPanelBack() {
  Show(kButtonPanel, true);
  Show(kPrivacyPanel, true);
  Show(kStageBg, true);
  Show(kCreatorPanel, false);
  Show(kStage, false);
}

void QVLoginScene::PlayHero(bool boy) {
  engine::GameObject* chosen = (boy ? m_MakePlayerBoy : m_MakePlayerGirl).Get();
  engine::GameObject* other = (boy ? m_MakePlayerGirl : m_MakePlayerBoy).Get();
  // Shown first: a model coming into view stands in its idle loop, and the
  // chosen one's gesture follows.
  if (auto* go = StageFind("Boy/boy")) go->SetActive(boy);
  if (auto* go = StageFind("Girl/girl")) go->SetActive(!boy);
  if (AnimationOf(chosen)) {
    Play(other, QVCharacterAnimName::IDLE, true);
    Play(chosen, QVCharacterAnimName::SPEACT, false);
    // Both heroes share this routine name, so choosing the other one during a gesture cancels the
    // pending return to idle of the first.
    Restart("HeroIdle", BackToIdle(chosen, QVCharacterAnimName::SPEACT));
  }
  // Set even when the chosen model has no animation, because these two values are what the
  // creation request sends.
  m_PlayerGender = boy ? 1 : 0;
  m_Modename = boy ? m_boyModelName : m_girlModelName;
}

void QVLoginScene::OnClickBoyBtn() { PlayHero(true); }
void QVLoginScene::OnClickGirlBtn() { PlayHero(false); }

void QVLoginScene::OnClickMakeOKBtn() {
  const std::string name = InputText(std::string(kCreatorPanel) + "/Root/PlayerNameSet/NameInput");
  // A width of 16 still passes: sixteen Latin letters or eight Han characters. An empty name has
  // width 0 and gets through here, so it needs the test that follows.
  if (NameWidth(name) > 16) return QVPopupWindow::ShowPopupWindow(Localization::Get("ACTIVITY_TITLE_177"));
  if (name.empty()) return QVPopupWindow::ShowPopupWindow(Localization::Get("REGISTER_ERROR_5"));
  protocol::CreatePlayerCS req;
  req.name = name;
  req.gender = m_PlayerGender;
  req.modelName = m_Modename;
  HttpMgr::HttpCmdRequest(HttpMgr::CmdUrl(), ToInt(ProtocolId::E_CREATE_PLAYER_1002), req, true);
}

void QVLoginScene::SetSelectPet() {
  if (auto* pets = StageFind("SelectPet")) QVAppManager::SetBallTexForReview(pets);
  Show(kButtonPanel, false);
  Show(kLoginPanel, false);
  Show(kStageBg, false);
  // The login screen's agreements and age notes go with its panels: the
  // opening and the creation take every tap.
  Show(kPrivacyPanel, false);
  Show(kCreatorPanel, true);
  Show(kStage, true);
  RandPlayerName();
  // The middle ball's creature is chosen in advance, so m_PlayerCardId already matches the ball
  // that opens first, before MakePet has run.
  if (const MakePlayerXmlData* starter = StarterOfSlot(2)) m_PlayerCardId = starter->vxId;
  // With no map placed yet, the stage has not been prepared by SetMakePlay, so the balls are
  // hidden and the map is loaded here instead.
  if (m_DicMap.empty()) {
    for (int slot = 1; slot <= 3; ++slot)
      if (auto* ball = Ball(slot)) ball->SetActive(false);
    PlaceMapObject(Find(kStage));
  }
  // This switches off the parent objects, not the inner "Boy/boy" and "Girl/girl" that PlayHero
  // toggles, so both heroes disappear whichever was chosen.
  if (auto* go = StageFind("Boy")) go->SetActive(false);
  if (auto* go = StageFind("Girl")) go->SetActive(false);
  ShowCreationWidgets(false);
  SetLabel(Find(std::string(kCreatorPanel) + "/Root/Title"), Localization::Get("ACTIVITY_TITLE_176"));
  if (auto* go = StageFind("SelectPet")) go->SetActive(true);
  // No ball counts as open. If 2 were left from an earlier visit, SetPetData(2) would return at
  // once and no creature would appear.
  OpenStyle = 0;
  Restart("ElfCenterRuning2", ElfCenterRuning2());
  if (QVPlatformView::Get().IsFakeModel())
    if (auto* pets = StageFind("SelectPet")) QVAppManager::SetBallTexForReview(pets);
}

// The three balls drop one after another, then the middle one opens.
engine::Routine QVLoginScene::ElfCenterRuning2() {
  auto drop = [this](int32_t slot) {
    engine::GameObject* ball = Ball(slot);
    if (!ball) return;
    ball->SetActive(true);
    // Stopped first, so that the drop does not blend out of a clip left from before.
    if (QVAnimation* a = AnimationOf(ball)) a->Stop();
    Play(ball, QVCharacterAnimName::DROP, false);
  };
  drop(2);
  co_await engine::WaitForSeconds(0.5f);
  drop(1);
  co_await engine::WaitForSeconds(0.5f);
  drop(3);
  co_await engine::WaitForSeconds(0.5f);
  // Called 1.5 seconds in, when the third ball has had its half second. The creature follows 0.7
  // seconds later, shortly after the panels below are shown at 2.0 seconds.
  SetPetData(2);
  co_await engine::WaitForSeconds(0.5f);
  Play(Ball(2), QVCharacterAnimName::OPEN, false);
  Toggle(StageFind("SelectPet/Pos2/Effect"));
  const std::string root = std::string(kCreatorPanel) + "/Root";
  for (const char* p : {"/SelectPet", "/ConfirmButton", "/Pet1", "/Pet2", "/Pet3"}) Show(root + p, true);
  // Each ball's button reads as the starter it holds (Pet1 is the third ball).
  for (int slot = 1; slot <= 3; ++slot) {
    const MakePlayerXmlData* starter = StarterOfSlot(slot);
    const auto pets = QVConfigTables::Instance().pets;
    const auto* species = starter && pets ? ConfigLookup::FindSpecies(*pets, starter->vxId) : nullptr;
    // The buttons run opposite to the balls: slot 1 labels Pet3, slot 2 Pet2 and slot 3 Pet1, the
    // same mapping as in OnClickSelectPetBtn. The name is escaped so that the label does not read
    // characters in it as markup.
    if (auto* label = qvui::LabelAt(Find(root + "/Pet" + std::to_string(4 - slot)), "Label"); label && species)
      label->set_text(uikit::EscapeMarkup(species->m_name));
  }
  if (auto* panel = Find(root); panel && panel->GetComponent<uikit::UIPanel>()) {
    auto* ui = panel->GetComponent<uikit::UIPanel>();
    // A root panel at alpha 0 would keep the two fade-ins below invisible; other values are left
    // alone.
    if (ui->alpha == 0) ui->alpha = 1;
  }
  if (auto* go = Find(root + "/SelectPet")) ToolkitPanelTweenAlpha::AlphaTo(go, 1, 0.3f);
  if (auto* go = Find(root + "/ConfirmButton")) ToolkitPanelTweenAlpha::AlphaTo(go, 1, 0.3f);
}

void QVLoginScene::SetPetData(int32_t slot) {
  // A tap on the ball that is already open is ignored, so its creature is not destroyed and
  // revealed again.
  if (slot == OpenStyle) return;
  // On the first call OpenStyle is 0 and there is no ball to close.
  if (OpenStyle >= 1 && OpenStyle <= 3) {
    Play(Ball(OpenStyle), QVCharacterAnimName::CLOSE, false);
    if (auto* effect = StageFind("SelectPet/Pos" + std::to_string(OpenStyle) + "/Effect")) effect->SetActive(false);
  }
  OpenStyle = slot;
  for (auto& [key, pet] : m_DicPet)
    if (engine::GameObject* go = pet.Get()) engine::Destroy(go);
  m_DicPet.clear();
  if (slot >= 1 && slot <= 3) {
    Play(Ball(slot), QVCharacterAnimName::OPEN, false);
    Toggle(StageFind("SelectPet/Pos" + std::to_string(slot) + "/Effect"));
  }
  // The restart cancels a reveal still waiting. Picking slot 1 and then slot 3 within 0.7 seconds
  // runs MakePet once, and it reads OpenStyle then, so it builds slot 3.
  Restart("PetReveal", PetReveal());
}

engine::Routine QVLoginScene::PetReveal() {
  co_await engine::WaitForSeconds(0.5f);
  Toggle(StageFind("SelectPet/Pet/Effect"));
  co_await engine::WaitForSeconds(0.2f);
  MakePet();
}

void QVLoginScene::MakePet() {
  const MakePlayerXmlData* starter = StarterOfSlot(OpenStyle);
  if (!starter) return;
  // Set before the creature table is searched, so the choice stands even when the row for its
  // texts is missing.
  m_PlayerCardId = starter->vxId;
  const auto pets = QVConfigTables::Instance().pets;
  const LocalDataProto::QVLocalCharacterInfo* info = pets ? ConfigLookup::FindSpecies(*pets, starter->vxId) : nullptr;
  if (!info) {
    engine::Debug::LogError("login: starter " + std::to_string(starter->vxId) + " is not in the creature table");
    return;
  }
  const std::string base = std::string(kCreatorPanel) + "/Root/SelectPet/";
  SetLabel(Find(base + "Des2/Title"), info->m_name);
  SetLabel(Find(base + "Des2/Des"), info->m_desc);
  SetLabel(Find(base + "Des1/Title"), info->m_name);
  SetLabel(Find(base + "Des1/No"), Localization::Format("ACTIVITY_TITLE_175", info->m_zumiIndexId));
  // One element: its badge and name; two: both badges, each with its name.
  const bool two = info->m_elementType2 >= 1;
  const std::string badges = base + "Des1/Texture/";
  auto badge = [&](const std::string& path, int32_t element) {
    if (auto* go = Find(path))
      if (auto* sprite = go->GetComponent<uikit::UISprite>()) sprite->set_spriteName("element_type_" + std::to_string(element));
  };
  // A second element below 1 means there is none: types 4 and 0 show SxBg with the sprite
  // element_type_4 and the single label, while 4 and 7 show SxBg1 and SxBg2.
  Show(badges + "SxBg", !two);
  Show(badges + "SxBg1", two);
  Show(badges + "SxBg2", two);
  Show(base + "Des1/Label", !two);
  if (two) {
    badge(badges + "SxBg1", info->m_elementType1);
    badge(badges + "SxBg2", info->m_elementType2);
    SetLabel(Find(badges + "SxBg1/Label"), Localization::Get("ELEMENT_TYPE_EX_" + std::to_string(info->m_elementType1)));
    SetLabel(Find(badges + "SxBg2/Label"), Localization::Get("ELEMENT_TYPE_EX_" + std::to_string(info->m_elementType2)));
  } else {
    badge(badges + "SxBg", info->m_elementType1);
    SetLabel(Find(base + "Des1/Label"), Localization::Get("ELEMENT_TYPE_EX_" + std::to_string(info->m_elementType1)));
  }
  // A temporary card at the starter's own level, with quality and star 1, serves just to compute
  // the stats shown below.
  protocol::Card card;
  card.cardId = starter->vxId;
  card.level = starter->defaultLv;
  card.quality = 1;
  card.star = 1;
  // Built with a value so that BaseAbility has something to write into; a failure empties it, and
  // the tests of "a" below then tell missing stats from real zeros.
  std::optional<LocalDataProto::QVLocalAbilityInfo> a(std::in_place);
  if (!QVCreatureView::Get().BaseAbility(card, *a)) a.reset();
  // Without stats the rows stay empty rather than show the previous creature's.
  if (!a) engine::Debug::LogError("login: no stats for starter " + std::to_string(starter->vxId));
  SetLabel(Find(base + "Des1/virtue/Title"), Localization::Get("BASE_ATTR"));
  const LocalDataProto::QVLocalAbilityInfo v = a.value_or(LocalDataProto::QVLocalAbilityInfo{});
  const std::pair<const char*, int32_t> rows[] = {{"HP_EX", v.m_hp},
                                                  {"PHYSICAL_DMG_EX", v.m_physicalDmg},
                                                  {"PHYSICAL_DEF_EX", v.m_physicalDef},
                                                  {"MAGICAL_DMG_EX", v.m_magicalDmg},
                                                  {"MAGICAL_DEF_EX", v.m_magicalDef},
                                                  {"SPEED_EX", v.m_speed}};
  // The rows fill Virtue1 to Virtue6 in the order of the array, so HP goes to Virtue1 and speed to
  // Virtue6. Name and number share one label, set apart by thirteen spaces.
  for (size_t i = 0; i < std::size(rows); ++i)
    SetLabel(Find(base + "Des1/virtue/Virtue" + std::to_string(i + 1)),
             a ? Localization::Get(rows[i].first) + std::string(13, ' ') + std::to_string(rows[i].second) : "");
  engine::GameObject* anchor = StageFind("SelectPet/Pet");
  engine::GameObject* model =
      anchor ? QVAvatarMgr::SharedInstance()->CreateUiAvatarWithAnimation(static_cast<int>(starter->vxId)) : nullptr;
  if (model) {
    PlaceUnder(model, anchor);
    PutOnContainer(model, {0, 0.01f, 0}, engine::Vector3::one() * 0.7f);
    // Stored under the open slot, where shownStarter looks it up, OnClickMakeDrag turns it and the
    // next SetPetData destroys it.
    m_DicPet[OpenStyle] = engine::Handle<engine::GameObject>(model);
  }
}

void QVLoginScene::OnClickSelectPetBtn(const std::string& button) {
  // The inverse of the 4 - slot used for the button labels; an unknown button name gives 0 and is
  // ignored.
  const int slot = button == "Pet3" ? 1 : button == "Pet2" ? 2 : button == "Pet1" ? 3 : 0;
  if (slot == 0) return;
  SetPetData(slot);
  // Set at once, because MakePet does so only after the reveal's 0.7 seconds, and a confirmation
  // in between would send the previous creature.
  if (const MakePlayerXmlData* starter = StarterOfSlot(slot)) m_PlayerCardId = starter->vxId;
}

void QVLoginScene::OnClickMakeDrag(uikit::Vector2 delta) {
  for (auto& [slot, pet] : m_DicPet) {
    engine::GameObject* go = pet.Get();
    if (!go) continue;
    engine::Vector3 e = go->transform().localEulerAngles();
    // Just the turn about the vertical axis changes: a drag of 10 to the right takes an angle of
    // 90 to 80.
    e.y -= delta.x;
    go->transform().SetLocalEulerAngles(e);
  }
}

void QVLoginScene::PlayerCPanelConfirm() {
  protocol::SelectRoleCS req;
  req.selectedFormationIds = {m_PlayerCardId};
  // Raised before the request goes out, so the flag is already set whenever the reply is handled.
  awaitingStarter_ = true;
  HttpMgr::HttpCmdRequest(HttpMgr::CmdUrl(), ToInt(ProtocolId::E_CREATE_PLAYER_1006), req, true);
}
