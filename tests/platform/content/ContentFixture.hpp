/*
 * Gives the content tests a temporary content folder, an engine that reads from it and a capture
 * of the log. A test writes JSON or text with Write, loads it through the engine, then looks at
 * the components that were built and at Errors(). The component types cover the kinds of field,
 * reference, nested struct and event that content can author, and Recorder and Everything keep
 * notes of what was called and what Awake found.
 */
#pragma once
// Components with one field of every authored kind, and a fixture with an engine over a small
// content folder written by the test.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/content/Instantiate.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/content/Resources.hpp"
#include "platform/content/Template.hpp"
#include "platform/content/TextAsset.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/services/PlatformServices.hpp"
#include "tests/support/TempDir.hpp"

// Content can give a shape by name or by number, counted from 0: 1 is Square.
enum class Shape { Circle, Square, Star };
// The names content may use. The error for an unknown name lists them in this order.
template <>
struct EnumNames<Shape> {
  static constexpr std::pair<std::string_view, Shape> values[] = {
      {"Circle", Shape::Circle}, {"Square", Shape::Square}, {"Star", Shape::Star}};
};

// Records the event calls it receives.
class Recorder : public Behaviour {
 public:
  std::vector<std::string> calls;
  void Ping() { calls.push_back("Ping"); }
  void Flag(bool on) { calls.push_back(on ? "Flag(true)" : "Flag(false)"); }
  void Count(int n) { calls.push_back("Count(" + std::to_string(n) + ")"); }
  // std::to_string writes six decimals, so 1.5 is recorded as "Speed(1.500000)".
  void Speed(float s) { calls.push_back("Speed(" + std::to_string(s) + ")"); }
  void Label(const std::string& text) { calls.push_back("Label(" + text + ")"); }
  // Throws without recording anything, for events whose target fails.
  void Fail() { throw std::runtime_error("broken on purpose"); }
  static void Reflect(TypeBuilder<Recorder>& t);
};

class Marker : public Behaviour {
 public:
  int value = 0;
  void Bump() { ++value; }
  static void Reflect(TypeBuilder<Marker>& t);
};

// A Marker with one more field and its base's fields and methods.
class SpecialMarker : public Marker {
 public:
  std::string extra;
  static void Reflect(TypeBuilder<SpecialMarker>& t);
};

struct Reward {
  // An authored reward that leaves this out, such as {}, keeps the 1.
  int stars = 1;
  std::vector<std::string> tags;
  Ref<GameObject> door;
  AuthoredEvent onComplete;
  static void Reflect(StructBuilder<Reward>& s);
};

class Everything : public Behaviour {
 public:
  bool flag = false;
  int count = 0;
  float speed = 0;
  double precise = 0;
  std::string title = "untitled";
  Shape shape = Shape::Circle;
  Shape shapeByNumber = Shape::Circle;
  Vector2 offset;
  Vector3 target;
  Color tint;
  Bounds area;
  std::vector<int> steps;
  std::vector<Ref<Marker>> markers;
  Ref<GameObject> tick;
  Ref<Marker> marker;
  Reward reward;
  std::vector<Reward> rewards;
  std::shared_ptr<const TextAsset> notes;
  std::shared_ptr<const Template> prefab;
  AuthoredEvent onWin;
  SelectEvent onSelect;
  FloatEvent onProgress;

  // What Awake saw.
  bool awoken = false;
  std::string titleAtAwake;
  bool markerSetAtAwake = false;

  static void Reflect(TypeBuilder<Everything>& t);

 protected:
  // Copies what is set at this moment, so a test can tell that fields and references were filled
  // in before Awake ran, not after.
  void Awake() override {
    awoken = true;
    titleAtAwake = title;
    markerSetAtAwake = static_cast<bool>(marker);
  }
};

// A component the registry does not know.
class Unregistered : public Component {};

class ContentTest : public ::testing::Test {
 protected:
  // content_ is declared before engine_ and so is built first; its path is needed here.
  ContentTest() : engine_(Settings(content_)) {}

  // Static, because it runs while the fixture is still being constructed and engine_ does not
  // exist yet.
  static EngineSettings Settings(const TempDir& content) {
    EngineSettings settings;
    settings.contentRoot = content.path();
    return settings;
  }

  void Write(const std::string& relative, const std::string& text) {
    auto file = content_.path() / relative;
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the file is complete when Write
    // returns.
    std::ofstream(file) << text;
  }

  // Every error line, one per row, for exact comparisons.
  std::vector<std::string> Errors() const {
    std::vector<std::string> out;
    for (auto& line : log_.Lines())
      if (line.level == LogLevel::Error) out.push_back(line.text);
    return out;
  }

  // The order of these three matters: the engine needs the folder while it is built, and on the
  // way out the capture goes first, then the engine, then the folder.
  TempDir content_;
  PlatformEngine engine_;
  LogCapture log_;
};
