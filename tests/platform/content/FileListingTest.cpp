#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unordered_set>

#include "platform/content/ContentLibrary.hpp"
#include "tests/support/TempDir.hpp"

namespace fs = std::filesystem;

namespace {

void Touch(const fs::path& file) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << "x";
}

// What FindFile says, as one comparable line.
std::string Answer(const ContentLibrary& library, const fs::path& folder, std::string_view relative) {
  ContentLibrary::FoundFile found = library.FindFile(folder, relative);
  if (!found.refused.empty()) return "refused";
  return found.path ? found.path->lexically_relative(folder).generic_string() : "none";
}

// Lists each folder as the page does: one without links, the regular files under it.
void ListOnce(ContentLibrary& library) {
  for (const fs::path& folder : {library.root(), library.artRoot()}) {
    std::error_code ec;
    std::unordered_set<std::string> files;
    bool linked = false;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      if (it->is_symlink(ec)) linked = true;
      else if (it->is_regular_file(ec)) files.insert(it->path().lexically_relative(folder).generic_string());
    }
    if (!ec && !linked) library.UseListing(folder, std::move(files));
  }
}

}  // namespace

// Answers from a listing are the answers of the file system, refusals included.
TEST(FileListingTest, AListedFolderAnswersAsTheFileSystemDoes) {
  TempDir root, art;
  Touch(root.path() / "Sprites/a.png");
  Touch(root.path() / "Sprites/deep/b.svg");
  Touch(art.path() / "Sprites/b.png");
  ContentLibrary asked(root.path(), art.path()), listed(root.path(), art.path());
  ListOnce(listed);
  const struct {
    const fs::path& folder;
    const char* relative;
    const char* expected;
  } cases[] = {
      {root.path(), "Sprites/a.png", "Sprites/a.png"},
      {root.path(), "Sprites/deep/b.svg", "Sprites/deep/b.svg"},
      {root.path(), "Sprites/./a.png", "Sprites/a.png"},
      {root.path(), "Sprites/none.png", "none"},
      {root.path(), "Sprites", "none"},  // a folder is no file
      {root.path(), "Sprites/b.png", "none"},
      {art.path(), "Sprites/b.png", "Sprites/b.png"},
      {root.path(), "../outside.png", "refused"},
      {root.path(), "/etc/passwd", "refused"},
      {root.path(), "", "refused"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Answer(asked, c.folder, c.relative), c.expected) << c.relative;
    EXPECT_EQ(Answer(listed, c.folder, c.relative), c.expected) << c.relative << ", listed";
  }
}

// A link could lead out of the folder: such a folder is not listed, so the link is still refused.
TEST(FileListingTest, AFolderWithALinkKeepsRefusingWhatLeadsOut) {
  TempDir root, outside;
  Touch(outside.path() / "secret.png");
  Touch(root.path() / "Sprites/a.png");
  fs::create_directory_symlink(outside.path(), root.path() / "out");
  ContentLibrary listed(root.path(), root.path());
  ListOnce(listed);
  EXPECT_EQ(Answer(listed, root.path(), "out/secret.png"), "refused");
  EXPECT_EQ(Answer(listed, root.path(), "Sprites/a.png"), "Sprites/a.png");
}
