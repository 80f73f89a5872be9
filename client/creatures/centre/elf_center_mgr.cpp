/*
 * Runs the creature centre window: storage and lineup, locking and releasing, buying capacity,
 * training and the paid reset. ElfCenter resolves the window's widgets into numbered tables,
 * ElfCenterRun holds the delayed steps, and ElfCenterMgr binds clicks, sends requests and redraws
 * when replies come. Lists and teams are drawn from the creature store and a working copy of the
 * team text, while selections map creature ids to their cells. Init must find the window already
 * open and starts listening before it sends its first requests; after Close the widget getters
 * give null, which the drawing code treats as nothing to draw.
 */
#include "client/creatures/centre/elf_center_mgr.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "client/app/qv_app_manager.h"
#include "client/core/qv_avatar_mgr.h"
#include "client/app/qv_ext_res_download.h"
#include "client/core/qv_macro.h"
#include "client/creatures/centre/qv_property_common.h"
#include "client/creatures/growth/qv_character_window.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/screens/qv_ui_character_slot_family.h"
#include "client/items/qv_item.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "client/player/qv_player.h"
#include "client/ui/qv_cell_id.h"
#include "client/ui/qv_combat_power_window.h"
#include "client/ui/qv_endless_scroll_view.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/text_format.h"
#include "platform/uikit/touch.h"
#include "client/ui/qv_ui_mgr_record.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;

// These three accessors dereference the shared instance unchecked, so the singletons must exist
// before anything here is called.
QVUISystem& UI() { return *QVUISystem::Instance(); }
QVUIDataMgr& Data() { return *QVUIDataMgr::Instance(); }
QVCharacterDataMgr& Store() { return *QVCharacterDataMgr::SharedInstance(); }
std::string Loc(std::string_view key) { return uikit::Localization::Get(key); }
void Popup(std::string_view key) { QVPopupWindow::ShowPopupWindow(Loc(key)); }

// Widget table paths, by index.
constexpr const char* kQuery = "QueryWindow_UI Root/CommonUI_Frame_03/";
// The index of a path is its identity: the manager and the homes page address widgets by these
// numbers, so an entry can't be moved without changing its users. The table is built once, on the
// first call, and kept.
const std::array<std::string, ElfCenter::kObjs>& ObjPaths() {
  static const std::array<std::string, ElfCenter::kObjs> paths = [] {
    std::array<std::string, ElfCenter::kObjs> p;
    const std::string mc = "Body/MyComputer/";
    const std::string pack = mc + "OpenBackPack/Body/" + kQuery + "Anchor-Bottom/TwoButtonPanel/";
    const std::string brk = mc + "OpenPetBreak/Body/" + kQuery + "Anchor-Bottom/TwoButtonPanel/";
    // Fills six consecutive entries. With first = 51 the sort buttons land on 51, 52, 53 and 56,
    // the menu panel on 54 and its close button on 55. The storage menu at 44 to 49 has the same
    // order, which lets SetUIData label the three menus by adding an offset.
    auto sort = [&](int first, const std::string& base) {
      // Pz, Lv, Star, list, Close, Pr
      p[first] = base + "list/Bg/PzBtn";
      p[first + 1] = base + "list/Bg/LvBtn";
      p[first + 2] = base + "list/Bg/StarBtn";
      p[first + 3] = base + "list";
      p[first + 4] = base + "list/Bg/Close";
      p[first + 5] = base + "list/Bg/PrBtn";
    };
    p[0] = mc + "Right/ElfLockBtn";
    p[1] = mc + "Right/ElfReleaseBtn";
    p[2] = mc + "Right/PutInBackPackBtn";
    // Lineup place n, counted from 1 to 6, is object 2 + n: place 1 is object 3 and place 6 is
    // object 8.
    for (int i = 0; i < 6; ++i) p[3 + i] = mc + "Left/Pos" + std::to_string(i + 1);
    p[9] = mc + "Left/UpComputerBtn";
    p[10] = mc + "Between/Pet";
    p[11] = mc + "Between/PetBg";
    for (int i = 0; i < 3; ++i) p[12 + i] = mc + "Between/Bg/Property" + std::to_string(i + 1);
    p[15] = mc + "Between/PetShow";
    p[16] = "Body/Button/MyComputerBtn";
    p[17] = "Body/Button/ElfRecoveryBtn";
    p[18] = "Body/Button/ElfHomeBtn";
    p[19] = "Body/Button/ElfTrainingBtn";
    p[20] = "Body/MyComputer";
    p[21] = "Body/Recovery";
    p[22] = "Body/Home";
    p[23] = "Body/Training";
    for (int i = 0; i < 3; ++i) p[24 + i] = "Body/Home/Left/Bg/Property" + std::to_string(i + 1);
    p[27] = "Body/Home/Left/Pet";
    p[28] = "Body/Home/Left/PetBg";
    p[29] = "Body/Home/Left/WhereBtn";
    p[30] = "Body/Home/Left/DetailBtn";
    p[31] = "Body/Home/Left/PetShow";
    p[32] = "Body/Training/Right";
    p[33] = "Body/Training/Left";
    p[34] = mc + "OpenBackPack";
    p[35] = mc + "OpenBackPack/Body";
    p[36] = pack + "YesBtn1";
    p[37] = pack + "YesBtn2";
    p[38] = pack + "NoBtn";
    p[39] = mc + "OpenPetBreak";
    p[40] = mc + "OpenPetBreak/Body";
    p[41] = brk + "YesBtn";
    p[42] = brk + "NoBtn";
    p[43] = mc + "Right/ListBtn";
    p[44] = mc + "Right/ListBtn/list/Bg/PzBtn";
    p[45] = mc + "Right/ListBtn/list/Bg/LvBtn";
    p[46] = mc + "Right/ListBtn/list/Bg/StarBtn";
    p[47] = mc + "Right/ListBtn/list";
    p[48] = mc + "Right/ListBtn/list/Bg/Close";
    p[49] = mc + "Right/ListBtn/list/Bg/PrBtn";
    p[50] = "Body/Training/Right/ListBtn";
    sort(51, "Body/Training/Right/ListBtn/");
    p[57] = "Body/Training/Left/AllBillingBtn";
    p[58] = "Body/Button/ElfTrainingBtn1";
    p[59] = "Body/Button/ElfResetBtn";
    p[60] = "Body/Reset";
    p[61] = "Body/Reset/Left/Btn/ResetPos";
    sort(62, "Body/Reset/Right/ListBtn/");
    p[68] = "Body/Reset/Right/ListBtn";
    for (int i = 0; i < 3; ++i) p[69 + i] = "Body/Reset/Left/Btn/Lv" + std::to_string(i + 1);
    p[72] = "Body/Reset/Left/Btn/ResetBtn";
    p[73] = "Body/Reset/Left/Btn/Num";
    p[74] = "Body/Reset/Left/Btn/Rule";
    p[75] = "Body/Reset/Left/Num";
    p[76] = mc + "Between/ElfPetPYBtn";
    p[77] = "Body/Home/Find";
    p[78] = "Body/Reset/QuestPanel";
    p[79] = "Body/Reset/QuestPanel/CommonUI_Frame_03/Anchor-Bottom/OneButtonPanel/ConfirmButton";
    p[80] = mc + "Left/ShowComputerBtn";
    p[81] = "Body/Button/PropertyStudlyBtn";
    p[82] = "Body/Button/ElfStudyBtn";
    p[83] = "Body/EqSmeltShow";
    return p;
  }();
  return paths;
}

// Like the object table, but with paths relative to Body. The list `first` fills labels 0 to 38
// and the assignments after it go on from 39, so inserting a name into the list would shift it
// onto those entries.
const std::array<std::string, ElfCenter::kLabels>& LabelPaths() {
  static const std::array<std::string, ElfCenter::kLabels> paths = [] {
    std::array<std::string, ElfCenter::kLabels> p;
    const std::string mc = "MyComputer/";
    const std::string pack = mc + "OpenBackPack/Body/" + kQuery;
    const std::string brk = mc + "OpenPetBreak/Body/" + kQuery;
    const char* first[] = {"MyComputer/Left/TitleName", "MyComputer/Left/UpComputerBtn/Label",
                           "MyComputer/Between/Lv", "MyComputer/Between/Label", "MyComputer/Between/TitleName",
                           "MyComputer/Between/MapHome", "MyComputer/Between/MapHomeNum",
                           "MyComputer/Between/Character", "MyComputer/Between/CharacterNum",
                           "MyComputer/Between/Property", "MyComputer/Between/PropertyBlue",
                           "MyComputer/Between/PropertyRed", "MyComputer/Right/MapHome",
                           "MyComputer/Right/ElfLockBtn/Label", "MyComputer/Right/ElfReleaseBtn/Label",
                           "MyComputer/Right/PutInBackPackBtn/Label", "Button/MyComputerBtn/ButtonName",
                           "Button/ElfRecoveryBtn/ButtonName", "Button/ElfHomeBtn/ButtonName",
                           "Button/ElfTrainingBtn/ButtonName", "MyComputer/Between/PropertyBlue1",
                           "Home/Left/TitleName", "Home/Left/MapHome", "Home/Left/MapHomeNum", "Home/Left/Character",
                           "Home/Left/CharacterNum", "Home/Left/Property", "Home/Left/PropertyBlue",
                           "Home/Left/PropertyRed", "Home/Left/PropertyBlue1", "Home/Left/WhereBtn/Label",
                           "Home/Left/DetailBtn/Label", "Home/Right/MapHome", "Home/Right/PetAll",
                           "Home/Right/PetAllNum", "Home/Right/HaveGetNum", "Home/Right/HaveGet",
                           "Training/Left/TitleName", "Training/Right/ListBtn/TitleName"};
    for (size_t i = 0; i < std::size(first); ++i) p[i] = first[i];
    p[39] = pack + "Anchor-Bottom/TwoButtonPanel/YesBtn1/Label";
    p[40] = pack + "Anchor-Bottom/TwoButtonPanel/YesBtn2/Label";
    p[41] = pack + "Anchor-Bottom/TwoButtonPanel/NoBtn/Label";
    p[42] = pack + "Anchor-Top/TitleSet/TitleName";
    p[43] = pack + "Anchor-Center/ContentSet/Tips";
    p[44] = mc + "Right/ListBtn/TitleName";
    p[45] = brk + "Anchor-Bottom/TwoButtonPanel/YesBtn/Label";
    p[46] = brk + "Anchor-Bottom/TwoButtonPanel/NoBtn/Label";
    p[47] = brk + "Anchor-Top/TitleSet/TitleName";
    p[48] = brk + "Anchor-Center/ContentSet/Tips";
    p[49] = mc + "Between/Power/Label";
    p[50] = mc + "Between/TitleName1";
    p[51] = "Reset/Right/ListBtn/TitleName";
    for (int i = 0; i < 3; ++i) p[52 + i] = "Reset/Left/Btn/Lv" + std::to_string(i + 1) + "/ButtonName";
    p[55] = "Reset/Left/Num";
    p[56] = mc + "OpenPetBreak/Body/Items/ST/Label";
    p[57] = mc + "OpenPetBreak/Body/Items/JB/Label";
    p[58] = mc + "Between/ZzzNum/Label";
    // Adds the common prefix to each entry at the end; a path written with "Body/" above would get
    // it twice.
    for (auto& s : p) s = "Body/" + s;
    return p;
  }();
  return paths;
}

// Toggles 0 to 4 are the page tabs and 5 to 7 the three reset levels. The order is used by number
// in SetUIData, GoElfReleaser, TrainingsIn and SetReseLeftUI.
constexpr std::array<const char*, 8> kTogglePaths = {
    "Body/Button/MyComputerBtn",     "Body/Button/ElfRecoveryBtn", "Body/Button/ElfHomeBtn",
    "Body/Button/ElfTrainingBtn",    "Body/Button/PropertyStudlyBtn", "Body/Reset/Left/Btn/Lv1",
    "Body/Reset/Left/Btn/Lv2",       "Body/Reset/Left/Btn/Lv3"};

// Page objects of the pages table.
constexpr int kPages[] = {20, 21, 22, 23, 60, 83};

