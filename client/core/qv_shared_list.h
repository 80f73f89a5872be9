#pragma once
// Records that copies share: the skill copy made for every use, or a model
// made from a kept blueprint, keeps its source's records and pays for its
// own only when they are changed.
// QVSharedList: a list; reading never copies, Edit() and the changing calls
// give this list its own records first. QVSharedRecord: one optional record
// that is only read once made. Both can also read records where a table
// holds them (Borrowed), keeping the table alive; a borrowed list is copied
// before its first change. Main thread only.

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "platform/wire/box.h"

template <class T>
class QVSharedList {
 public:
  using value_type = T;
  using const_iterator = typename std::vector<T>::const_iterator;

  QVSharedList() = default;
  QVSharedList(std::vector<T> items) { Assign(std::move(items)); }
  QVSharedList& operator=(const std::vector<T>& items) {
    Assign(std::vector<T>(items));
    return *this;
  }
  QVSharedList& operator=(std::vector<T>&& items) {
    Assign(std::move(items));
    return *this;
  }

  const std::vector<T>& Items() const { return list_ ? *list_ : Empty(); }
  operator const std::vector<T>&() const { return Items(); }
  std::size_t size() const { return Items().size(); }
  bool empty() const { return Items().empty(); }
  const T& operator[](std::size_t i) const { return Items()[i]; }
  const T& front() const { return Items().front(); }
  const T& back() const { return Items().back(); }
  const_iterator begin() const { return Items().begin(); }
  const_iterator end() const { return Items().end(); }

  // Reads `items` where they are; `owner` holds them and must not change
  // them while it is shared. Without an owner: a copy.
  static QVSharedList Borrowed(std::shared_ptr<const void> owner, const std::vector<T>& items) {
    if (!owner) return QVSharedList(items);
    QVSharedList list;
    if (!items.empty()) list.list_ = std::shared_ptr<const std::vector<T>>(std::move(owner), &items);
    return list;
  }

  // The records of this list alone, to change in place.
  std::vector<T>& Edit() {
    if (!list_) {
      Own(std::make_shared<std::vector<T>>());
    } else if (!owned_ || list_.use_count() > 1) {
      Own(std::make_shared<std::vector<T>>(*list_));
    }
    // Made here as a changeable vector.
    return const_cast<std::vector<T>&>(*list_);
  }
  void clear() {
    list_.reset();
    owned_ = false;
  }
  void push_back(const T& item) { Edit().push_back(item); }
  void push_back(T&& item) { Edit().push_back(std::move(item)); }
  template <class... Args>
  T& emplace_back(Args&&... args) {
    return Edit().emplace_back(std::forward<Args>(args)...);
  }
  void resize(std::size_t n) { Edit().resize(n); }

  // Record i, kept alive and unchanged for the holder: a later change of
  // this list copies the records first.
  std::shared_ptr<const T> Share(std::size_t i) const { return std::shared_ptr<const T>(list_, &(*list_)[i]); }

  // Whether both read the same records (no copy made between them).
  bool SharesWith(const QVSharedList& other) const { return list_ && list_ == other.list_; }

  friend bool operator==(const QVSharedList& a, const QVSharedList& b) { return a.Items() == b.Items(); }

 private:
  static const std::vector<T>& Empty() {
    static const std::vector<T> empty;
    return empty;
  }
  void Assign(std::vector<T>&& items) {
    if (items.empty())
      list_.reset();
    else
      Own(std::make_shared<std::vector<T>>(std::move(items)));
  }
  void Own(std::shared_ptr<std::vector<T>> items) {
    list_ = std::move(items);
    owned_ = true;
  }

  std::shared_ptr<const std::vector<T>> list_;
  bool owned_ = false;  // list_ was made by a list, not borrowed from a table
};

template <class T>
class QVSharedRecord {
 public:
  QVSharedRecord() = default;
  // A copy of the boxed record, or none.
  QVSharedRecord& operator=(const wire::Box<T>& box) {
    record_ = box ? std::make_shared<const T>(*box) : nullptr;
    return *this;
  }
  // Reads the boxed record where it is; `owner` holds it unchanged.
  // Without an owner: a copy.
  static QVSharedRecord Borrowed(std::shared_ptr<const void> owner, const wire::Box<T>& box) {
    QVSharedRecord record;
    if (!owner)
      record = box;
    else if (box)
      record.record_ = std::shared_ptr<const T>(std::move(owner), box.get());
    return record;
  }

  explicit operator bool() const { return record_ != nullptr; }
  bool has_value() const { return record_ != nullptr; }
  const T* get() const { return record_.get(); }
  const T* operator->() const { return record_.get(); }
  const T& operator*() const { return *record_; }

 private:
  std::shared_ptr<const T> record_;
};
