/*
 * Builds floating texts by copying a template, placing the copy and filling its component, which
 * then animates and removes itself. The factories must set lifetime and flags straight after the
 * copy is made, because Start reads the lifetime once and Update picks its scale factor from the
 * UI flag. Update grows the text, holds it, then lets it rise and fade, handing the alpha to
 * ApplyAlpha, which a derived text extends for its extra label. The screen shake is independent: a
 * message reaches Shake, which schedules ShakeNow, and Update jitters the object until the time
 * runs out and its resting position is restored.
 */
#include "client/battle_ui/qv_floating_text.h"

#include <array>
#include <string_view>

#include "client/core/qv_macro.h"
#include "client/core/qv_utils.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/resources.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"

namespace {

// World texts are scaled down to 0.01, while UI texts stay at 1. Update bridges the two with a
// factor of 100, so changing this value means changing that factor and the pop constants too.
constexpr float kWorldScale = 0.01f;
constexpr int kWorldFontSize = 48;
constexpr int kUiFontSize = 40;
// Counted from the first update, so the pop phase is part of it.
constexpr float kHoldSeconds = 0.5f;
// Pop limit and step are given for world scale. From 0.01, six updates of 0.00018 reach 0.01108,
// the first value past the limit; a UI text goes from 1 to 1.108 in the same six.
constexpr float kPopLimit = 0.011f;
constexpr float kPopStep = 0.00018f;
// Taken off once per update in the fade phase, so a text at alpha 1 needs about 100 such updates
// to vanish unless its lifetime ends first.
constexpr float kFadeStep = 0.01f;
constexpr float kDefaultShakeSeconds = 0.7f;

const engine::Vector3 kDefaultShake{0.1f, 0.1f, 0};

// A copy of the template under the parent; nullptr (logged) when missing.
engine::GameObject* Make(std::string_view asset, engine::GameObject* parent) {
  engine::GameObject* tpl = engine::Resources::Load(asset);
  if (!tpl) {
    engine::Debug::LogError("floating text: no template \"" + std::string(asset) + "\"");
    return nullptr;
  }
  return engine::Instantiate(tpl, parent);
}

void PlaceLocal(engine::GameObject* go, engine::Vector3 position, float scale) {
  go->transform().localPosition = position;
  go->transform().localScale = {scale, scale, scale};
}

// Position is in world space but scale stays local, so a scaled parent still affects the size on
// screen. PlaceLocal differs in taking the position relative to the parent.
void PlaceWorld(engine::GameObject* go, engine::Vector3 position, float scale) {
  go->transform().SetPosition(position);
  go->transform().localScale = {scale, scale, scale};
}

void SetIcon(uikit::UISprite* sprite, std::string name) {
  if (!sprite) return;
  sprite->set_spriteName(std::move(name));
  // Must follow the name change, since the size is taken from the sprite now selected.
  sprite->MakePixelPerfect();
}

void KeepColourSetAlpha(uikit::UIWidget* widget, float alpha) {
  if (widget) widget->set_alpha(alpha);
}

// A world text with the template's colour.
engine::GameObject* WorldText(std::string_view asset, engine::GameObject* parent, const std::string& text,
                              engine::Vector3 position, float flyingTime) {
  engine::GameObject* go = Make(asset, parent);
  if (!go) return nullptr;
  PlaceWorld(go, position, kWorldScale);
  // The colour's alpha of 0 fails the alpha test in CreateFloatingText, which is what leaves the
  // template's colour in place.
  QVFloatingText::CreateFloatingText(parent, go, text, position, flyingTime, kWorldFontSize, uikit::Color{0, 0, 0, 0},
                                     false);
  return go;
}

// An icon text: lifetime, sprite and kind set, placed locally.
QVFloatingText* IconText(std::string_view asset, engine::GameObject* parent, const std::string& spriteName,
                         engine::Vector3 position, float flyingTime) {
  engine::GameObject* go = Make(asset, parent);
  if (!go) return nullptr;
  PlaceLocal(go, position, kWorldScale);
  auto* text = go->GetComponent<QVFloatingText>();
  if (!text) {
    engine::Debug::LogError("floating text: template \"" + std::string(asset) + "\" has no QVFloatingText");
    return nullptr;
  }
  text->m_flyingTime = flyingTime;
  // Reads the handle that Awake looked up, so it relies on Awake having run by the time the copy
  // is returned.
  SetIcon(text->m_textSprite.Get(), spriteName);
  text->m_isUi = false;
  // Makes ApplyAlpha fade the sprite as well as the label; with the flag set, only the label would
  // fade.
  text->m_isLabel = false;
  return text;
}

}  // namespace

