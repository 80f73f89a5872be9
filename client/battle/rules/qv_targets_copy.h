#pragma once
// A copy of a use's target list for a walk over it: the rules run during the
// walk may change the list itself. A few targets are held in place, so the
// usual copy needs no memory of its own.

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <vector>

template <class Target>
class QVTargetsCopy {
 public:
  // An empty copy for no list.
  explicit QVTargetsCopy(const std::vector<Target>* list) {
    if (!list) return;
    if (list->size() <= m_few.size()) {
      // A plain loop: for a target or two a library copy costs more.
      for (std::size_t i = 0; i < list->size(); ++i) m_few[i] = (*list)[i];
      m_view = std::span<const Target>(m_few.data(), list->size());
    } else {
      m_many = *list;
      m_view = m_many;
    }
  }
  // The view points into the copy itself.
  QVTargetsCopy(const QVTargetsCopy&) = delete;
  QVTargetsCopy& operator=(const QVTargetsCopy&) = delete;

  auto begin() const { return m_view.begin(); }
  auto end() const { return m_view.end(); }
  bool empty() const { return m_view.empty(); }
  std::size_t size() const { return m_view.size(); }
  const Target& operator[](std::size_t i) const { return m_view[i]; }
  const Target& front() const { return m_view.front(); }

 private:
  std::array<Target, 8> m_few{};
  std::vector<Target> m_many;
  std::span<const Target> m_view;
};
