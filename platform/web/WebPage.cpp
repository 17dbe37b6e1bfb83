#include "platform/web/WebPage.hpp"

#include <emscripten/emscripten.h>

#include <algorithm>

#include "platform/engine/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/web/Browser.hpp"

namespace {

enum PointerKind { kDown = 0, kMove = 1, kUp = 2 };

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void riddlet_pointer(int kind, float x, float y) {
  if (!Engine::HasCurrent()) return;
  InputState& input = Engine::Current().input();
  Vector2 at{x, y};
  if (kind == kDown) {
    input.QueuePointerDown(at);
  } else if (kind == kMove) {
    input.QueuePointerMove(at);
  } else {
    input.QueuePointerMove(at);
    input.QueuePointerUp();
  }
}

EMSCRIPTEN_KEEPALIVE void riddlet_key(const char* name, int down) {
  auto key = KeyCodeFromName(name);
  if (key && Engine::HasCurrent()) Engine::Current().input().QueueKey(*key, down != 0);
}

EMSCRIPTEN_KEEPALIVE void riddlet_focus(int on) {
  if (Engine::HasCurrent()) Engine::Current().application().SetFocus(on != 0);
}

}  // extern "C"

WebPage::WebPage(Engine& engine) : engine_(engine) {
  // A new tab of the browser, which does not tell this page what it did.
  engine_.application().openLink = [](const std::string& url) { riddlet_open_url(url.c_str()); };
  riddlet_page_listen();
  RefreshSize();
}

void WebPage::RefreshSize() {
  int w = 1, h = 1;
  riddlet_canvas_size(&w, &h);
  width_ = std::max(w, 1);
  height_ = std::max(h, 1);
  engine_.application().screenWidth = width_;
  engine_.application().screenHeight = height_;
}

void WebPage::Present(const FrameBuffer& frame) {
  rects_.clear();
  for (const PixelRect& area : frame.dirty()) {
    PixelRect r = area.Intersect({0, 0, frame.width(), frame.height()});
    if (!r.Empty()) rects_.insert(rects_.end(), {r.x, r.y, r.width, r.height});
  }
  // Called with no rectangles too: a canvas that lost its pixels is given all of them again.
  riddlet_present(frame.pixels.pixels().data(), frame.width(), frame.height(), rects_.data(),
                  static_cast<int>(rects_.size() / 4));
}

double WebPage::FrameSeconds(double nowMs) {
  double seconds = lastMs_ < 0 ? 1.0 / 60 : (nowMs - lastMs_) / 1000.0;
  lastMs_ = nowMs;
  return std::clamp(seconds, 0.0, 0.25);  // a hidden page must not fast-forward the game
}
