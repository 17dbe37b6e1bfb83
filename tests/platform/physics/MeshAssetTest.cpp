/*
 * Checks how mesh JSON written by a test is loaded through Resources, and how bad input is
 * reported. The tests write text under Meshes/ or Levels/, load it by a path without the .json
 * ending, then compare the result or the logged errors. Errors() reads what the log has gathered
 * so far, so a test that loads several bad files must clear the log or expect the lines in load
 * order. The later tests go through a Template, so mesh paths inside components are resolved too.
 */
#include <gmock/gmock.h>

#include "platform/physics/Collider2D.hpp"
#include "platform/physics/MeshCollider.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/render/Mesh.hpp"
#include "tests/platform/content/ContentFixture.hpp"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// The uv pairs equal the x and y of the vertices, so a hit at (x, y) on the untransformed triangle
// must report texture coordinates (x, y). The raycast below relies on this.
const char* kTriangle = R"({ "vertices": [[0, 0, 0], [1, 0, 0], [0, 1]],
  "uv": [[0, 0], [1, 0], [0, 1]], "triangles": [0, 1, 2] })";

}  // namespace

class MeshAssetTest : public ContentTest {};

TEST_F(MeshAssetTest, LoadsVerticesTextureCoordinatesAndTriangles) {
  // The third vertex has only two numbers, which is allowed and gives z = 0. The 0.5 in the second
  // shows that a written z is kept.
  Write("Meshes/cover.json", R"({ "vertices": [[0, 0, 0], [1, 0, 0.5], [0, 1]],
    "uv": [[0, 0], [1, 0], [0, 1]], "triangles": [0, 1, 2] })");
  auto mesh = Resources::Load<Mesh>("Meshes/cover");
  ASSERT_TRUE(mesh) << log_.Joined();
  EXPECT_THAT(mesh->vertices, ElementsAre(Vector3(0, 0, 0), Vector3(1, 0, 0.5f), Vector3(0, 1, 0)));
  EXPECT_THAT(mesh->uv, ElementsAre(Vector2(0, 0), Vector2(1, 0), Vector2(0, 1)));
  EXPECT_THAT(mesh->triangles, ElementsAre(0, 1, 2));
  // Compares the pointers, not the contents: a second load has to return the same mesh object.
  EXPECT_EQ(Resources::Load<Mesh>("Meshes/cover"), mesh) << "cached";
}

TEST_F(MeshAssetTest, EachErrorIsOneLineWithFileAndPath) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Several inputs break more than one rule, and the expected text fixes which one is reported.
  // With vertices [[0, 0, 0], [1]] and an empty uv, the malformed vertex is named and the count
  // mismatch is not. The path counts from 0, so /vertices/1 is the second vertex.
  const Case cases[] = {
      {"[1, 2]", "Meshes/bad.json: expected a JSON object at the root, got an array of 2"},
      {R"({ "vertices": [], "triangles": [] })",
       "Meshes/bad.json: /uv: expected an array of [u, v] points, got nothing"},
      {R"({ "vertices": {}, "uv": [], "triangles": [] })",
       "Meshes/bad.json: /vertices: expected an array of [x, y, z] points, got an object"},
      {R"({ "vertices": [[0, 0, 0], [1]], "uv": [], "triangles": [] })",
       "Meshes/bad.json: /vertices/1: expected [x, y, z] (or [x, y] with z = 0), got an array of "
       "1"},
      {R"({ "vertices": [[0, 0, "z"]], "uv": [[0, 0]], "triangles": [] })",
       "Meshes/bad.json: /vertices/0/2: expected a number from -1000000 to 1000000, got a string"},
      {R"({ "vertices": [[0, 0, 1e39]], "uv": [[0, 0]], "triangles": [] })",
       "Meshes/bad.json: /vertices/0/2: expected a number from -1000000 to 1000000, got 1e+39"},
      // Finite in float, yet far enough out to break the scratched-area sums.
      {R"({ "vertices": [[0, 0, 0], [1e30, 0]], "uv": [[0, 0], [1, 0]], "triangles": [] })",
       "Meshes/bad.json: /vertices/1/0: expected a number from -1000000 to 1000000, got 1e+30"},
      {R"({ "vertices": [[0, 0, 0]], "uv": [[-1000001, 0]], "triangles": [] })",
       "Meshes/bad.json: /uv/0/0: expected a number from -1000000 to 1000000, got -1000001"},
      {R"({ "vertices": [[0, 0, 0]], "uv": [[0, 0]], "triangles": [0, 0.5, 0] })",
       "Meshes/bad.json: /triangles/1: expected a vertex index, got 0.5"},
      {R"({ "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "uv": [[0, 0], [1, 0], [0, 1]],
            "triangles": [0, 1, 2, 2, 1, 3] })",
       "Meshes/bad.json: /triangles/5: expected a vertex index from 0 to 2, got 3"},
      {R"({ "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "uv": [[0, 0], [1, 0], [0, 1]],
            "triangles": [0, 1, -1] })",
       "Meshes/bad.json: /triangles/2: expected a vertex index from 0 to 2, got -1"},
      {R"({ "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "uv": [[0, 0], [1, 0]],
            "triangles": [0, 1, 2] })",
       "Meshes/bad.json: /uv: expected 3 texture coordinates (one per vertex), got 2"},
      {R"({ "vertices": [[0, 0, 0]], "uv": [[0, 0]], "triangles": [0, 0] })",
       "Meshes/bad.json: /triangles: expected a multiple of 3 indices, got 2"},
      {R"({ "vertices": [], "uv": [], "triangles": [], "uvs": [] })",
       "Meshes/bad.json: /uvs: expected a member of a mesh (vertices, uv, triangles), got 'uvs'"},
  };
  int version = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A new path each time: a failed load is not cached, but this keeps the cases apart.
    std::string path = "Meshes/bad" + std::to_string(version++);
    Write(path + ".json", c.text);
    // Drops the lines of earlier cases, so that the ElementsAre below proves this load logged
    // exactly one.
    log_.Clear();
    EXPECT_FALSE(Resources::Load<Mesh>(path));
    std::string error = c.error;
    // The table is written for Meshes/bad, so its first 10 characters are swapped for the path
    // really used: "Meshes/bad.json: ..." becomes "Meshes/bad3.json: ..." in the fourth case.
    error.replace(0, std::string("Meshes/bad").size(), path);
    EXPECT_THAT(Errors(), ElementsAre("Cannot load '" + path + "' as a mesh: " + error));
  }
}

