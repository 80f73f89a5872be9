/*
 * Runs a window with two modes: a guide of expandable entries that lead to other screens, and a
 * reference with a study item page and a creature index page. Awake resolves the widgets into
 * numbered arrays, binds the clicks, collects the study items and requests the seen species, whose
 * reply is listened for while the window is enabled. Objects built at run time are kept in the
 * m_Dic maps, and a page is redrawn by destroying what its maps hold and building anew, so a new
 * run-time object needs a place in one of them. The study page keeps two selections, one for the
 * full list and one for search results, and m_isFindStyle decides which is in use. The creature
 * index is delegated to ElfHomeIndex, which works directly on this window's maps.
 */
#include "client/creatures/centre/qv_learning_machine.h"

#include <charconv>
#include <cmath>
#include <memory>

#include "client/battle/state/qv_skill_data_mgr.h"
#include "client/core/qv_macro.h"
#include "client/creatures/centre/elf_home_index.h"
#include "client/creatures/centre/qv_elf_center_home_find_run.h"
#include "client/creatures/growth/qv_character_window.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/screens/qv_ui_character_slot_family.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_cell_id.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_config_tables.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_item_slot.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_wrap_content.h"
#include "client/ui/qv_ui_mgr_record.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;
using ItemInfo = LocalDataProto::QVLocalItemInfo;

std::string Loc(std::string_view key) { return uikit::Localization::Get(key); }
void Popup(const std::string& text) { QVPopupWindow::ShowPopupWindow(text); }

// Accepts a null object and returns null when the child or its label is absent, so callers need a
// single test.
uikit::UILabel* LabelOf(engine::GameObject* go, std::string_view child) {
  engine::GameObject* c = go ? go->Find(child) : nullptr;
  return c ? c->GetComponent<uikit::UILabel>() : nullptr;
}
void SetChild(engine::GameObject* go, std::string_view child, const std::string& text) {
  if (auto* l = LabelOf(go, child)) l->set_text(text);
}
// The whole text must be a number: "12" gives 12, while "12a", " 3" and an empty text give 0, as
// does a missing label.
int64_t ReadNumber(engine::GameObject* go, std::string_view child) {
  const auto* l = LabelOf(go, child);
  if (!l) return 0;
  const std::string& t = l->text();
  int64_t v = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  return ec == std::errc() && end == t.data() + t.size() ? v : 0;
}
void Show(engine::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}
void ShowChild(engine::GameObject* go, std::string_view child, bool on) { Show(go ? go->Find(child) : nullptr, on); }
// Reads the child's own active flag, so the answer does not depend on whether a parent is hidden.
// The tabs use such a child as the record of which one is chosen.
bool ChildShown(engine::GameObject* go, std::string_view child) {
  engine::GameObject* c = go ? go->Find(child) : nullptr;
  return c && c->activeSelf();
}
// Destroys what the map still holds and empties it. An entry whose handle is empty is just
// dropped.
void DestroyAll(QVLearningMachine::ObjMap& map) {
  for (auto& [k, w] : map)
    if (w) engine::DestroyImmediate(w.Get());
  map.clear();
}
template <class K>
void DestroyAll(std::map<K, QVLearningMachine::Widget>& map) {
  for (auto& [k, w] : map)
    if (w) engine::DestroyImmediate(w.Get());
  map.clear();
}
void SetToggle(engine::GameObject* go, bool on) {
  if (auto* t = go ? go->GetComponent<uikit::UIToggle>() : nullptr) t->Set(on, false);
}

// Widget paths of the window asset, by entry.
constexpr const char* kObjPaths[QVLearningMachine::kObjs] = {
    "CloseBtn",
    "Reference/Study/ListPos",
    "Reference/Study/Left/ItemPos",
    "Reference/Study/FindBtn",
    "Reference/Study/InputPos",
    "Reference/Study/BackBtn",
    "Mode/GuideBtn",
    "Mode/ReferenceBtn",
    "Reference/Study",
    "Reference/Elf",
    "Reference/Elf/Left/WhereBtn",
    "Reference/Elf/Left/DetailBtn",
    "Reference/Elf/Left/Pet",
    "Reference/Elf/Left/PetBg",
    "Reference/Elf/Left/Bg/Property1",
    "Reference/Elf/Left/Bg/Property2",
    "Reference/Elf/Left/Bg/Property3",
    "Reference/Elf/Find",
    "Reference/Elf/Left/WhereBtn",  // the where button's click target is the button itself
    "Reference/Study/NoLearner",
    "Reference/Tabs/StudyTab",
    "Reference/Tabs/ElfTab",
    "Guide/Categories/1",
    "Guide/Categories/2",
    "Guide/Categories/3",
    "Guide/Categories/4",
    "Guide/Categories/5",
    "Guide/Categories/6",
    "Reference",
    "Guide",
    "ReferenceTitle",
    "GuideTitle",
};
// The position in this table is the number used in the code: 0 to 7 are the study item's details,
// 9 to 15 the creature index's captions and counts, 16 to 24 its detail panel. Inserting a path in
// the middle would shift the later ones, so new paths belong at the end.
constexpr const char* kLabelPaths[QVLearningMachine::kLabels] = {
    "Reference/Study/Left/Name",         "Reference/Study/Left/Count",        "Reference/Study/Left/Power",
    "Reference/Study/Left/Class",        "Reference/Study/Left/HitRate",      "Reference/Study/Left/Element",
    "Reference/Study/Left/PP",           "Reference/Study/Left/Desc",         "Reference/Study/Left/Spare",
    "Reference/Elf/Left/WhereBtn/Label", "Reference/Elf/Left/DetailBtn/Label", "Reference/Elf/Right/MapHome",
    "Reference/Elf/Right/PetAll",        "Reference/Elf/Right/PetAllNum",     "Reference/Elf/Right/HaveGetNum",
    "Reference/Elf/Right/HaveGet",       "Reference/Elf/Left/TitleName",      "Reference/Elf/Left/MapHome",
    "Reference/Elf/Left/MapHomeNum",     "Reference/Elf/Left/Character",      "Reference/Elf/Left/CharacterNum",
    "Reference/Elf/Left/Property",       "Reference/Elf/Left/PropertyBlue",   "Reference/Elf/Left/PropertyRed",
    "Reference/Elf/Left/PropertyBlue1",
};