// ---- factories ----

void QVFloatingText::CreateFloatingText(engine::GameObject* /*parent*/, engine::GameObject* go, const std::string& text,
                                        engine::Vector3 /*position*/, float flyingTime, int fontSize,
                                        uikit::Color color, bool isUi) {
  // A null object and one without the component end in the same logged error, with nothing
  // changed. The parent and position arguments are unused, as callers have already placed the
  // object.
  auto* ft = go ? go->GetComponent<QVFloatingText>() : nullptr;
  if (!ft) {
    engine::Debug::LogError("floating text: the template has no QVFloatingText");
    return;
  }
  ft->m_flyingTime = flyingTime;
  if (uikit::UILabel* label = ft->m_textLabel.Get()) {
    label->set_text(text);
    label->fontSize = fontSize;
    // The height follows the font size, so the label box fits one line of the new size instead of
    // keeping the template's.
    label->height = fontSize;
    if (color.a == 1.0f) label->color = color;
  }
  ft->m_isUi = isUi;
}

engine::GameObject* QVFloatingText::CreateFloatingText(engine::GameObject* parent, const std::string& text,
                                                       engine::Vector3 position, float flyingTime) {
  return WorldText("FloatingTexts/testFloatingText", parent, text, position, flyingTime);
}

engine::GameObject* QVFloatingText::CreateNormalAttackText(engine::GameObject* parent, const std::string& text,
                                                           engine::Vector3 position, float flyingTime) {
  return WorldText("FloatingTexts/NormalAttackText", parent, text, position, flyingTime);
}

engine::GameObject* QVFloatingText::CreateHealingText(engine::GameObject* parent, const std::string& text,
                                                      engine::Vector3 position, float flyingTime) {
  return WorldText("FloatingTexts/HealingText", parent, text, position, flyingTime);
}

engine::GameObject* QVFloatingText::CreateUiText(engine::GameObject* parent, const std::string& text,
                                                 engine::Vector3 position, float flyingTime, uikit::Color color) {
  engine::GameObject* go = Make("FloatingTexts/testFloatingText", parent);
  if (!go) return nullptr;
  // Scale 1 goes together with the UI flag passed below: Update then pops towards 1.1 instead of
  // 0.011.
  PlaceLocal(go, position, 1);
  CreateFloatingText(parent, go, text, position, flyingTime, kUiFontSize, color, true);
  return go;
}

engine::GameObject* QVFloatingText::CreateAttackModeText(engine::GameObject* parent, const std::string& spriteName,
                                                         engine::Vector3 position) {
  engine::GameObject* go = Make("FloatingTexts/AttackModeText", parent);
  if (!go) return nullptr;
  PlaceLocal(go, position, kWorldScale);
  // Only the icon is set here; lifetime and flags stay as the template has them, and a copy
  // without the component is still returned.
  if (auto* ft = go->GetComponent<QVFloatingText>()) SetIcon(ft->m_textSprite.Get(), spriteName);
  return go;
}

engine::GameObject* QVFloatingText::CreateBattleStateText(engine::GameObject* parent, std::int32_t stateId,
                                                          engine::Vector3 position, float flyingTime) {
  // The id's decimal form is the sprite name, so state 12 uses the sprite "12".
  return CreateBattleStateText(parent, std::to_string(stateId), position, flyingTime);
}

engine::GameObject* QVFloatingText::CreateBattleStateText(engine::GameObject* parent, const std::string& spriteName,
                                                          engine::Vector3 position, float flyingTime) {
  QVFloatingText* text = IconText("FloatingTexts/BattleStateText", parent, spriteName, position, flyingTime);
  return text ? text->gameObject() : nullptr;
}

