/*
 * Converts authored values into vectors, colours, boxes and enum numbers for the codecs declared
 * in the header. The vector and colour parsers share ReadNumbers, which fills a local array whose
 * starting values stand in for omitted trailing numbers; a box reuses the Vector3 parser for both
 * its members. Each parser assigns its result once everything has been read, while ReadEnum hands
 * back a wide integer that the enum codec casts to its own type.
 */
#include "platform/content/FieldCodec.hpp"

#include <array>

#include <nlohmann/json.hpp>

#include "platform/math/ColorText.hpp"

namespace {

// An array of `min` to `max` numbers into `out`; `expected` describes it in messages.
bool ReadNumbers(const AuthoredValue& v, float* out, size_t min, size_t max,
                 std::string_view expected) {
  if (!v.IsArray()) return v.Mismatch(expected);
  // Callers pass arrays of exactly `max` floats, so this check also keeps the loop below inside
  // them.
  if (v.size() < min || v.size() > max) {
    v.Error("expected " + std::string(expected) + ", got " + std::to_string(v.size()) + " numbers");
    return false;
  }
  bool ok = true;
  // The read stands before `&& ok` so that later elements are still checked, and their mistakes
  // reported, after one has failed.
  for (size_t i = 0; i < v.size(); ++i) ok = v.Element(i).ReadFloat(out[i]) && ok;
  return ok;
}

}  // namespace

bool FieldCodec<Vector2>::Parse(const AuthoredValue& v, Vector2& out) {
  float xy[2] = {0, 0};
  if (!ReadNumbers(v, xy, 2, 2, "[x, y]")) return false;
  out = {xy[0], xy[1]};
  return true;
}

bool FieldCodec<Vector3>::Parse(const AuthoredValue& v, Vector3& out) {
  float xyz[3] = {0, 0, 0};
  // With two numbers the third keeps its 0: [3, 4] becomes (3, 4, 0).
  if (!ReadNumbers(v, xyz, 2, 3, "[x, y, z]")) return false;
  out = {xyz[0], xyz[1], xyz[2]};
  return true;
}

bool FieldCodec<Color>::Parse(const AuthoredValue& v, Color& out) {
  constexpr std::string_view expected =
      "a colour ([r, g, b, a] from 0 to 1, or \"#rrggbb\" / \"#rrggbbaa\")";
  if (v.IsString()) {
    std::string text;
    v.ReadString(text);
    if (ParseHexColor(text, out)) return true;
    v.Error("expected " + std::string(expected) + ", got \"" + text + "\"");
    return false;
  }
  // Alpha starts at 1, so [1, 0.5, 0] gives an opaque colour.
  float rgba[4] = {0, 0, 0, 1};
  if (!ReadNumbers(v, rgba, 3, 4, expected)) return false;
  for (size_t i = 0; i < v.size(); ++i) {
    if (rgba[i] < 0 || rgba[i] > 1) {
      v.Element(i).Error("expected a colour channel from 0 to 1, got " +
                         v.Element(i).json().dump());
      return false;
    }
  }
  out = {rgba[0], rgba[1], rgba[2], rgba[3]};
  return true;
}

bool FieldCodec<Bounds>::Parse(const AuthoredValue& v, Bounds& out) {
  if (!v.ExpectObject()) return false;
  v.ReportUnknownMembers({"center", "size"}, "a box");
  // Work on a copy: an absent or null member keeps the value `out` came with, and a mistake in
  // either member leaves `out` untouched.
  Bounds read = out;
  bool ok = true;
  if (auto center = v.Member("center"); center && !center->IsNull())
    ok = FieldCodec<Vector3>::Parse(*center, read.center) && ok;
  if (auto size = v.Member("size"); size && !size->IsNull())
    ok = FieldCodec<Vector3>::Parse(*size, read.size) && ok;
  if (ok) out = read;
  return ok;
}

bool ReadEnum(const AuthoredValue& v, long long& out, long long min, long long max,
              const EnumNameList& names) {
  if (!names.empty() && v.IsString()) {
    std::string text;
    v.ReadString(text);
    for (const auto& [name, value] : names)
      if (name == text) {
        out = value;
        return true;
      }
    std::string known;
    for (const auto& entry : names) known += (known.empty() ? "" : ", ") + std::string(entry.first);
    v.Error("expected one of " + known + " or an integer, got \"" + text + "\"");
    return false;
  }
  // `out` is written before the check against the names, so it may hold a refused number when this
  // returns false. With names for 0 and 2 only, an authored 1 passes the range but is refused
  // below.
  if (!v.ReadInteger(out, min, max)) return false;
  if (names.empty()) return true;
  // A named enum takes only the numbers of its names.
  for (const auto& entry : names)
    if (entry.second == out) return true;
  std::string known;
  for (const auto& entry : names)
    known += (known.empty() ? "" : ", ") + std::to_string(entry.second);
  v.Error("expected one of the values " + known + ", got " + std::to_string(out));
  return false;
}
