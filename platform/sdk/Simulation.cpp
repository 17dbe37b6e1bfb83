/*
 * Turns the JSON text of a simulation file into a Simulation, starting from the defaults and
 * overwriting only what the text gives in a valid form. LoadSimulation checks the size, reads the
 * bytes and hands them to ParseSimulation, which opens one Reader per JSON object. A Reader notes
 * each key it is asked for, and its destructor warns about the others, so it has to live until the
 * last member of its object has been asked for.
 */
#include "platform/sdk/Simulation.hpp"

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <vector>

#include "platform/content/AssetBudget.hpp"
#include "platform/content/JsonDocument.hpp"
#include "platform/log/Log.hpp"

namespace {

using Json = nlohmann::json;

// Reads the members of one object, reporting anything off with its path.
class Reader {
 public:
  // The object and the file name are held by reference and must outlive the reader. The root's
  // path is empty, so a nested member is reported as "/network/reachable".
  Reader(const Json& object, std::string path, const std::string& file)
      : object_(object), path_(std::move(path)), file_(file) {}
  Reader(Reader&&) = default;
  // Reports the members nobody asked for.
  ~Reader() {
    for (auto& [key, value] : object_.items())
      if (std::find(seen_.begin(), seen_.end(), key) == seen_.end())
        Log::Warning(file_ + ": " + path_ + "/" + Log::Excerpt(key) + ": unknown member, ignored");
  }

  void Bool(const char* key, bool& out) {
    // The type test short-circuits, so out is written only for a boolean; the comma then makes the
    // lambda return true. The other takers follow the same pattern.
    Read(key, "true or false", [&](const Json& v) { return v.is_boolean() && (out = v.get<bool>(), true); });
  }
  // At most a day: the advert card counts its seconds down in whole numbers.
  void Seconds(const char* key, double& out) {
    Read(key, "a number of seconds from 0 to 86400", [&](const Json& v) {
      return v.is_number() && v.get<double>() >= 0 && v.get<double>() <= AssetBudget::kRunSeconds &&
             (out = v.get<double>(), true);
    });
  }
  void Number(const char* key, double& out, const char* expected = "a number, not negative") {
    Read(key, expected, [&](const Json& v) {
      return v.is_number() && v.get<double>() >= 0 && (out = v.get<double>(), true);
    });
  }
  void Word(const char* key, std::string& out, std::initializer_list<const char*> allowed = {}) {
    // Without a list any string passes, even an empty one.
    Read(key, Expected(allowed), [&](const Json& v) { return TakeWord(v, out, allowed); });
  }
  void FillMode(const char* key, Simulation::Fill& out) {
    Read(key, "true, false or one of fill noFill loadError showError", [&](const Json& v) {
      if (v.is_boolean()) return out = v.get<bool>() ? Simulation::Fill::fill : Simulation::Fill::noFill, true;
      static constexpr std::pair<const char*, Simulation::Fill> kModes[] = {
          {"fill", Simulation::Fill::fill}, {"noFill", Simulation::Fill::noFill},
          {"loadError", Simulation::Fill::loadError}, {"showError", Simulation::Fill::showError}};
      for (auto& [name, mode] : kModes)
        if (v.is_string() && v.get<std::string>() == name) return out = mode, true;
      return false;
    });
  }
  void Url(const char* key, std::optional<std::string>& out) {
    Read(key, "an address or null", [&](const Json& v) {
      // Null counts as valid and leaves out as it was, which for the addresses in Simulation means
      // unset.
      if (v.is_null()) return true;
      return v.is_string() && (out = v.get<std::string>(), true);
    });
  }
  // A nested object; absent is fine.
  std::optional<Reader> Object(const char* key) {
    // Stays empty when the member is absent or is not an object. The caller then skips the whole
    // block, and the defaults in it stand.
    std::optional<Reader> nested;
    Read(key, "an object", [&](const Json& v) {
      return v.is_object() && (nested.emplace(v, path_ + "/" + key, file_), true);
    });
    return nested;
  }
  const Json* Raw(const char* key) {
    // The key is noted even when it is absent or its value turns out wrong, so a bad value gets an
    // error but not an "unknown member" warning as well. Callers of Raw check the value
    // themselves.
    seen_.push_back(key);
    auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
  }
  void Error(const std::string& key, const std::string& expected, const Json& got) const {
    Log::Error(file_ + ": " + path_ + "/" + Log::Excerpt(key) + ": expected " + expected + ", got " + JsonExcerpt(got) +
               "; the default stays");
  }
  static bool TakeWord(const Json& v, std::string& out, std::initializer_list<const char*> allowed) {
    if (!v.is_string()) return false;
    std::string word = v.get<std::string>();
    // An empty list starts as true and allows every string; otherwise one match is needed. out is
    // left alone on failure, which is what keeps the default.
    bool ok = allowed.size() == 0;
    for (auto* a : allowed) ok = ok || word == a;
    if (ok) out = word;
    return ok;
  }
  static std::string Expected(std::initializer_list<const char*> allowed) {
    if (allowed.size() == 0) return "a name";
    // For "arrives" and "never" this gives "one of arrives never".
    std::string text = "one of";
    for (auto* a : allowed) text += std::string(" ") + a;
    return text;
  }