engine::GameObject* QVFloatingText::CreateBattleStateValueText(engine::GameObject* parent, std::int32_t stateId,
                                                               const std::string& valueText, engine::Vector3 position,
                                                               float flyingTime, std::int32_t colourIndex) {
  // The position in this array is the colour index, so entries must keep their order; the range
  // check below follows the array's size when one is appended.
  static constexpr std::array<const char*, 5> kTemplates = {
      "FloatingTexts/BattleStateValueText(Orange)", "FloatingTexts/BattleStateValueText(Red)",
      "FloatingTexts/BattleStateValueText(Green)", "FloatingTexts/BattleStateValueText(Purple)",
      "FloatingTexts/BattleStateValueText(Gray)"};
  if (colourIndex < 0 || colourIndex >= static_cast<std::int32_t>(kTemplates.size())) {
    engine::Debug::LogError("floating text: no state value template for colour " + std::to_string(colourIndex));
    return nullptr;
  }
  QVFloatingText* text =
      IconText(kTemplates[static_cast<std::size_t>(colourIndex)], parent, std::to_string(stateId), position, flyingTime);
  if (!text) return nullptr;
  // The icon helper fills no label, so the value is written separately; it still fades with the
  // icon through ApplyAlpha.
  qvui::SetText(text->m_textLabel.Get(), valueText);
  return text->gameObject();
}

engine::GameObject* QVSpeDmgFloatingText::Create(engine::GameObject* parent, const std::string& spriteName,
                                                 const std::string& damageText, const std::string& valueText,
                                                 engine::Vector3 position, float flyingTime) {
  QVFloatingText* base = IconText("FloatingTexts/AbsorbsDamage", parent, spriteName, position, flyingTime);
  // The template may carry the plain component instead of the derived one. The cast then fails, an
  // error is logged and the text is still shown with its icon, but without the two figures. A null
  // base was already logged by IconText and gives nullptr.
  auto* text = dynamic_cast<QVSpeDmgFloatingText*>(base);
  if (!text) {
    if (base) engine::Debug::LogError("floating text: the absorbed-damage template has no QVSpeDmgFloatingText");
    return base ? base->gameObject() : nullptr;
  }
  qvui::SetText(text->m_textLabel.Get(), damageText);
  qvui::SetText(text->m_buffValueLabel.Get(), valueText);
  return text->gameObject();
}

// ---- one text ----

void QVFloatingText::Awake() {
  m_textLabel = qvui::Get<uikit::UILabel>(gameObject(), "TextLabel");
  m_textSprite = qvui::Get<uikit::UISprite>(gameObject(), "TextSprite");
}

void QVFloatingText::Start() {
  // Replaces the field's initial speed, so a speed set by a factory or a template would not last
  // beyond this point.
  m_floatSpeed = 3;
  // Scaled time times the speed: the text lasts its time in real seconds.
  engine::Destroy(gameObject(), m_flyingTime * engine::Time::timeScale());
  SetWantsEveryFrame(true);
}

void QVFloatingText::Update() {
  const float scale = engine::Time::timeScale();
  // While time is stopped the text freezes, and the division below never sees a zero.
  if (scale == 0) return;
  const float k = m_isUi ? 100.0f : 1.0f;
  // Dividing by the scale gives real seconds: at double speed a scaled delta of 0.04 becomes a
  // step of 0.02, so hold and rise look the same at any battle speed.
  const float step = engine::Time::deltaTime() / scale;
  m_elapsedTime += step;
  engine::Transform& t = gameObject()->transform();
  // Pop and fade exclude each other: until the scale passes the limit nothing rises or fades, even
  // if the hold time is over. Only x is tested, as the factories set all axes alike.
  if (t.localScale.x < kPopLimit * k) {
    t.localScale.x += kPopStep * k;
    t.localScale.y += kPopStep * k;
  } else if (m_elapsedTime > kHoldSeconds) {
    // The speed grows per update, not per second. With the default of 0.07 the first rising step
    // uses 3.07, the next 3.14.
    m_floatSpeed += m_aSpeed;
    // Up is turned by the text's own rotation, so a tilted text flies along its tilt.
    if (m_needFlying) t.localPosition = t.localPosition + (t.localRotation * engine::Vector3{0, 1, 0}) * (step * m_floatSpeed);
    m_alpha -= kFadeStep;
  }
  ApplyAlpha();
}