// Gives 0 for a guide without a route, which OnClickGlGoBtn takes as nothing to open.
int32_t GuideRoute(int32_t guideId) {
  const auto& routes = QVLearningMachine::GuideRoutes();
  auto it = routes.find(guideId);
  return it == routes.end() ? 0 : it->second;
}

}  // namespace

// Maps a guide id to the screen its go button opens. Several guides may share a screen: 190100005
// and 190100009 both lead to OPENUI_FOURKINGS.
const std::map<int32_t, int32_t>& QVLearningMachine::GuideRoutes() {
  static const std::map<int32_t, int32_t> routes = {
      {190100001, OPENUI_ELF_EXP}, {190100002, OPENUI_TX_HE}, {190100003, OPENUI_TASK_EVERYDAY},
      {190100004, OPENUI_ELF_NL}, {190100005, OPENUI_FOURKINGS}, {190100006, OPENUI_ELF_XGJS},
      {190100007, OPENUI_ELF_STUDY}, {190100008, OPENUI_TASK_REWARD}, {190100009, OPENUI_FOURKINGS},
      {190100010, OPENUI_TASK_GULID}, {190100011, OPENUI_ELF_XGCZ}, {190100012, OPENUI_ELF_JLJH},
      {190100013, OPENUI_ELF_SGJH}, {190200006, OPENUI_ELF_GT}, {190200008, OPENUI_ELF_ZY},
      {190200009, OPENUI_ELF_WORDMAP}, {190200010, OPENUI_QJJH}, {190200011, OPENUI_EGG},
      {190200012, OPENUI_SLC}, {190200014, OPENUI_GETGOLD}, {190200015, OPENUI_GJZL},
      {190200016, OPENUI_DZZX}, {190200017, OPENUI_LMDS}, {190200018, OPENUI_SXDG},
      {190200019, OPENUI_SHOP_DZ}, {190200020, OPENUI_SHOP_LM}, {190200021, OPENUI_SHOP_FS},
      {190200022, OPENUI_GULID_YJ}, {190200023, OPENUI_TASK_GULID}, {190200024, OPENUI_GULID_TREES},
      {190200025, OPENUI_BUY_HERO}, {190200026, OPENUI_BUY_ZQ}, {190200027, OPENUI_BUY_XZ},
  };
  return routes;
}

namespace {

// The window's manager: adds the window component when the window is made.
class QVLearningMachineMgr final : public QVBaseUIMgr {
 public:
  QVLearningMachineMgr() : QVBaseUIMgr(QVLearningMachine::UIName()) {}
  // Expects the window object to stand under the UI parent already; otherwise it logs and leaves.
  // The component is added just when absent, so a second call does not double it.
  void Init() override {
    engine::GameObject* parent = QVUISystem::Instance()->parentTran.Get();
    engine::GameObject* w = parent ? parent->FindChild(QVLearningMachine::UIName()) : nullptr;
    if (!w) {
      engine::Debug::LogError("QVLearningMachine: the window is not open");
      return;
    }
    if (!w->GetComponent<QVLearningMachine>()) w->AddComponent<QVLearningMachine>();
  }
  void Close() override {}
};

}  // namespace

void QVLearningMachine::Install(QVInstallRecord& record) { QVMakeUIMgr<QVLearningMachineMgr>(record); }

void QVLearningMachine::Bind(engine::GameObject* go, std::function<void(engine::GameObject*)> click) {
  if (go) qvui::OnClick(go, std::move(click));
}
// For buttons whose handler does not need to know which object was tapped; the clicked object is
// dropped here.
void QVLearningMachine::BindObj(int i, std::function<void()> click) {
  Bind(m_Obj[i].Get(), [click = std::move(click)](engine::GameObject*) { click(); });
}

