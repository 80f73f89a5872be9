#pragma once
// The tray of the smelting view and the item exchange panel: a list of
// cells ("Windows/QVEquipmentIcon", each with "Id" and "Select"), a fixed
// number of places that take chosen cells in order, the tray cells that show
// them and a result cell. Both panels keep one and differ in their place
// count and refusal texts. Main thread only.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"

class QVEquipmentTray {
 public:
  struct Texts {
    const char* full;     // a choice or fill with every place taken
    const char* nothing;  // fill found nothing to add
    const char* tooFew;   // the tray is not full
  };
  QVEquipmentTray(int places, Texts texts) : m_places(places), m_texts(texts) {}

  int Places() const { return m_places; }
  // Tray cells [0, places) and the result cell [places].
  std::vector<engine::Handle<engine::GameObject>> m_trayCells;
  std::map<int, engine::Handle<engine::GameObject>> m_listCells;  // by cell number from 1
  std::map<int, engine::Handle<engine::GameObject>> m_chosen;     // place from 1 -> list cell

  // Hides the tray cells (not the result), forgets the choices and destroys
  // the list cells.
  void Reset();
  // A list cell tapped: un-chooses it when chosen, else takes the lowest free place.
  void Toggle(engine::GameObject* cell);
  // A tray cell tapped: frees its place (the number in its name).
  void Unchoose(engine::GameObject* trayCell);
  // Fills the free places with unchosen list cells in list order.
  void Fill();
  // The chosen ids in place order when every place is taken; else the
  // refusal is shown and nothing returned.
  std::vector<int32_t> ChosenIds() const;
  // Shows the item in the result cell.
  void ShowResult(int32_t itemId);
  engine::GameObject* ResultCell() const;

  // An item cell ("Item" under the cell) showing the id without its amount.
  static void ShowItem(engine::GameObject* cell, int32_t itemId);
  static int32_t CellId(const engine::GameObject* cell);
  static bool IsSelected(const engine::GameObject* cell);

 private:
  int FreePlace() const;
  void Place(int place, engine::GameObject* cell);
  void Free(int place);

  int m_places;
  Texts m_texts;
};