void QVFloatingText::ApplyAlpha() {
  if (!m_isLabel) KeepColourSetAlpha(m_textSprite.Get(), m_alpha);
  KeepColourSetAlpha(m_textLabel.Get(), m_alpha);
}

void QVSpeDmgFloatingText::Awake() {
  // The base lookup must run too, or the icon and damage label would stay unset.
  QVFloatingText::Awake();
  m_buffValueLabel = qvui::Get<uikit::UILabel>(gameObject(), "BuffValueLabel");
}

void QVSpeDmgFloatingText::ApplyAlpha() {
  // The base fades the shared widgets; the extra label then gets the same alpha, so all parts
  // vanish together.
  QVFloatingText::ApplyAlpha();
  KeepColourSetAlpha(m_buffValueLabel.Get(), m_alpha);
}

// ---- screen shake ----

void QVBattleShakeScreen::Awake() {
  // Taken once as the resting place. Every shake starts from and returns to this point, so an
  // object moved later would be put back here.
  m_orgPos = gameObject()->transform().position();
  // Invoke and CancelInvoke in Shake find the method by this exact name.
  BindMethod("ShakeNow", &QVBattleShakeScreen::ShakeNow);
  events::Messenger::AddListener(QVMacro::CST_BATTLE_SHAKE_SCREEN_BY_TIME, this, &QVBattleShakeScreen::Shake);
}

void QVBattleShakeScreen::OnDestroy() {
  events::Messenger::RemoveListener(QVMacro::CST_BATTLE_SHAKE_SCREEN_BY_TIME, this, &QVBattleShakeScreen::Shake);
  // Destroying the component in mid-shake would otherwise leave the object at its last jittered
  // position.
  if (m_shakeLeft > 0) gameObject()->transform().SetPosition(m_orgPos);
}

// A time of 0 selects the default duration and an empty shakePos the default amplitudes. The new
// amplitudes apply at once, even to a shake still running, while the new duration waits for
// ShakeNow.
void QVBattleShakeScreen::Shake(float time, float delay, const std::string& shakePos) {
  m_duration = time == 0 ? kDefaultShakeSeconds : time;
  if (shakePos.empty()) {
    m_shakePos = kDefaultShake;
  } else {
    const std::array<float, 3> v = QVUtils::ParseVector3(shakePos);
    m_shakePos = {v[0], v[1], v[2]};
  }
  // A request still waiting is dropped, so of several quick requests only the latest one starts a
  // shake.
  CancelInvoke("ShakeNow");
  Invoke("ShakeNow", delay);
}

void QVBattleShakeScreen::ShakeNow() {
  // Puts the object back first, in case an earlier shake is still running; its remaining time is
  // replaced, not added to.
  gameObject()->transform().SetPosition(m_orgPos);
  m_shakeLeft = m_duration;
  SetWantsEveryFrame(true);
}

void QVBattleShakeScreen::Update() {
  if (m_shakeLeft <= 0) return;
  m_shakeLeft -= engine::Time::deltaTime();
  engine::Transform& t = gameObject()->transform();
  if (m_shakeLeft <= 0) {
    m_shakeLeft = 0;
    // The last update restores the exact resting position before per-frame updates are switched
    // off; ShakeNow switches them on again.
    t.SetPosition(m_orgPos);
    SetWantsEveryFrame(false);
    return;
  }
  // Visual only: the engine's own random, never the battle's.
  auto jitter = [](float amplitude) { return amplitude == 0 ? 0.0f : engine::Random::Range(-amplitude, amplitude); };
  // The offset is added to the resting position, not the current one, so 0.1 on x keeps the object
  // within 0.1 of rest. An axis with amplitude 0 stays still and draws no random number.
  t.SetPosition(m_orgPos + engine::Vector3{jitter(m_shakePos.x), jitter(m_shakePos.y), jitter(m_shakePos.z)});
}
