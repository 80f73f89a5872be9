#pragma once
// Indexed model sets kept by lazily created shared managers. A manager makes
// models one by one by index until a model reports there is no such row, and
// keeps them in load order and by id; its XML twin makes one model per row
// of a text table. A config (QVConfig, QVConfigXml) is a single record that
// is its own model and manager. Loading builds new containers and swaps them
// in whole, so a failed load (two models with one id) keeps the old ones and
// models already handed out stay valid. Main thread only.

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "client/config/qv_config_load_error.h"
#include "client/config/qv_xml_reader.h"
#include "client/core/qv_file_utils.h"
#include "platform/engine/log.h"

class IQVModel {
 public:
  virtual ~IQVModel() = default;
  virtual int GetId() = 0;
  // Fills the model from row `index` of its source; false when there is none.
  virtual bool Load(int index) = 0;
};

class IQVModelXml {
 public:
  virtual ~IQVModelXml() = default;
  virtual int GetId() = 0;
  virtual void Load(const TBXML& document, const TBXMLElement* element) = 0;
};

// Two models of one load share an id.
class QVModelDuplicateIdError : public std::invalid_argument {
 public:
  explicit QVModelDuplicateIdError(int id)
      : std::invalid_argument("an item with the same key has already been added: " + std::to_string(id)) {}
};

namespace qv_model_detail {

template <class T>
struct Models {
  std::vector<std::shared_ptr<T>> list;
  std::map<int, std::shared_ptr<T>> map;

  void Add(std::shared_ptr<T> model) {
    const int id = model->GetId();
    if (!map.emplace(id, model).second) throw QVModelDuplicateIdError(id);
    list.push_back(std::move(model));
  }
};

// The one instance of B, stored before its InitLoad runs; never destroyed.
template <class B>
B* SharedInstance() {
  static B* instance = nullptr;
  if (!instance) {
    instance = new B();
    instance->InitLoad();
  }
  return instance;
}

}  // namespace qv_model_detail

template <class T, class B>
class QVModelManager {
 public:
  virtual ~QVModelManager() = default;

  static B* GetInstance() { return qv_model_detail::SharedInstance<B>(); }

  virtual bool LoadData() {
    qv_model_detail::Models<T> fresh;
    for (int index = 0;; ++index) {
      bool found = false;
      std::shared_ptr<T> model = LoadModel(index, found);
      if (!found) break;
      fresh.Add(std::move(model));
    }
    m_modelList = std::move(fresh.list);
    m_modelMap = std::move(fresh.map);
    return true;
  }
  virtual bool InitLoad() = 0;
  virtual std::shared_ptr<T> LoadModel(int index, bool& found) {
    auto model = std::make_shared<T>();
    found = model->Load(index);
    return model;
  }
  // None for an unknown id or before the first load.
  virtual std::shared_ptr<T> Get(int id) {
    if (!m_modelMap) return nullptr;
    auto it = m_modelMap->find(id);
    return it == m_modelMap->end() ? nullptr : it->second;
  }

  const std::optional<std::vector<std::shared_ptr<T>>>& modelList() const { return m_modelList; }

 protected:
  std::optional<std::vector<std::shared_ptr<T>>> m_modelList;
  std::optional<std::map<int, std::shared_ptr<T>>> m_modelMap;
};

template <class T>
class QVConfig : public QVModelManager<T, T>, public IQVModel {
 public:
  // A config loads itself; its list and map stay none.
  bool LoadData() override { return Load(0); }
  int GetId() override { return 0; }
};

template <class T, class B>
class QVModelManagerXml {
 public:
  virtual ~QVModelManagerXml() = default;

  static B* GetInstance() { return qv_model_detail::SharedInstance<B>(); }

  virtual bool InitLoad() = 0;
  virtual std::shared_ptr<T> LoadModel(const TBXML& document, const TBXMLElement* element, int index) {
    (void)index;
    auto model = std::make_shared<T>();
    model->Load(document, element);
    return model;
  }
  virtual std::shared_ptr<T> Get(int id) {
    if (!m_modelMap) return nullptr;
    auto it = m_modelMap->find(id);
    return it == m_modelMap->end() ? nullptr : it->second;
  }

  // Reads the unscrambled text table and makes one model per row (the first
  // `rowName` element under the root and every element after it). False,
  // changing nothing, for an empty table or one without such a row (logged).
  // Throws QVConfigLoadError for a file that cannot be read or parsed, and
  // QVModelDuplicateIdError; both keep the models held.
  bool LoadXml(std::string_view xmlFileName, std::string_view rowName) {
    std::optional<std::string> text = QVFileUtils::ReadXmlFile(xmlFileName, true);
    if (!text) throw QVConfigLoadError(std::string(xmlFileName), "the file cannot be read");
    if (text->empty()) return false;
    std::optional<TBXML> document;
    try {
      document.emplace(*text);
    } catch (const TBXMLException& e) {
      throw QVConfigLoadError(std::string(xmlFileName), std::string("bad XML, ") + e.what());
    }
    const TBXMLElement* row = document->childElement(rowName, document->GetRootXMLElement());
    if (!row) {
      engine::Debug::LogError(std::string(xmlFileName) + ": no row element \"" + std::string(rowName) + "\"");
      return false;
    }
    qv_model_detail::Models<T> fresh;
    for (int index = 0; row; row = row->nextSibling, ++index) fresh.Add(LoadModel(*document, row, index));
    m_modelList = std::move(fresh.list);
    m_modelMap = std::move(fresh.map);
    return true;
  }

  const std::optional<std::vector<std::shared_ptr<T>>>& modelList() const { return m_modelList; }

 protected:
  std::optional<std::vector<std::shared_ptr<T>>> m_modelList;
  std::optional<std::map<int, std::shared_ptr<T>>> m_modelMap;
};

template <class T>
class QVConfigXml : public QVModelManagerXml<T, T>, public IQVModelXml {
 public:
  // Loads the row into the config itself (which is never freed, so it is
  // handed out without ownership).
  std::shared_ptr<T> LoadModel(const TBXML& document, const TBXMLElement* element, int index) override {
    (void)index;
    Load(document, element);
    return std::shared_ptr<T>(std::shared_ptr<void>(), static_cast<T*>(this));
  }
  int GetId() override { return 0; }
};
