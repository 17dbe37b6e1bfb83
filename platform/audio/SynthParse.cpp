/*
 * Checks a JSON clip description and builds the SynthDescription that Render plays. ParseSynth
 * hands the parsed document to a Parser, which picks a reader by kind; that reader refuses unknown
 * members, then reads its own, and Common adds volume and envelope. The helpers return false after
 * writing `error`, and the callers stop at once through short-circuiting, so the first mistake is
 * the one reported. A half-filled description is dropped on failure.
 */
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/audio/Synth.hpp"
#include "platform/content/JsonDocument.hpp"

namespace {

using Json = nlohmann::json;

// A clip is a short effect or a small tune: longer ones are a mistake, and would cost memory.
constexpr double kMaxSeconds = 60;
// The lower bound also keeps Sweep's division by its starting pitch away from zero.
constexpr double kMinHz = 20, kMaxHz = 20000;
constexpr size_t kMaxChordPitches = 16;
// Needed besides the time limit, since very short notes could fit in 60 seconds in huge numbers.
constexpr size_t kMaxNotes = 10000;

// Reads one document; stops at the first mistake, which `error` then describes.
class Parser {
 public:
  // Keeps a reference, so the name must outlive the parser; in ParseSynth it is the caller's
  // argument.
  explicit Parser(const std::string& file) : file_(file) {}

  std::optional<SynthDescription> Parse(const Json& root) {
    if (!root.is_object()) {
      Fail("", "an object", &root);
      return std::nullopt;
    }
    const Json* kind = Find(root, "kind");
    // A missing kind and one that is not a string both leave the name empty and end in the last
    // branch, where the message shows what was there, or "nothing".
    std::string name = kind && kind->is_string() ? kind->get<std::string>() : "";
    SynthDescription d;
    bool ok = false;
    if (name == "tone")
      ok = Tone(root, d);
    else if (name == "sweep")
      ok = Sweep(root, d);
    else if (name == "noise")
      ok = Noise(root, d);
    else if (name == "chord")
      ok = Chord(root, d);
    else if (name == "sequence")
      ok = Sequence(root, d);
    else
      Fail("/kind", "one of tone, sweep, noise, chord, sequence", kind);
    // Common runs only after the kind's reader succeeds, so it cannot overwrite that reader's
    // error.
    if (!ok || !Common(root, d)) return std::nullopt;
    return d;
  }

  std::string error;

 private:
  bool Tone(const Json& o, SynthDescription& d) {
    SynthNote note;
    // Makes the slot that Pitch writes its result into.
    note.frequencies.emplace_back();
    if (!Known(o, "a tone clip", {"frequency", "duration", "waveform"}) ||
        !Pitch(Find(o, "frequency"), "/frequency", note.frequencies[0]) ||
        !Duration(o, note.seconds) || !Wave(o, d))
      return false;
    d.notes.push_back(std::move(note));
    return true;
  }

  bool Sweep(const Json& o, SynthDescription& d) {
    SynthNote note;
    double from = 0, to = 0;
    if (!Known(o, "a sweep clip", {"from", "to", "duration", "waveform"}) ||
        !Pitch(Find(o, "from"), "/from", from) || !Pitch(Find(o, "to"), "/to", to) ||
        !Duration(o, note.seconds) || !Wave(o, d))
      return false;
    note.frequencies = {from};
    // Render multiplies the glide into the phase, so it needs a ratio and not the end pitch: 880
    // to 440 gives 0.5, and equal pitches give 1, no glide.
    note.endRatio = to / from;
    d.notes.push_back(std::move(note));
    return true;
  }

  bool Noise(const Json& o, SynthDescription& d) {
    SynthNote note;
    // Set here because Wave does not accept "noise" as a name. The note's frequencies stay empty,
    // and Render's noise branch does not read them.
    d.waveform = Waveform::Noise;
    if (!Known(o, "a noise clip", {"duration", "seed"}) || !Duration(o, note.seconds)) return false;
    if (const Json* seed = Find(o, "seed")) {
      // The type test refuses 5.0 as well as 5.5, and the range test makes the conversion to 32
      // bits lossless.
      if (!seed->is_number_integer() || *seed < 0 || *seed > std::numeric_limits<uint32_t>::max())
        return Fail("/seed", "a whole number from 0 to 4294967295", seed);
      d.seed = seed->get<uint32_t>();
    }
    d.notes.push_back(std::move(note));
    return true;
  }

