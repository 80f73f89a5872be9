#pragma once
// A stack kept in a list (bottom first, the top is the last element) that can
// also remove at any position. The window manager keeps its open windows in
// one and reads the live list through GetDataList.

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

// Pop or GetTop on an empty stack.
class QVStackEmptyError : public std::out_of_range {
 public:
  QVStackEmptyError() : std::out_of_range("the stack is empty") {}
};

template <class T>
class QVStack {
 public:
  QVStack() = default;

  int32_t GetStackSize() const { return m_top; }
  bool IsEmpty() const { return m_top == 0; }

  void Push(T element) {
    m_dataList.push_back(std::move(element));
    ++m_top;
  }

  // Throws QVStackEmptyError and changes nothing on an empty stack.
  T Pop() {
    if (m_dataList.empty()) throw QVStackEmptyError();
    T top = std::move(m_dataList.back());
    m_dataList.pop_back();
    --m_top;
    return top;
  }
  const T& GetTop() const {
    if (m_dataList.empty()) throw QVStackEmptyError();
    return m_dataList.back();
  }

  // The first element equal to `element` (for pointers: the same object).
  void Remove(const T& element) requires(!std::is_same_v<T, int32_t>) {
    auto it = std::find(m_dataList.begin(), m_dataList.end(), element);
    if (it == m_dataList.end()) return;
    m_dataList.erase(it);
    --m_top;
  }
  // A bad index is ignored.
  void Remove(int32_t index) {
    if (index < 0 || index >= m_top) return;
    m_dataList.erase(m_dataList.begin() + index);
    --m_top;
  }

  // False, changing nothing, for an index outside the stack or equal indexes.
  bool Swap(int32_t src, int32_t dest) {
    if (src < 0 || src >= m_top || dest < 0 || dest >= m_top || src == dest) return false;
    std::swap(m_dataList[src], m_dataList[dest]);
    return true;
  }

  void Clear() {
    m_top = 0;
    m_dataList.clear();
  }

  // The live list, bottom first. Change it only through the stack.
  std::vector<T>& GetDataList() { return m_dataList; }
  const std::vector<T>& GetDataList() const { return m_dataList; }

 private:
  int32_t m_top = 0;
  std::vector<T> m_dataList;
};
