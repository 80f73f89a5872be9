#pragma once
// Small value types of the UI kit: colours, 2D vectors, rectangles and
// callback lists. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace uikit {

struct Vector2 {
  float x = 0, y = 0;
  friend Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
  friend bool operator==(Vector2 a, Vector2 b) = default;
};

// The point of a rectangle that sits at its object's position, in the
// toolkit's order.
enum class Pivot { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// Axis-aligned rectangle by its edges (y grows upwards, as in the UI space).
struct Bounds {
  float left = 0, bottom = 0, right = 0, top = 0;
  float width() const { return right - left; }
  float height() const { return top - bottom; }
  Vector2 center() const { return {(left + right) / 2, (bottom + top) / 2}; }
  bool Contains(Vector2 p) const { return p.x >= left && p.x <= right && p.y >= bottom && p.y <= top; }
  static Bounds FromCenter(Vector2 c, float w, float h) {
    return {c.x - w / 2, c.y - h / 2, c.x + w / 2, c.y + h / 2};
  }
  void Encapsulate(const Bounds& o);
  friend bool operator==(const Bounds&, const Bounds&) = default;
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  static Color white() { return {1, 1, 1, 1}; }
  static Color black() { return {0, 0, 0, 1}; }
  static Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  // "rrggbb" or "rrggbbaa" (hex digits, either case); nothing otherwise.
  static std::optional<Color> FromHex(std::string_view hex);
  // "rrggbbaa", lower case.
  std::string ToHex() const;
  friend bool operator==(Color, Color) = default;
};

// An ordered list of callbacks. Invoke calls the callbacks present when it
// starts; callbacks may add or remove entries meanwhile (removed ones that
// were not called yet are skipped).
template <class... Args>
class Callbacks {
 public:
  using Fn = std::function<void(Args...)>;

  Callbacks() = default;
  // A copy holds the same callbacks, as entries of its own.
  Callbacks(const Callbacks& other) { CopyFrom(other); }
  Callbacks& operator=(const Callbacks& other) {
    if (this != &other) {
      Clear();
      CopyFrom(other);
    }
    return *this;
  }
  ~Callbacks() { Clear(); }

  // Returns a token for Remove.
  int Add(Fn fn) {
    if (!fn) return 0;
    entries_.push_back(std::make_shared<Entry>(Entry{++next_, std::move(fn)}));
    return next_;
  }
  // Replaces every entry with this one.
  int Set(Fn fn) {
    Clear();
    return Add(std::move(fn));
  }
  void Remove(int token) {
    std::erase_if(entries_, [token](const std::shared_ptr<Entry>& e) {
      if (e->token != token) return false;
      e->removed = true;
      return true;
    });
  }
  void Clear() {
    for (auto& e : entries_) e->removed = true;
    entries_.clear();
  }
  bool empty() const { return entries_.empty(); }
  size_t size() const { return entries_.size(); }

  // Safe even when a callback destroys the list's owner.
  void Invoke(Args... args) const {
    std::vector<std::shared_ptr<Entry>> snapshot = entries_;
    for (const auto& e : snapshot)
      if (!e->removed) e->fn(args...);
  }

 private:
  struct Entry {
    int token;
    Fn fn;
    bool removed = false;
  };
  void CopyFrom(const Callbacks& other) {
    for (const auto& e : other.entries_) Add(e->fn);
  }
  std::vector<std::shared_ptr<Entry>> entries_;
  int next_ = 0;
};

}  // namespace uikit