// An empty text gives no parts and a trailing comma adds none: "7,9," gives "7" and "9". The
// result can be shorter than a team, so code that writes into places first resizes it to six.
std::vector<std::string> SplitTeam(const std::string& text) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, ',')) parts.push_back(part);
  return parts;
}

// The reverse of SplitTeam: {"7", "0"} becomes "7,0", with no comma at the end.
std::string JoinTeam(const std::vector<std::string>& parts) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) out += (i ? "," : "") + parts[i];
  return out;
}

// A decimal 64-bit id; 0 for text that is not one.
int64_t ReadId(std::string_view text) {
  // The whole text must be digits with an optional minus sign. "12a", an empty text and a number
  // too large for 64 bits each give 0, which the callers take as no creature.
  int64_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return 0;
  return v;
}

// A null parent or a missing child reads as not shown. Only the child's own flag counts, so marks
// on a cell can be read while its page is hidden.
bool Shown(const engine::GameObject* go, std::string_view child) {
  const engine::GameObject* c = go ? go->Find(child) : nullptr;
  return c && c->activeSelf();
}
// Does nothing when the parent or the child is missing, so callers can pass the result of Obj(i)
// unchecked.
void Show(engine::GameObject* go, std::string_view child, bool on) {
  if (engine::GameObject* c = go ? go->Find(child) : nullptr) c->SetActive(on);
}
std::string ChildText(const engine::GameObject* go, std::string_view child) {
  const engine::GameObject* c = go ? go->Find(child) : nullptr;
  const uikit::UILabel* l = c ? c->GetComponent<uikit::UILabel>() : nullptr;
  return l ? l->text() : std::string();
}
void SetChildText(engine::GameObject* go, std::string_view child, const std::string& text) {
  engine::GameObject* c = go ? go->Find(child) : nullptr;
  if (auto* l = c ? c->GetComponent<uikit::UILabel>() : nullptr) l->set_text(text);
}
// Turns off the icon's own colliders so that a tap reaches the cell or slot around it, where the
// click handler is bound.
void SwitchOffClicks(engine::GameObject* go) {
  if (!go) return;
  for (auto* box : go->GetComponentsInChildren<uikit::BoxCollider>(true)) box->set_enabled(false);
}
// Handles may already be empty because their object went with a parent, hence the check. The map
// ends up empty either way.
void DestroyAll(std::unordered_map<int32_t, engine::Handle<engine::GameObject>>& map) {
  for (auto& [k, w] : map)
    if (w) engine::DestroyImmediate(w.Get());
  map.clear();
}

// Sums the power of the places that hold a readable id: "7,0,x" counts creature 7 alone.
int TeamPower(const std::string& team) {
  int sum = 0;
  for (const std::string& p : SplitTeam(team))
    if (p != "0")
      if (int64_t id = ReadId(p)) sum += Store().GetCombatPowerValue(id);
  return sum;
}

// The first tier above the capacity, if any.
const VxStoreXml* NextTier(int32_t capacity) {
  const auto tables = QVUIDataMgr::Tables();
  // Looks up the keys 0, 1, 2 and so on rather than iterating the map, so the result depends on
  // rows numbered from 0 in rising size. With tiers of 50, 100 and 150 a capacity of 100 gives
  // 150, and a capacity of 150 gives none.
  for (int i = 0; i < static_cast<int>(tables->m_VxStoreXml.size()); ++i) {
    auto it = tables->m_VxStoreXml.find(i);
    if (it != tables->m_VxStoreXml.end() && it->second.m_StoreContent > capacity) {
      // The row is copied so that the returned pointer doesn't depend on the local `tables`. The
      // next successful call on the same thread overwrites it, so a caller has to read or copy the
      // row at once.
      static thread_local VxStoreXml copy;
      copy = it->second;
      return &copy;
    }
  }
  return nullptr;
}

int32_t Capacity() { return QVPlayer::sharedInstance()->GetCharacterCapacity(); }

// The sort key of a style and its highest listed value; nothing for a style outside 0 to 3.
std::optional<int32_t> SortKey(int style, const protocol::Card& c) {
  switch (style) {
    case 0: {
      const auto* s = Store().GetLocalCharacter(c.cardId);
      // An unknown species gets key 0, and SortCharacterList counts down only to 1, so such a
      // creature is not listed under this style.
      return s ? s->m_rare : 0;
    }
    case 1: return c.quality;
    case 2: return c.level;
    case 3: return c.star;
    default: return std::nullopt;
  }
}
// Indexed by sort style, in the order of SortKey's cases. SortCharacterList starts at this value,
// so a creature whose key lies above it does not appear in the list.
constexpr int32_t kTopKey[] = {6, 15, 120, 10};

// A four-column grid of 110-unit cells, `rows` rows shown, at scale 0.85.
engine::GameObject* MakeCreatureGrid(
    engine::GameObject* parent, int32_t items, int32_t rows, float clipHeight, engine::Vector3 position,
    std::function<engine::GameObject*(engine::GameObject*, int32_t, engine::Vector3)> build) {
  QVEndlessScrollView::Info info;
  info.m_maxSubItem = items;
  info.m_maxColShow = 4;
  info.m_maxRowShow = rows;
  info.m_itemHeight = 110;
  info.m_subItemWidth = 110;
  info.m_clipRegion = {0, 0, 450, clipHeight};
  info.m_uiPanelDepth = 101;
  // The scroll view reports more than the page code needs; this adapter passes on the row, the
  // running index and the position. The builder is moved in, so the view keeps its own copy for as
  // long as it refills rows.
  info.m_onSubItemUpate = [build = std::move(build)](engine::GameObject* row, int32_t, int32_t, int32_t index,
                                                     engine::Vector3 pos) { return build(row, index, pos); };
  engine::GameObject* grid = QVEndlessScrollView::Create(info, parent, position, {0.85f, 0.85f, 0.85f});
  if (auto* view = grid ? grid->GetComponent<QVEndlessScrollView>() : nullptr) view->Refresh(items, 0, true);
  return grid;
}

}  // namespace

// ---- widget table, routines ----

ElfCenter::ElfCenter() {
  // The window has to exist under the UI root before this runs. If it doesn't, the error is logged
  // and the handles stay empty, which Init detects through `m_window`.
  engine::GameObject* parent = UI().parentTran.Get();
  m_window = parent ? parent->FindChild(UIName()) : nullptr;
  engine::GameObject* w = m_window.Get();
  if (!w) {
    engine::Debug::LogError("ElfCenter: the window \"ElfCenter\" is not open");
    return;
  }
  std::string missing;
  // Collects the missing paths instead of stopping at the first, so one log line names them
  // together. A widget that isn't found stays null and the manager's helpers skip it.
  auto find = [&](const std::string& path) {
    engine::GameObject* go = w->Find(path);
    if (!go) missing += (missing.empty() ? "" : ", ") + path;
    return go;
  };
  m_CloseButton = find("Body/CloseButton");
  for (int i = 0; i < kObjs; ++i) m_Obj[i] = find(ObjPaths()[i]);
  const char* trans[] = {"Body/MyComputer/Right", "Body/Home/Right", "Body/MyComputer/OpenPetBreak/Body/Pos"};
  for (int i = 0; i < 3; ++i) m_Tran[i] = find(trans[i]);
  for (int i = 0; i < kLabels; ++i)
    if (engine::GameObject* go = find(LabelPaths()[i])) m_Label[i] = go->GetComponent<uikit::UILabel>();
  const char* textures[] = {"Body/MyComputer/Between/PetShow", "Body/Home/Left/PetShow"};
  const char* cameras[] = {"Body/MyComputer/Between/Pet/Camera", "Body/Home/Left/Pet/Camera"};
  for (int i = 0; i < 2; ++i) {
    if (engine::GameObject* go = find(textures[i])) m_Texture[i] = go->GetComponent<uikit::UITexture>();
    if (engine::GameObject* go = find(cameras[i])) {
      engine::Camera* cam = go->GetComponent<engine::Camera>();
      // The model view needs a camera component, so one is added where the window asset has just
      // the object.
      m_Camera[i] = cam ? cam : go->AddComponent<engine::Camera>();
    }
  }
  for (size_t i = 0; i < kTogglePaths.size(); ++i)
    if (engine::GameObject* go = find(kTogglePaths[i])) m_Toggle[i] = go->GetComponent<uikit::UIToggle>();
  if (!missing.empty()) engine::Debug::LogError("ElfCenter: the window asset lacks " + missing);
}

// Forgets the object, parent, texture and sprite handles without destroying anything. Labels and
// toggles keep theirs.
void ElfCenter::SetUIData() {
  for (auto& o : m_Obj) o = nullptr;
  for (auto& t : m_Tran) t = nullptr;
  for (auto& t : m_Texture) t = nullptr;
  for (auto& s : m_Sprite) s = nullptr;
}

// `step` is taken by value so that it lives in the coroutine during the 0.1 second wait, after the
// caller's own function object is gone.
engine::Routine ElfCenterRun::Later(std::function<void()> step) {
  co_await engine::WaitForSeconds(0.1f);
  step();
}
// Routines are stopped by name, so this string and those below must match the names given to
// StartCoroutine exactly.
void ElfCenterRun::CloseElfCenterRune() { StopCoroutine("ElfCenterRuning"); }
void ElfCenterRun::CloseElfCenterRune2() { StopCoroutine("ElfCenterRuning2"); }
// The delayed steps ask for the manager again when they run instead of holding a pointer, because
// it may have gone during the wait.
void ElfCenterRun::OpenElfCenterRun2() {
  StartCoroutine("ElfCenterRuning2", Later([] {
                   if (ElfCenterMgr* m = ElfCenterMgr::Get()) m->SetOtherUIs();
                 }));
}
void ElfCenterRun::CloseElfCenterRune3() { StopCoroutine("ElfCenterRuning3"); }
void ElfCenterRun::OpenElfCenterRun3() {
  StartCoroutine("ElfCenterRuning3", Later([] {
                   if (ElfCenterMgr* m = ElfCenterMgr::Get()) m->SetResetAwardUI(1);
                 }));
}
void ElfCenterRun::CloseElfCenterRune4() { StopCoroutine("ElfCenterRuning4"); }
void ElfCenterRun::OpenElfCenterRun4() {
  StartCoroutine("ElfCenterRuning4", Later([] {
                   if (ElfCenterMgr* m = ElfCenterMgr::Get()) m->SetComputerUIData();
                 }));
}
// Refreshes the storage page when the window is switched on again. It does nothing before the
// component has started or while another page is showing. A pending routine is stopped first, so
// repeated enabling leads to one redraw.
void ElfCenterRun::OnEnable() {
  if (!m_started) return;
  const engine::GameObject* storage = gameObject()->Find("Body/MyComputer");
  if (!storage || !storage->activeSelf()) return;
  CloseElfCenterRune4();
  OpenElfCenterRun4();
}

// ---- manager life ----

ElfCenterMgr::ElfCenterMgr() : QVBaseUIMgr(ElfCenter::UIName()) {}

// Covers a manager destroyed without Close: the listener captures `this` and must not outlive it.
// The flag keeps it from being removed twice.
ElfCenterMgr::~ElfCenterMgr() {
  if (m_listening) events::Messenger::RemoveListener<>(QVMacro::CST_UPDATE_TEAM_FORMATION, this);
}

void ElfCenterMgr::Install(QVInstallRecord& record) {
  qv_property::RegisterKinds();
  QVMakeUIMgr<ElfCenterMgr>(record);
}

// Null when no manager is registered under the window's name, or when the one registered is of
// another type.
ElfCenterMgr* ElfCenterMgr::Get() { return dynamic_cast<ElfCenterMgr*>(UI().GetUIMgr(ElfCenter::UIName())); }

// Gives null alike for a closed window, an index out of range and a widget that was not found, so
// callers need just one check.
engine::GameObject* ElfCenterMgr::Obj(int i) const {
  return m_ElfCenter && i >= 0 && i < ElfCenter::kObjs ? m_ElfCenter->m_Obj[i].Get() : nullptr;
}
uikit::UILabel* ElfCenterMgr::Label(int i) const {
  return m_ElfCenter && i >= 0 && i < ElfCenter::kLabels ? m_ElfCenter->m_Label[i].Get() : nullptr;
}
void ElfCenterMgr::SetLabel(int i, const std::string& text) const {
  if (uikit::UILabel* l = Label(i)) l->set_text(text);
}
void ElfCenterMgr::Bind(engine::GameObject* go, std::function<void()> click) const {
  if (!go) return;
  // Drops the clicked object from the callback. Handlers that need it capture it themselves.
  qvui::OnClick(go, [click = std::move(click)](engine::GameObject*) { click(); });
}
void ElfCenterMgr::BindObj(int i, std::function<void()> click) const { Bind(Obj(i), std::move(click)); }