TEST_F(MeshAssetTest, TextThatIsNotJsonAndAMissingFileAreReported) {
  Write("Meshes/torn.json", R"({ "vertices": [)");
  EXPECT_FALSE(Resources::Load<Mesh>("Meshes/torn"));
  EXPECT_FALSE(Resources::Load<Mesh>("Meshes/none"));
  // The errors are matched in the order of the two loads. Only the start of the first is fixed,
  // because the JSON parser's own description follows it; the missing file's line is matched
  // whole.
  EXPECT_THAT(Errors(),
              ElementsAre(HasSubstr("Cannot load 'Meshes/torn' as a mesh: Meshes/torn.json: not "
                                    "valid JSON: "),
                          "Cannot load 'Meshes/none' as a mesh: no file Meshes/none.json"));
}

TEST_F(MeshAssetTest, TemplatesAuthorMeshesAndColliders) {
  Write("Meshes/triangle.json", kTriangle);
  // The MeshCollider names no mesh of its own; the MeshFilter beside it does. The 2D colliders sit
  // on a separate object at x = 5, away from the ray cast at the triangle.
  Write("Levels/Erase.json", R"({ "name": "Erase", "children": [
    { "name": "cover", "components": [
      { "type": "MeshFilter", "mesh": "Meshes/triangle" }, { "type": "MeshCollider" } ] },
    { "name": "pick", "transform": { "position": [5, 0, 0] }, "components": [
      { "type": "BoxCollider2D", "size": [2, 1], "offset": [0.5, 0] },
      { "type": "CircleCollider2D", "radius": 0.25, "enabled": false },
      { "type": "PolygonCollider2D", "points": [[0, 0], [1, 0], [0, 1]] } ] } ] })");
  GameObject* level = Instantiate(Resources::Load<Template>("Levels/Erase"));
  ASSERT_TRUE(level);
  EXPECT_THAT(Errors(), ElementsAre());

  RaycastHit hit;
  // The ray runs along +z from z = -10 and meets the plane z = 0 at (0.25, 0.5). That is inside
  // the triangle, since 0.25 + 0.5 is below 1.
  ASSERT_TRUE(Physics::Raycast({{0.25f, 0.5f, -10}, {0, 0, 1}}, hit));
  EXPECT_NEAR(hit.textureCoord.x, 0.25f, 1e-5f);
  EXPECT_NEAR(hit.textureCoord.y, 0.5f, 1e-5f);

  GameObject& pick = level->transform().Find("pick")->gameObject();
  auto* box = pick.GetComponent<BoxCollider2D>();
  EXPECT_EQ(box->size, Vector2(2, 1));
  EXPECT_EQ(box->offset, Vector2(0.5f, 0));
  // GetComponent has to find the collider although the template turned it off.
  EXPECT_FALSE(pick.GetComponent<CircleCollider2D>()->enabled());
  EXPECT_EQ(pick.GetComponent<CircleCollider2D>()->radius, 0.25f);
  EXPECT_EQ(pick.GetComponent<PolygonCollider2D>()->points.size(), 3u);
}

TEST_F(MeshAssetTest, ABrokenMeshPathInATemplateNamesBothFiles) {
  // An index list of three and equal counts of vertices and uv (none) pass the other checks, so
  // only the index itself is wrong. With no vertices there is no valid range to print, hence the
  // separate wording.
  Write("Meshes/broken.json", R"({ "vertices": [], "uv": [], "triangles": [0, 0, 0] })");
  Write("Levels/Erase.json", R"({ "name": "Erase", "components": [
    { "type": "MeshFilter", "mesh": "Meshes/broken" } ] })");
  // A bad mesh path does not make the template fail: it still loads, and the problem shows only in
  // the log. That one line holds the template's file and JSON path first, then the mesh's own
  // error.
  EXPECT_TRUE(Resources::Load<Template>("Levels/Erase"));
  EXPECT_THAT(Errors(),
              ElementsAre(HasSubstr(
                  "Levels/Erase.json: /components/0/mesh: expected a path to a mesh, got "
                  "\"Meshes/broken\": Meshes/broken.json: /triangles/0: expected no index "
                  "(there are no vertices), got 0")));
}