void QVLearningMachine::Awake() {
  engine::GameObject* w = gameObject();
  std::string missing;
  for (int i = 0; i < kObjs; ++i) {
    m_Obj[i] = w->Find(kObjPaths[i]);
    // Absent objects are gathered into one log line rather than stopping the set-up. The window
    // goes on without them because Bind, Show and the other helpers accept null.
    if (!m_Obj[i]) missing += std::string(missing.empty() ? "" : ", ") + kObjPaths[i];
  }
  for (int i = 0; i < kLabels; ++i) m_Label[i] = LabelOf(w, kLabelPaths[i]);
  if (engine::GameObject* t = w->Find("Reference/Elf/Left/PetShow")) m_Texture[0] = t->GetComponent<uikit::UITexture>();
  if (engine::GameObject* c = w->Find("Reference/Elf/Left/Pet/Camera")) {
    auto* cam = c->GetComponent<engine::Camera>();
    // The camera object may come without its component, in which case one is added for the
    // creature index to use.
    m_Camera[0] = cam ? cam : c->AddComponent<engine::Camera>();
  }
  m_Tran[1] = w->Find("Reference/Elf/Right");
  if (!missing.empty()) engine::Debug::LogError("QVLearningMachine: the window asset lacks " + missing);

  // The creatures tab opens at the level of "NEW_TIP_LV2".
  const std::string openText = Loc("NEW_TIP_LV2");
  // Stays 0 when the text does not begin with a number, and the tab is then left visible for a
  // player of level 0 or more.
  int32_t openLv = 0;
  std::from_chars(openText.data(), openText.data() + openText.size(), openLv);
  if (QVPlayer::sharedInstance()->GetLv() < openLv) Show(m_Obj[21].Get(), false);

  BindObj(0, [this] { OnClickCloseBtn(); });
  BindObj(3, [this] { OnClickFindBtn(); });
  BindObj(5, [this] { OnClickBackBtn(); });
  // MarkTabs runs even when the handler returns early because the tab was already chosen; that is
  // the case in which the tap has turned the switch off.
  BindObj(6, [this] {
    OnClickGlBtn();
    MarkTabs();
  });
  BindObj(7, [this] {
    OnClickZyBtn();
    MarkTabs();
  });
  BindObj(20, [this] { OnClickStudysBtn(); });
  BindObj(21, [this] { OnClickElfsBtn(); });
  Bind(m_Obj[18].Get(), [this](engine::GameObject* go) { OnClickWhereBtn(go); });
  for (int i = 22; i <= 27; ++i)
    Bind(m_Obj[i].Get(), [this](engine::GameObject* go) {
      OnClickGlSanBtn(go);
      MarkTabs();
    });
  // Makes sure the finder object carries its panel component before the where button can show it.
  QVElfCenterHomeFindRun::On(m_Obj[17].Get());

  // A skill's m_studyMachine is the id of the item that teaches it. Skills with none, and ids
  // without a local item row, are left out, so the list can be shorter than the skill list.
  for (const auto& skill : QVSkillDataMgr::SharedInstance()->GetAllActiveSkillInfo())
    if (skill.m_studyMachine > 0)
      if (const ItemInfo* item = QVItemDataMgr::GetLocalItemInfo(skill.m_studyMachine)) m_studyItemInfo.push_back(*item);
  // Sorts by ascending m_qulity by swapping. Items of equal quality may change places: for 3a, 3b,
  // 1 the first swap gives 1, 3b, 3a.
  for (size_t i = 0; i < m_studyItemInfo.size(); ++i)
    for (size_t j = i + 1; j < m_studyItemInfo.size(); ++j)
      if (m_studyItemInfo[j].m_qulity < m_studyItemInfo[i].m_qulity) std::swap(m_studyItemInfo[i], m_studyItemInfo[j]);
  // Must be taken after the list is complete: the scroll range and the bounds test in OnClickItem
  // both rely on it.
  m_maxIdex = static_cast<int32_t>(m_studyItemInfo.size());
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_ELF_CENTER_1660), int32_t{0}, true);
}

void QVLearningMachine::OnEnable() {
  // Replies are handled just while the UI system's m_bResp is set. Listening begins at each
  // enabling and ends in OnDisable, so a hidden window does not react.
  m_replies.When([] { return QVUISystem::Instance()->m_bResp; })
      .On<protocol::GetPetIllustrationsSC>(ProtocolId::E_ELF_CENTER_1660,
                                           [this](const protocol::GetPetIllustrationsSC& msg) { OnLMachineResp(msg); })
      .Listen(this);
  // Shown again: the current item is redrawn, the learners list kept in place while searching.
  if (m_shownOnce && m_isEnable) {
    if (m_isFindStyle) {
      auto it = m_DicObjIcon2.find(0);
      if (it != m_DicObjIcon2.end() && it->second) {
        // The place and clip offset have to be read before SetLeftUIData, which destroys this view
        // and builds its successor from the two saved values.
        m_findItemPos = it->second->transform().localPosition;
        if (auto* panel = it->second->GetComponent<uikit::UIPanel>()) m_findItemOffset = panel->clipOffset;
      }
      SetLeftUIData(m_findItemIds);
    } else {
      SetLeftUIData(m_oldItemId);
    }
  }
  // Set at the end so that the first enabling skips the redraw above; the content is built by the
  // tab handlers then.
  m_shownOnce = true;
}

void QVLearningMachine::OnDisable() { m_replies.Stop(); }

void QVLearningMachine::OnDestroy() { OnDisable(); }

void QVLearningMachine::OnLMachineResp(const protocol::GetPetIllustrationsSC& msg) {
  // The reply replaces the earlier list completely. The key is the position in the message, from
  // 0, and the value is the id found there: texts "501" and "502" become {0: 501, 1: 502}. A text
  // that does not start with a number is stored as 0.
  m_PetFind.clear();
  for (size_t i = 0; i < msg.petIds.size(); ++i) {
    int32_t v = 0;
    const std::string& t = msg.petIds[i];
    std::from_chars(t.data(), t.data() + t.size(), v);
    m_PetFind[static_cast<int32_t>(i)] = v;
  }
}

void QVLearningMachine::OnClickCloseBtn() { QVUISystem::Instance()->DelUI(UIName()); }

// Empties both modes at once. The callers then build the content of the mode or category they
// switch to; without that the page would stay blank.
void QVLearningMachine::ClearDic() {
  for (ObjMap* m : {&m_DicObjIcon, &m_DicObjIcon1, &m_DicObjIcon2, &m_DicObjIcon3, &m_DicObjIcon4, &m_DicObjIcon5,
                    &m_DicPetObj, &m_DicLeftObjIcon})
    DestroyAll(*m);
  // This map has another type, ordered and with 64-bit card ids as keys, so it cannot join the
  // loop above.
  DestroyAll(m_DicObjIcon6);
}

void QVLearningMachine::OnClickGlBtn() {
  // The "Bg1" mark tells which mode is on. Leaving here keeps a second tap from destroying and
  // rebuilding the page.
  if (ChildShown(m_Obj[6].Get(), "Bg1")) return;
  ShowChild(m_Obj[6].Get(), "Bg1", true);
  ShowChild(m_Obj[7].Get(), "Bg1", false);
  // Objects 28 and 30 are the reference page and its title, 29 and 31 the guide page and its
  // title; the two pairs are switched in opposite ways.
  for (int i : {28, 30}) Show(m_Obj[i].Get(), false);
  for (int i : {29, 31}) Show(m_Obj[i].Get(), true);
  ClearDic();
  for (int i = 22; i <= 27; ++i) {
    SetToggle(m_Obj[i].Get(), i == 22);
    ShowChild(m_Obj[i].Get(), "Bg", i == 22);
  }
  // Guide mode opens on category 1, matching the toggle and mark just set on object 22.
  SetGlUI(m_helpIds + 1);
}

