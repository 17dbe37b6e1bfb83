// Forgiving input: players draw and drag at other sizes, places and speeds than the authored
// solution. From each solution, 50 attempts a player would make at it are played on fresh copies
// of the shipped level; nine in ten of them must win, and the wrong attempt must still fail.
//
// Each gesture of the solution is varied as it comes due, from the level as it is then:
//   stroke (draw, multi-draw): scaled 0.7-1.6x about its centre, moved up to 0.4 units, every
//     point jittered by 2-6 % of its size; a stroke that must join two end points keeps each end
//     within 0.4 units of the authored one. Free-order strokes come in a shuffled order.
//   glass (find): grabbed anywhere on the lens, let go with the lens up to 0.4 units off the
//     authored spot.
//   carry (moving): grabbed anywhere on the object, dropped with the object up to 0.4 units off
//     the authored spot.
//   swipe: started anywhere on the object up to 0.4 units from the authored touch, 50-150 % as
//     long, up to 20 degrees off its direction.
// Drags and swipes wobble by 2-6 % of their length between their ends, and every gesture takes
// 0.5-2x its authored time; the pauses between gestures stay as authored.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "levels/LevelFind.hpp"
#include "levels/LevelMoving.hpp"
#include "levels/LevelMultiDraw.hpp"
#include "levels/StrokeLevel.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/Physics2D.hpp"
#include "tests/levels/ShippedLevelWorld.hpp"

namespace {

constexpr int kVariants = 50;
constexpr int kMustWin = 45;
constexpr float kMove = 0.4f;        // how far off a player puts a stroke or a drop
constexpr float kLens = 0.8f;        // where on the glass a finger lands, from its centre
constexpr float kStep = 0.2f;        // between the points a varied gesture passes through
constexpr float kMaxTurn = 20 * kDeg2Rad;

// Draws that come out the same everywhere: the engine of <random> is fixed by the standard, its
// distributions are not.
class Dice {
 public:
  explicit Dice(uint32_t seed) : engine_(seed) {}

  float Between(float low, float high) {
    return low + (high - low) * static_cast<float>(engine_() >> 8) * 0x1p-24f;
  }
  // Evenly over the disc of `radius` around the origin.
  Vector2 InDisc(float radius) {
    float r = radius * std::sqrt(Between(0, 1));
    float a = Between(0, 2 * kPi);
    return {r * std::cos(a), r * std::sin(a)};
  }
  template <typename T>
  void Shuffle(std::vector<T>& items) {
    for (size_t i = items.size(); i > 1; --i)
      std::swap(items[i - 1], items[static_cast<size_t>(Between(0, 1) * static_cast<float>(i)) % i]);
  }

 private:
  std::mt19937 engine_;
};

// The world points a wpath or wdrag line passes through.
std::vector<Vector2> Points(const ScriptLine& line) {
  const std::vector<float>& n = line.numbers;
  if (line.verb == ScriptVerb::WorldDrag) return {{n[0], n[1]}, {n[2], n[3]}};
  std::vector<Vector2> points;
  for (size_t i = 1; i + 1 < n.size(); i += 2) points.push_back({n[i], n[i + 1]});
  return points;
}

// The same way with a point at least every kStep, its corners kept.
std::vector<Vector2> Subdivided(const std::vector<Vector2>& points) {
  std::vector<Vector2> out{points.front()};
  for (size_t i = 1; i < points.size(); ++i) {
    int parts = std::max(1, static_cast<int>(std::ceil(Vector2::Distance(points[i - 1], points[i]) / kStep)));
    for (int k = 1; k <= parts; ++k)
      out.push_back(Vector2::Lerp(points[i - 1], points[i], static_cast<float>(k) / static_cast<float>(parts)));
  }
  return out;
}

// How far along the way each point is, from 0 at the first to 1 at the last.
std::vector<float> Shares(const std::vector<Vector2>& points) {
  std::vector<float> at{0};
  for (size_t i = 1; i < points.size(); ++i) at.push_back(at.back() + Vector2::Distance(points[i - 1], points[i]));
  for (float& a : at) a = at.back() > 0 ? a / at.back() : 0;
  return at;
}

// A straight drag from `from` to `to` with a hand's wobble between its ends.
std::vector<Vector2> Wobbling(Vector2 from, Vector2 to, Dice& dice) {
  std::vector<Vector2> points = Subdivided({from, to});
  float wobble = dice.Between(0.02f, 0.06f) * Vector2::Distance(from, to);
  for (size_t i = 1; i + 1 < points.size(); ++i) points[i] += dice.InDisc(wobble);
  return points;
}

// A point on `shape` where a finger picks it: inside it, and what a touch of `radius` there finds
// first; the authored touch when no such point turns up.
Vector2 OnShape(const Collider2D& shape, float radius, Vector2 authored, Dice& dice) {
  Bounds box = shape.bounds();
  for (int tries = 0; tries < 100; ++tries) {
    Vector2 p{box.center.x + 0.8f * box.extents().x * dice.Between(-1, 1),
              box.center.y + 0.8f * box.extents().y * dice.Between(-1, 1)};
    if (shape.OverlapPoint(p) && Physics2D::OverlapCircle(p, radius) == &shape) return p;
  }
  return authored;
}

}  // namespace

