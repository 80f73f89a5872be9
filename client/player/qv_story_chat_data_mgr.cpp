#include "client/player/qv_story_chat_data_mgr.h"

#include "client/config/qv_config_load.h"
#include "client/config/qv_localization.h"
#include "client/config/story_effort_lookup.h"
#include "client/net/qv_platform_data_mgr.h"

namespace {

std::vector<LocalDataProto::QVLocalStoryChatInfo>& Lines() { return QVConfigTables::Instance().storyChat; }

}  // namespace

QVStoryChatDataMgr* QVStoryChatDataMgr::SharedInstance() {
  static auto* instance = new QVStoryChatDataMgr();
  return instance;
}

const std::vector<LocalDataProto::QVLocalStoryChatInfo>& QVStoryChatDataMgr::StoryChatInfoList() const {
  return Lines();
}

void QVStoryChatDataMgr::LoadLocalQuestData() {
  const std::string bytes = qv_config_load_detail::ReadTableBytes(kFile);
  std::vector<LocalDataProto::QVLocalStoryChatInfo> lines;
  std::string error;
  if (!LocalDataProto::DecodeList(bytes, lines, &error, kFile)) qv_config_load_detail::FailDecode(kFile, error);
  if (QVPlatformDataMgr::SharedInstance()->IsMultiLang())
    for (auto& line : lines) line.m_ChatContent = QVLocalization::GetLangText(line.m_ChatContent);
  Lines() = std::move(lines);
}

void QVStoryChatDataMgr::InstallLoader(QVInstallRecord& record) {
  QVConfigLoad::SetLoader(record, kLoadStep, [] { SharedInstance()->LoadLocalQuestData(); });
}

void QVStoryChatDataMgr::ChangeChatContentToFake() {
  for (auto& line : Lines())
    if (!line.m_ChatContentFake.empty()) line.m_ChatContent = line.m_ChatContentFake;
}

std::vector<std::string> QVStoryChatDataMgr::GetDialogContent(int32_t chatId) const {
  std::vector<std::string> texts;
  for (const auto* line : ConfigLookup::StoryDialog(Lines(), chatId)) texts.push_back(line->m_ChatContent);
  return texts;
}

std::vector<LocalDataProto::QVLocalStoryChatInfo> QVStoryChatDataMgr::GetContentList(int32_t chatId) const {
  std::vector<LocalDataProto::QVLocalStoryChatInfo> records;
  for (const auto* line : ConfigLookup::StoryDialog(Lines(), chatId)) records.push_back(*line);
  return records;
}

std::string QVStoryChatDataMgr::GetContent(int32_t chatId) const { return ConfigLookup::StoryLineText(Lines(), chatId); }

int32_t QVStoryChatDataMgr::GetStroyChatType(int32_t chatId) const {
  return ConfigLookup::StoryChatType(Lines(), chatId);
}