  bool Chord(const Json& o, SynthDescription& d) {
    SynthNote note;
    // List has to pass before the lookup below: indexing a const JSON object by a key it lacks is
    // undefined behaviour in nlohmann::json.
    if (!Known(o, "a chord clip", {"frequencies", "duration", "waveform"}) ||
        !List(o, "frequencies", kMaxChordPitches) || !Duration(o, note.seconds) || !Wave(o, d))
      return false;
    const Json& pitches = o["frequencies"];
    for (size_t i = 0; i < pitches.size(); ++i)
      if (!Pitch(&pitches[i], "/frequencies/" + std::to_string(i), note.frequencies.emplace_back()))
        return false;
    d.notes.push_back(std::move(note));
    return true;
  }

  bool Sequence(const Json& o, SynthDescription& d) {
    if (!Known(o, "a sequence clip", {"notes", "waveform"}) || !List(o, "notes", kMaxNotes) ||
        !Wave(o, d))
      return false;
    // List has already shown that the key exists, as the const lookup requires.
    const Json& notes = o["notes"];
    double total = 0;
    for (size_t i = 0; i < notes.size(); ++i) {
      std::string at = "/notes/" + std::to_string(i);
      const Json& entry = notes[i];
      if (!entry.is_object()) return Fail(at, "an object with a note and its seconds", &entry);
      if (!Known(entry, "a note", {"note", "seconds"}, at)) return false;
      // The reference stays valid for the whole pass, as nothing else is appended to d.notes
      // before the next one.
      SynthNote& note = d.notes.emplace_back();
      if (!Pitch(Find(entry, "note"), at + "/note", note.frequencies.emplace_back()) ||
          !Seconds(Find(entry, "seconds"), at + "/seconds", note.seconds))
        return false;
      total += note.seconds;
      // Seconds limits one note, this limits the tune: 40 s and then 30 s pass singly, but the
      // second is refused at /notes/1/seconds.
      if (total > kMaxSeconds)
        return Fail(at + "/seconds", "notes that add up to at most 60 seconds", &entry["seconds"]);
    }
    return true;
  }

  // The members every kind takes.
  bool Common(const Json& o, SynthDescription& d) {
    if (const Json* volume = Find(o, "volume")) {
      if (!volume->is_number() || *volume < 0 || *volume > 1)
        return Fail("/volume", "a number from 0 to 1", volume);
      d.volume = volume->get<double>();
    }
    // Without an envelope the defaults remain, a constant level of 1.
    const Json* envelope = Find(o, "envelope");
    if (!envelope) return true;
    if (!envelope->is_object()) return Fail("/envelope", "an object", envelope);
    if (!Known(*envelope, "an envelope", {"attack", "decay", "sustain", "release"}, "/envelope"))
      return false;
    Envelope& e = d.envelope;
    // Pairs each key with the field it fills, so the three times share one check; sustain is a
    // level and has its own range below.
    for (auto [key, out] :
         {std::pair{"attack", &e.attack}, {"decay", &e.decay}, {"release", &e.release}})
      if (const Json* v = Find(*envelope, key)) {
        if (!v->is_number() || *v < 0 || *v > kMaxSeconds)
          return Fail(std::string("/envelope/") + key, "a number of seconds from 0 to 60", v);
        *out = v->get<double>();
      }
    if (const Json* v = Find(*envelope, "sustain")) {
      if (!v->is_number() || *v < 0 || *v > 1)
        return Fail("/envelope/sustain", "a level from 0 to 1", v);
      e.sustain = v->get<double>();
    }
    return true;
  }

  bool Duration(const Json& o, double& out) {
    return Seconds(Find(o, "duration"), "/duration", out);
  }

  bool Seconds(const Json* v, const std::string& at, double& out) {
    // Zero is refused too, because Render divides by a note's seconds.
    if (!v || !v->is_number() || *v <= 0 || *v > kMaxSeconds)
      return Fail(at, "a number of seconds above 0 and at most 60", v);
    out = v->get<double>();
    return true;
  }

  bool Pitch(const Json* v, const std::string& at, double& out) {
    std::optional<double> hz;
    if (v && v->is_number())
      hz = v->get<double>();
    else if (v && v->is_string())
      hz = NoteFrequency(v->get<std::string>());
    // Note names pass the same range test as numbers, so "C0", about 16.35 Hz, is well formed but
    // refused.
    if (!hz || *hz < kMinHz || *hz > kMaxHz)
      return Fail(at, "a pitch from 20 to 20000 Hz or a note name such as \"C5\"", v);
    out = *hz;
    return true;
  }