class LevelVariants : public ShippedLevelWorld, public ::testing::WithParamInterface<const char*> {
 protected:
  // The solution's gestures, each varied when it comes due; true when the level was won.
  bool PlayVariant(LevelBase& level, const Script& solution, Dice& dice) {
    std::vector<double> pauses;  // before each gesture, after the one before ended
    double ended = 0;
    for (const ScriptLine& line : solution.lines) {
      pauses.push_back(std::max(line.time - ended, Engine::kVirtualFrame));
      ended = line.time + StrokeSeconds(line);
    }
    std::vector<ScriptLine> gestures = solution.lines;
    auto* strokes = dynamic_cast<LevelMultiDraw*>(&level);
    if (strokes && !strokes->isSequence) dice.Shuffle(gestures);
    if (auto* find = dynamic_cast<LevelFind*>(&level); find && find->glass)
      glass_ = Vector2(find->glass->transform().position());
    for (size_t i = 0; i < gestures.size(); ++i) {
      engine->StepSeconds(pauses[i]);
      ScriptLine varied = Vary(level, gestures[i], dice);
      varied.time = engine->time().realtimeSinceStartup();
      Play(Script{solution.name, {varied}, solution.folder});
    }
    return WonAfter(level.delayWin);
  }

 private:
  ScriptLine Vary(LevelBase& level, const ScriptLine& line, Dice& dice) {
    if (line.verb != ScriptVerb::WorldPath && line.verb != ScriptVerb::WorldDrag) {
      ADD_FAILURE() << "line " << line.number << ": only wpath and wdrag are varied";
      return line;
    }
    Physics2D::SyncTransforms();
    std::vector<Vector2> authored = Points(line);
    std::vector<Vector2> points;
    if (auto* stroke = dynamic_cast<StrokeLevel*>(&level))
      points = Stroke(authored, stroke->isConnect, dice);
    else if (auto* find = dynamic_cast<LevelFind*>(&level))
      points = Glass(*find, authored, dice);
    else if (auto* moving = dynamic_cast<LevelMoving*>(&level))
      points = Carry(*moving, authored, dice);
    else
      points = Swipe(authored, dice);
    ScriptLine varied = line;
    varied.verb = ScriptVerb::WorldPath;
    varied.numbers = {StrokeSeconds(line) * dice.Between(0.5f, 2)};
    for (Vector2 p : points) varied.numbers.insert(varied.numbers.end(), {p.x, p.y});
    return varied;
  }

  static std::vector<Vector2> Stroke(const std::vector<Vector2>& authored, bool joinsEnds, Dice& dice) {
    std::vector<Vector2> points = Subdivided(authored);
    Vector2 lo = points.front(), hi = points.front();
    for (Vector2 p : points) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    Vector2 centre = (lo + hi) * 0.5f;
    float scale = dice.Between(0.7f, 1.6f);
    Vector2 move = dice.InDisc(kMove);
    float jitter = dice.Between(0.02f, 0.06f) * scale * std::max(hi.x - lo.x, hi.y - lo.y);
    std::vector<float> along = Shares(points);
    for (Vector2& p : points) p = centre + (p - centre) * scale + move + dice.InDisc(jitter);
    if (joinsEnds) {
      // The ends go where the player aims them, the stroke bends to meet them.
      Vector2 first = authored.front() + dice.InDisc(kMove) - points.front();
      Vector2 last = authored.back() + dice.InDisc(kMove) - points.back();
      for (size_t i = 0; i < points.size(); ++i) points[i] += Vector2::Lerp(first, last, along[i]);
    }
    return points;
  }

