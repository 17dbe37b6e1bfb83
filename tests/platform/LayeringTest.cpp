// The source folders include each other only as cmake/Layers.txt allows: the layers downward, and
// inside platform/, framework/, levels/ and app/ their folders in the order written there. No
// chain of includes leads from any folder back to itself either. A wrong include means a module
// reaches up to what composes it (as the runtime once reached up to the engine) or sideways into
// a sibling.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Graph = std::map<std::string, std::set<std::string>>;

const fs::path kSource = RIDDLET_SOURCE_DIR;
const std::string kOwn = ".";

// One section of the declared order: the folders inside `root` ("" for the layers themselves)
// and what each may include, directly as written. Inside a layer, "." is the layer's own files.
struct Section {
  std::string root;
  Graph declared;

  std::string Name(const std::string& folder) const {
    return root.empty() ? folder : folder == kOwn ? root : root + "/" + folder;
  }

  // Everything `folder` may include, through the folders it names.
  std::set<std::string> Reach(const std::string& folder) const {
    std::set<std::string> reached;
    std::function<void(const std::string&)> walk = [&](const std::string& from) {
      auto it = declared.find(from);
      if (it == declared.end()) return;
      for (const auto& next : it->second)
        if (reached.insert(next).second) walk(next);
    };
    walk(folder);
    return reached;
  }

  // The breaches of the order in one file of `folder`, as "<file>:<line> includes <path>: <rule>".
  std::vector<std::string> Check(const std::string& folder, const std::string& file, std::istream& in) const {
    // At the top every include names a folder; inside a layer, one without a subfolder names "."
    const std::regex include(root.empty() ? "^\\s*#\\s*include\\s*\"(([A-Za-z0-9_]+)/[^\"]*)\""
                                          : "^\\s*#\\s*include\\s*\"(" + root + "/(?:([A-Za-z0-9_]+)/)?[^\"]*)\"");
    const std::set<std::string> allowed = Reach(folder);
    std::vector<std::string> breaches;
    std::smatch m;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
      ++number;
      if (!std::regex_search(line, m, include)) continue;
      std::string target = m[2].matched ? std::string(m[2]) : kOwn;
      if (target == folder) continue;
      std::string where = file + ":" + std::to_string(number) + " includes " + std::string(m[1]) + ": ";
      if (!declared.count(target)) {
        if (!root.empty()) breaches.push_back(where + Name(target) + " is not in the declared order");
      } else if (!allowed.count(target)) {
        breaches.push_back(where + Name(folder) + " may not include " + Name(target));
      }
    }
    return breaches;
  }
};

// Lines "folder: lower folders..." under "[section]" headers; "#" starts a comment.
std::vector<Section> ParseOrder(std::istream& in) {
  std::vector<Section> sections;
  for (std::string line; std::getline(in, line);) {
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string head;
    if (!(words >> head)) continue;
    if (head.front() == '[') {
      std::string name = head.substr(1, head.size() - 2);
      sections.push_back({name == "layers" ? "" : name, {}});
      continue;
    }
    if (sections.empty() || head.back() != ':') {
      ADD_FAILURE() << "cmake/Layers.txt: '" << line << "' is not 'folder: lower folders...'";
      continue;
    }
    auto& lower = sections.back().declared[head.substr(0, head.size() - 1)];
    for (std::string word; words >> word;) lower.insert(word);
  }
  return sections;
}

std::vector<Section> DeclaredOrder() {
  std::ifstream in(kSource / "cmake" / "Layers.txt");
  EXPECT_TRUE(in) << "cmake/Layers.txt cannot be read";
  return ParseOrder(in);
}

