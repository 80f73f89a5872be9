/*
 * Answers where the data folders are and whether review mode is on. Folder paths are read from the
 * engine on first use and kept in class statics, while the review state combines a local flag with
 * a callback set through SetReviewSources.
 */
#include "client/core/qv_app_manager.h"

#include "platform/engine/application.h"

std::string QVAppManager::mStaDataPath;
std::string QVAppManager::m_staInnerDataPath;
bool QVAppManager::m_staIsApCheck = false;

namespace {
// Allocated on first use and never deleted, so it stays usable during static initialisation and at
// exit.
std::function<bool()>& SdkSwitch() {
  static auto* f = new std::function<bool()>();
  return *f;
}
std::function<int()>& ReviewUi() {
  static auto* f = new std::function<int()>();
  return *f;
}
}  // namespace

std::string QVAppManager::GetDataPath() {
  if (mStaDataPath.empty()) mStaDataPath = engine::Application::persistentDataPath();
  return mStaDataPath;
}

std::string QVAppManager::GetInnerDataPath() {
  if (m_staInnerDataPath.empty()) m_staInnerDataPath = engine::Application::streamingAssetsPath();
  return m_staInnerDataPath;
}

bool QVAppManager::IsApCheck() {
  // The callback is asked on each call, so a change in its answer takes effect at once.
  const bool sdk = SdkSwitch() && SdkSwitch()();
  return sdk && m_staIsApCheck;
}

void QVAppManager::SetForApCheck(bool yes) { m_staIsApCheck = yes; }

std::string QVAppManager::GetPrefabReviewAffix() {
  if (!IsApCheck()) return "";
  // A review UI number of 2 gives _2; with no source installed the result is _0.
  return "_" + std::to_string(ReviewUi() ? ReviewUi()() : 0);
}

void QVAppManager::SetReviewSources(std::function<bool()> sdkResNeedSwitch,
                                    std::function<int()> reviewUiType) {
  SdkSwitch() = std::move(sdkResNeedSwitch);
  ReviewUi() = std::move(reviewUiType);
}

void QVAppManager::ResetForTests() {
  mStaDataPath.clear();
  m_staInnerDataPath.clear();
  m_staIsApCheck = false;
  SdkSwitch() = nullptr;
  ReviewUi() = nullptr;
}
