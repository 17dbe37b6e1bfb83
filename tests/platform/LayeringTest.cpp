// The source folders depend on each other downward only: no chain of #includes leads from a
// folder back to itself. A cycle means a module reaches up to what composes it (as the runtime
// once reached up to the engine).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Graph = std::map<std::string, std::set<std::string>>;

// Folder -> the folders among `folders` its sources include. `root` is where the folders are
// in the source tree ("platform", or "" for the layers), as the includes name them.
Graph IncludeGraph(const std::string& root, const std::vector<std::string>& folders) {
  const fs::path base = fs::path(RIDDLET_SOURCE_DIR) / root;
  const std::regex include("^#include \"" + (root.empty() ? "" : root + "/") + "([a-z]+)/");
  Graph graph;
  for (const std::string& name : folders) {
    auto& edges = graph[name];
    for (const auto& file : fs::recursive_directory_iterator(base / name)) {
      std::string ext = file.path().extension().string();
      if (ext != ".cpp" && ext != ".hpp") continue;
      std::ifstream in(file.path());
      std::smatch m;
      for (std::string line; std::getline(in, line);)
        if (std::regex_search(line, m, include) && m[1] != name &&
            std::find(folders.begin(), folders.end(), m[1]) != folders.end())
          edges.insert(m[1]);
    }
  }
  return graph;
}

// One cycle as "a -> b -> a", or empty.
std::string FindCycle(const Graph& graph) {
  std::map<std::string, int> state;  // 1: on the path, 2: done
  std::vector<std::string> path;
  std::string found;
  std::function<void(const std::string&)> visit = [&](const std::string& node) {
    state[node] = 1;
    path.push_back(node);
    auto it = graph.find(node);
    if (it != graph.end())
      for (const auto& next : it->second) {
        if (!found.empty()) break;
        if (state[next] == 1) {
          for (auto p = std::find(path.begin(), path.end(), next); p != path.end(); ++p) found += *p + " -> ";
          found += next;
        } else if (state[next] == 0) {
          visit(next);
        }
      }
    path.pop_back();
    state[node] = 2;
  };
  for (const auto& [node, edges] : graph)
    if (state[node] == 0 && found.empty()) visit(node);
  return found;
}

TEST(Layering, ModulesOfThePlatformIncludeDownwardOnly) {
  std::vector<std::string> modules;
  for (const auto& entry : fs::directory_iterator(fs::path(RIDDLET_SOURCE_DIR) / "platform"))
    if (entry.is_directory()) modules.push_back(entry.path().filename().string());
  Graph graph = IncludeGraph("platform", modules);
  ASSERT_TRUE(graph.count("runtime") && graph.count("engine"));
  EXPECT_EQ(FindCycle(graph), "");
}

TEST(Layering, LayersIncludeDownwardOnly) {
  Graph graph = IncludeGraph("", {"platform", "common", "framework", "core", "levels", "ui", "app"});
  EXPECT_EQ(FindCycle(graph), "");
  EXPECT_TRUE(graph["platform"].empty()) << "the runtime knows no game";
}

TEST(Layering, ACycleIsNamed) {
  EXPECT_EQ(FindCycle({{"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}}), "a -> b -> c -> a");
  EXPECT_EQ(FindCycle({{"a", {"b"}}, {"b", {}}, {"c", {"a", "b"}}}), "");
}

}  // namespace
