/*
 * Turns the interface's current state into one line of JSON and writes it when it differs from the
 * last line written. AfterFrame takes the labels from the interface pass and the buttons from a
 * walk of the interface, and the helpers above it filter, measure and escape them. The last line
 * and its time carry over between calls, so one ScreenReport must serve the whole run.
 */
#include "screen_report.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "host/interface_layout.h"
#include "host/render/interface_pass.h"
#include "host/ui.h"

namespace app {
namespace {

constexpr auto kShortestGap = std::chrono::milliseconds(100);

std::string Json(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

std::string Place(const host::PixelRect& r) {
  char place[96];
  std::snprintf(place, sizeof place, "\"x\": %ld, \"y\": %ld, \"w\": %ld, \"h\": %ld",
                std::lround(r.centreX()), std::lround(r.centreY()), std::lround(r.width()),
                std::lround(r.height()));
  return place;
}

// Partly visible is enough; a rectangle that only touches an edge, such as right == 0, is out.
bool OnScreen(const host::PixelRect& r, const host::Interface& ui) {
  return r.right > 0 && r.bottom > 0 && r.left < static_cast<float>(ui.screenWidth) &&
         r.top < static_cast<float>(ui.screenHeight);
}

// The hit may be a child of the button, such as its caption, so the search climbs the parents. A
// null hit gives false.
bool Within(const host::SceneObject* hit, const host::SceneObject& button) {
  for (; hit != nullptr; hit = hit->parent())
    if (hit == &button) return true;
  return false;
}

}  // namespace

void ScreenReport::AfterFrame(host::Engine& engine, std::ostream& out) {
  const Clock::time_point now = Clock::now();
  host::InterfacePass& pass = engine.Get<host::InterfacePass>();
  pass.recordLabels = true;  // from the next frame on
  if (now - written_ < kShortestGap) return;
  std::string line = "{\"scene\": " + std::to_string(engine.activeSceneIndex()) + ", \"labels\": [";
  const char* comma = "";
  const host::Interface& ui = engine.Get<host::Interface>();
  for (const host::DrawnLabel& label : pass.labels()) {
    if (!OnScreen(label.rect, ui)) continue;
    // The parentheses build a std::string first, since `comma` and a literal are both pointers and
    // can't be added.
    line += comma + ("{\"text\": " + Json(label.text) + ", \"path\": " + Json(label.path) + ", " +
                     Place(label.rect) + "}");
    comma = ", ";
  }
  line += "], \"buttons\": [";
  comma = "";
  // Only the buttons a pointer would press at their centre: not covered, not faded out.
  ui.Walk([&](const host::InterfaceElement& e) {
    const host::Button* button = e.object->Get<host::Button>();
    if (button == nullptr || !button->interactable || e.alpha <= 0) return;
    const auto rect = ui.ScreenRectOf(*e.object);
    if (!rect || !OnScreen(*rect, ui) || !Within(ui.HitTest(rect->centreX(), rect->centreY()), *e.object)) return;
    line += comma + ("{\"path\": " + Json(e.object->path()) + ", " + Place(*rect) + "}");
    comma = ", ";
  });
  line += "]}";
  // Places are rounded to whole pixels, so a smaller movement may leave the line equal.
  if (line == last_) return;
  last_ = line;
  // Set only on a write: a change 30 ms after a line waits for the first frame at 100 ms or later,
  // and one undone by then is never reported.
  written_ = now;
  out << "drive: screen " << line << std::endl;
}

}  // namespace app
