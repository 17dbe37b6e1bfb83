/*
 * Builds meshes from JSON documents or as a plain quad. LoadAsset reads the text and hands it to
 * FromJson, which parses it, lets MeshReader check each value and fill the lists, and then asks
 * Problem whether the lists fit together. The first failure ends the load with an error and no
 * mesh, so a caller never gets a half-filled one. MeshFilter, the component that holds a mesh, is
 * registered here too.
 */
#include "platform/render/Mesh.hpp"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/content/AssetBudget.hpp"
#include "platform/content/ContentLibrary.hpp"
#include "platform/content/JsonDocument.hpp"
#include "platform/content/Reflect.hpp"

namespace {

using Json = nlohmann::json;

// Words a value for the "got" part of a message. Strings, arrays and objects are named by type, so
// a large one does not flood the message; a number reaches the default case and is shown as its
// value.
std::string Describe(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::array:
      return "an array of " + std::to_string(value.size());
    case Json::value_t::object:
      return "an object";
    default:
      return value.dump();
  }
}

// A member name as a JSON pointer token.
std::string Token(const std::string& key) {
  std::string out;
  // Escaping character by character keeps a '~' that was just written from being escaped again:
  // a/b~c becomes a~1b~0c.
  for (char c : key) out += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
  return out;
}

// Reads the members of a mesh document, keeping the first problem as "<file>: <pointer>: ...".
class MeshReader {
 public:
  explicit MeshReader(const std::string& file) : file_(file) {}

  // The document must be an object, which FromJson checks first, since key() throws on other
  // values. An unknown member is an error, so a misspelt name is reported. On failure the mesh may
  // be partly filled and must be dropped.
  bool Read(const Json& document, Mesh& mesh) {
    for (auto it = document.begin(); it != document.end(); ++it)
      if (it.key() != "vertices" && it.key() != "uv" && it.key() != "triangles")
        return Fail(
            "/" + Token(it.key()),
            "expected a member of a mesh (vertices, uv, triangles), got '" + it.key() + "'");
    // Read as three-part points so that Points serves both lists; z stays 0 here and is dropped
    // below.
    std::vector<Vector3> uv;
    if (!Points(document, "vertices", 2, 3, "[x, y, z] points", "[x, y, z] (or [x, y] with z = 0)",
                mesh.vertices) ||
        !Points(document, "uv", 2, 2, "[u, v] points", "[u, v]", uv) ||
        !Indices(document, mesh.triangles))
      return false;
    for (Vector3 t : uv) mesh.uv.push_back(Vector2(t));
    return true;
  }

  std::string error;

 private:
  bool Fail(const std::string& pointer, const std::string& message) {
    error = file_ + ": " + pointer + ": " + message;
    return false;
  }

  // Appends the points of one member to out. fewest and most bound the numbers in each point, and
  // most must not exceed 3, the size of values.
  bool Points(const Json& document, const std::string& key, size_t fewest, size_t most,
              const std::string& points, const std::string& shape, std::vector<Vector3>& out) {
    std::string pointer = "/" + key;
    std::string wanted = "an array of " + points;
    auto member = document.find(key);
    if (member == document.end()) return Fail(pointer, "expected " + wanted + ", got nothing");
    if (!member->is_array())
      return Fail(pointer, "expected " + wanted + ", got " + Describe(*member));
    if (member->size() > AssetBudget::kMeshVertices)
      return Fail(pointer, "expected at most " + std::to_string(AssetBudget::kMeshVertices) + " " +
                               points + ", got " + std::to_string(member->size()));
    for (size_t i = 0; i < member->size(); ++i) {
      const Json& point = (*member)[i];
      std::string at = pointer + "/" + std::to_string(i);
      if (!point.is_array() || point.size() < fewest || point.size() > most)
        return Fail(at, "expected " + shape + ", got " + Describe(point));
      float values[3] = {};  // a missing z is 0
      for (size_t d = 0; d < point.size(); ++d) {
        const Json& value = point[d];
        // The range is checked as a double, before narrowing to float. Written as a negated <=,
        // the test would also refuse a NaN.
        if (!value.is_number() || !(std::fabs(value.get<double>()) <= AssetBudget::kMeshCoordinate))
          return Fail(at + "/" + std::to_string(d),
                      "expected a number from -1000000 to 1000000, got " + Describe(value));
        values[d] = value.get<float>();
      }
      out.push_back({values[0], values[1], values[2]});
    }
    return true;
  }