 private:
  template <typename F>
  void Read(const char* key, const std::string& expected, F&& take) {
    const Json* v = Raw(key);
    // A missing member is silent; only one that is present and refused by take is logged.
    if (v && !take(*v)) Error(key, expected, *v);
  }

  const Json& object_;
  std::string path_;
  const std::string& file_;
  std::vector<std::string> seen_;
};

}  // namespace

Simulation ParseSimulation(std::string_view text, const std::string& name) {
  Simulation sim;
  std::string error;
  std::optional<Json> doc = ParseJsonDocument(text, name, error);
  if (!doc || !doc->is_object()) {
    // Without a document the parser's own error text is logged; a document of another kind, such
    // as an array, gets the message made here.
    Log::Error((doc ? name + ": not a JSON object" : error) + "; every simulated service keeps its defaults");
    return sim;
  }
  // Declared after doc, so it is destroyed first and its destructor can still walk the document.
  // Each nested reader ends with its if block and so warns before the root does.
  Reader root(*doc, "", name);
  if (auto r = root.Object("network")) {
    r->Bool("reachable", sim.network.reachable);
    r->Url("probeUrl", sim.network.probeUrl);
  }
  if (auto r = root.Object("firebase")) {
    r->Word("dependencies", sim.firebase.dependencies);
    r->Word("fetch", sim.firebase.fetch, {"success", "failure", "throttled", "pending"});
    r->Seconds("fetchSeconds", sim.firebase.fetchSeconds);
    if (const Json* values = r->Raw("remoteConfig")) {
      if (!values->is_object()) r->Error("remoteConfig", "an object of strings", *values);
      else
        for (auto& [key, value] : values->items()) {
          // Values are judged one by one: with "ad_capping_time" as "30" and "popup_rate_us_level"
          // as the number 5, the first is set, the second is logged and keeps its default.
          if (value.is_string()) sim.firebase.remoteConfig[key] = value.get<std::string>();
          else r->Error("remoteConfig/" + key, "a string", value);
        }
    }
    r->Url("remoteConfigUrl", sim.firebase.remoteConfigUrl);
  }
  if (auto r = root.Object("mediation")) {
    r->Seconds("initSeconds", sim.mediation.initSeconds);
    r->Seconds("loadSeconds", sim.mediation.loadSeconds);
    r->FillMode("interstitial", sim.mediation.interstitial);
    r->FillMode("rewarded", sim.mediation.rewarded);
    r->FillMode("banner", sim.mediation.banner);
    r->Word("viewer", sim.mediation.viewer, {"watch", "close", "click", "wait"});
    r->Seconds("adSeconds", sim.mediation.adSeconds);
    r->Word("closeCallback", sim.mediation.closeCallback, {"arrives", "never"});
    r->Word("rewardCallback", sim.mediation.rewardCallback, {"beforeClose", "afterClose", "twice"});
    r->Number("revenue", sim.mediation.revenue);
  }
  if (auto r = root.Object("appOpen")) {
    if (const Json* tiers = r->Raw("tiers")) {
      // A list of the wrong length is refused whole, so the loop below can index 0 to 2. Within a
      // list of three, ["fail", 1, "showError"] gives fail, fill, showError and one error for
      // tiers/1.
      if (!tiers->is_array() || tiers->size() != 3) {
        r->Error("tiers", "three of fill, fail or showError", *tiers);
      } else {
        for (size_t i = 0; i < 3; ++i)
          if (!Reader::TakeWord((*tiers)[i], sim.appOpen.tiers[i], {"fill", "fail", "showError"}))
            r->Error("tiers/" + std::to_string(i), "fill, fail or showError", (*tiers)[i]);
      }
    }
    r->Seconds("loadSeconds", sim.appOpen.loadSeconds);
  }
  if (auto r = root.Object("attribution")) {
    if (const Json* data = r->Raw("conversionData")) {
      // Replaces the default object as a whole; the members inside are passed on without being
      // checked.
      if (data->is_object()) sim.attribution.conversionData = *data;
      else r->Error("conversionData", "an object", *data);
    }
  }
  return sim;
}

Simulation LoadSimulation(const std::filesystem::path& file) {
  std::error_code ec;
  // The size is tested before anything is read, so a file that is too large is not loaded into
  // memory. If the size cannot be found, the open below decides.
  if (auto bytes = std::filesystem::file_size(file, ec); !ec)
    if (std::string refused = AssetBudget::FileTooLarge(bytes); !refused.empty()) {
      Log::Error(file.string() + ": " + refused + "; every simulated service keeps its defaults");
      return {};
    }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Error(file.string() + ": cannot be read; every simulated service keeps its defaults");
    return {};
  }
  std::ostringstream text;
  text << in.rdbuf();
  return ParseSimulation(text.str(), file.string());
}
