#pragma once
// A list whose search and replace take filter and visitor callbacks; derived
// lists (the task list) override the search. A bad index throws
// std::out_of_range.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

template <class T>
class QVDataList {
 public:
  // True: the element matches.
  using DFilter = std::function<bool(const T&)>;
  // Takes the element and its index; false stops the walk.
  using DAction = std::function<bool(const T&, int32_t)>;

  QVDataList() = default;
  virtual ~QVDataList() = default;

  int32_t count() const { return static_cast<int32_t>(list.size()); }

  T& Item(int32_t index) { return list[Checked(index)]; }
  const T& Item(int32_t index) const { return list[Checked(index)]; }
  T& operator[](int32_t index) { return Item(index); }
  const T& operator[](int32_t index) const { return Item(index); }

  // The new number of elements.
  virtual int32_t Add(T data) {
    list.push_back(std::move(data));
    return count();
  }

  // The first equal element; true when one was removed.
  virtual bool Remove(const T& data) {
    auto it = std::find(list.begin(), list.end(), data);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
  }

  // Past the end it appends through Add and returns Add's result (the new
  // number of elements, not a position); otherwise stores at index and
  // returns index.
  virtual int32_t Replace(T data, int32_t index) {
    if (index < 0) throw std::out_of_range("QVDataList.Replace: index " + std::to_string(index));
    if (index >= count()) return Add(std::move(data));
    list[index] = std::move(data);
    return index;
  }

  // Replaces the first match; -1 when nothing matched.
  virtual int32_t Replace(T data, const DFilter& filter) {
    int32_t found = -1;
    Action([&](const T& element, int32_t index) {
      if (!filter(element)) return true;
      found = index;
      return false;
    });
    return found < 0 ? -1 : Replace(std::move(data), found);
  }

  virtual void Clear() { list.clear(); }

  virtual std::vector<T> FindAll(const DFilter& filter) const {
    std::vector<T> found;
    for (const T& element : list)
      if (filter(element)) found.push_back(element);
    return found;
  }

  virtual std::optional<T> FindOne(const DFilter& filter) const {
    for (const T& element : list)
      if (filter(element)) return element;
    return std::nullopt;
  }

  // From the front; the index it stopped at, or count() when it went through.
  int32_t Action(const DAction& action) const {
    const int32_t n = count();
    for (int32_t i = 0; i < n; ++i)
      if (!action(list[i], i)) return i;
    return n;
  }

  // From the back; the number of calls made, the stopping one included.
  int32_t ActionD(const DAction& action) const {
    int32_t calls = 0;
    for (int32_t i = count() - 1; i >= 0; --i) {
      ++calls;
      if (!action(list[i], i)) break;
    }
    return calls;
  }

  virtual std::string ToString() const { return "QVDataList(" + std::to_string(count()) + ")"; }

 protected:
  std::vector<T> list;

 private:
  size_t Checked(int32_t index) const {
    if (index < 0 || index >= count())
      throw std::out_of_range("QVDataList: index " + std::to_string(index) + " of " +
                              std::to_string(count()));
    return static_cast<size_t>(index);
  }
};