void QVLearningMachine::OnClickZyBtn() {
  if (ChildShown(m_Obj[7].Get(), "Bg1")) return;
  ShowChild(m_Obj[7].Get(), "Bg1", true);
  ShowChild(m_Obj[6].Get(), "Bg1", false);
  for (int i : {28, 30}) Show(m_Obj[i].Get(), true);
  for (int i : {29, 31}) Show(m_Obj[i].Get(), false);
  // The reference mode starts on the study page whatever tab was open before, so the tab switches
  // are set back to match.
  SetToggle(m_Obj[20].Get(), true);
  SetToggle(m_Obj[21].Get(), false);
  ClearDic();
  SetLocalUIData();
}

// The mode and category tabs read as their marks show: a tap on a tab
// already chosen turns its switch off, though the window stays on it.
void QVLearningMachine::MarkTabs() {
  for (int i : {6, 7}) SetToggle(m_Obj[i].Get(), ChildShown(m_Obj[i].Get(), "Bg1"));
  for (int i = 22; i <= 27; ++i) SetToggle(m_Obj[i].Get(), ChildShown(m_Obj[i].Get(), "Bg"));
}

void QVLearningMachine::OnClickGlSanBtn(engine::GameObject* button) {
  if (!button || ChildShown(button, "Bg")) return;
  for (int i = 22; i <= 27; ++i) ShowChild(m_Obj[i].Get(), "Bg", m_Obj[i].Get() == button);
  // The category number is read from the button's hidden or visible "data" label, not from its
  // place in the array.
  const auto n = static_cast<int32_t>(ReadNumber(button, "data"));
  ClearDic();
  SetGlUI(m_helpIds + n);
}

namespace {
// Searches the guide table from the start and returns null for an id it does not hold; the callers
// handle that case.
const LocalDataProto::QVHelpGuideData* GuideRow(int32_t guideId) {
  for (const auto& g : QVUIConfigTables::Current()->m_QVPropertyInfo->m_HelpGuideList)
    if (g.m_helpGuideId == guideId) return &g;
  return nullptr;
}
}  // namespace

void QVLearningMachine::FillGuide(engine::GameObject* entry, int32_t guideId) {
  const LocalDataProto::QVHelpGuideData* row = GuideRow(guideId);
  if (!row) return;  // the asset's texts stay
  if (engine::GameObject* s = entry->Find("ItemPos/Sprite"))
    if (auto* sprite = s->GetComponent<uikit::UISprite>()) {
      sprite->set_spriteName(std::to_string(row->m_helpGuide));
      // Has to follow the sprite change, because the size is taken from the sprite now set.
      sprite->MakePixelPerfect();
    }
  SetChild(entry, "Tip1", row->m_helpGuideName);
  SetChild(entry, "Tip1/Tip2", uikit::Localization::Format("ACTIVITY_TITLE_632", row->m_helpGuideLv));
  SetChild(entry, "Tip3", row->m_helpGuideIntroduce);
}

// Builds the entries of one category, where id is m_helpIds plus the category number. Rows with
// another m_indexesId_1 are passed over, and c numbers the matching ones from 1.
void QVLearningMachine::SetGlUI(int32_t id) {
  QVUISystem::ObjectMap views;
  engine::GameObject* view = QVUISystem::Instance()->AddScrollView(1, gameObject(), {59, -66, 0}, {0, 0, 970, 500},
                                                                   {0, 195, 0}, 1, 110, 110, views, 0);
  if (!view) return;
  m_DicObjIcon[0] = view;
  engine::GameObject* grid = view->FindChild("Grid");
  int32_t c = 0;
  for (const auto& row : QVUIConfigTables::Current()->m_QVPropertyInfo->m_HelpGuideLogicList) {
    if (row.m_indexesId_1 != id) continue;
    ++c;
    engine::GameObject* entry = QVUISystem::GetResourcesObj("Windows/QVLearningMachineSan1", grid);
    if (!entry) break;
    entry->set_name(std::to_string(c));
    FillGuide(entry, row.m_indexesId_2);
    // The number of sub-entries, which the fold buttons need to know how far to move the entries
    // below.
    int32_t k = 1;
    engine::GameObject* pos = entry->Find("San/Pos");
    // Makes one sub-entry at the given offset inside the folding part. The lambda is used just
    // within this loop pass, so it may refer to pos; the button callback outlives it and therefore
    // copies guideId.
    auto sub = [&](int32_t guideId, engine::Vector3 at) {
      engine::GameObject* s = QVUISystem::GetResourcesObj("Windows/QVLearningMachineSan2", pos);
      if (!s) return;
      s->transform().localPosition = at;
      Bind(s->Find("GoBtn"), [this, guideId](engine::GameObject*) { OnClickGlGoBtn(guideId); });
      FillGuide(s, guideId);
    };
    // The three sub-entry ids are read as a chain: the second counts only after a first, the third
    // only after a second. Without a first the entry gets a direct go button instead of the fold
    // buttons.
    if (row.m_indexesId_3_1 != 0) {
      ShowChild(entry, "DownBtn", true);
      ShowChild(entry, "GoBtn", false);
      sub(row.m_indexesId_3_1, {0, 0, 0});
      if (row.m_indexesId_3_2 != 0) {
        sub(row.m_indexesId_3_2, {0, -100, 0});
        // The frame grows by 100 for each sub-entry after the first, the same step as their
        // offsets: two give m_starHeightNum + 100, three give + 200, and a single one leaves the
        // asset's height.
        auto* frame = entry->Find("San/Sprite") ? entry->Find("San/Sprite")->GetComponent<uikit::UIWidget>() : nullptr;
        if (row.m_indexesId_3_3 != 0) {
          sub(row.m_indexesId_3_3, {0, -200, 0});
          if (frame) frame->height = m_starHeightNum + 200;
          k = 3;
        } else {
          if (frame) frame->height = m_starHeightNum + 100;
          k = 2;
        }
      }
      Bind(entry->Find("DownBtn"), [this, c, k](engine::GameObject*) { OnClickGlDownBtn(c, k); });
      Bind(entry->Find("UpBtn"), [this, c, k](engine::GameObject*) { OnClickGlUpBtn(c, k); });
    } else {
      Bind(entry->Find("GoBtn"), [this, guideId = row.m_indexesId_2](engine::GameObject*) { OnClickGlGoBtn(guideId); });
    }
    // The key rises from top to bottom, and Fold depends on that when it moves the entries with a
    // larger key.
    m_DicObjIcon1[c] = entry;
  }
  // The entries are laid out once the last one has been added; Fold later starts from the
  // positions set here.
  if (auto* g = grid ? grid->GetComponent<uikit::UIGrid>() : nullptr) g->Reposition();
}

