#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/runtime/Application.hpp"
#include "platform/services/PlatformServices.hpp"
#include "platform/window/DesktopLinks.hpp"
#include "tests/support/TempDir.hpp"

TEST(OpenUrl, HeadlessLogsTheLinkWithoutItsQuery) {
  PlatformEngine engine;
  LogCapture log;
  Application::OpenURL("market://details?id=com.zevra.riddlet");
  // Everything from the question mark on is left out of the log, the fragment included, since a
  // query can carry private values.
  Application::OpenURL("https://example.org/page?token=secret#top");
  EXPECT_EQ(log.Count("Open URL: market://details", LogLevel::Info), 1) << log.Joined();
  EXPECT_EQ(log.Count("Open URL: https://example.org/page", LogLevel::Info), 1);
  EXPECT_FALSE(log.Has("secret"));
}

TEST(OpenUrl, OtherSchemesAndMalformedLinksAreRefusedWithOneErrorEach) {
  PlatformEngine engine;
  int opened = 0;
  engine.application().openLink = [&](const std::string&) { ++opened; };
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "-h", "https:/x",
                          "http://a b", "https://ok\nOpen URL: forged", ""}) {
    // A new capture for each link makes the count of exactly one line apply to that link alone.
    LogCapture log;
    Application::OpenURL(url);
    auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u) << url;
    EXPECT_EQ(lines[0].level, LogLevel::Error) << url;
    EXPECT_NE(lines[0].text.find("only http, https and market links are opened"),
              std::string::npos);
    EXPECT_EQ(lines[0].text.find('\n'), std::string::npos) << "no forged line";
  }
  EXPECT_EQ(opened, 0);
}

// A window run hands the link, as one argument and untouched, to xdg-open found on the PATH.
TEST(OpenUrl, TheDesktopOpenerIsStartedWithoutAShell) {
  TempDir bin;
  std::filesystem::path record = bin.path() / "opened.txt";
  {
    // The inner block closes the stream, so the script is complete on disk before anything starts
    // it.
    std::ofstream script(bin.path() / "xdg-open");
    // The script records the argument count and the first argument, then renames the finished file
    // into place. The wait below looks for the final name, so it cannot read a half-written
    // record.
    script << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << record.string() << ".tmp'\n"
           << "mv '" << record.string() << ".tmp' '" << record.string() << "'\n";
  }
  std::filesystem::permissions(bin.path() / "xdg-open", std::filesystem::perms::owner_all);
  std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (bin.path().string() + ":" + oldPath).c_str(), 1);

  PlatformEngine engine;
  engine.application().openLink = OpenWithDesktop;  // as a window run sets it
  LogCapture log;
  const std::string url = "https://example.org/a?q=$(id>x);b&c=`id`";
  Application::OpenURL(url);
  // The opener runs as a separate process, so its result is polled for, up to 500 * 10 ms = 5 s.
  for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  setenv("PATH", oldPath.c_str(), 1);

  std::ifstream in(record);
  std::string seen((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(seen, "1|" + url) << log.Joined();
  EXPECT_FALSE(std::filesystem::exists(bin.path() / "x"));
}
