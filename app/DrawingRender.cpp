/*
 * Turns one SVG of the content pack into a PNG by running rsvg-convert as a child process.
 * RenderDrawing checks the name, resolves both paths through ResolveInside and makes the target
 * folder; Run then starts the converter at the zoom DrawingZoom picks. Run hands back either a
 * reason it could not start or an exit status with the error output, and RenderDrawing folds both
 * into one message, empty when the picture is in place.
 */
#include "app/DrawingRender.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/content/ContentLibrary.hpp"
#include "platform/io/SafePath.hpp"
#include "platform/log/Log.hpp"

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct Ran {
  std::string error;   // set when it could not run
  int status = 0;      // its exit status, or -1 when a signal ended it
  std::string stderrText;
};

// Runs the program with exactly these arguments (no shell), its error output kept.
Ran Run(const std::vector<std::string>& args) {
  Ran ran;
  int pipeEnds[2];
  // Fills error alone and leaves status at 0, so callers must look at error before they read the
  // status.
  if (pipe(pipeEnds) != 0) return {std::string("no pipe: ") + std::strerror(errno)};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end has to go before the read loop: while it is open, read never reports
  // the end of the stream.
  close(pipeEnds[1]);
  if (spawned != 0) {
    close(pipeEnds[0]);
    return {"cannot run " + args[0] + ": " + std::strerror(spawned)};
  }
  char buffer[4096];
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    // Text past the cap is still read, then dropped: left in the pipe it could block the child.
    // The size is tested before the append, so up to 65535 + 4096 bytes can be kept.
    if (ran.stderrText.size() < 65536) ran.stderrText.append(buffer, static_cast<size_t>(n));
  }
  close(pipeEnds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return ran;
}

}  // namespace

std::string_view DrawingZoom(std::string_view drawing) {
  // Backdrops fill the screen with no fine lines: 1.5x would cost 2.25x the memory for nothing.
  return drawing.starts_with("Sprites/Scenes/") ? "1" : "1.5";
}

std::string RenderDrawing(const ContentLibrary& library, const std::string& drawing) {
  constexpr std::string_view kSvg = ".svg";
  if (!drawing.ends_with(kSvg)) return "not a drawing (.svg)";
  SafePathResult source = ResolveInside(library.root(), drawing);
  if (!source.path) return source.error;
  SafePathResult picture =
      ResolveInside(library.artRoot(), drawing.substr(0, drawing.size() - kSvg.size()) + ".png");
  if (!picture.path) return picture.error;
  std::error_code ec;
  fs::create_directories(picture.path->parent_path(), ec);
  if (ec) return "cannot make the folder " + picture.path->parent_path().string() + ": " + ec.message();
  // Rendered beside the picture and moved over it, so a failed render leaves the old one whole.
  fs::path partial = fs::absolute(*picture.path, ec);
  partial += ".part";
  Ran ran = Run({"rsvg-convert", "--zoom", std::string(DrawingZoom(drawing)), "--output", partial.string(),
                 fs::absolute(*source.path, ec).string()});
  if (ran.error.empty() && ran.status != 0) {
    // Without a newline find gives npos and the whole text is kept.
    std::string said = ran.stderrText.substr(0, ran.stderrText.find('\n'));
    ran.error = "rsvg-convert " + (ran.status < 0 ? std::string("was killed") : "failed") +
                (said.empty() ? "" : ": " + Log::Excerpt(said));
  }
  if (ran.error.empty()) fs::rename(partial, *picture.path, ec);
  if (ran.error.empty() && ec) ran.error = "cannot replace " + picture.path->string() + ": " + ec.message();
  // Whatever the failure, no ".part" file should stay behind; the outcome of this removal does not
  // change the message returned.
  if (!ran.error.empty()) fs::remove(partial, ec);
  return ran.error;
}