namespace {
// 120 for the first sub-entry and 100 for each further one, in step with the frame heights set in
// SetGlUI. Counts outside 1 to 3 move nothing.
float FoldShift(int64_t k) { return k == 1 ? 120.0f : k == 2 ? 220.0f : k == 3 ? 320.0f : 0.0f; }
}  // namespace

void QVLearningMachine::OnClickGlDownBtn(int32_t entryNumber, int32_t subEntries) {
  Fold(entryNumber, subEntries, true);
}
void QVLearningMachine::OnClickGlUpBtn(int32_t entryNumber, int32_t subEntries) {
  Fold(entryNumber, subEntries, false);
}

// The entry's sub-entry frame unfolds (folds) and the entries below it move
// down (up) by the frame's height.
void QVLearningMachine::Fold(int32_t c, int32_t subEntries, bool expand) {
  // Down is negative y, so unfolding subtracts. With two sub-entries the shift is -220 on opening
  // and +220 on closing.
  const float shift = FoldShift(subEntries) * (expand ? -1.0f : 1.0f);
  for (auto& [key, entry] : m_DicObjIcon1) {
    if (!entry) continue;
    if (key == c) {
      ShowChild(entry.Get(), "DownBtn", !expand);
      ShowChild(entry.Get(), "UpBtn", expand);
      const engine::Vector3 folded{1, 0, 1}, open{1, 1, 1};
      // Folding is a change of vertical scale between 0 and 1, with the sub-entries staying in
      // place as objects.
      QVUISystem::AddTweenSprintNew(entry->Find("San"), m_goTime, expand ? folded : open, expand ? open : folded);
    } else if (key > c) {
      // The move is relative to where the entry stands, so the shifts of several open entries add
      // up: one at y -220 goes to -340 when an entry with one sub-entry opens above it, and
      // returns on closing.
      const engine::Vector3 from = entry->transform().localPosition;
      QVUISystem::AddTweenSprintPos(entry.Get(), from, {from.x, from.y + shift, from.z}, m_goTime);
    }
  }
}

void QVLearningMachine::OnClickGlGoBtn(int32_t guideId) {
  const LocalDataProto::QVHelpGuideData* guide = GuideRow(guideId);
  // A guide without a table row has level 0 and so passes the level test; whether it opens
  // something depends on its route.
  const int32_t level = guide ? guide->m_helpGuideLv : 0;
  if (QVPlayer::sharedInstance()->GetLv() < level) {
    Popup(uikit::Localization::Format("ACTIVITY_TITLE_181", level));
    return;
  }
  const int32_t style = GuideRoute(guideId);
  if (style == 0) return;
  QVUIDataMgr::Instance()->OpenUI(style);
  // This one guide also closes the window after its screen has been opened; the others leave it
  // open beneath.
  if (guideId == 190200012) QVUISystem::Instance()->DelUI(UIName());
}

// ---- reference mode: study items ----

void QVLearningMachine::ShowItemRow(engine::GameObject* row, const ItemInfo& item) {
  SetChild(row, "Label", item.m_name);
  // The item id travels on the row. OnClickStudyBtn reads it back, so a reused row must get its
  // new id together with its new name.
  qvui::SetCellId(row, item.m_id);
}

// Builds the study page: input field, item list, then the details of the first item. Reference
// mode and the study tab both enter here.
void QVLearningMachine::SetLocalUIData() {
  Show(m_Obj[8].Get(), true);
  Show(m_Obj[9].Get(), false);
  DestroyAll(m_DicObjIcon);
  SetInputObj();
  engine::GameObject* list = QVUISystem::GetResourcesObj("Windows/QVLearningMachineScroll", m_Obj[1].Get());
  if (!list) {
    engine::Debug::LogError("QVLearningMachine: no study item list");
    return;
  }
  list->transform().localPosition = {287, 0, 0};
  engine::GameObject* grid = list->Find("QVScrollViewY/Grid");
  auto* wrap = grid ? grid->GetComponent<uikit::UIWrapContent>() : nullptr;
  if (wrap) {
    // The list runs downwards with indexes from 0 to negative: ten items give the range -9 to 0.
    wrap->minIndex = 1 - m_maxIdex;
    wrap->maxIndex = 0;
    // A few row objects are reused for the whole list, so each time one is moved it has to be
    // filled with the item of its new index.
    wrap->onInitializeItem = [this](engine::GameObject* row, int, int realIndex) { OnClickItem(row, realIndex); };
  }
  // The asset brings six rows of its own. With fewer than six items the remaining rows are bound
  // but receive no item.
  for (int k = 1; k <= 6; ++k) {
    engine::GameObject* row = list->Find("QVScrollViewY/Grid/" + std::to_string(k));
    if (!row) continue;
    if (k <= m_maxIdex) ShowItemRow(row, m_studyItemInfo[k - 1]);
    Bind(row, [this](engine::GameObject* go) { OnClickStudyBtn(go); });
  }
  m_DicObjIcon[0] = list;
  // Selects the first item as a tap would. It must come after the loop, which puts the item id on
  // the row.
  if (engine::GameObject* first = list->Find("QVScrollViewY/Grid/1")) OnClickStudyBtn(first);
  if (wrap) {
    wrap->set_enabled(true);
    // Fills the rows again now that the selection is known, so that the chosen mark appears. The
    // index comes from the height: y -200 with an item size of 100 gives -2, the third item.
    for (engine::GameObject* row : std::vector<engine::GameObject*>(grid->children()))
      OnClickItem(row, static_cast<int32_t>(std::lround(row->transform().localPosition.y / static_cast<float>(wrap->itemSize))));
  }
  // From now on there is a current item, so OnEnable may redraw it when the window is shown again.
  m_isEnable = true;
}