// The order matters: widgets are resolved first, then the replies are declared and listened to,
// and SetUIData comes last because it sends requests whose replies must find the listener in
// place. Without a window nothing after the lookup happens.
void ElfCenterMgr::Init() {
  m_ElfCenter = std::make_unique<ElfCenter>();
  engine::GameObject* w = m_ElfCenter->m_window.Get();
  if (!w) return;
  if (QVAppManager::IsApCheck()) {
    // Hides the training, reset and two study buttons in this mode. SetUIData sets object 19 again
    // by player level and so repeats the test there.
    for (int i : {19, 59, 81, 82})
      if (engine::GameObject* go = Obj(i)) go->SetActive(false);
  }
  // The component stays on the window object, so one that is already there is used again instead
  // of adding a second.
  ElfCenterRun* run = w->GetComponent<ElfCenterRun>();
  m_ElfCenterRun = run ? run : w->AddComponent<ElfCenterRun>();
  DeclareReplies();
  m_replies.Listen();
  // The flag keeps the team listener from being added twice if Init runs again without Close.
  if (!m_listening) {
    events::Messenger::AddListener<>(QVMacro::CST_UPDATE_TEAM_FORMATION, this, [this] { UpdateFormation(); });
    m_listening = true;
  }
  SetUIData();
}

// Listening stops before the widget tables are dropped, so no reply or team broadcast is handled
// halfway through closing.
void ElfCenterMgr::Close() {
  m_replies.Stop();
  if (m_listening) {
    events::Messenger::RemoveListener<>(QVMacro::CST_UPDATE_TEAM_FORMATION, this);
    m_listening = false;
  }
  m_ElfCenter.reset();
}

// 1 asks for the seen species, answered in SeenIn; 2 asks for the training places, answered in
// TrainingsIn.
void ElfCenterMgr::SetResp(int id) {
  if (id == 1) HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_ELF_CENTER_1660), int32_t{0}, true);
  if (id == 2) HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_ELF_CENTER_1681), int32_t{0}, true);
}

// Prepares the freshly opened window: requests, captions, click handlers, level locks, and last
// the page that elfState asks for.
void ElfCenterMgr::SetUIData() {
  QVUIDataMgr& data = Data();
  elfHomeStyle() = ElfHomeStyle::ELF_GO_XY;
  elfTraningStyle() = ElfTraningStyle::ELF_GO_XY;
  SetResp(1);
  // With zero here SetMyComputerRightUI takes the capacity from the player; a larger number comes
  // in after an extension is bought while the window is open.
  m_NewPetPackNum = 0;
  m_OldPetPackNum = 0;
  SetResp(2);

  const std::pair<int, const char*> texts[] = {
      {0, "ACTIVITY_TITLE_39"},  {1, "ACTIVITY_TITLE_40"},  {5, "RARE_NONE"},          {7, "ACTIVITY_TITLE_42"},
      {9, "ACTIVITY_TITLE_43"},  {13, "ACTIVITY_TITLE_49"}, {14, "ACTIVITY_TITLE_50"}, {15, "ACTIVITY_TITLE_51"},
      {16, "ACTIVITY_TITLE_45"}, {17, "ACTIVITY_TITLE_46"}, {18, "ACTIVITY_TITLE_47"}, {19, "ACTIVITY_TITLE_48"},
      {37, "ACTIVITY_TITLE_78"}, {38, "ACTIVITY_TITLE_79"}, {44, "ACTIVITY_TITLE_79"}, {51, "ACTIVITY_TITLE_79"},
      {39, "ACTIVITY_TITLE_80"}, {40, "ACTIVITY_TITLE_81"}, {41, "ACTIVITY_TITLE_82"}, {42, "ACTIVITY_TITLE_83"},
      {47, "ACTIVITY_TITLE_83"}, {45, "CONFIRM"},           {46, "CANCEL"},            {48, "ACTIVITY_TITLE_57"},
      {4, "ACTIVITY_TITLE_107"}, {6, "ACTIVITY_TITLE_108"}, {8, "ACTIVITY_TITLE_108"}};
  for (auto [i, key] : texts) SetLabel(i, Loc(key));
  const std::pair<int, const char*> sortTexts[] = {{44, "ACTIVITY_TITLE_103"}, {45, "ACTIVITY_TITLE_104"},
                                                   {46, "ACTIVITY_TITLE_105"}, {49, "ACTIVITY_TITLE_106"}};
  // The offsets carry the storage menu's buttons over to the other two menus: 44 becomes 51 for
  // training and 62 for reset, and 49 becomes 56 and 67.
  for (int base : {0, 7, 18})
    for (auto [i, key] : sortTexts)
      if (engine::GameObject* go = Obj(i + base))
        if (auto* l = go->GetComponent<uikit::UILabel>()) l->set_text(Loc(key));

  // Orders 1 to 3 go to labels 52 to 54, and rows outside that range are skipped because those
  // labels belong to the reset levels. The return is stored as a fraction, so 0.8 is shown as 80.
  // The price of order 1 is shown first, as that level is the one selected at the start.
  for (const auto& [k, row] : QVUIDataMgr::Tables()->m_VxResetXml) {
    if (row.m_VxResetOrder < 1 || row.m_VxResetOrder > 3) continue;
    SetLabel(51 + row.m_VxResetOrder, uikit::Format(Loc("ACTIVITY_TITLE_190"), row.m_VxResetReturn * 100.0f));
    if (row.m_VxResetOrder == 1) SetLabel(55, std::to_string(row.m_VxResetPrice));
  }
  if (engine::GameObject* go = Obj(30))
    if (engine::GameObject* s = go->Find("Sprite"))
      if (auto* sprite = s->GetComponent<uikit::UISprite>()) sprite->SetGray();

  if (m_ElfCenter->m_CloseButton) Bind(m_ElfCenter->m_CloseButton.Get(), [this] { OnClickCloseButton(); });
  BindObj(0, [this] { OnClickElfLockButton(); });
  BindObj(1, [this] { OnClickElfReleaseButton(); });
  BindObj(2, [this] { OnClickPutInBackButton(); });
  BindObj(9, [this] { OnClickUpComputerButton(); });
  // Objects 15 and 31 are the model areas of the storage and homes pages. Only the sideways part
  // of a drag is used, to turn the model.
  for (int i : {15, 31})
    if (engine::GameObject* go = Obj(i))
      uikit::UIEventListener::Get(go)->onDrag = [this](engine::GameObject*, uikit::Vector2 d) { OnClickDrag(d.x); };
  BindObj(16, [this] { OnClickMyComputerBtn(); });
  BindObj(17, [this] { OnClickElfReleaseBtn(); });
  BindObj(81, [this] { OnClickElfReleaseBtn(); });
  BindObj(18, [this] { OnClickElfHomeBtn(); });
  BindObj(19, [this] { OnClickElfTrainingBtn(); });
  BindObj(58, [this] { OnClickTrainingNoBtn(); });
  BindObj(57, [this] { OnClickAllBillingBtn(); });
  BindObj(82, [this] { OnClickStudyBtn(); });
  BindObj(59, [this] { OnClickResetBtn(); });
  // Sort menus: storage 43..49, training 50..56, reset 62..68.
  BindObj(43, [this] { OnClickListBtn(47); });
  BindObj(48, [this] { OnClickCloseListBtn(47); });
  BindObj(49, [this] { OnClickPrBtn(); });
  BindObj(44, [this] { OnClickPzBtn(); });
  BindObj(45, [this] { OnClickLvBtn(); });
  BindObj(46, [this] { OnClickStarBtn(); });
  BindObj(50, [this] { OnClickTraningListBtn(); });
  BindObj(55, [this] { OnClickTraningCloseListBtn(); });
  BindObj(56, [this] { OnClickTraningPrBtn(); });
  BindObj(51, [this] { OnClickTraningPzBtn(); });
  BindObj(52, [this] { OnClickTraningLvBtn(); });
  BindObj(53, [this] { OnClickTraningStarBtn(); });
  BindObj(68, [this] { OnClickResetListBtn(); });
  BindObj(66, [this] { OnClickResetCloseListBtn(); });
  BindObj(67, [this] { OnClickResetPrBtn(); });
  BindObj(62, [this] { OnClickResetPzBtn(); });
  BindObj(63, [this] { OnClickResetLvBtn(); });
  BindObj(64, [this] { OnClickResetStarBtn(); });
  BindObj(36, [this] { OnClickElfPetPackGoldBtn(); });
  BindObj(37, [this] { OnClickElfPetPackDiamondBtn(); });
  BindObj(38, [this] { OnClickElfPetPackNoBtn(); });
  BindObj(69, [this] { OnClickResetLv1Btn(); });
  BindObj(70, [this] { OnClickResetLv2Btn(); });
  BindObj(71, [this] { OnClickResetLv3Btn(); });
  BindObj(72, [this] { OnClickResetYesBtn(); });
  BindObj(73, [this] { OnClickResetNoBtn(); });
  BindObj(74, [this] { OnClickResetRuleBtn(); });
  BindObj(79, [this] { OnClickCloseResetRuleBtn(); });
  BindObj(76, [this] { OnClickPYBtn(); });
  BindObj(80, [this] { OnClickShowComputerBtn(); });

  // Objects 58 and 19 are two versions of the training button. Below the opening level 58 is shown
  // and its tap goes to OnClickTrainingNoBtn; from that level on 19 takes its place, unless
  // IsApCheck keeps it hidden.
  const bool locked = QVPlayer::sharedInstance()->GetLv() < QVUIDataMgr::Tables()->m_TraniningOpenLv;
  if (engine::GameObject* go = Obj(58)) go->SetActive(locked);
  if (engine::GameObject* go = Obj(19)) go->SetActive(!locked && !QVAppManager::IsApCheck());

  // Mind the parameter order: the second argument is toggle 4, not 1. `on` is indexed by toggle
  // number, and toggle 1 is never touched here.
  auto toggles = [this](bool t0, bool t4, bool t2, bool t3) {
    const bool on[] = {t0, false, t2, t3, t4};
    for (int i : {0, 4, 2, 3})
      if (uikit::UIToggle* t = m_ElfCenter->m_Toggle[i].Get()) t->Set(on[i], false);
  };
  // Each page opened here puts elfState back to the storage page, so a request to open on another
  // page holds for one opening. The training state is left as it is until TrainingsIn has the data
  // and opens that page.
  switch (data.elfState()) {
    case ElfState::ELF_GO_Home:
      toggles(false, false, true, false);
      ShowPage(22);
      SetElfHomeUI();
      data.elfState() = ElfState::ELF_GO_MyComputer;
      break;
    case ElfState::ELF_GO_Recovery:
      GoElfReleaser();
      data.elfState() = ElfState::ELF_GO_MyComputer;
      break;
    case ElfState::ELF_GO_MyComputer:
      toggles(true, false, false, false);
      ShowPage(20);
      SetMyComputerUI();
      data.elfState() = ElfState::ELF_GO_MyComputer;
      break;
    default: break;  // the training page opens with reply 1681
  }
}

// Shows one page and switches off the others listed in kPages, so a new page has to be added there
// to be hidden when another opens.
void ElfCenterMgr::ShowPage(int pageObj) {
  for (int p : kPages)
    if (engine::GameObject* go = Obj(p)) go->SetActive(p == pageObj);
}

// The widget handles are dropped before the window is deleted, and the two broadcasts go out after
// it, so their listeners run with the centre already closed.
void ElfCenterMgr::OnClickCloseButton() {
  if (m_ElfCenter) m_ElfCenter->SetUIData();
  CloseUI();
  events::Messenger::Broadcast<>(QVMacro::CST_UPDATE_FIELD_STATE);
  events::Messenger::Broadcast<>(QVMacro::CST_UPDATE_SPRITE_BTN_RED);
}