  // The glass ends up off the spot the solution leaves it on; the lens is grabbed anywhere.
  std::vector<Vector2> Glass(LevelFind& find, const std::vector<Vector2>& authored, Dice& dice) {
    Vector2 now = find.glass ? Vector2(find.glass->transform().position()) : glass_;
    glass_ += authored.back() - authored.front();
    Vector2 grab = now + dice.InDisc(kLens);
    return Wobbling(grab, grab + (glass_ + dice.InDisc(kMove) - now), dice);
  }

  // The object the solution picks up, grabbed anywhere, ends up off the spot it drops it on.
  static std::vector<Vector2> Carry(LevelMoving& moving, const std::vector<Vector2>& authored, Dice& dice) {
    Collider2D* shape = Physics2D::OverlapCircle(authored.front(), moving.radiusClick);
    EXPECT_NE(shape, nullptr) << "the solution picks up nothing";
    if (!shape) return authored;
    Vector2 grab = OnShape(*shape, moving.radiusClick, authored.front(), dice);
    return Wobbling(grab, grab + (authored.back() - authored.front()) + dice.InDisc(kMove), dice);
  }

  static std::vector<Vector2> Swipe(const std::vector<Vector2>& authored, Dice& dice) {
    Vector2 touch = authored.front();
    if (Collider2D* shape = Physics2D::OverlapPoint(touch))
      for (int tries = 0; tries < 100; ++tries) {
        Vector2 p = authored.front() + dice.InDisc(kMove);
        if (Physics2D::OverlapPoint(p) == shape) {
          touch = p;
          break;
        }
      }
    Vector2 way = (authored.back() - authored.front()) * dice.Between(0.5f, 1.5f);
    float turn = dice.Between(-kMaxTurn, kMaxTurn);
    way = {way.x * std::cos(turn) - way.y * std::sin(turn), way.x * std::sin(turn) + way.y * std::cos(turn)};
    return Wobbling(touch, touch + way, dice);
  }

  Vector2 glass_;  // where the solution leaves the glass after the gestures so far
};

TEST_P(LevelVariants, NineInTenAttemptsAtTheSolutionWinAndTheWrongAttemptFails) {
  const std::string name = GetParam();
  std::optional<Script> solution = Solution(name + ".script");
  ASSERT_TRUE(solution);
  uint32_t seed = 2166136261u;  // FNV-1a of the name: each level its own fixed draws
  for (char c : name) seed = (seed ^ static_cast<unsigned char>(c)) * 16777619u;
  Dice dice(seed);
  int won = 0;
  for (int i = 0; i < kVariants; ++i) {
    Restart();
    AddDriver();
    LevelBase* level = Begin(name);
    ASSERT_NE(level, nullptr);
    won += PlayVariant(*level, *solution, dice);
  }
  RecordProperty("variantsWon", won);
  std::printf("%s: %d of %d variants won\n", name.c_str(), won, kVariants);
  EXPECT_GE(won, kMustWin);

  Restart();
  AddDriver();
  LevelBase* level = Begin(name);
  ASSERT_NE(level, nullptr);
  EXPECT_FALSE(Play(name + ".wrong.script", level->delayWin)) << "the wrong attempt wins";
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelVariants,
                         ::testing::Values("Level 7", "Level 8", "Level 9",       // draw
                                           "Level 31", "Level 32", "Level 33", "Level 34", "Level 35",
                                           "Level 10", "Level 11", "Level 12",    // multi-draw
                                           "Level 36", "Level 37", "Level 38",
                                           "Level 16", "Level 17", "Level 18",    // find
                                           "Level 45", "Level 46",
                                           "Level 19", "Level 20", "Level 21", "Level 22",  // moving
                                           "Level 51", "Level 52", "Level 53", "Level 54",
                                           "Level 27", "Level 28", "Level 29", "Level 30",  // swipe
                                           "Level 50", "Level 59", "Level 60"),
                         [](const auto& p) {
                           std::string name = p.param;
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name;
                         });