// The list's fill callback, not a tap handler. The index counts down from 0, so -3 becomes item 3;
// indexes outside the list leave the row untouched.
void QVLearningMachine::OnClickItem(engine::GameObject* row, int32_t realIndex) {
  const int32_t r = -realIndex;
  if (!row || r < 0 || r >= m_maxIdex) return;
  const ItemInfo& item = m_studyItemInfo[static_cast<size_t>(r)];
  ShowItemRow(row, item);
  // Both marks and the toggle are set either way, since a reused row may still carry the marks of
  // the item it showed before.
  const bool chosen = item.m_id == m_oldItemId;
  SetToggle(row, chosen);
  ShowChild(row, "Select", chosen);
  ShowChild(row, "Select1", !chosen);
}

void QVLearningMachine::OnClickStudyBtn(engine::GameObject* row) {
  const auto id = static_cast<int32_t>(qvui::CellId(row));
  // An id of 0 means the row holds no item, and the current selection stays. Otherwise the id goes
  // to the search selection or the normal one, so picking a search result does not disturb the
  // item to which the back button returns.
  if (id == 0) return;
  (m_isFindStyle ? m_findItemIds : m_oldItemId) = id;
  // A newly picked item has another list of learners, so the saved scroll place goes back to the
  // start.
  m_findItemPos = {-186, -220, 0};
  m_findItemOffset = {0, 0};
  SetLeftUIData(id);
}

// Redraws the details of one item and the player's creatures that can learn its skill. It is used
// for a tap, a search, the way back and a reshown window, so it first clears what the last call
// built.
void QVLearningMachine::SetLeftUIData(int32_t itemId) {
  DestroyAll(m_DicObjIcon2);
  DestroyAll(m_DicObjIcon5);
  DestroyAll(m_DicObjIcon6);
  if (engine::GameObject* icon = QVUISystem::GetResourcesObj("Windows/QVItemIcon", m_Obj[2].Get())) {
    icon->transform().localScale = {0.9f, 0.9f, 0.9f};
    if (auto* slot = icon->GetComponent<QVUIItemBaseSlot>()) slot->Create(itemId);
    // This child is looked up after the slot has been created for the item. Its amount is hidden,
    // as the owned count has its own label here.
    if (engine::GameObject* set = icon->Find("UIItemIconSet(Clone)")) ShowChild(set, "AmountLabel", false);
    m_DicObjIcon5[0] = icon;
  }
  auto label = [this](int i, const std::string& text) {
    if (m_Label[i]) m_Label[i]->set_text(text);
  };
  const std::string* name = QVItemDataMgr::GetItemName(itemId);
  label(0, name ? *name : std::string());
  // An item the player does not hold has no entry and is shown with a count of 0.
  const auto owned = QVItemDataMgr::SharedInstance()->GetPbItemInfo(itemId);
  label(1, uikit::Localization::Format("ACTIVITY_TITLE_602", owned ? owned->itemCount : 0));

  std::vector<int32_t> learnable;
  if (const auto* skill = QVSkillDataMgr::SharedInstance()->GetActiveSkillInfoByMachine(itemId)) {
    using uikit::Localization;
    // A power of 0 or less is shown as "--" instead of a number; the hit rate below follows the
    // same rule.
    label(2, skill->m_power > 0 ? Localization::Format("ACTIVITY_TITLE_605", skill->m_power)
                                : Localization::Format("ACTIVITY_TITLE_605", "--"));
    // The class number picks the text key: class 0 takes ACTIVITY_TITLE_616, class 2 gives 2 + 6 =
    // 8 and so ACTIVITY_TITLE_618.
    const std::string classKey =
        skill->m_classType == 0 ? "ACTIVITY_TITLE_616" : "ACTIVITY_TITLE_61" + std::to_string(skill->m_classType + 6);
    label(3, Localization::Format("ACTIVITY_TITLE_606", Loc(classKey)));
    // The rate is stored as a fraction and shown in percent with decimals cut off: 0.5 becomes 50.
    label(4, skill->m_hitRate > 0
                 ? Localization::Format("ACTIVITY_TITLE_607", static_cast<int32_t>(skill->m_hitRate * 100.0f))
                 : Localization::Format("ACTIVITY_TITLE_607", "--"));
    label(5, Localization::Format("ACTIVITY_TITLE_608", Loc("ELEMENT_TYPE_EX_" + std::to_string(skill->m_elementType))));
    label(6, Localization::Format("ACTIVITY_TITLE_609", skill->m_ppVal));
    label(7, skill->m_desc);
    learnable = QVCharacterDataMgr::SharedInstance()->GetCardIdList(skill->m_id);
  } else {
    // Without a skill for this item the six skill labels show "0", and the empty species list
    // leads to the no-learner note at the end.
    for (int i = 2; i <= 7; ++i) label(i, "0");
  }

  // Matches the species that can learn the skill against the cards owned. Two owned creatures of
  // one species are both listed, and a species not owned adds nothing.
  std::vector<std::shared_ptr<protocol::Card>> learners;
  for (int32_t speciesId : learnable)
    for (const auto& card : QVCharacterDataMgr::SharedInstance()->GetPbCharacterList())
      if (card && card->cardId == speciesId) learners.push_back(card);
  // Orders the learners by ascending quality with the same swapping as the item list, so equal
  // qualities have no fixed order among themselves.
  for (size_t i = 0; i < learners.size(); ++i)
    for (size_t j = i + 1; j < learners.size(); ++j)
      if (learners[j]->quality < learners[i]->quality) std::swap(learners[i], learners[j]);

  QVUISystem::ObjectMap views;
  // While searching, the view is put back at the saved place, and the clip offset below is
  // restored with it. The two belong together: with one of them alone the visible window and the
  // content would not match.
  const engine::Vector3 at = m_isFindStyle ? m_findItemPos : engine::Vector3{-186, -220, 0};
  engine::GameObject* view = QVUISystem::Instance()->AddScrollView(1, m_Obj[8].Get(), at, {0, 0, 620, 180},
                                                                   {0, 45, 0}, 5, 115, 110, views, 0);
  if (view) {
    m_DicObjIcon2[0] = view;
    if (m_isFindStyle)
      if (auto* panel = view->GetComponent<uikit::UIPanel>()) panel->clipOffset = m_findItemOffset;
    engine::GameObject* grid = view->FindChild("Grid");
    for (const auto& card : learners) {
      engine::GameObject* row = QVUISystem::GetResourcesObj("Windows/ElfCenterIcon", grid);
      if (!row) break;
      row->transform().localScale = {0.8f, 0.8f, 0.8f};
      if (auto* box = row->GetComponent<uikit::BoxCollider>()) box->size = {135, 120, 0};
      // The id of the owned card, not of its species, so that OnClickPetBtn can tell apart two
      // creatures of the same species.
      qvui::SetCellId(row, card->id);
      if (engine::GameObject* icon = QVUICharacterReviewSlot::CreateByCardInfo(card, true, row)) {
        icon->transform().localPosition = {0, 0, 0};
        icon->transform().localScale = {1, 1, 1};
        // The icon's own collider is turned off so that it does not take the tap meant for the
        // row.
        if (auto* box = icon->GetComponent<uikit::BoxCollider>()) box->set_enabled(false);
        auto swap = [icon](const char* part, const char* from, const char* to) {
          engine::GameObject* p = icon->Find(part);
          if (auto* s = p ? p->GetComponent<uikit::UISprite>() : nullptr; s && s->spriteName() == from)
            s->set_spriteName(to);
        };
        swap("BgSprite1", "quality_bg_0", "quality_bg_1");
        swap("BgSprite", "quality_frame_0", "quality_frame_1");
      }
      if (engine::GameObject* n = row->Find("Name")) {
        n->transform().localScale = {0.6f, 0.6f, 1};
        n->SetActive(true);
        const auto* species = QVCharacterDataMgr::SharedInstance()->GetLocalCharacter(card->cardId);
        const std::string speciesName = species ? species->m_name : std::string();
        if (auto* l = n->GetComponent<uikit::UILabel>()) {
          // Quality 1 shows the plain species name; other qualities leave both text and styling to
          // SetNameByQuality.
          if (card->quality == 1) l->set_text(speciesName);
          else QVCharacterDataMgr::SetNameByQuality(speciesName, card->quality, l);
        }
      }
      Bind(row, [this](engine::GameObject* go) { OnClickPetBtn(go); });
      m_DicObjIcon6[card->id] = row;
    }
    if (auto* g = grid ? grid->GetComponent<uikit::UIGrid>() : nullptr) g->Reposition();
  }
  // Depends on the learners alone, so the note is right even if the scroll view could not be made.
  Show(m_Obj[19].Get(), learners.empty());
}

