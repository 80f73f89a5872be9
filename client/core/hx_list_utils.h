#pragma once
// Filters and visitors over any list, and three-way comparisons. A list is
// passed by pointer: nullptr is an absent list. Absent elements (null
// pointers, empty smart pointers) are skipped: callbacks never see them.

#include <cstdint>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace HXFramework {

class ListUtils {
 public:
  // Take the element and its index.
  template <class T>
  using DFilter = std::function<bool(const T&, int32_t)>;  // true: matches
  template <class T>
  using DAction = std::function<bool(const T&, int32_t)>;  // false: stop

  template <class T>
  class IFilter {
   public:
    virtual ~IFilter() = default;
    virtual bool check(const T& element, int32_t index) = 0;
  };
  template <class T>
  class IAction {
   public:
    virtual ~IAction() = default;
    virtual bool Action(const T& element, int32_t index) = 0;
  };

  // No list (nullopt) for an absent or empty list; otherwise the matches in
  // list order, at most maxCount of them when maxCount > 0.
  template <class T>
  static std::optional<std::vector<T>> FindAll(const std::vector<T>* list,
                                               const std::type_identity_t<DFilter<T>>& filter,
                                               int32_t maxCount) {
    if (!list || list->empty()) return std::nullopt;
    std::vector<T> found;
    for (size_t i = 0; i < list->size(); ++i) {
      const T& element = (*list)[i];
      if (IsAbsent(element) || !filter(element, static_cast<int32_t>(i))) continue;
      found.push_back(element);
      if (maxCount > 0 && static_cast<int32_t>(found.size()) >= maxCount) break;
    }
    return found;
  }
  template <class T>
  static std::optional<std::vector<T>> FindAll(const std::vector<T>* list, IFilter<T>& filter,
                                               int32_t maxCount) {
    return FindAll<T>(list, Wrap(filter), maxCount);
  }

  template <class T>
  static std::optional<T> FindOne(const std::vector<T>* list,
                                  const std::type_identity_t<DFilter<T>>& filter) {
    auto found = FindAll<T>(list, filter, 1);
    if (!found || found->empty()) return std::nullopt;
    return std::move(found->front());
  }
  template <class T>
  static std::optional<T> FindOne(const std::vector<T>* list, IFilter<T>& filter) {
    return FindOne<T>(list, Wrap(filter));
  }

  // Takes each match out of the list (the filter sees its current index),
  // at most maxCount of them when maxCount > 0.
  template <class T>
  static void RemoveAll(std::vector<T>* list, const std::type_identity_t<DFilter<T>>& filter,
                        int32_t maxCount) {
    if (!list) return;
    int32_t removed = 0;
    for (size_t i = 0; i < list->size();) {
      if (IsAbsent((*list)[i]) || !filter((*list)[i], static_cast<int32_t>(i))) {
        ++i;
        continue;
      }
      list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
      if (maxCount > 0 && ++removed >= maxCount) return;
    }
  }
  template <class T>
  static void RemoveAll(std::vector<T>* list, IFilter<T>& filter, int32_t maxCount) {
    RemoveAll<T>(list, Wrap(filter), maxCount);
  }

  // From the front. The index where the action returned false; with
  // maxCount >= 1 the walk also ends after index maxCount (returning it);
  // the number of elements when it went through; 0 for no or an empty list.
  template <class T>
  static int32_t Action(const std::vector<T>* list, const std::type_identity_t<DAction<T>>& action,
                        int32_t maxCount) {
    if (!list || list->empty()) return 0;
    const int32_t n = static_cast<int32_t>(list->size());
    for (int32_t i = 0; i < n; ++i) {
      if (IsAbsent((*list)[i])) continue;
      if (!action((*list)[i], i)) return i;
      if (maxCount >= 1 && i >= maxCount) return i;
    }
    return n;
  }
  template <class T>
  static int32_t Action(const std::vector<T>* list, IAction<T>& action, int32_t maxCount) {
    return Action<T>(list, Wrap(action), maxCount);
  }

  // From the back. The number of calls when the action returned false; with
  // maxCount >= 1, the index handled when the calls reach maxCount; the
  // number of calls when it went through; 0 for no or an empty list.
  template <class T>
  static int32_t ActionD(const std::vector<T>* list, const std::type_identity_t<DAction<T>>& action,
                         int32_t maxCount) {
    if (!list || list->empty()) return 0;
    int32_t calls = 0;
    for (int32_t i = static_cast<int32_t>(list->size()) - 1; i >= 0; --i) {
      if (IsAbsent((*list)[i])) continue;
      ++calls;
      if (!action((*list)[i], i)) return calls;
      if (maxCount >= 1 && calls >= maxCount) return i;
    }
    return calls;
  }
  template <class T>
  static int32_t ActionD(const std::vector<T>* list, IAction<T>& action, int32_t maxCount) {
    return ActionD<T>(list, Wrap(action), maxCount);
  }

  // 1 when a > b, 0 when equal, -1 otherwise (a NaN on either side too).
  static int32_t compare(int32_t a, int32_t b) { return a > b ? 1 : (a == b ? 0 : -1); }
  static int32_t compare(float a, float b) { return a > b ? 1 : (a == b ? 0 : -1); }

 private:
  template <class T>
  static bool IsAbsent(const T& element) {
    // Raw and smart pointers and engine handles; nothing else is ever absent.
    constexpr bool nullable =
        std::is_pointer_v<T> || requires { element.get(); } || requires { element.Get(); };
    if constexpr (nullable) return element == nullptr;
    return false;
  }
  template <class T>
  static DFilter<T> Wrap(IFilter<T>& filter) {
    return [&filter](const T& element, int32_t index) { return filter.check(element, index); };
  }
  template <class T>
  static DAction<T> Wrap(IAction<T>& action) {
    return [&action](const T& element, int32_t index) { return action.Action(element, index); };
  }
};

}  // namespace HXFramework
