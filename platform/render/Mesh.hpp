#pragma once
// Triangle meshes: content assets ("Meshes/cover" from Meshes/cover.json) or made at run time, and
// the component that gives an object its mesh. The JSON form is
//
//   { "vertices": [[x, y, z], ...], "uv": [[u, v], ...], "triangles": [0, 1, 2, ...] }
//
// with one texture coordinate per vertex and three vertex indices per triangle; a vertex [x, y]
// has z = 0.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/Asset.hpp"
#include "platform/math/Vector.hpp"
#include "platform/runtime/Component.hpp"

template <typename T>
class TypeBuilder;

struct Mesh {
  std::vector<Vector3> vertices;
  std::vector<Vector2> uv;     // one per vertex
  std::vector<int> triangles;  // vertex indices, three per triangle

  size_t triangleCount() const { return triangles.size() / 3; }
  // Why the mesh cannot be used, as "<JSON pointer>: expected ..., got ..." ("/triangles/7: ..."),
  // or empty.
  std::string Problem() const;

  // A width x height rectangle centred on the origin in the xy plane, facing -z (the camera);
  // uv (0, 0) at its bottom-left corner and (1, 1) at its top-right.
  static Mesh Quad(float width, float height);

  static constexpr std::string_view kAssetKind = "a mesh";
  static AssetLoad<Mesh> LoadAsset(ContentLibrary& library, std::string_view path);
  // Reads the JSON form; `file` names the text in messages. The first problem found is the error.
  static AssetLoad<Mesh> FromJson(std::string_view text, const std::string& file);
};

// The mesh an object shows: a content asset, or a mesh made at run time
// (`filter->mesh = std::make_shared<const Mesh>(Mesh::Quad(2, 3))`), kept alive by the filter.
class MeshFilter : public Component {
 public:
  std::shared_ptr<const Mesh> mesh;

  static void Reflect(TypeBuilder<MeshFilter>& t);
};