// The fixed page carries the item exchange panel, made at its first showing;
// the panel lists and exchanges by itself while it is shown.
void ElfCenterMgr::OnClickStudyBtn() {
  ShowPage(83);
  engine::GameObject* page = Obj(83);
  // The panel is given a fixed name after loading because this check looks for that name; without
  // it another panel would be added at each tap.
  if (page && !page->FindChild("QVStudyHe")) {
    if (engine::GameObject* panel = QVUISystem::GetResourcesObj("Windows/QVStudyHe", page)) panel->set_name("QVStudyHe");
  }
}

void ElfCenterMgr::CloseUI() { UI().DelUI(ElfCenter::UIName()); }

// Opens the recovery page without a tap on its tab, so the tabs have to be set by hand;
// OnClickElfReleaseBtn is the path for a tap.
void ElfCenterMgr::GoElfReleaser() {
  if (m_ElfCenter)
    for (auto [i, on] : {std::pair{0, false}, {4, true}, {2, false}, {3, false}})
      if (uikit::UIToggle* t = m_ElfCenter->m_Toggle[i].Get()) t->Set(on, false);
  for (int p : {20, 22, 23, 60})
    if (engine::GameObject* go = Obj(p)) go->SetActive(false);
  if (engine::GameObject* go = Obj(21)) go->SetActive(true);
  SetElfReleaserUI();
  if (m_ElfCenterRun) m_ElfCenterRun->CloseElfCenterRune();
}

// The panel is rebuilt at each showing. The old one is destroyed first, so panels don't pile up on
// the page.
void ElfCenterMgr::SetElfReleaserUI() {
  DestroyAll(m_DicObjOther5);
  if (engine::GameObject* page = Obj(21))
    if (engine::GameObject* panel = QVUISystem::GetResourcesObj("Windows/QVPropertyStudy", page))
      m_DicObjOther5[0] = panel;
}

// ---- replies ----

void ElfCenterMgr::DeclareReplies() {
  // Accepted replies share one handler, which tells them apart by message id. Refusals take a
  // separate path: the ids in the loop show the refusal, while the team save redraws the old
  // lineup instead.
  const QVReplyTable::FrameFn handler = [this](const QVReplyTable::Frame& frame) { OnElfCenterResp(frame); };
  m_replies.When([] { return UI().m_bResp; });
  for (ProtocolId id : {ProtocolId::E_ELF_CENTER_1681, ProtocolId::E_ELF_CENTER_1682, ProtocolId::E_ELF_CENTER_1683,
                        ProtocolId::E_ELF_CENTER_1660, ProtocolId::E_ELF_CENTER_7006, ProtocolId::E_UPDATE_BACKPACK_7002,
                        ProtocolId::E_RECHARGE_LIGHTTEMPLE_MSG_1406, ProtocolId::E_ELF_CENTER_1421,
                        ProtocolId::E_ELF_CENTER_1429})
    m_replies.OnFrame(id, handler, &QVReplyTable::ShowRefusal);
  // A refused save is shown by the core; the old team is drawn again.
  m_replies.OnFrame(ProtocolId::E_UPDATE_FORMATION_1502, handler, [this](const QVReplyTable::Frame&) { SaveRefused(); });
}

// Sends each reply to its step. Where a reply carries data, a failed decode skips the step and
// leaves the state as it was.
void ElfCenterMgr::OnElfCenterResp(const QVReplyTable::Frame& frame) {
  using Trainings = protocol::GetTrainingsSC;
  switch (frame.msgType) {
    case ProtocolId::E_ELF_CENTER_1681:
    case ProtocolId::E_ELF_CENTER_1682: {
      Trainings msg;
      if (QVReplyTable::Decode(frame, msg, "ElfCenterMgr")) TrainingsIn(ToInt(frame.msgType), msg);
      break;
    }
    case ProtocolId::E_ELF_CENTER_1683: {
      auto& slots = Store().elfCenterTraining();
      int32_t level = 0;
      // The level is raised here, in the stored place that TrainingId names. If that place is
      // unknown, OnTrainingSlotRaised gets level 0.
      if (auto it = slots.find(TrainingId); it != slots.end()) level = ++it->second.level;
      OnTrainingSlotRaised(level);
      break;
    }
    case ProtocolId::E_ELF_CENTER_1660: {
      protocol::GetPetIllustrationsSC msg;
      if (QVReplyTable::Decode(frame, msg, "ElfCenterMgr")) SeenIn(msg);
      break;
    }
    case ProtocolId::E_ELF_CENTER_7006:
      // The new capacity is worked out from the tiers, not read from the reply: with 100 places
      // shown and a next tier of 150, it becomes 150. The grid is not redrawn yet; the mark set
      // below leaves that to the backpack update.
      if (const VxStoreXml* tier = NextTier(m_OldPetPackNum)) m_NewPetPackNum = tier->m_StoreContent;
      m_PetPackNumType = 1;
      break;
    case ProtocolId::E_UPDATE_BACKPACK_7002:
      // Backpack updates come for other reasons too. Only the one that follows a bought extension
      // redraws the grid, and the mark is cleared afterwards.
      if (m_PetPackNumType != 1) return;
      ClearSelection();
      SetMyComputerRightUI();
      m_PetPackNumType = 0;
      break;
    case ProtocolId::E_RECHARGE_LIGHTTEMPLE_MSG_1406:
      Released();
      break;
    case ProtocolId::E_ELF_CENTER_1421:
      LocksSwitched();
      break;
    case ProtocolId::E_ELF_CENTER_1429: {
      protocol::CardResetSC msg;
      if (QVReplyTable::Decode(frame, msg, "ElfCenterMgr")) ResetIn(msg);
      break;
    }
    default:  // a saved team needs nothing more here
      break;
  }
}

void ElfCenterMgr::SaveRefused() {
  // The server kept the old team: show it again.
  // Drawn without a new save: a server that keeps refusing is not asked again.
  m_PveChangeStr = Data().GetFormationPVE().m_FormationInfo;
  // Redrawing the lineup pads and closes up the team text, which can make it differ from the saved
  // one: "7,0,9" becomes "7,9,0,0,0,0". This flag stops UpdatePvEFormation from sending that
  // difference as a new save.
  m_saveRefused = true;
  if (m_ElfCenter && Obj(20) && Obj(20)->activeSelf()) {
    SetMyComputerLeftUI();
    SetMyComputerRightUI();
  }
  m_saveRefused = false;
}

// Both replies carry the full list of places, so the stored ones are cleared first and a place
// missing from the reply disappears.
void ElfCenterMgr::TrainingsIn(int32_t id, const protocol::GetTrainingsSC& msg) {
  if (id == 1681 && m_ElfCenterRun) m_ElfCenterRun->CloseElfCenterRune();
  auto& slots = Store().elfCenterTraining();
  slots.clear();
  for (const protocol::TrainingItem& item : msg.items) slots[item.itemId] = item;
  OnTrainingReply(id);
  if (id == 1681) {
    // Opens the training page only if the window was asked to start there. The state is then put
    // back, so a later 1681 reply refreshes the data without changing the page.
    if (Data().elfState() == ElfState::ELF_GO_Training && m_ElfCenter) {
      for (auto [i, on] : {std::pair{0, false}, {4, false}, {2, false}, {3, true}})
        if (uikit::UIToggle* t = m_ElfCenter->m_Toggle[i].Get()) t->Set(on, false);
      if (engine::GameObject* go = Obj(23)) go->SetActive(true);
      SetElfTrainingUI();
      Data().elfState() = ElfState::ELF_GO_MyComputer;
    }
  } else {
    if (m_ElfCenterRun) {
      m_ElfCenterRun->CloseElfCenterRune2();
      m_ElfCenterRun->OpenElfCenterRun2();
    }
    // Keeps the team's power as it stands at this reply.
    m_OldVales = TeamPower(Data().GetFormationPVE().m_FormationInfo);
  }
}

// The list is keyed by its position in the reply, with the species number as the value. The homes
// page reads it through the pointer passed in HomeIndex.
void ElfCenterMgr::SeenIn(const protocol::GetPetIllustrationsSC& msg) {
  m_PetFind.clear();
  for (size_t i = 0; i < msg.petIds.size(); ++i) {
    int32_t v = 0;
    const std::string& t = msg.petIds[i];
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || end != t.data() + t.size())
      engine::Debug::LogWarning("ElfCenterMgr: seen species \"" + t + "\" is not a number; kept as 0");
    m_PetFind[static_cast<int32_t>(i)] = v;
  }
}

// The reply doesn't name the creatures, so they are taken from the selection, with locked ones
// skipped by the same test GoToElfRelease used for the request. The selection has to stay until
// the cards are removed and is cleared just before the redraw.
void ElfCenterMgr::Released() {
  ClearMyComputerBetweenUI();
  for (auto [cid, cell] : LiveSelection())
    if (!Shown(cell, "IconLock")) Store().RemovePbCard(cid);
  ClearSelection();
  SetMyComputerRightUI();
}

void ElfCenterMgr::LocksSwitched() {
  // Works out the direction from the lock icons by the rule OnClickElfLockButton used: if at least
  // one selected creature is unlocked, the unlocked ones become locked; if all are locked, all are
  // unlocked. With A locked and B unlocked, B is locked and A stays as it is. The icons therefore
  // must not change between request and reply.
  const auto live = LiveSelection();
  const bool unlock = std::none_of(live.begin(), live.end(), [](auto& e) { return !Shown(e.second, "IconLock"); });
  for (auto [cid, cell] : live) {
    const bool wasLocked = Shown(cell, "IconLock");
    if (unlock || !wasLocked)
      for (const auto& c : Store().GetPbCharacterList())
        if (c && c->id == cid) c->locked = !unlock;
    if (unlock) Show(cell, "IconLock", false);
    else if (!wasLocked) Show(cell, "IconLock", true);
    Show(cell, "Select", false);
  }
  ClearSelection();
}

// The flag set with the request tells the two replies apart. After a confirmed reset the list is
// rebuilt 0.1 seconds later by routine 3; after a preview request the returned items are shown and
// confirming becomes possible.
void ElfCenterMgr::ResetIn(const protocol::CardResetSC& msg) {
  m_ItemMsg = msg.reward;
  if (m_bResetStyles) {
    if (m_ElfCenterRun) {
      m_ElfCenterRun->CloseElfCenterRune3();
      m_ElfCenterRun->OpenElfCenterRun3();
    }
  } else {
    m_resetPreviewReady = true;
    SetResetAwardUI(2);
  }
}

void ElfCenterMgr::UpdateFormation() {
  // Only a move from lineup to storage needs the grid redrawn here; PutInBack redraws it itself.
  // The flag is cleared so that the next team broadcast doesn't redraw again.
  if (UI().m_bResp && _bIsClickUpComputer) {
    SetMyComputerRightUI();
    _bIsClickUpComputer = false;
  }
}

// ---- list order ----

bool ElfCenterMgr::GetIsLeft(int64_t serialId) const {
  // Looks in the working copy of the team, not the saved one, so a creature just placed leaves the
  // storage grid before the server has answered.
  for (const std::string& p : SplitTeam(m_PveChangeStr))
    if (p != "0" && ReadId(p) == serialId) return true;
  return false;
}