  bool Wave(const Json& o, SynthDescription& d) {
    const Json* v = Find(o, "waveform");
    // An absent waveform leaves the default sine in place.
    if (!v) return true;
    std::string name = v->is_string() ? v->get<std::string>() : "";
    if (name == "sine")
      d.waveform = Waveform::Sine;
    else if (name == "square")
      d.waveform = Waveform::Square;
    else if (name == "triangle")
      d.waveform = Waveform::Triangle;
    else if (name == "saw")
      d.waveform = Waveform::Saw;
    else
      return Fail("/waveform", "one of sine, square, triangle, saw", v);
    return true;
  }

  // A non-empty array of at most `max` entries.
  bool List(const Json& o, const char* key, size_t max) {
    const Json* v = Find(o, key);
    if (!v || !v->is_array() || v->empty() || v->size() > max)
      return Fail(std::string("/") + key, "a list of 1 to " + std::to_string(max) + " entries", v);
    return true;
  }

  // A misspelt member would otherwise be a silent default. `what` names the object in the
  // message ("a note"); at the top, the members every kind takes are known too.
  bool Known(const Json& o, std::string_view what, std::initializer_list<std::string_view> own,
             const std::string& at = "") {
    std::vector<std::string_view> members(own);
    // An empty `at` means the top level. Inside a note or an envelope, "volume" is therefore an
    // unknown member.
    if (at.empty()) members.insert(members.end(), {"envelope", "volume"});
    for (auto& [key, value] : o.items()) {
      if (at.empty() && key == "kind") continue;
      if (std::find(members.begin(), members.end(), key) != members.end()) continue;
      std::string list;
      for (std::string_view m : members) list += (list.empty() ? "" : ", ") + std::string(m);
      // For example "click.json: /notes/0/len: not a member of a note (those are note, seconds)".
      error = file_ + ": " + at + "/" + key + ": not a member of " + std::string(what) +
              " (those are " + list + ")";
      return false;
    }
    return true;
  }

  // Returns a pointer into the document, valid as long as the document is; null stands for an
  // absent member, which lets callers tell optional from wrong.
  static const Json* Find(const Json& o, const char* key) {
    auto it = o.find(key);
    return it == o.end() ? nullptr : &*it;
  }

  // The result is always false, so that a check can report and return in one statement. A volume
  // of 2 gives "click.json: /volume: expected a number from 0 to 1, got 2".
  bool Fail(const std::string& at, std::string_view expected, const Json* got) {
    error = file_ + ": " + (at.empty() ? "/" : at) + ": expected " + std::string(expected) +
            ", got " + Shown(got);
    return false;
  }

  // The offending value, shortened: a whole list in a message hides the point.
  static std::string Shown(const Json* v) {
    if (!v) return "nothing";
    std::string text = v->dump();
    constexpr size_t kLongest = 60;
    return text.size() <= kLongest ? text : text.substr(0, kLongest) + "...";
  }

  const std::string& file_;
};

}  // namespace

SynthParse ParseSynth(std::string_view json, const std::string& file) {
  std::string error;
  std::optional<Json> root = ParseJsonDocument(json, file, error);
  // Syntax errors are described by ParseJsonDocument; the Parser sees well-formed JSON only.
  if (!root) return {std::nullopt, error};
  Parser parser(file);
  std::optional<SynthDescription> description = parser.Parse(*root);
  return {std::move(description), std::move(parser.error)};
}

// Counts semitones in MIDI numbers, where A4 is 69. "C#5" has semitone 1, so 12 * 6 + 1 = 73, four
// above A4, or about 554.4 Hz. "Cb4" has semitone -1 and gives 59, the same as "B3".
std::optional<double> NoteFrequency(std::string_view name) {
  static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G, from C
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return std::nullopt;
  int semitone = kSemitones[name[0] - 'A'];
  size_t at = 1;
  if (name[at] == '#')
    ++semitone, ++at;
  else if (name[at] == 'b')
    --semitone, ++at;
  // The length is compared first, so "C#", with no octave, is refused before the digit is read.
  if (name.size() != at + 1 || name[at] < '0' || name[at] > '9') return std::nullopt;
  int midi = 12 * (name[at] - '0' + 1) + semitone;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}
