// Templates are authored text: any bytes must load (with errors reported) or be refused with a
// reason, and whatever loads must instantiate, clone and fire its events without a crash.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/content/Instantiate.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/content/TextAsset.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/services/PlatformServices.hpp"

namespace {
// Gives the reader an enum to fill by name; the two values are enough to tell a matched name from
// the default.
enum class FuzzKind { First, Second };
}  // namespace

// The specialisation stands outside the unnamed namespace because it must be declared in a
// namespace that encloses the primary template, and before the code that reads a FuzzKind by name.
template <>
struct EnumNames<FuzzKind> {
  static constexpr std::pair<std::string_view, FuzzKind> values[] = {{"First", FuzzKind::First},
                                                                     {"Second", FuzzKind::Second}};
};

namespace {

// Contains a list of its own type, so the input text decides how deep the parts nest.
struct FuzzPart {
  int count = 0;
  Ref<GameObject> object;
  AuthoredEvent onDone;
  std::vector<FuzzPart> parts;
  static void Reflect(StructBuilder<FuzzPart>& s) {
    s.Field("count", &FuzzPart::count)
        .Field("object", &FuzzPart::object)
        .Field("onDone", &FuzzPart::onDone)
        .Field("parts", &FuzzPart::parts);
  }
};

// One empty method for each argument shape, none, bool, int, float and string, so that a call made
// from authored text tests the binding and argument conversion alone.
class FuzzTarget : public Behaviour {
 public:
  void Ping() {}
  void Flag(bool) {}
  void Count(int) {}
  void Speed(float) {}
  void Label(std::string) {}
  static void Reflect(TypeBuilder<FuzzTarget>& t) {
    t.Method("Ping", &FuzzTarget::Ping)
        .Method("Flag", &FuzzTarget::Flag)
        .Method("Count", &FuzzTarget::Count)
        .Method("Speed", &FuzzTarget::Speed)
        .Method("Label", &FuzzTarget::Label);
  }
};

// Holds one member for each kind of value under test. A new kind needs both a member and a Field
// line in Reflect, or the text cannot reach it.
class FuzzEverything : public Behaviour {
 public:
  bool flag = false;
  int count = 0;
  // Narrower than int: an authored 300 does not fit, as the largest value is 255.
  unsigned char small = 0;
  float speed = 0;
  double precise = 0;
  std::string title;
  FuzzKind kind = FuzzKind::First;
  Vector2 offset;
  Vector3 target;
  Color tint;
  Bounds area;
  // std::vector<bool> packs its elements and hands out proxies, not bool references, so list code
  // needs to cope with it separately.
  std::vector<bool> flags;
  std::vector<Ref<FuzzTarget>> targets;
  Ref<GameObject> object;
  Ref<FuzzEverything> peer;
  FuzzPart part;
  std::shared_ptr<const TextAsset> text;
  std::shared_ptr<const Template> prefab;
  AuthoredEvent onWin;
  SelectEvent onSelect;
  static void Reflect(TypeBuilder<FuzzEverything>& t) {
    t.Field("flag", &FuzzEverything::flag)
        .Field("count", &FuzzEverything::count)
        .Field("small", &FuzzEverything::small)
        .Field("speed", &FuzzEverything::speed)
        .Field("precise", &FuzzEverything::precise)
        .Field("title", &FuzzEverything::title)
        .Field("kind", &FuzzEverything::kind)
        .Field("offset", &FuzzEverything::offset)
        .Field("target", &FuzzEverything::target)
        .Field("tint", &FuzzEverything::tint)
        .Field("area", &FuzzEverything::area)
        .Field("flags", &FuzzEverything::flags)
        .Field("targets", &FuzzEverything::targets)
        .Field("object", &FuzzEverything::object)
        .Field("peer", &FuzzEverything::peer)
        .Field("part", &FuzzEverything::part)
        .Field("text", &FuzzEverything::text)
        .Field("prefab", &FuzzEverything::prefab)
        .Field("onWin", &FuzzEverything::onWin)
        .Field("onSelect", &FuzzEverything::onSelect);
  }
};

}  // namespace

REGISTER_COMPONENT(FuzzTarget)
REGISTER_COMPONENT(FuzzEverything)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Log::SetStderr(false);
  PlatformEngine engine;  // no content folder: asset paths are refused with a message
  std::string_view text(reinterpret_cast<const char*>(data), size);
  AssetLoad<Template> loaded = Template::FromText(engine.content(), text, "fuzz.json");
  if (!loaded.asset) {
    if (loaded.error.empty()) __builtin_trap();  // refused without a reason
    return 0;
  }
  GameObject* copy = Instantiate(*loaded.asset);
  // Copies the live object rather than the template, and does so before any event fires, so the
  // clone starts from the state as loaded.
  GameObject* clone = Instantiate(*copy);
  for (GameObject* root : {copy, clone})
    for (auto* e : root->GetComponentsInChildren<FuzzEverything>(true)) {
      e->onWin.Invoke();
      e->onSelect.Invoke(true);
      // Only the outer part's event is fired; those in nested parts are just loaded and cloned.
      e->part.onDone.Invoke();
    }
  // Stepping last runs the frame over whatever state the events left.
  engine.Step();
  return 0;
}
