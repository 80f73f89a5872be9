// What the player sees of a status effect: the start text in the battle
// dialog, the HP-bar label, and the start, lingering and out effects, which
// go to the battle screen as QVBufferVisual events.

#include <cmath>
#include <sstream>

#include "client/battle/flow/qv_buffer_visuals.h"
#include "client/battle/state/qv_character_buffer.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/state/qv_game_utils.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_utils.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"

namespace {

using BT = QVCharacterBuffer;

// What a type shows when it starts. `key` has three states: null for no tip, an empty string for a
// key built from the type number, and anything else for the key itself. The label is independent
// of the tip.
struct StartText {
  const char* key;  // nullptr: no tip
  bool withValue;   // {0} name, {1} |value|; otherwise no arguments
  bool label;
};

// The start text and label of a type; {nullptr, false, false} when it has none.
StartText StartTextOf(int32_t type) {
  switch (type) {
    case 1001: return {"BATTLE_DLG_10004", true, false};
    case 1002: return {"BATTLE_DLG_10003", true, false};
    case 1003: return {"BATTLE_DLG_10035", true, false};
    case 1004: return {"BATTLE_DLG_10005", true, false};
    case 1005: return {"BATTLE_DLG_10016", true, false};
    case 1006: return {"BATTLE_DLG_10030", true, false};
    case 1007: return {"BATTLE_DLG_10022", true, false};
    case 1008: return {"BATTLE_DLG_10018", true, false};
    case 2001: return {"BATTLE_DLG_10015", true, false};
    case 2002: return {"BATTLE_DLG_10017", true, false};
    case 2003: return {"BATTLE_DLG_10014", true, false};
    case 2004: return {"BATTLE_DLG_10023", true, false};
    case 2005: return {"BATTLE_DLG_10019", true, false};
    case 2006: return {"BATTLE_DLG_10013", true, false};
    case 2007: return {"BATTLE_DLG_10020", true, false};
    case 3001: return {"BATTLE_DLG_10010", false, true};
    case 3002: return {"BATTLE_DLG_10011", false, true};
    case 3003: return {"BATTLE_DLG_10001", false, true};
    case 3004: return {"BATTLE_DLG_10012", false, true};
    case 3005: return {"BATTLE_DLG_10008", false, true};
    case 4001: return {"BATTLE_DLG_10009", false, true};
    case 4002: return {"BATTLE_DLG_10029", false, true};
    case 4003: case 4007: case 4008: case 4009: case 4010: case 4011: case 4016: case 4017: case 4018:
    case 4019: case 4022: case 5012: case 5016: case 9005:
      return {"", false, true};  // "BATTLE_DLG_BUFFER_" and the type
    case 4004: case 4005: case 4014: case 4021: case 4024: case 4025: case 5002: case 5004: case 5019:
    case 5024: case 5025: case 5029: case 6001: case 6002:
      // A label without a tip: the HP bar changes and the battle dialog stays silent.
      return {nullptr, false, true};
    default:
      // Unlisted types show nothing, so a new type stays unseen until it gets a row here.
      return {nullptr, false, false};
  }
}

engine::Vector3 AnchorOffset(const LocalDataProto::QVCharacterProfEffectInfo& e) {
  // A record without an offset means zero, and the empty text never reaches the parser.
  if (e.m_anchorOffset.empty()) return {};
  auto p = QVUtils::ParseVector3(e.m_anchorOffset);
  return {p[0], p[1], p[2]};
}

void Emit(const QVBufferVisual& visual) {
  events::Messenger::Broadcast<QVBufferVisual>(QVBattleVisualEvent::E_BUFFER_VISUAL, visual);
}

}  // namespace

// Keeps the last part that is not empty: "Effects/Buff/Fire_Start" gives "Fire_Start", and a slash
// at the end changes nothing. An empty path gives an empty name.
std::string QVEffectAssetName(const std::string& path) {
  std::string last;
  std::stringstream in(path);
  for (std::string part; std::getline(in, part, '/');)
    if (!part.empty()) last = part;
  return last;
}

void QVCharacterBuffer::ShowBuffText() {
  // Leaves before both the tip and the label, so a passive effect shows neither.
  if (m_info.m_isPassive) return;
  const int32_t type = m_info.m_buffType;
  const StartText text = StartTextOf(type);
  if (text.key) {
    QVGameUtils::ShowBattleTipsMade(
        [&] {
          // Type 4003, whose key is empty, becomes "BATTLE_DLG_BUFFER_4003". The lambda holds this
          // function's locals by reference, so it has to run before ShowBuffText returns.
          const std::string key = *text.key ? std::string(text.key) : "BATTLE_DLG_BUFFER_" + std::to_string(type);
          const std::string name = m_owner ? m_owner->MarkupName() : std::string();
          // The sign is dropped, so -2 reads as 2; whether the stage rose or fell is told by the
          // key. The name fills {0} in both forms.
          return text.withValue ? uikit::Localization::Format(key, name, std::fabs(m_info.m_buffValue))
                                : uikit::Localization::Format(key, name);
        },
        nullptr);
  }
  if (text.label) {
    events::Messenger::Broadcast<QVCharacterEntity*, int32_t>(QVMacro::CST_BATTLE_UPDATE_SPE_EXC_DEBUFF, m_owner,
                                                              type);
  }
}