// Fills m_cardItemInfoList for one page with that page's own sort style. The reset page first
// collects the creatures that may not be reset; the lists are filtered after sorting.
void ElfCenterMgr::SortCharacterList(PageState page) {
  const auto& all = Store().GetPbCharacterList();
  if (page == PageState::RESET) {
    m_lstNoSelPet.clear();
    std::vector<int64_t> busy;
    for (const Formationinfo* f : {&Data().GetFormationPVE(), &Data().GetFormationPVP(), &Data().GetFormationPVP2()})
      for (const std::string& p : SplitTeam(f->m_FormationInfo))
        if (p != "0") busy.push_back(ReadId(p));
    for (const protocol::Card& c : Store().GetTrainingCards()) busy.push_back(c.id);
    // Every team the busy test knows too (the gym team, the real-time one...): the server refuses to reset them.
    for (const auto& c : all) {
      if (!c) continue;
      // Locked creatures, members of the three teams read above, creatures in training and those
      // IsAllFormationing reports are each kept off the reset page.
      if (c->locked || std::find(busy.begin(), busy.end(), c->id) != busy.end() || Store().IsAllFormationing(*c))
        m_lstNoSelPet.push_back(c->id);
    }
  }
  m_cardItemInfoList.clear();
  const int style = page == PageState::COMPUTER   ? static_cast<int>(elfHomeStyle())
                    : page == PageState::TRAINING ? static_cast<int>(elfTraningStyle())
                                                  : static_cast<int>(elfReseStyle());
  if (style < 0 || style > 3) return;
  // Makes one pass for each key value from the highest down, so creatures with equal keys keep
  // their order from the store. Sorting by level, 30, 50, 30 gives 50 and then the two 30s in
  // store order. Creatures that IsImprMat reports are left out.
  for (int32_t v = kTopKey[style]; v >= 1; --v)
    for (const auto& c : all)
      if (c && !Store().IsImprMat(c.get()) && SortKey(style, *c) == v) m_cardItemInfoList.push_back(*c);
  auto& list = m_cardItemInfoList;
  // Lineup members are drawn on the left of the storage page, so they are taken out of the grid on
  // the right.
  if (page == PageState::COMPUTER)
    std::erase_if(list, [this](const protocol::Card& c) { return GetIsLeft(c.id); });
  if (page == PageState::RESET)
    std::erase_if(list, [this](const protocol::Card& c) {
      return Data().GetPetIsFetters(c.id) ||
             std::find(m_lstNoSelPet.begin(), m_lstNoSelPet.end(), c.id) != m_lstNoSelPet.end();
    });
}

void ElfCenterMgr::OnClickPYBtn() {
  // 0 means that no creature is shown in the middle panel. A creature shown there may since have
  // left the store, in which case the tap does nothing.
  const int64_t id = m_shownSerialId;
  if (id == 0) {
    Popup("ACTIVITY_TITLE_203");
    return;
  }
  auto card = Store().GetPbCard(id);
  if (!card) return;
  QVCharacterWindow::Create(QVCharacterWindow::MakeItem(std::move(card)));
}

// ---- selections ----

std::vector<std::pair<int64_t, engine::GameObject*>> ElfCenterMgr::LiveSelection() const {
  // Returns the selection in the order it was tapped, leaving out cells whose object no longer
  // exists. m_DicCardIcon and m_cardOrder must be changed together, as an id found in just one of
  // them is never returned.
  std::vector<std::pair<int64_t, engine::GameObject*>> out;
  for (int64_t id : m_cardOrder)
    if (auto it = m_DicCardIcon.find(id); it != m_DicCardIcon.end() && it->second) out.push_back({id, it->second.Get()});
  return out;
}
void ElfCenterMgr::AddComputerRightSelect(int64_t id, engine::GameObject* cell) {
  // An id already selected keeps its place in the order and just gets the new cell. Selecting also
  // brings the creature into the middle panel.
  if (!m_DicCardIcon.contains(id)) m_cardOrder.push_back(id);
  m_DicCardIcon[id] = cell;
  SetMyComputerBetweenUI(id);
}
// Leaves the middle panel alone, so the creature shown last stays there after it is deselected.
void ElfCenterMgr::RemoveComputerRightSelect(int64_t id) {
  m_DicCardIcon.erase(id);
  std::erase(m_cardOrder, id);
}
void ElfCenterMgr::ClearSelection() {
  m_DicCardIcon.clear();
  m_cardOrder.clear();
}
// The lineup has its own pair of map and order list, so choosing there doesn't touch the choice
// made in the grid.
void ElfCenterMgr::AddComputerLeftSelect(int64_t id, engine::GameObject* slot) {
  if (!m_DicLeftCardIcon.contains(id)) m_leftOrder.push_back(id);
  m_DicLeftCardIcon[id] = slot;
  SetMyComputerBetweenUI(id);
}
void ElfCenterMgr::RemoveComputerLeftSelect(int64_t id) {
  m_DicLeftCardIcon.erase(id);
  std::erase(m_leftOrder, id);
}

// ---- storage page ----

void ElfCenterMgr::OnClickMyComputerBtn() {
  SetLabel(4, Loc("ACTIVITY_TITLE_107"));
  SetLabel(6, Loc("ACTIVITY_TITLE_108"));
  SetLabel(8, Loc("ACTIVITY_TITLE_108"));
  ShowPage(20);
  ClearMyComputerBetweenUI();
  SetMyComputerUI();
  if (m_ElfCenterRun) m_ElfCenterRun->CloseElfCenterRune();
}

void ElfCenterMgr::SetMyComputerUI() {
  elfHomeStyle() = ElfHomeStyle::ELF_GO_DJ;
  // Edits start from the saved team; changes in the working copy that were not saved are dropped
  // here.
  m_PveChangeStr = Data().GetFormationPVE().m_FormationInfo;
  ClearSelection();
  SetMyComputerLeftUI();
  SetMyComputerRightUI();
}

// Redraws the six places from the working team, closing gaps on the way and saving the team if
// that changed its text.
void ElfCenterMgr::SetMyComputerLeftUI() {
  DestroyAll(m_DicLeftObjIcon);
  m_DicLeftCardIcon.clear();
  m_leftOrder.clear();
  for (int n = 1; n <= 6; ++n)
    if (engine::GameObject* slot = Obj(2 + n)) {
      // The name doubles as state: a plain "Pos3" has no plus sign, so OnClickLeftIconButton
      // treats the place as empty.
      slot->set_name("Pos" + std::to_string(n));
      Show(slot, "Up", false);
      Show(slot, "ElfCenterIcon/IconLock", false);
    }
  std::vector<std::string> parts = SplitTeam(m_PveChangeStr);
  parts.resize(6, "0");
  // Moves later members forward into gaps while keeping their order. From "0,7,0,9,0,0" place 0
  // takes the 7 and place 1 takes the 9, which gives "7,9,0,0,0,0".
  for (int k = 0; k < 5; ++k) {
    if (parts[k] != "0") continue;
    for (int j = k + 1; j < 6; ++j)
      if (parts[j] != "0") {
        parts[k] = parts[j];
        parts[j] = "0";
        break;
      }
  }
  m_PveChangeStr = JoinTeam(parts);
  // The texts are compared, so a saved team of fewer than six parts counts as changed once it has
  // been padded.
  UpdatePvEFormation();
  for (const auto& c : Store().GetPbCharacterList()) {
    if (!c || Store().IsImprMat(c.get())) continue;
    for (int k = 0; k < 6; ++k)
      if (parts[k] != "0" && ReadId(parts[k]) == c->id) DrawLineupSlot(k + 1, *c);
  }
  for (int n = 1; n <= 6; ++n) Show(Obj(2 + n), "ElfCenterIcon/Select", false);
}

void ElfCenterMgr::DrawLineupSlot(int place, const protocol::Card& card) {
  engine::GameObject* slot = Obj(2 + place);
  if (!slot) return;
  // The icon gets its own copy of the card, separate from the one in the store.
  engine::GameObject* icon =
      QVUICharacterReviewSlot::CreateByCardInfo(std::make_shared<protocol::Card>(card), false, slot);
  if (icon) {
    icon->transform().localPosition = {0, -2, 0};
    icon->transform().localScale = {0.85f, 0.85f, 0.85f};
    // The background goes to depth 2 and the picture to 3, so the picture is drawn over it.
    if (engine::GameObject* bg = icon->Find("BgSprite1"))
      if (auto* w = bg->GetComponent<uikit::UIWidget>()) w->depth = 2;
    if (engine::GameObject* set = icon->Find("UICharacterIconSet(Clone)")) {
      if (engine::GameObject* s = set->Find("IconSprite"))
        if (auto* w = s->GetComponent<uikit::UIWidget>()) w->depth = 3;
      Show(set, "NameLabel", false);
    }
    SwitchOffClicks(icon);
    icon->set_name(std::to_string(card.id));
    // A place holds one icon. The earlier one is destroyed before the new one takes its entry.
    if (auto old = m_DicLeftObjIcon.find(place); old != m_DicLeftObjIcon.end() && old->second)
      engine::DestroyImmediate(old->second.Get());
    m_DicLeftObjIcon[place] = icon;
  }
  // Place 3 with creature 12345 is named "3+12345". The tap handler reads the id after the plus
  // sign, and moving to storage reads the place before it, so this format has to stay in step with
  // both.
  slot->set_name(std::to_string(place) + "+" + std::to_string(card.id));
  if (card.locked) Show(slot, "ElfCenterIcon/IconLock", true);
  // The click holds a handle instead of a bare pointer, so a tap on a slot that has been destroyed
  // does nothing.
  Bind(slot, [this, slot = engine::Handle<engine::GameObject>(slot)] {
    if (slot) OnClickLeftIconButton(slot.Get());
  });
}

void ElfCenterMgr::SetComputerLeft(int place, int64_t serialId) {
  for (const auto& c : Store().GetPbCharacterList())
    if (c && !Store().IsImprMat(c.get()) && c->id == serialId) {
      DrawLineupSlot(place, *c);
      return;
    }
}

// Sends the working team only when its text differs from the saved one. Both powers are worked out
// before the request, while `saved` still holds the old team, and then go to the power change
// window.
void ElfCenterMgr::UpdatePvEFormation() {
  const std::string& saved = Data().GetFormationPVE().m_FormationInfo;
  if (m_PveChangeStr == saved || m_saveRefused) return;
  const int oldPower = TeamPower(saved);
  const int newPower = TeamPower(m_PveChangeStr);
  protocol::UpdateFormationCS req;
  protocol::Formation team;
  team.type = FORMATION_PVE;
  team.info = m_PveChangeStr;
  req.formations = {team};
  req.usePVEFormation = false;
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_UPDATE_FORMATION_1502), req, true);
  QVCombatPowerUpdateWindow::Create(oldPower, newPower);
}

void ElfCenterMgr::SetMyComputerRightUI() {
  // The old grid goes first; its cells hold clicks and positions that belong to the old list.
  if (m_endlessView) engine::DestroyImmediate(m_endlessView.Get());
  m_endlessView = nullptr;
  SortCharacterList(PageState::COMPUTER);
  // After a purchase the number from the 7006 reply takes precedence over the player's capacity.
  // It is also kept in m_OldPetPackNum, from which the next tier and the index of the lock cell
  // are worked out.
  const int32_t c = m_NewPetPackNum != 0 ? m_NewPetPackNum : Capacity();
  m_OldPetPackNum = c;
  _bIsMaxPetPackNum = NextTier(c) == nullptr;
  SetLabel(12, Loc("ACTIVITY_TITLE_44") + " " + std::to_string(m_cardItemInfoList.size()) + "/" + std::to_string(c));
  engine::GameObject* parent = m_ElfCenter ? m_ElfCenter->m_Tran[0].Get() : nullptr;
  if (!parent) return;
  // One cell more than the capacity is made while a larger tier exists. With 100 places that is
  // 101 cells, and index 100 becomes the lock cell that offers the extension.
  m_endlessView = MakeCreatureGrid(parent, _bIsMaxPetPackNum ? c : c + 1, 4, 450, {5, -40, 0},
                                   [this](engine::GameObject* row, int32_t index, engine::Vector3 pos) {
                                     return OnComputerCardItemUpdate(row, index, pos);
                                   });
}

namespace {
// Makes an empty cell named after its index. Null when the prefab can't be made, which the callers
// check before filling it.
engine::GameObject* MakeCell(engine::GameObject* row, int32_t index, engine::Vector3 pos) {
  engine::GameObject* cell = QVUISystem::GetResourcesObj("Windows/ElfCenterIcon", row);
  if (!cell) return nullptr;
  cell->transform().localPosition = pos;
  cell->transform().localScale = engine::Vector3::one();
  cell->set_name(std::to_string(index));
  if (engine::GameObject* bg = cell->Find("Bg")) bg->transform().localScale = {1.15f, 1.15f, 1.15f};
  return cell;
}
void PutIcon(engine::GameObject* cell, const protocol::Card& c) {
  engine::GameObject* icon = QVUICharacterReviewSlot::CreateByCardInfo(std::make_shared<protocol::Card>(c), true, cell);
  // With the icon's colliders off, the tap goes to the cell, which carries the creature's id.
  SwitchOffClicks(icon);
}
}  // namespace

