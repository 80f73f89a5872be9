#pragma once
// The config texts' table for one test: each key translated in the en_US
// column (the test sets the platform's locale); forgotten at the end.

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "client/config/qv_localization.h"

class ScopedConfigTexts {
 public:
  ScopedConfigTexts(std::initializer_list<std::pair<std::string, std::string>> englishByKey) {
    auto table = std::make_shared<LocalDataProto::QVLocalAllLanguages>();
    for (const auto& [key, text] : englishByKey) {
      LocalDataProto::QVLocalAllLanguages::Info row;
      row.m_key = key;
      row.m_values = {"zh " + text, text, "kr " + text};
      table->m_langList.push_back(std::move(row));
    }
    QVLocalization::m_allLanguageInfos = std::move(table);
  }
  ~ScopedConfigTexts() { QVLocalization::ResetForTests(); }
  ScopedConfigTexts(const ScopedConfigTexts&) = delete;
  ScopedConfigTexts& operator=(const ScopedConfigTexts&) = delete;
};
