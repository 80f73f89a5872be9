#pragma once
// The species index shared by the creature centre's homes page and the
// learning machine's creature tab: one row per index number from 1 up to the
// first number no listed species carries, the seen ones named, and a detail
// panel with the species' model (a black silhouette when unseen), its name,
// height, weight and element types. The owner keeps the state; this is a
// view onto it and onto the owner's widgets.

#include <array>
#include <cstdint>
#include <functional>
#include <unordered_map>

#include "generated/config/records.h"
#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_widget.h"

struct ElfHomeIndexWidgets {
  using Obj = engine::Handle<engine::GameObject>;
  using Label = engine::Handle<uikit::UILabel>;
  Obj listParent;
  Label whereText, detailText, listCaption, totalCaption, total, seenCount, seenCaption;
  Obj whereBtn, detailBtn, pet, petBg, finder;
  std::array<Obj, 3> elements;  // first and second of two types, the one of one type
  // name, height caption, height, weight caption, weight, element caption,
  // the two element names, the one element name
  std::array<Label, 9> detail;
  engine::Handle<uikit::UITexture> show;
  engine::Handle<engine::Camera> camera;
};

class ElfHomeIndex {
 public:
  using ObjMap = std::unordered_map<int32_t, engine::Handle<engine::GameObject>>;
  using Species = LocalDataProto::QVLocalCharacterInfo;
  // The fill callback the list is given: the owner routes it back here.
  using RowFill = std::function<void(engine::GameObject* row, int realIndex)>;

  struct State {
    const std::unordered_map<int32_t, int32_t>* seen = nullptr;  // m_PetFind
    ObjMap* list = nullptr;                                      // key 0: the index list
    ObjMap* petObj = nullptr;                                    // key 0: the model
    ObjMap* leftObj = nullptr;                                   // key 0: the container
    int32_t* selectNum = nullptr;                                // m_SelectNum
  };

  ElfHomeIndex(const ElfHomeIndexWidgets& widgets, State state) : w_(widgets), s_(state) {}

  static constexpr const char* kListAsset = "Windows/ElfCenterMapScroll_Home";
  static constexpr const char* kUnseenName = "？ ？ ？";
  static constexpr int32_t kSmallSpecies = 170100250;

  void SetElfHomeUI(const RowFill& fill, const std::function<void(engine::GameObject*)>& click);
  void OnElfHomeItem(engine::GameObject* row, int realIndex, const std::function<void(engine::GameObject*)>& click);
  void OnClickHomeListButton(engine::GameObject* row);
  void SetElfHomeLeftUI(int32_t id, int32_t id2);
  void ClearElfHomeLeftUUI();
  // The where button: the species goes to the finder, which is shown.
  void OnClickWhereBtn(engine::GameObject* button);

  bool IsSeen(int32_t speciesId) const;

 private:
  void FillRow(engine::GameObject* row, const Species& s, const std::function<void(engine::GameObject*)>& click);
  void ShowElements(const Species& s);

  ElfHomeIndexWidgets w_;
  State s_;
};