// Called by the scroll view for each row it fills. Indexes inside the list become creatures, the
// one right after the last place becomes the lock cell, and the ones between stay empty without a
// click handler.
engine::GameObject* ElfCenterMgr::OnComputerCardItemUpdate(engine::GameObject* row, int32_t i, engine::Vector3 pos) {
  engine::GameObject* cell = MakeCell(row, i, pos);
  if (!cell) return nullptr;
  if (i >= 0 && i < static_cast<int32_t>(m_cardItemInfoList.size())) {
    const protocol::Card& c = m_cardItemInfoList[i];
    Show(cell, "Formation", Store().IsAllFormationing(c));
    // The Fetters mark takes the place of the Formation mark, so a cell never shows both.
    if (Data().GetPetIsFetters(c.id)) {
      Show(cell, "Formation", false);
      Show(cell, "Fetters", true);
    }
    qvui::SetCellId(cell, c.id);
    Show(cell, "IconLock", c.locked);
    // The view may destroy the cell when it refills, so the click checks the handle first.
    Bind(cell, [this, h = engine::Handle<engine::GameObject>(cell)] {
      if (h) OnClickRightIconButton(h.Get());
    });
    m_NowPetNum = i + 1;
    PutIcon(cell, c);
  }
  if (!_bIsMaxPetPackNum && i == m_OldPetPackNum) {
    const VxStoreXml* tier = NextTier(m_OldPetPackNum);
    const VxStoreXml t = tier ? *tier : VxStoreXml{};
    if (engine::GameObject* bg = cell->Find("Bg"))
      if (auto* s = bg->GetComponent<uikit::UISprite>()) s->SetGray();
    Show(cell, "Lock", true);
    // Keeps the offered price, gold first and crystal second, for the two buttons of the dialog.
    // The tier row itself can be overwritten by the next NextTier call.
    m_packPrice = {t.m_UnlockGoldCost, t.m_UnlockCrystalCost};
    SetLabel(43, uikit::Format(Loc("ACTIVITY_TITLE_84"), t.m_UnlockGoldCost, t.m_UnlockCrystalCost, t.m_StoreContent));
    Bind(cell, [this] { OnClickLvPetPackBtn(); });
  }
  return cell;
}

// The Select mark on the cell decides whether a tap adds or removes. An id of 0 means the cell
// holds no creature.
void ElfCenterMgr::OnClickRightIconButton(engine::GameObject* cell) {
  const int64_t id = qvui::CellId(cell);
  if (id == 0) return;
  if (Shown(cell, "Select")) {
    RemoveComputerRightSelect(id);
    Show(cell, "Select", false);
  } else {
    AddComputerRightSelect(id, cell);
    Show(cell, "Select", true);
  }
}

void ElfCenterMgr::OnClickLeftIconButton(engine::GameObject* slot) {
  const std::string& name = slot->name();
  const size_t plus = name.find('+');
  if (plus == std::string::npos) return;
  // For "3+12345" this reads 12345. Text after the plus sign that isn't a number gives 0 and the
  // tap is ignored.
  const int64_t id = ReadId(std::string_view(name).substr(plus + 1));
  if (id == 0) return;
  if (Shown(slot, "ElfCenterIcon/Select")) {
    RemoveComputerLeftSelect(id);
    Show(slot, "ElfCenterIcon/Select", false);
  } else {
    AddComputerLeftSelect(id, slot);
    Show(slot, "ElfCenterIcon/Select", true);
  }
}

void ElfCenterMgr::SetMyComputerBetweenUI(int64_t serialId) {
  // The panel is emptied first, so when the card or its model is missing it stays in the empty
  // state and no parts of the previous creature remain.
  ClearMyComputerBetweenUI();
  auto card = Store().GetPbCard(serialId);
  const auto* species = Store().GetLocalCharacter(serialId);
  engine::GameObject* model = card ? QVAvatarMgr::SharedInstance()->CreateUiAvatarWithAnimation(serialId) : nullptr;
  if (card && model) {
    if (engine::GameObject* go = Obj(11)) go->SetActive(false);
    if (engine::GameObject* go = Obj(10)) go->SetActive(true);
    SetLabel(2, uikit::Format(Loc("LEVEL"), card->level));
    // A mega species counts only its stars above 6, each a "2".
    const bool mega = species && species->m_isMega == 1;
    // A normal creature with 4 stars gets "1111", a mega one with 8 stars "22". The count is held
    // at 0 or more because a negative one would turn into a huge length when cast.
    SetLabel(3, mega ? std::string(static_cast<size_t>(std::max(0, card->star - 6)), '2')
                     : std::string(static_cast<size_t>(std::max(0, card->star)), '1'));
    SetLabel(49, std::to_string(Store().GetCombatPowerValue(serialId)));
    SetLabel(58, std::to_string(Store().GetLocalAbilityTotal(*card)));
    // From here on this creature counts as the shown one for the PY button, ShowElf and the
    // refresh on enabling.
    m_shownSerialId = serialId;
    SetLabel(4, "");
    std::string name = card->name.value_or("");
    // A card without a name, or with a single space as its name, is shown under its species name.
    // The text is then escaped, so characters typed into a name are not read as label markup.
    if (name.empty() || name == " ") name = species ? species->m_name : "";
    name = uikit::EscapeMarkup(name);
    // Quality 1 uses the plain label 4. Other qualities go to label 50, which SetNameByQuality
    // fills, and label 4 stays blank so that the two names don't overlap.
    if (card->quality == 1) SetLabel(4, name);
    else if (uikit::UILabel* l = Label(50)) QVCharacterDataMgr::SetNameByQuality(name, card->quality, l);
    if (uikit::UILabel* l = Label(6)) Store().SetPetRareLabel(*card, l);
    SetLabel(8, Loc("ELFZUMIINDEX_TYPE_" + std::to_string(card->personalityId)));
    if (species && species->m_elementType1 >= 0) {
      auto sprite = [this](int obj, int element) {
        if (engine::GameObject* go = Obj(obj)) {
          go->SetActive(true);
          if (auto* s = go->GetComponent<uikit::UISprite>()) s->set_spriteName("element_type_" + std::to_string(element));
        }
      };
      // A single element uses icon 14 and label 20, while two elements use icons 12 and 13 with
      // labels 10 and 11. ClearMyComputerBetweenUI has switched off all three icons, so only the
      // matching ones show.
      if (species->m_elementType2 < 0) {
        sprite(14, species->m_elementType1);
        SetLabel(20, Loc("ELEMENT_TYPE_EX_" + std::to_string(species->m_elementType1)));
      } else {
        sprite(12, species->m_elementType1);
        sprite(13, species->m_elementType2);
        SetLabel(10, Loc("ELEMENT_TYPE_EX_" + std::to_string(species->m_elementType1)));
        SetLabel(11, Loc("ELEMENT_TYPE_EX_" + std::to_string(species->m_elementType2)));
      }
    }
    // A species with element type 2 in either place stands 40 units lower, at -177 instead of
    // -137.
    const bool two = species && (species->m_elementType1 == 2 || species->m_elementType2 == 2);
    model->SetParent(Obj(10), false);
    model->transform().localPosition = {0, two ? -177.0f : -137.0f, -338};
    model->transform().localRotation = engine::Quaternion::identity();
    const float scale = card->cardId == 170100250 ? 130.0f : 150.0f;
    model->transform().localScale = {scale, scale, scale};
    if (engine::GameObject* holder = QVUISystem::GetResourcesObj("Characters/UICharacterContainer", model)) {
      holder->transform().localScale = {0.008f, 0.008f, 0.008f};
      // Key 0 is kept for the container on the model; the lineup icons use keys 1 to 6 in the same
      // map. Code that looks for lineup icons has to skip it.
      m_DicLeftObjIcon[0] = holder;
    }
    m_DicPetObj[0] = model;
  } else {
    if (model) engine::DestroyImmediate(model);
    QVExternalResDownloadDataMgr::SharedInstance()->CheckIfNeedDownload();
  }
  if (m_ElfCenter)
    QVUISystem::DelayShowTex(m_ElfCenter->m_Texture[0].Get(), m_ElfCenter->m_Camera[0].Get(), 426, 438);
}

void ElfCenterMgr::ClearMyComputerBetweenUI() {
  if (engine::GameObject* go = Obj(11)) go->SetActive(true);
  for (int i : {10, 12, 13, 14})
    if (engine::GameObject* go = Obj(i)) go->SetActive(false);
  if (m_ElfCenter)
    if (uikit::UITexture* t = m_ElfCenter->m_Texture[0].Get()) t->renderTexture.reset();
  // The entries stay in the map with empty handles, so readers must test the handle as well as the
  // key. The homes page puts its model into the same map, so clearing here removes that one too.
  for (auto& [k, w] : m_DicPetObj)
    if (w) engine::DestroyImmediate(w.Get());
  // Blanks the texts first and then writes back the captions that an empty panel shows; the order
  // can't be swapped, as some labels are in both groups.
  for (int i : {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 20, 49, 50, 59}) SetLabel(i, "");
  SetLabel(5, Loc("RARE_NONE"));
  SetLabel(7, Loc("ACTIVITY_TITLE_42"));
  SetLabel(9, Loc("ACTIVITY_TITLE_43"));
  SetLabel(4, Loc("ACTIVITY_TITLE_107"));
  SetLabel(6, Loc("ACTIVITY_TITLE_108"));
  SetLabel(8, Loc("ACTIVITY_TITLE_108"));
  m_shownSerialId = 0;
}

void ElfCenterMgr::OnClickPutInBackButton() {
  if (m_DicCardIcon.empty()) {
    Popup("ACTIVITY_TITLE_52");
    return;
  }
  // The whole selection is checked before anything is placed, so a refusal leaves the team
  // unchanged.
  for (int64_t id : m_cardOrder)
    if (Data().GetPetIsFetters(id)) {
      Popup("ACTIVITY_TITLE_593");
      return;
    }
  std::vector<std::string> parts = SplitTeam(m_PveChangeStr);
  parts.resize(6, "0");
  bool placed = false;
  for (int64_t id : m_cardOrder) {
    // Fills the free places from the front in tap order: choosing 5 and then 6 with "7,9,0,0,0,0"
    // gives "7,9,5,6,0,0". Creatures beyond the sixth place are left in storage; the message about
    // a full team comes only when none could be placed.
    auto free = std::find(parts.begin(), parts.end(), "0");
    if (free == parts.end()) continue;
    const int k = static_cast<int>(free - parts.begin());
    *free = std::to_string(id);
    // `k` counts from 0 and places from 1, so place k + 1 is the same widget as object 3 + k used
    // on the next line.
    SetComputerLeft(k + 1, id);
    Show(Obj(3 + k), "Up", true);
    placed = true;
  }
  if (placed) {
    m_PveChangeStr = JoinTeam(parts);
    UpdatePvEFormation();
  } else {
    Popup("ACTIVITY_TITLE_54");
  }
  ClearSelection();
  SetMyComputerRightUI();
}

void ElfCenterMgr::OnClickUpComputerButton() {
  const int32_t c = Capacity();
  const int s = NextTier(c) ? 1 : 0;
  SortCharacterList(PageState::COMPUTER);
  if (static_cast<int>(m_cardItemInfoList.size()) - s >= c) {
    Popup("ACTIVITY_TITLE_102");
    return;
  }
  if (m_DicLeftCardIcon.empty()) {
    Popup("ACTIVITY_TITLE_53");
    return;
  }
  std::vector<std::string> parts = SplitTeam(m_PveChangeStr);
  parts.resize(6, "0");
  const auto t = std::count_if(parts.begin(), parts.end(), [](const std::string& p) { return p != "0"; });
  // At least one creature has to stay in the lineup: with three members, choosing two is accepted
  // and choosing all three is refused.
  if (t <= 1 || static_cast<long>(m_DicLeftCardIcon.size()) == t) {
    Popup("ACTIVITY_TITLE_56");
    return;
  }
  for (int64_t id : m_leftOrder) {
    auto it = m_DicLeftCardIcon.find(id);
    if (it == m_DicLeftCardIcon.end() || !it->second) continue;
    engine::GameObject* slot = it->second.Get();
    const std::string name = slot->name();
    // The number before the plus sign is the place: "3+12345" gives 3. A slot still named "Pos3"
    // gives 0 and is skipped.
    const int n = std::atoi(name.substr(0, name.find('+')).c_str());
    if (n < 1 || n > 6) continue;
    parts[n - 1] = "0";
    // Finds the icon by its name, which DrawLineupSlot set to the creature's id. Key 0 is skipped
    // because it is the model's container. The loop ends right after the erase, which makes the
    // iterator invalid.
    for (auto icon = m_DicLeftObjIcon.begin(); icon != m_DicLeftObjIcon.end(); ++icon)
      if (icon->first != 0 && icon->second && icon->second->name() == std::to_string(id)) {
        engine::DestroyImmediate(icon->second.Get());
        m_DicLeftObjIcon.erase(icon);
        break;
      }
    Show(slot, "ElfCenterIcon/IconLock", false);
    Show(slot, "ElfCenterIcon/Select", false);
    slot->set_name("Pos" + std::to_string(n));
    if (m_NowPetNum >= c) break;
  }
  // The text may have gaps now. SetMyComputerLeftUI closes them, saves the team and redraws the
  // places.
  m_PveChangeStr = JoinTeam(parts);
  m_DicLeftCardIcon.clear();
  m_leftOrder.clear();
  for (int n = 1; n <= 6; ++n) Show(Obj(2 + n), "ElfCenterIcon/IconLock", false);
  SetMyComputerLeftUI();
  ClearMyComputerBetweenUI();
  // The grid on the right isn't redrawn here. UpdateFormation does that when the team broadcast
  // arrives and this flag is set.
  _bIsClickUpComputer = true;
}

