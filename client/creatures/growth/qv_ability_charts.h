#pragma once
// Six-stat radar charts: a hexagon of six triangles sharing the centre, one
// corner per stat (HP at the top, then special attack, special defence,
// speed, defence, attack clockwise), each corner's radius the stat's value
// times the chart's scale. Drawn at once or moved smoothly to new values;
// after a draw the six numbers are written where the chart's kind writes
// them. Each kind keeps the chart set up last as its shared instance. Main
// thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/mesh.h"
#include "platform/engine/routine.h"
#include "platform/uikit/ui_widget.h"

class QVCharacterWindow;

class QVAbilityChart : public engine::Component {
 public:
  static constexpr int kCorners = 6;
  static constexpr int kVertices = kCorners * 3;

  // The values shown, in corner order; callers fill it and call SetAbilityPoint.
  std::vector<int32_t> m_abilityList;

  // Draws m_abilityList at once (radii truncated); nothing before set-up.
  void SetAbilityPoint();
  void MoveNextPoint(std::vector<int32_t> next) { StartCoroutine(MovePoints(std::move(next))); }
  // Moves from the current values to `next` over about 2/3 s (radii not
  // truncated); the numbers change only at the end.
  engine::Routine MovePoints(std::vector<int32_t> next);
  void CirclePoint();
  // One corner one unit out ("add", up to 10) or in ("sub", down to 1).
  void Add(int corner, std::string_view how);

  virtual float Scale() const = 0;
  bool IsSetUp() const { return m_setUp; }
  // The mesh of the object's filter; none on a chart without one.
  const engine::ProceduralMesh* mesh() const {
    const engine::MeshFilter* f = gameObject() ? gameObject()->GetComponent<engine::MeshFilter>() : nullptr;
    return f ? &f->mesh : nullptr;
  }
  engine::Vector3 Corner(int k) const { return circlePositon[static_cast<size_t>(k)]; }

 protected:
  void Start() override;
  void OnDestroy() override;
  virtual void Register() = 0;
  virtual void Unregister() = 0;
  virtual void WriteNumbers() = 0;

 private:
  void Place(int k, float radius);
  void Upload();

  bool m_setUp = false;
  engine::Handle<engine::MeshFilter> meshFilter;
  std::array<engine::Vector3, kCorners> point{};
  std::array<float, kCorners> randomAdd{};
  std::array<engine::Vector3, kCorners> circlePositon{};
  std::array<engine::Vector3, kVertices> vertice{};
  std::array<int, kVertices> tri{};
  std::array<engine::TexCoord, kVertices> uv{};
  int temp1 = 0, temp2 = 0;
};

// Each kind's registration: the chart set up last; with none, a chart on no
// object that cannot draw (its calls do nothing).
template <class T>
class QVAbilityChartKind : public QVAbilityChart {
 public:
  static T* GetInstance() {
    if (s_instance) return s_instance;
    static std::unique_ptr<T> loose;
    if (!loose) loose = std::make_unique<T>();
    return loose.get();
  }

 protected:
  void Register() override { s_instance = static_cast<T*>(this); }
  void Unregister() override {
    if (s_instance == this) s_instance = nullptr;
  }

 private:
  static inline T* s_instance = nullptr;
};

// The individual-value reset panel's chart: its numbers go to the panel's
// labels unless another player's creature view is open.
class QVUICharacterDrawAblityLine : public QVAbilityChartKind<QVUICharacterDrawAblityLine> {
 public:
  ENGINE_CLONEABLE(QVUICharacterDrawAblityLine)
  float m_uiScale = 0.31f;
  engine::Handle<QVCharacterWindow> m_characterWindow;
  float Scale() const override { return m_uiScale; }

 protected:
  void WriteNumbers() override;
};

// Charts with their own six labels.
template <class T>
class QVAbilityLabelChart : public QVAbilityChartKind<T> {
 public:
  engine::Handle<uikit::UILabel> m_hpLabel, m_magAttLabel, m_magDefLabel, m_speedLabel, m_phyDefLabel, m_phyAttLabel;
  void SetAbilityLabel(const std::vector<int32_t>& values) {
    const engine::Handle<uikit::UILabel>* labels[] = {&m_hpLabel,    &m_magAttLabel, &m_magDefLabel,
                                                      &m_speedLabel, &m_phyDefLabel, &m_phyAttLabel};
    for (size_t i = 0; i < 6 && i < values.size(); ++i)
      if (*labels[i]) (*labels[i])->set_text(std::to_string(values[i]));
  }

 protected:
  void Awake() override {
    static const char* kPaths[] = {"HpLabel", "MagAttLabel", "MagDefLabel", "SpeedLabel", "PhyDefLabel", "PhyAttLabel"};
    engine::Handle<uikit::UILabel>* labels[] = {&m_hpLabel,    &m_magAttLabel, &m_magDefLabel,
                                                &m_speedLabel, &m_phyDefLabel, &m_phyAttLabel};
    engine::GameObject* root = this->gameObject()->parent() ? this->gameObject()->parent() : this->gameObject();
    for (size_t i = 0; i < 6; ++i)
      if (engine::GameObject* go = root->Find(kPaths[i])) *labels[i] = go->template GetComponent<uikit::UILabel>();
  }
  void WriteNumbers() override { SetAbilityLabel(this->m_abilityList); }
};

class QVCharacterResetValueMgr : public QVAbilityLabelChart<QVCharacterResetValueMgr> {
 public:
  ENGINE_CLONEABLE(QVCharacterResetValueMgr)
  float Scale() const override { return 0.32f; }
};

class QVCharacterRestoreValueMgr : public QVAbilityLabelChart<QVCharacterRestoreValueMgr> {
 public:
  ENGINE_CLONEABLE(QVCharacterRestoreValueMgr)
  float Scale() const override { return 0.31f; }
};