  bool Indices(const Json& document, std::vector<int>& out) {
    auto member = document.find("triangles");
    std::string wanted = "an array of vertex indices";
    if (member == document.end()) return Fail("/triangles", "expected " + wanted + ", got nothing");
    if (!member->is_array())
      return Fail("/triangles", "expected " + wanted + ", got " + Describe(*member));
    for (size_t i = 0; i < member->size(); ++i) {
      const Json& value = (*member)[i];
      // Accepts 2.0 as 2 and refuses 1.5. The limit keeps the cast to int below defined. A
      // negative whole number passes here and is caught by Problem.
      bool whole = value.is_number() && std::floor(value.get<double>()) == value.get<double>() &&
                   std::fabs(value.get<double>()) <= std::numeric_limits<int>::max();
      if (!whole)
        return Fail("/triangles/" + std::to_string(i),
                    "expected a vertex index, got " + Describe(value));
      out.push_back(static_cast<int>(value.get<double>()));
    }
    return true;
  }

  const std::string& file_;
};

}  // namespace

// Returns the first mismatch between the lists as a pointer and message without the file name, or
// an empty string when they fit. An empty mesh fits.
std::string Mesh::Problem() const {
  const size_t count = vertices.size();
  if (uv.size() != count)
    return "/uv: expected " + std::to_string(count) +
           " texture coordinates (one per vertex), got " + std::to_string(uv.size());
  if (triangles.size() % 3 != 0)
    return "/triangles: expected a multiple of 3 indices, got " + std::to_string(triangles.size());
  for (size_t i = 0; i < triangles.size(); ++i) {
    int index = triangles[i];
    // With 4 vertices, 0 to 3 pass, while 4 and -1 are reported.
    if (index >= 0 && static_cast<size_t>(index) < count) continue;
    // No vertices is a case of its own because count - 1 would wrap round.
    std::string wanted = count == 0 ? "no index (there are no vertices)"
                                    : "a vertex index from 0 to " + std::to_string(count - 1);
    return "/triangles/" + std::to_string(i) + ": expected " + wanted + ", got " +
           std::to_string(index);
  }
  return {};
}

Mesh Mesh::Quad(float width, float height) {
  float x = width * 0.5f, y = height * 0.5f;
  // Centred on the origin: Quad(2, 1) runs from (-1, -0.5) to (1, 0.5). The two triangles share
  // the edge between corners 1 and 2 and both turn clockwise with y up; keep their order alike, or
  // they face opposite ways.
  return {{{-x, -y, 0}, {x, -y, 0}, {-x, y, 0}, {x, y, 0}},
          {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
          {0, 2, 1, 2, 3, 1}};
}

AssetLoad<Mesh> Mesh::LoadAsset(ContentLibrary& library, std::string_view path) {
  ContentLibrary::TextFile file = library.ReadText(path, {".json"});
  if (!file.error.empty()) return {nullptr, file.error};
  return FromJson(file.text, file.name);
}

AssetLoad<Mesh> Mesh::FromJson(std::string_view text, const std::string& file) {
  MeshReader reader(file);
  std::string error;
  std::optional<Json> parsed = ParseJsonDocument(text, file, error);
  if (!parsed) return {nullptr, error};
  const Json& document = *parsed;
  if (!document.is_object())
    return {nullptr, file + ": expected a JSON object at the root, got " + Describe(document)};
  auto mesh = std::make_shared<Mesh>();
  if (!reader.Read(document, *mesh)) return {nullptr, reader.error};
  // Checked only after all lists are read, since "triangles" can be judged only against the final
  // vertex count.
  if (std::string problem = mesh->Problem(); !problem.empty())
    return {nullptr, file + ": " + problem};
  return {std::move(mesh), {}};
}

void MeshFilter::Reflect(TypeBuilder<MeshFilter>& t) { t.Field("mesh", &MeshFilter::mesh); }

REGISTER_COMPONENT(MeshFilter)
