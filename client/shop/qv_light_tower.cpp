/*
 * Drives the light tower window: it attaches the effect component, gathers the widgets and counts
 * the remaining time down frame by frame. The time belongs to the UI system's m_LightTower, so the
 * component changes shared state and not a copy. While time remains the put button is grey and
 * IsClickLightTower is false; at zero both are restored. Two one-shot flags limit each switch to a
 * single frame.
 */
#include "client/shop/qv_light_tower.h"

#include <algorithm>

#include <fmt/format.h>

#include "client/ui/qv_widget_paths.h"
#include "platform/engine/scheduler.h"

namespace {

engine::Handle<uikit::UISprite> SpriteAt(engine::GameObject* w, std::string_view path) {
  engine::GameObject* go = qvui::At(w, path);
  return go ? go->GetComponent<uikit::UISprite>() : nullptr;
}

}  // namespace

QVLightTower::QVLightTower(engine::GameObject* w) {
  m_CloseButton = qvui::At(w, "CloseButton");
  m_PutButton = qvui::At(w, "Light/PutButton");
  m_PutBtn1 = qvui::At(w, "Light/PutButton1");
  m_EffectTran = qvui::At(w, "Frame/Bg/Bg5");
  m_TitleName = qvui::LabelAt(w, "Title/Name");
  m_LightTowerLv = qvui::LabelAt(w, "LightEffect/LightTowerLv");
  m_Time = qvui::LabelAt(w, "LightEffect/Time");
  m_Speed = qvui::LabelAt(w, "LightEffect/Speed");
  m_LightTowerLvName = qvui::LabelAt(w, "LightEffect/LightTowerLv/Num");
  m_TimeName = qvui::LabelAt(w, "LightEffect/Time/Num");
  m_SpeedName = qvui::LabelAt(w, "LightEffect/Speed/Num");
  m_Tip = qvui::LabelAt(w, "Light/Show/Tip");
  m_LightName1 = qvui::LabelAt(w, "Light/Show/Label1");
  m_LightName2 = qvui::LabelAt(w, "Light/Show/Label2");
  m_Effect[4] = SpriteAt(w, "Light/PutButton/Bg");
  m_Effect[5] = SpriteAt(w, "Light/PutButton/Sprite");
  m_PutBtn1Spritel = SpriteAt(w, "Light/PutButton1/Sprite");
  m_PutBtn1Sprite2 = SpriteAt(w, "Light/PutButton1/Bg");
}

void QVLightTowerMgr::Init() {
  engine::GameObject* parent = QVUISystem::Instance()->parentTran.Get();
  engine::GameObject* window = parent ? parent->FindChild(kUIName) : nullptr;
  // The check keeps a repeated Init from adding a second component, which would count the time
  // down twice as fast.
  if (window && !window->GetComponent<QVLightTowerEffect>()) window->AddComponent<QVLightTowerEffect>();
}

LightTower& QVLightTowerEffect::Tower() { return QVUISystem::Instance()->m_LightTower; }

bool& QVLightTowerEffect::IsClickLightTower() {
  // One value for the whole program, true until a count first closes it.
  static bool usable = true;
  return usable;
}

void QVLightTowerEffect::OnEnable() {
  SetWantsEveryFrame(true);  // the count takes each frame's time
  // The widgets and flags are set up only on the first showing, so hiding and showing the window
  // keeps a running count's state.
  if (built_) return;
  built_ = true;
  m_QVLightTower = std::make_shared<QVLightTower>(gameObject());
  m_rotationSpeed1 = 20;
  m_rotationSpeed2 = 40;
  m_times = 0;
  m_EffectMove1 = m_EffectMove2 = true;
}

void QVLightTowerEffect::SetPutButtonsGray(bool gray) {
  m_putGray = gray;
  if (!m_QVLightTower) return;
  for (auto* s : {m_QVLightTower->m_Effect[4].Get(), m_QVLightTower->m_Effect[5].Get()})
    if (s) {
      if (gray) s->SetGray();
      else s->ResetOriginAtlas();
    }
}

void QVLightTowerEffect::Update() {
  LightTower& t = Tower();
  bool& restart = QVUISystem::Instance()->m_LightTempleEffects;
  if (restart) {
    // Rearming both flags makes the branch that fits the current time apply its button state
    // again.
    m_EffectMove1 = m_EffectMove2 = true;
    restart = false;
  }
  if (m_QVLightTower && m_QVLightTower->m_Time) {
    m_QVLightTower->m_Time->set_text(qvui::T("LIGHTTOWER_TITLE_3"));
    const int s = std::max(t.remainTime, 0);
    if (m_QVLightTower->m_TimeName)
      m_QVLightTower->m_TimeName->set_text(fmt::format("{:02}:{:02}:{:02}", s / 3600, s / 60 % 60, s % 60));
  }
  if (t.remainTime != 0) {
    // At most one second a frame, the surplus dropped.
    m_times += engine::Time::deltaTime();
    if (m_times >= 1.0f) {
      --t.remainTime;
      m_times = 0;
    }
    // Also catches a negative time, which is set to 0 here. The rearmed flag lets the next frame
    // take the other branch and release the button.
    if (t.remainTime < 1) {
      m_EffectMove1 = true;
      t.remainTime = 0;
    }
    if (m_EffectMove2) {
      SetPutButtonsGray(true);
      IsClickLightTower() = false;
      m_EffectMove2 = false;
    }
  } else if (m_EffectMove1) {
    SetPutButtonsGray(false);
    IsClickLightTower() = true;
    m_times = 0;
    m_EffectMove1 = false;
  }
}