bool IsSource(const fs::path& file) {
  std::string ext = file.extension().string();
  return ext == ".cpp" || ext == ".hpp" || ext == ".h";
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

// The files of `folder` in `section`: the folder's whole tree, or for "." the files directly in
// the layer.
std::vector<fs::path> Sources(const Section& section, const std::string& folder) {
  std::vector<fs::path> files;
  auto add = [&](const fs::directory_entry& entry) {
    if (entry.is_regular_file() && IsSource(entry.path())) files.push_back(entry.path());
  };
  if (folder == kOwn)
    for (const auto& entry : fs::directory_iterator(kSource / section.root)) add(entry);
  else
    for (const auto& entry : fs::recursive_directory_iterator(kSource / section.Name(folder))) add(entry);
  return files;
}

TEST(Layering, EverySourceIncludesOnlyWhatTheOrderAllows) {
  std::vector<Section> sections = DeclaredOrder();
  ASSERT_FALSE(sections.empty());
  ASSERT_EQ(sections.front().root, "") << "cmake/Layers.txt starts with [layers]";
  std::set<std::string> withSection;
  for (const Section& section : sections) {
    EXPECT_TRUE(section.root.empty() || sections.front().declared.count(section.root))
        << "[" << section.root << "] is not a layer";
    withSection.insert(section.root);
  }
  for (const Section& section : sections) {
    EXPECT_EQ(FindCycle(section.declared), "") << "cmake/Layers.txt [" << section.root << "]";
    // Inside a layer every folder must have its place; at the top only the layers are code
    // (content/, tools/, tests/ … are not).
    std::set<std::string> present;
    for (const auto& entry : fs::directory_iterator(kSource / section.root)) {
      std::string name = entry.path().filename().string();
      if (!section.root.empty() && entry.is_regular_file() && IsSource(entry.path())) present.insert(kOwn);
      if (entry.is_directory() && (!section.root.empty() || section.declared.count(name))) present.insert(name);
    }
    for (const auto& [folder, lower] : section.declared) {
      EXPECT_TRUE(present.count(folder)) << section.Name(folder) << " is declared but missing";
      for (const auto& name : lower)
        EXPECT_TRUE(section.declared.count(name)) << section.Name(folder) << " names " << name << ", which has no line";
    }
    for (const auto& folder : present) {
      EXPECT_TRUE(section.declared.count(folder)) << section.Name(folder) << " is not in cmake/Layers.txt";
      // A layer with folders of code inside declares their order.
      if (section.root.empty() && !withSection.count(folder))
        for (const auto& entry : fs::directory_iterator(kSource / folder))
          EXPECT_FALSE(entry.is_directory() && !Sources({folder, {}}, entry.path().filename().string()).empty())
              << entry.path().lexically_relative(kSource).string() << " has no place: cmake/Layers.txt has no [" << folder << "]";
      for (const fs::path& file : Sources(section, folder)) {
        std::ifstream in(file);
        for (const std::string& breach : section.Check(folder, fs::relative(file, kSource).string(), in))
          ADD_FAILURE() << breach;
      }
    }
  }
}

// Between any two folders, at every depth: no chain of includes leads back, through whichever
// layer.
TEST(Layering, NoFolderReachesItselfThroughItsIncludes) {
  const std::regex include("^\\s*#\\s*include\\s*\"([^\"]+)/[^/\"]+\"");
  Graph graph;
  for (const char* layer : {"platform", "common", "framework", "core", "levels", "ui", "app"})
    for (const auto& file : fs::recursive_directory_iterator(kSource / layer)) {
      if (!IsSource(file.path())) continue;
      std::string folder = fs::relative(file.path().parent_path(), kSource).string();
      auto& edges = graph[folder];
      std::ifstream in(file.path());
      std::smatch m;
      for (std::string line; std::getline(in, line);)
        if (std::regex_search(line, m, include) && fs::is_directory(kSource / std::string(m[1])) && m[1] != folder)
          edges.insert(m[1]);
    }
  ASSERT_TRUE(graph.count("platform/runtime") && graph.count("levels/scenery") && graph.count("framework/ads"));
  EXPECT_EQ(FindCycle(graph), "");
}

TEST(Layering, ABreachNamesTheFileTheLineAndTheRule) {
  std::istringstream order(
      "[layers]\nplatform:\ncore: platform\nlevels: core\nui: core  # beside levels\n"
      "[platform]\nruntime:\nengine: runtime\nhaptics: engine\nscript: engine haptics\n"
      "[levels]\n.:\nscenery: .\n");
  std::vector<Section> sections = ParseOrder(order);
  ASSERT_EQ(sections.size(), 3u);
  struct Case {
    size_t section;
    std::string folder, file, text;
    std::vector<std::string> breaches;
  };
  const Case cases[] = {
      {0, "levels", "levels/LevelSwipe.cpp", "#include <vector>\n#include \"ui/Tool.hpp\"\n",
       {"levels/LevelSwipe.cpp:2 includes ui/Tool.hpp: levels may not include ui"}},
      {0, "core", "core/A.cpp", "#include \"levels/B.hpp\"\n", {"core/A.cpp:1 includes levels/B.hpp: core may not include levels"}},
      // Through core, levels reaches the platform; its own files and outside names are no concern.
      {0, "levels", "levels/A.cpp", "#include \"platform/engine/Engine.hpp\"\n#include \"levels/B.hpp\"\n#include \"nlohmann/json.hpp\"\n", {}},
      {1, "haptics", "platform/haptics/Haptics.cpp", "#include \"platform/engine/Engine.hpp\"\n  #  include \"platform/script/StateDump.hpp\"\n",
       {"platform/haptics/Haptics.cpp:2 includes platform/script/StateDump.hpp: platform/haptics may not include platform/script"}},
      {1, "script", "platform/script/S.cpp", "#include \"platform/haptics/Haptics.hpp\"\n#include \"platform/runtime/World.hpp\"\n", {}},
      {1, "engine", "platform/engine/E.cpp", "#include \"platform/nowhere/X.hpp\"\n",
       {"platform/engine/E.cpp:1 includes platform/nowhere/X.hpp: platform/nowhere is not in the declared order"}},
      // Inside a layer, "." is its own files: here they sit below the folder beside them.
      {2, ".", "levels/LevelFind.cpp", "#include \"levels/Mechanics.hpp\"\n#include \"levels/scenery/Motion.hpp\"\n",
       {"levels/LevelFind.cpp:2 includes levels/scenery/Motion.hpp: levels may not include levels/scenery"}},
      {2, "scenery", "levels/scenery/Motion.cpp", "#include \"levels/Mechanics.hpp\"\n#include \"core/LevelBase.hpp\"\n", {}},
  };
  for (const Case& c : cases) {
    std::istringstream text(c.text);
    EXPECT_EQ(sections[c.section].Check(c.folder, c.file, text), c.breaches) << c.file;
  }
}

TEST(Layering, ACycleIsNamed) {
  EXPECT_EQ(FindCycle({{"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}}), "a -> b -> c -> a");
  EXPECT_EQ(FindCycle({{"a", {"b"}}, {"b", {}}, {"c", {"a", "b"}}}), "");
}

}  // namespace
