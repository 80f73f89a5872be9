#pragma once
// The story chat table: linked chat lines of NPC, task and battle dialogs.
// Chains follow each line's next id from the first record of an id until a
// next id of 0, the line's own id or a line already taken; a single text is
// the last record of its id. The lines are the config tables' own list, so
// every reader sees the localised and fake-content texts. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "generated/config/records.h"

class QVInstallRecord;

class QVStoryChatDataMgr {
 public:
  static constexpr const char* kFile = "/Xml/RC2/storyChat.pb";
  static constexpr int kLoadStep = 18;

  static QVStoryChatDataMgr* SharedInstance();

  // Reads the table (throws QVConfigLoadError; the lines held stay); on a
  // multi-language channel each text is its localised key.
  void LoadLocalQuestData();
  static void InstallLoader(QVInstallRecord& record);
  void ChangeChatContentToFake();

  std::vector<std::string> GetDialogContent(int32_t chatId) const;
  std::vector<LocalDataProto::QVLocalStoryChatInfo> GetContentList(int32_t chatId) const;
  std::string GetContent(int32_t chatId) const;
  int32_t GetStroyChatType(int32_t chatId) const;

  const std::vector<LocalDataProto::QVLocalStoryChatInfo>& StoryChatInfoList() const;
};