// Makes a fresh input field, which also empties the search text. m_UIInput must be set again here
// because the old field has been destroyed.
void QVLearningMachine::SetInputObj() {
  DestroyAll(m_DicObjIcon3);
  engine::GameObject* input = QVUISystem::GetResourcesObj("Windows/QVLearningInput", m_Obj[4].Get());
  if (!input) return;
  input->transform().localPosition = {49, -11, 0};
  input->transform().localScale = {0.94f, 0.94f, 0.94f};
  engine::GameObject* field = input->Find("Name");
  m_UIInput = field ? field->GetComponent<uikit::UIInput>() : nullptr;
  m_DicObjIcon3[0] = input;
}

void QVLearningMachine::OnClickFindBtn() {
  const std::string text = m_UIInput ? m_UIInput->value() : std::string();
  if (text.empty()) {
    Popup(Loc("ACTIVITY_TITLE_610"));
    return;
  }
  // A search for exactly one of these general words is answered as not found, although item names
  // may contain it.
  for (const char* key : {"STUDY_BOX", "ACTIVITY_TITLE_612", "ACTIVITY_TITLE_613", "ACTIVITY_TITLE_614",
                          "ACTIVITY_TITLE_615", "ACTIVITY_TITLE_616"})
    if (text == Loc(key)) {
      Popup(Loc("ACTIVITY_TITLE_611"));
      return;
    }
  m_findItemInfo.clear();
  // A plain part-of-name search that respects case: "B1" finds "AB12" but "b1" does not. The hits
  // keep the quality order of the full list.
  for (const ItemInfo& item : m_studyItemInfo)
    if (item.m_name.find(text) != std::string::npos) m_findItemInfo.push_back(item);
  if (m_findItemInfo.empty()) {
    Popup(Loc("ACTIVITY_TITLE_611"));
    return;
  }
  SetRightUI();
  Show(m_Obj[3].Get(), false);
  Show(m_Obj[5].Get(), true);
  // Set after SetRightUI has drawn the first hit, so that drawing uses the standard place for the
  // learners and not one saved in an earlier search.
  m_isFindStyle = true;
}