void ElfCenterMgr::OnClickListBtn(int panelObj) {
  engine::GameObject* panel = Obj(panelObj);
  // An open menu is left alone, so a second tap doesn't start the opening animation again.
  if (!panel || panel->activeSelf()) return;
  panel->SetActive(true);
  QVUISystem::AddTweenSprintNew(panel, 0.2f, {1, 0, 1}, {1, 1, 1});
}

void ElfCenterMgr::OnClickCloseListBtn(int panelObj) {
  if (engine::GameObject* panel = Obj(panelObj); panel && panel->activeSelf()) panel->SetActive(false);
}

// Each page has its own style, list and menu panel (47, 54 or 65). The style is stored before the
// redraw because the list is sorted while it is rebuilt.
void ElfCenterMgr::OnClickSortBtn(PageState page, int style) {
  switch (page) {
    case PageState::COMPUTER:
      elfHomeStyle() = static_cast<ElfHomeStyle>(style);
      SetMyComputerRightUI();
      OnClickCloseListBtn(47);
      break;
    case PageState::TRAINING:
      elfTraningStyle() = static_cast<ElfTraningStyle>(style);
      SetElfTrainingRightUI();
      OnClickCloseListBtn(54);
      break;
    case PageState::RESET:
      elfReseStyle() = static_cast<ElfTraningStyle>(style);
      SetReseRightUI();
      OnClickCloseListBtn(65);
      break;
  }
}

// The container is a child of the model, so it is turned the other way by the same amount and
// keeps facing as before. With a drag of 10 the model goes from 30 to 20 degrees and the container
// from 0 to 10, which still adds up to 30.
void ElfCenterMgr::OnClickDrag(float dx) {
  if (auto it = m_DicPetObj.find(0); it != m_DicPetObj.end() && it->second) {
    engine::Vector3 e = it->second->transform().localEulerAngles();
    it->second->transform().SetLocalEulerAngles({e.x, e.y - dx, e.z});
  }
  if (auto it = m_DicLeftObjIcon.find(0); it != m_DicLeftObjIcon.end() && it->second) {
    engine::Vector3 e = it->second->transform().localEulerAngles();
    it->second->transform().SetLocalEulerAngles({e.x, e.y + dx, e.z});
  }
}

void ElfCenterMgr::OnClickShowComputerBtn() {
  Data().ShowElf(m_shownSerialId);
}

void ElfCenterMgr::SetComputerUIData() {
  // With no creature shown, the delayed refresh leaves the whole page as it is.
  if (m_shownSerialId == 0) return;
  SetMyComputerBetweenUI(m_shownSerialId);
  SetMyComputerLeftUI();
  SetMyComputerRightUI();
}

// ---- lock and release ----

void ElfCenterMgr::OnClickElfLockButton() {
  const auto live = LiveSelection();
  if (live.empty()) {
    Popup("ACTIVITY_TITLE_52");
    return;
  }
  // Sends the unlocked creatures of the selection to be locked; if there are none, it sends all of
  // them to be unlocked. LocksSwitched repeats this choice when the reply comes.
  protocol::CardLockCS req;
  for (auto [id, cell] : live)
    if (!Shown(cell, "IconLock")) req.cardId.push_back(id);
  if (req.cardId.empty())
    for (auto [id, cell] : live) req.cardId.push_back(id);
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_ELF_CENTER_1421), req, true);
}

void ElfCenterMgr::OnClickElfReleaseButton() {
  // Checks the selection and then opens the confirmation; nothing is sent until the yes button
  // calls for it. The checks run in a fixed order: nothing chosen, a member of a team, all locked,
  // one in training. Only the first that applies shows its message.
  const auto live = LiveSelection();
  int unlocked = 0;
  bool busy = false;
  for (auto [id, cell] : live) {
    if (!Shown(cell, "IconLock")) ++unlocked;
    if (!busy) {
      const int64_t cid = qvui::CellId(cell);
      for (const auto& c : Store().GetPbCharacterList())
        if (c && c->id == cid && Store().IsAllFormationing(*c)) busy = true;
    }
  }
  if (live.empty()) return Popup("ACTIVITY_TITLE_52");
  if (busy) return Popup("ACTIVITY_TITLE_515");
  if (unlocked == 0) return Popup("ACTIVITY_TITLE_55");
  int r = 0;
  // Counts the creatures that will really be released and refuses if one of them is in training.
  // Locked ones are skipped here, in the preview and in the request, so the three must use the
  // same test.
  for (auto [id, cell] : live) {
    if (Shown(cell, "IconLock")) continue;
    ++r;
    for (const auto& [slot, item] : Store().elfCenterTraining())
      if (item.petId == id) return Popup("ACTIVITY_TITLE_111");
  }
  for (auto& [k, w] : m_ElfCenterTipsObj)
    if (w) engine::DestroyImmediate(w.Get());
  m_ElfCenterTipsObj.clear();
  DestroyAll(m_DicObjOther4);
  // Adds up the release rewards by item across the creatures. An item that no species drops reads
  // as 0 further down, because the map creates the entry on access.
  std::map<int32_t, int64_t> totals;
  engine::GameObject* body = Obj(40);
  QVUISystem::ObjectMap slots;
  // Five icons fit in a row, so from six on the list needs a second row and its content starts
  // higher, at 45 instead of 15.
  engine::GameObject* list =
      body ? UI().AddScrollView(1, body, {0, -10, 0}, {0, -4, 700, 220}, {0, r >= 6 ? 45.0f : 15.0f, 0}, 5, 115, 110,
                                slots, 0)
           : nullptr;
  if (list) {
    m_ElfCenterTipsObj[0] = list;
    if (auto* panel = list->GetComponent<uikit::UIPanel>()) panel->depth = 135;
  }
  if (engine::GameObject* d = Obj(39)) d->SetActive(true);
  QVUISystem::AddTweenSprint("TweenScale", body, 0.2f);
  BindObj(41, [this] { OnClickReleaseYesButton(); });
  BindObj(42, [this] { OnClickReleaseNoButton(); });
  engine::GameObject* grid = list ? list->FindDeep("Grid") : nullptr;
  for (auto [id, cell] : live) {
    if (Shown(cell, "IconLock")) continue;
    auto card = Store().GetPbCard(id);
    if (card && grid)
      if (engine::GameObject* icon = QVUICharacterReviewSlot::CreateByCardInfo(card, false, grid)) {
        icon->transform().localPosition = {0, -2, 0};
        icon->transform().localScale = {0.95f, 0.95f, 0.95f};
        if (engine::GameObject* set = icon->Find("UICharacterIconSet(Clone)")) Show(set, "NameLabel", false);
        if (!icon->GetComponent<uikit::UIDragScrollView>()) icon->AddComponent<uikit::UIDragScrollView>();
      }
    const auto* species = Store().GetLocalCharacter(id);
    if (const auto* drop = species ? QVItemDataMgr::GetDropInfo(species->m_ReleaseDropId) : nullptr)
      for (const auto& e : drop->m_dropInfoList) totals[e.m_itemId] += e.m_amount;
  }
  // The grid places its children only when asked, so this comes after the last icon has been
  // added.
  if (grid)
    if (auto* g = grid->GetComponent<uikit::UIGrid>()) g->Reposition();
  SetLabel(57, std::to_string(totals[QVItem::ID::E_GOLD]));
  SetLabel(56, std::to_string(totals[QVItem::ID::E_STAR_CLASTIC]));
}

void ElfCenterMgr::GoToElfRelease() {
  if (engine::GameObject* d = Obj(39)) {
    if (!d->activeSelf()) return;  // one confirmation, one request
    d->SetActive(false);
  }
  protocol::CardDecomposeCS req;
  // The selection is read again at this moment, so a creature that has been locked while the
  // dialog was open is not sent.
  for (auto [id, cell] : LiveSelection())
    if (!Shown(cell, "IconLock")) req.usingCardIds.push_back(id);
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_RECHARGE_LIGHTTEMPLE_MSG_1406), req, true);
}

// ---- capacity extension ----

void ElfCenterMgr::OnClickLvPetPackBtn() {
  if (engine::GameObject* d = Obj(34)) d->SetActive(true);
  QVUISystem::AddTweenSprint("TweenScale", Obj(35), 0.2f);
}

void ElfCenterMgr::OnClickElfPetPackBtn(bool gold) {
  engine::GameObject* dialog = Obj(34);
  if (!dialog || !dialog->activeSelf()) return;  // a second tap of a closed dialog sends nothing
  dialog->SetActive(false);
  // The price is set when the lock cell is drawn, so without one there is no offer to accept.
  if (!m_packPrice) return;  // no larger store to buy
  const int64_t price = gold ? m_packPrice->first : m_packPrice->second;
  // Asks for the price in the chosen currency; a false answer ends the purchase before a request
  // is sent. Cost type 1 is gold and 2 is crystal, matching the order of the price pair.
  if (gold ? !UI().OpenRechargeGold(price) : !UI().OpenRechargeDiamond(price)) return;
  protocol::ExtendBakcsackCS req;
  req.type = 1;
  req.costType = gold ? 1 : 2;
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_ELF_CENTER_7006), req, true);
}

// ---- reset page ----

void ElfCenterMgr::OnClickResetBtn() {
  ShowPage(60);
  SetReseUI();
}

// Each opening of the reset page starts again with sorting by ELF_GO_DJ, the first reset level,
// and that level's price, whatever was chosen before.
void ElfCenterMgr::SetReseUI() {
  elfReseStyle() = ElfTraningStyle::ELF_GO_DJ;
  resetStyle() = ResetStyle::RESET_STYLE_ONE;
  for (const auto& [k, row] : QVUIDataMgr::Tables()->m_VxResetXml)
    if (row.m_VxResetOrder == 1) {
      SetLabel(55, std::to_string(row.m_VxResetPrice));
      break;
    }
  SetReseLeftUI();
  SetReseRightUI();
}

void ElfCenterMgr::SetReseLeftUI() {
  if (!m_ElfCenter) return;
  // Toggles 5 to 7 are the reset levels. The first is switched on to match resetStyle, which
  // SetReseUI has just set.
  for (int i = 5; i <= 7; ++i)
    if (uikit::UIToggle* t = m_ElfCenter->m_Toggle[i].Get()) t->Set(i == 5, false);
}

// Removes the shown rewards and withdraws the permission to confirm until the next preview reply.
// The id of the previewed creature is left to the callers, who set it right after.
void ElfCenterMgr::ClearResetPreview() {
  DestroyAll(m_DicObjOther2);
  if (engine::GameObject* go = Obj(75)) go->SetActive(false);
  Show(Obj(61), "Tip3", false);
  m_resetPreviewReady = false;
}