void QVCharacterBuffer::ShowStartEffect() {
  if (!m_info.m_effectStart) return;
  const auto& e = *m_info.m_effectStart;
  QVBufferVisual v;
  v.m_kind = QVBufferVisual::Kind::E_START_EFFECT;
  v.m_owner = m_owner;
  v.m_buffer = this;
  v.m_asset = QVEffectAssetName(e.m_path);
  v.m_boneName = e.m_boneName;
  // A bone and a parent exclude each other: the parent is named only when the record gives no
  // bone.
  v.m_parentName = e.m_boneName.empty() ? "EffectsRoot" : "";
  v.m_resetRotation = !e.m_useDefaultRotate;
  // Only anchor 1 places the start effect, at the owner's height plus the offset. For other
  // anchors the offset is not used.
  if (e.m_anchor == 1) {
    v.m_setPosition = true;
    v.m_localPosition = AnchorOffset(e);
    v.m_localPosition.y += m_owner ? m_owner->m_height : 0.0f;
  }
  v.m_lifetime = 4;
  Emit(v);
}

engine::Routine QVCharacterBuffer::ShowInEffect() {
  // Copied: a restart may replace m_info while this waits.
  const std::vector<LocalDataProto::QVCharacterProfEffectInfo> records = m_info.m_effectInList;
  for (const auto& e : records) {
    // Each wait begins after the one before it, so delays add up: 0.4 s and then 0.1 s shows the
    // second record at 0.5 s.
    co_await engine::WaitForSeconds(e.m_delay);
    QVBufferVisual v;
    v.m_owner = m_owner;
    v.m_buffer = this;
    if (e.m_isMat) {
      v.m_kind = QVBufferVisual::Kind::E_IN_MATERIAL;
      v.m_asset = e.m_path;
      // Noted only once it is shown. RemoveBuffEffects therefore asks for what has really
      // appeared, even when the effect ends in the middle of the waits.
      m_effectMatList.push_back(e.m_path);
    } else {
      v.m_kind = QVBufferVisual::Kind::E_IN_EFFECT;
      v.m_asset = QVEffectAssetName(e.m_path);
      v.m_boneName = e.m_boneName;
      v.m_parentName = e.m_boneName.empty() ? "BuffEffectsRoot" : "";
      v.m_resetRotation = !e.m_useDefaultRotate;
      v.m_setPosition = true;
      v.m_localPosition = AnchorOffset(e);
      const float height = m_owner ? m_owner->m_height : 0.0f;
      // For an owner of height 2, anchor 1 adds 2 and anchor 2 adds 1; any other anchor leaves
      // just the offset.
      if (e.m_anchor == 1) v.m_localPosition.y += height;
      if (e.m_anchor == 2) v.m_localPosition.y += height * 0.5f;
      m_effectGoList.push_back(v.m_asset);
    }
    Emit(v);
  }
}

void QVCharacterBuffer::RemoveBuffEffects() {
  if (!m_effectGoList.empty() || !m_effectMatList.empty()) {
    QVBufferVisual v;
    v.m_kind = QVBufferVisual::Kind::E_REMOVE_EFFECTS;
    v.m_owner = m_owner;
    v.m_buffer = this;
    v.m_effects = std::move(m_effectGoList);
    v.m_materials = std::move(m_effectMatList);
    // A moved-from vector need not be empty. Clearing both lists makes a second call send no
    // second removal.
    m_effectGoList.clear();
    m_effectMatList.clear();
    Emit(v);
  }
  if (m_info.m_effectOut) {
    const auto& e = *m_info.m_effectOut;
    QVBufferVisual v;
    v.m_kind = QVBufferVisual::Kind::E_OUT_EFFECT;
    v.m_owner = m_owner;
    v.m_buffer = this;
    v.m_asset = e.m_path;  // the whole path
    v.m_resetRotation = !e.m_useDefaultRotate;
    v.m_setPosition = !e.m_useDefaultRotate;
    if (v.m_setPosition) v.m_localPosition = AnchorOffset(e);
    v.m_lifetime = 1;
    // Makes the out effect play once, however often this is called. It must come after the last
    // read of `e`, which refers into the record being reset, and v already holds its own copies.
    m_info.m_effectOut.reset();
    Emit(v);
  }
}