void QVLearningMachine::SetRightUI() {
  // The full list is hidden rather than destroyed, so the back button can bring it back as it was.
  if (auto it = m_DicObjIcon.find(0); it != m_DicObjIcon.end() && it->second) it->second->SetActive(false);
  DestroyAll(m_DicObjIcon1);
  DestroyAll(m_DicObjIcon3);
  m_UIInput = nullptr;
  QVUISystem::ObjectMap views;
  engine::GameObject* view = QVUISystem::Instance()->AddScrollView(1, m_Obj[1].Get(), {287, -77, 0}, {26, 37, 420, 388},
                                                                   {25, 185, 0}, 1, 100, 75, views, 0);
  if (!view) return;
  m_DicObjIcon1[0] = view;
  // Requires at least one hit; OnClickFindBtn has returned before this when there is none. The
  // first hit becomes the search selection.
  m_findItemIds = m_findItemInfo.front().m_id;
  SetLeftUIData(m_findItemIds);
  engine::GameObject* grid = view->FindChild("Grid");
  for (const ItemInfo& item : m_findItemInfo) {
    engine::GameObject* row = QVUISystem::GetResourcesObj("Windows/QVLearningMachineSan", grid);
    if (!row) break;
    ShowItemRow(row, item);
    Bind(row, [this](engine::GameObject* go) { OnClickStudyBtn(go); });
  }
  if (auto* g = grid ? grid->GetComponent<uikit::UIGrid>() : nullptr) g->Reposition();
}

void QVLearningMachine::OnClickBackBtn() {
  Show(m_Obj[3].Get(), true);
  Show(m_Obj[5].Get(), false);
  // Must be cleared before SetLeftUIData below, which would otherwise place the learners by the
  // saved search position.
  m_isFindStyle = false;
  DestroyAll(m_DicObjIcon1);
  if (auto it = m_DicObjIcon.find(0); it != m_DicObjIcon.end() && it->second) it->second->SetActive(true);
  SetInputObj();
  SetLeftUIData(m_oldItemId);
}

void QVLearningMachine::OnClickPetBtn(engine::GameObject* row) {
  const int64_t id = qvui::CellId(row);
  if (id == 0) return;
  // The card is looked up again by id, as the player's cards may have changed since the row was
  // made; if it is gone the tap does nothing.
  auto card = QVCharacterDataMgr::SharedInstance()->GetPbCard(id);
  if (!card) return;
  QVCharacterWindow::Create(std::vector<QVCharacterWindow::CardPtr>{card}, QVCharacterWindow::E_SPRITE_CENTER);
}

void QVLearningMachine::OnClickStudysBtn() {
  // Leaves when the study page is already open. The creature tab tests the reverse, so tapping the
  // current tab does not rebuild its page.
  if (!m_Obj[8] || m_Obj[8]->activeSelf()) return;
  SetLocalUIData();
}

void QVLearningMachine::OnClickElfsBtn() {
  if (!m_Obj[8] || !m_Obj[8]->activeSelf()) return;
  SetElfHomeUI();
}

// ---- reference mode: the creature index ----

ElfHomeIndex QVLearningMachine::HomeIndex() {
  // The index object is a short-lived view made for each call. It holds handles to the widgets and
  // pointers to this window's maps and selection, so what it changes stays here after it is gone.
  ElfHomeIndexWidgets w;
  w.listParent = m_Tran[1];
  w.whereText = m_Label[9];
  w.detailText = m_Label[10];
  w.listCaption = m_Label[11];
  w.totalCaption = m_Label[12];
  w.total = m_Label[13];
  w.seenCount = m_Label[14];
  w.seenCaption = m_Label[15];
  w.whereBtn = m_Obj[10];
  w.detailBtn = m_Obj[11];
  w.pet = m_Obj[12];
  w.petBg = m_Obj[13];
  w.finder = m_Obj[17];
  // Objects 14 to 16 are the element slots and labels 16 to 24 the detail texts. Both must keep
  // the order ElfHomeIndexWidgets lays down for them.
  for (int i = 0; i < 3; ++i) w.elements[i] = m_Obj[14 + i];
  for (int i = 0; i < 9; ++i) w.detail[i] = m_Label[16 + i];
  w.show = m_Texture[0];
  w.camera = m_Camera[0];
  // The state is filled by position: seen species, index list, model, container, selected number.
  // Three of the maps have the same type, so a swapped pair would still compile.
  return ElfHomeIndex(w, {&m_PetFind, &m_DicObjIcon4, &m_DicPetObj, &m_DicLeftObjIcon, &m_SelectNum});
}

void QVLearningMachine::SetElfHomeUI() {
  Show(m_Obj[3].Get(), true);
  Show(m_Obj[5].Get(), false);
  Show(m_Obj[8].Get(), false);
  Show(m_Obj[9].Get(), true);
  // The study page's lists and input field go, together with an older index list, before the new
  // index list is built.
  for (ObjMap* m : {&m_DicObjIcon, &m_DicObjIcon1, &m_DicObjIcon2, &m_DicObjIcon3, &m_DicObjIcon4}) DestroyAll(*m);
  // The callbacks capture the window and not the temporary index object, which no longer exists
  // when a row is filled or tapped; each call makes a new one.
  HomeIndex().SetElfHomeUI([this](engine::GameObject* row, int realIndex) { OnElfHomeItem(row, realIndex); },
                           [this](engine::GameObject* row) { OnClickHomeListButton(row); });
}

void QVLearningMachine::OnElfHomeItem(engine::GameObject* row, int32_t realIndex) {
  HomeIndex().OnElfHomeItem(row, realIndex, [this](engine::GameObject* r) { OnClickHomeListButton(r); });
}
void QVLearningMachine::OnClickHomeListButton(engine::GameObject* row) { HomeIndex().OnClickHomeListButton(row); }
void QVLearningMachine::SetElfHomeLeftUI(int32_t id, int32_t id2) { HomeIndex().SetElfHomeLeftUI(id, id2); }
void QVLearningMachine::ClearElfHomeLeftUUI() { HomeIndex().ClearElfHomeLeftUUI(); }
void QVLearningMachine::OnClickWhereBtn(engine::GameObject* button) { HomeIndex().OnClickWhereBtn(button); }