void ElfCenterMgr::SetReseRightUI() {
  // On this page the map holds the copy of the chosen creature, an object outside the grid, so it
  // has to be destroyed separately.
  for (auto& [k, w] : m_DicCardIcon)
    if (w) engine::DestroyImmediate(w.Get());
  ClearSelection();
  // Only forgotten, not destroyed: the remembered cell belongs to the grid and goes with it below.
  m_DicObjOther.clear();
  for (auto it = m_lstResetPet.rbegin(); it != m_lstResetPet.rend(); ++it)
    if (*it) engine::DestroyImmediate(it->Get());
  m_lstResetPet.clear();
  if (m_endlessView) engine::DestroyImmediate(m_endlessView.Get());
  m_endlessView = nullptr;
  ClearResetPreview();
  m_resetPreviewId = 0;
  SortCharacterList(PageState::RESET);
  engine::GameObject* page = Obj(60);
  if (!page) return;
  m_endlessView = MakeCreatureGrid(page, Capacity() + 6, 6, 550, {282, -80, 0},
                                   [this](engine::GameObject* row, int32_t index, engine::Vector3 pos) {
                                     return OnResetCardItemUpdate(row, index, pos);
                                   });
}

engine::GameObject* ElfCenterMgr::OnResetCardItemUpdate(engine::GameObject* row, int32_t i, engine::Vector3 pos) {
  engine::GameObject* cell = MakeCell(row, i, pos);
  if (!cell || i < 0 || i >= static_cast<int32_t>(m_cardItemInfoList.size())) return cell;
  const protocol::Card& c = m_cardItemInfoList[i];
  // Filled cells are named from 1 and the empty ones after them keep their index from 0; clicks
  // rely on the cell id, not on the name.
  cell->set_name(std::to_string(i + 1));
  Show(cell, "IconLock", c.locked);
  qvui::SetCellId(cell, c.id);
  Bind(cell, [this, h = engine::Handle<engine::GameObject>(cell)] {
    if (h) OnClickReseRightBtn(h.Get());
  });
  PutIcon(cell, c);
  // Remembered so that ResetNo can find the cell of the chosen creature and take off its mark.
  m_lstResetPet.push_back(cell);
  return cell;
}

void ElfCenterMgr::OnClickReseRightBtn(engine::GameObject* cell) {
  const int64_t id = qvui::CellId(cell);
  if (id == 0) return;
  // A tap on the chosen cell cancels the choice, just like a tap on the copy at the left.
  if (Shown(cell, "Select")) {
    ResetNo();
    return;
  }
  for (auto& [k, w] : m_DicCardIcon)
    if (w) engine::DestroyImmediate(w.Get());
  ClearSelection();
  if (engine::GameObject* pos = Obj(61)) {
    engine::GameObject* copy = QVUISystem::InstantiateObject(cell, pos);
    if (copy) {
      copy->transform().localPosition = engine::Vector3{0, 0, 0};
      copy->transform().localScale = {0.85f, 0.85f, 0.85f};
      // The copy is stored under key 0, not under the creature's id, so the map holds one creature
      // at most. Whoever needs the id reads it from the copy's cell id.
      m_DicCardIcon[0] = copy;
      m_cardOrder = {0};
      Show(copy, "Select", false);
      Bind(copy, [this] { ResetNo(); });
    }
  }
  Show(cell, "Select", true);
  // Takes the mark off the cell chosen before, unless it shows the same creature.
  if (auto prev = m_DicObjOther.find(0); prev != m_DicObjOther.end() && prev->second &&
                                         qvui::CellId(prev->second.Get()) != id)
    Show(prev->second.Get(), "Select", false);
  m_DicObjOther.clear();
  m_DicObjOther[0] = cell;
  // Another creature's preview must not stand for this one.
  ClearResetPreview();
  m_resetPreviewId = id;
  // The level the preview was asked for is remembered; OnClickResetYesBtn compares it with the
  // level selected at that moment.
  m_resetPreviewLevel = static_cast<int32_t>(resetStyle());
  protocol::CardResetCS req;
  req.cardPId = id;
  req.type = m_resetPreviewLevel;
  // Without `confirm` the request asks only for the preview. The flag below makes ResetIn treat
  // the reply as one.
  req.confirm = false;
  m_bResetStyles = false;
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_ELF_CENTER_1429), req, true);
}

void ElfCenterMgr::ResetNo() {
  DestroyAll(m_DicObjOther2);
  // The marks are cleared by cell id before the copy is destroyed, as the id is read from that
  // copy.
  for (auto& [k, w] : m_DicCardIcon) {
    if (!w) continue;
    const int64_t id = qvui::CellId(w.Get());
    for (auto& cell : m_lstResetPet)
      if (cell && qvui::CellId(cell.Get()) == id) Show(cell.Get(), "Select", false);
    engine::DestroyImmediate(w.Get());
  }
  ClearSelection();
  ClearResetPreview();
  m_resetPreviewId = 0;
}

void ElfCenterMgr::OnClickElfReleaseBtn() {
  ShowPage(21);
  SetElfReleaserUI();
  if (m_ElfCenterRun) m_ElfCenterRun->CloseElfCenterRune();
}

void ElfCenterMgr::OnClickReleaseNoButton() {
  // Only the dialog closes. The creatures stay selected, so the release can be asked for again.
  if (engine::GameObject* d = Obj(39)) d->SetActive(false);
}

void ElfCenterMgr::OnClickElfPetPackNoBtn() {
  if (engine::GameObject* d = Obj(34)) d->SetActive(false);
}

void ElfCenterMgr::OnClickResetRuleBtn() {
  if (engine::GameObject* p = Obj(78)) p->SetActive(true);
}

void ElfCenterMgr::OnClickCloseResetRuleBtn() {
  if (engine::GameObject* p = Obj(78)) p->SetActive(false);
}

// Changes the level, shows its price, and asks for a new preview if a creature is chosen, since
// the old rewards belong to the other level.
void ElfCenterMgr::ChooseResetLevel(int level) {
  resetStyle() = static_cast<ResetStyle>(level);
  // Looks up keys from 0 upwards, so it relies on rows numbered without gaps from 0. If no row has
  // this order, the price shown before stays.
  for (int k = 0; k < static_cast<int>(QVUIDataMgr::Tables()->m_VxResetXml.size()); ++k) {
    auto it = QVUIDataMgr::Tables()->m_VxResetXml.find(k);
    if (it != QVUIDataMgr::Tables()->m_VxResetXml.end() && it->second.m_VxResetOrder == level) {
      SetLabel(55, std::to_string(it->second.m_VxResetPrice));
      break;
    }
  }
  // On this page the selection is empty or holds the one copy, so at most one request goes out.
  for (auto [k, copy] : LiveSelection()) {
    (void)k;
    ClearResetPreview();
    m_resetPreviewId = qvui::CellId(copy);
    m_resetPreviewLevel = level;
    protocol::CardResetCS req;
    req.cardPId = m_resetPreviewId;
    req.type = level;
    req.confirm = false;
    m_bResetStyles = false;
    HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_ELF_CENTER_1429), req, true);
  }
}

// Style 2 shows the rewards of a preview. Another value means that a reset was carried out, and
// the list of creatures is rebuilt instead.
void ElfCenterMgr::SetResetAwardUI(int style) {
  DestroyAll(m_DicObjOther2);
  if (style != 2) {
    SetReseRightUI();
    return;
  }
  engine::GameObject* left = Obj(60) ? Obj(60)->FindChild("Left") : nullptr;
  if (!left) return;
  QVUISystem::ObjectMap slots;
  engine::GameObject* list = UI().AddScrollView(3, left, {-230, -84, 0}, {0, 0, 450, 150}, {0, 30, 0}, 5, 70, 70,
                                                slots, 0);
  if (!list) return;
  m_DicObjOther2[0] = list;
  engine::GameObject* grid = list->FindDeep("Grid");
  const engine::GameObject* tpl = engine::Resources::Load("Windows/QVItemIcon");
  int shown = 0;
  for (size_t i = 0; grid && tpl && i < m_ItemMsg.size(); ++i) {
    engine::GameObject* icon = QVUISystem::InstantiateObject(tpl, grid);
    if (!icon) continue;
    // The names count from 0, and OnClickResetYesBtn looks for a child named "0" to tell whether
    // there are rewards. An icon that can't be made leaves its number out.
    icon->set_name(std::to_string(i));
    icon->transform().localScale = {0.7f, 0.7f, 0.7f};
    if (auto* slot = icon->GetComponent<QVUIItemBaseSlot>()) slot->Create(m_ItemMsg[i].itemId);
    if (icon->Find("UIItemIconSet(Clone)"))
      SetChildText(icon, "UIItemIconSet(Clone)/AmountLabel", std::to_string(m_ItemMsg[i].itemCount));
    ++shown;
  }
  // With no rewards to show, the tip appears and the price is hidden; with at least one it is the
  // other way round.
  Show(Obj(61), "Tip3", shown == 0);
  if (engine::GameObject* price = Obj(75)) price->SetActive(shown > 0);
}

void ElfCenterMgr::OnClickResetYesBtn() {
  engine::GameObject* list = m_DicObjOther2.contains(0) ? m_DicObjOther2[0].Get() : nullptr;
  engine::GameObject* grid = list ? list->FindDeep("Grid") : nullptr;
  // The reset is offered only with a reward listed, a creature chosen, a price shown, and a
  // preview that has arrived for the level now selected. Otherwise a message is shown and nothing
  // is asked.
  const bool hasItem = grid && grid->FindChild("0");
  const bool chosen = !LiveSelection().empty();
  const uikit::UILabel* price = Label(55);
  const bool current = m_resetPreviewReady && m_resetPreviewLevel == static_cast<int32_t>(resetStyle());
  if (hasItem && chosen && price && !price->text().empty() && current) {
    // The price in the question is read back from the label, so the player confirms the same
    // number the page shows.
    QVQueryWindow::ShowQueryWindow(Loc("QVDRAGONCORRIDOR_TITLE_6"),
                                   uikit::Format(Loc("ACTIVITY_TITLE_193"), ReadId(price->text())), Loc("CONFIRM"),
                                   Loc("CANCEL"), [this] { GoReset(); }, nullptr, false);
    return;
  }
  Popup("ACTIVITY_TITLE_194");
}

void ElfCenterMgr::GoReset() {
  if (!m_resetPreviewReady) return;  // the preview this confirmation was for is gone
  for (auto [k, copy] : LiveSelection()) {
    (void)k;
    protocol::CardResetCS req;
    req.cardPId = qvui::CellId(copy);
    req.type = static_cast<int32_t>(resetStyle());
    req.confirm = true;
    // Makes ResetIn treat the next 1429 reply as a finished reset and rebuild the list.
    m_bResetStyles = true;
    HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_ELF_CENTER_1429), req, true);
  }
  m_resetPreviewReady = false;  // a paid reset is sent once
}

// ---- shared with the centre's other page files ----

namespace elf_center {
// These functions open the helpers above to the centre's other pages. The leading :: is essential:
// without it each name would find the function in this namespace, which would then call itself.
bool Shown(const engine::GameObject* go, std::string_view child) { return ::Shown(go, child); }
void Show(engine::GameObject* go, std::string_view child, bool on) { ::Show(go, child, on); }
std::string ChildText(const engine::GameObject* go, std::string_view child) { return ::ChildText(go, child); }
void SetChildText(engine::GameObject* go, std::string_view child, const std::string& text) {
  ::SetChildText(go, child, text);
}
void SwitchOffClicks(engine::GameObject* go) { ::SwitchOffClicks(go); }
int64_t ReadId(std::string_view text) { return ::ReadId(text); }
int TeamPower(const std::string& team) { return ::TeamPower(team); }
engine::GameObject* MakeCell(engine::GameObject* row, int32_t index, engine::Vector3 pos) {
  return ::MakeCell(row, index, pos);
}
void PutIcon(engine::GameObject* cell, const protocol::Card& c) { ::PutIcon(cell, c); }
engine::GameObject* MakeCreatureGrid(
    engine::GameObject* parent, int32_t items, int32_t rows, float clipHeight, engine::Vector3 position,
    std::function<engine::GameObject*(engine::GameObject*, int32_t, engine::Vector3)> build) {
  // The builder is moved on because the scroll view keeps it; the caller's copy isn't needed after
  // this.
  return ::MakeCreatureGrid(parent, items, rows, clipHeight, position, std::move(build));
}
}  // namespace elf_center
