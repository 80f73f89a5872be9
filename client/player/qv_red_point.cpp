#include "client/player/qv_red_point.h"

#include "client/core/qv_server_time.h"

std::string_view QVRedPoint::KeyName(RedKey key) {
  switch (key) {
    case RedKey::taskIcon: return "taskIcon";
    case RedKey::taskMainBtn: return "taskMainBtn";
    case RedKey::taskDayBtn: return "taskDayBtn";
    case RedKey::taskAchBtn: return "taskAchBtn";
    case RedKey::taskRewardBtn: return "taskRewardBtn";
    case RedKey::taskAchGet: return "taskAchGet";
    case RedKey::taskDayGet: return "taskDayGet";
    case RedKey::empty: break;
  }
  return "";
}

bool QVRedPoint::Register(const std::string& id, const std::string& parent, bool enable) {
  return GetInstance()->Register(id, parent, enable);
}
bool QVRedPoint::Register(RedKey id, RedKey parent, bool enable) {
  return Register(std::string(KeyName(id)), std::string(KeyName(parent)), enable);
}
bool QVRedPoint::Register(const std::string& id, RedKey parent, bool enable) {
  return Register(id, std::string(KeyName(parent)), enable);
}
bool QVRedPoint::Register(RedKey id, const std::string& parent, bool enable) {
  return Register(std::string(KeyName(id)), parent, enable);
}

void QVRedPoint::setRedId(RedKey k) {
  if (k != RedKey::empty) _id = KeyName(k);
}

void QVRedPoint::SetEnable(bool enable) {
  engine::GameObject* marker = view.Get();
  if (marker && marker->activeSelf() != enable) marker->SetActive(enable);
}

void QVRedPoint::OnEnable() {
  if (m_activated) return;
  m_activated = true;
  setRedId(key);
  SetEnable(false);
}

void QVRedPoint::Poll() {
  if (_id.empty() || !view) return;
  const int64_t now = QVServerTime::GetLocalTime() * 10000;
  if ((now - _checkTime) / 10000 < 1000) return;
  _checkTime = now;
  SetEnable(checkEnable(_id));
}
