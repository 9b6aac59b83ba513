/*
 * Acts as a renderer that draws no geometry: it remembers one clear colour for each target and one
 * for the screen. BeginFrame takes over the screen size and sample count, Draw records a colour,
 * and ReadBack fills an image with it.
 */
#include <cmath>
#include <unordered_map>

#include "host/render/render_backend.h"
#include "host/render/renderer.h"

namespace host {
namespace {

uint8_t Byte(float channel) {
  float c = channel < 0 ? 0 : channel > 1 ? 1 : channel;
  return static_cast<uint8_t>(std::lround(c * 255.0f));
}

class NoneBackend : public RenderBackend {
 public:
  const char* name() const override { return "none"; }
  void BeginFrame(const QualitySettings& quality, Screen& screen) override {
    quality_samples_ = quality.antiAliasing() > 1 ? quality.antiAliasing() : 1;
    // A pending request is applied before the size is read below, so that a resize takes effect in
    // the same frame.
    if (auto r = screen.TakeRequest()) screen.SetCurrent(r->width, r->height, r->fullScreen);
    screen_width_ = screen.width();
    screen_height_ = screen.height();
  }
  void Draw(const RenderView& view) override {
    Colour c = view.clearMode == ClearMode::kSky ? view.settings->skyHorizon : view.clearColour;
    // Nothing is recorded in this mode, so the colour from an earlier view stays.
    if (view.clearMode == ClearMode::kNothing) return;
    const RenderTarget* t = view.target->get();
    Entry& e = t ? targets_[t->id()] : screen_;
    e.colour = c;
    e.drawn = true;
  }
  RgbImage ReadBack(const RenderTarget* target) override {
    int w = target ? target->width() : screen_width_;
    int h = target ? target->height() : screen_height_;
    RgbImage image(w, h);
    const Entry* e = &screen_;
    if (target) {
      auto it = targets_.find(target->id());
      e = it == targets_.end() ? nullptr : &it->second;
    }
    // Without a recorded clear, the image goes back as constructed, at the right size.
    if (e == nullptr || !e->drawn) return image;
    uint8_t rgb[3] = {Byte(e->colour.r), Byte(e->colour.g), Byte(e->colour.b)};
    auto px = image.pixels();
    for (size_t i = 0; i < px.size(); ++i) px[i] = rgb[i % 3];
    return image;
  }
  int Samples(const RenderTarget* target) override {
    // Zero on a target means follow the quality setting: with quality at 4, targets of 0, 1 and 2
    // give 4, 1 and 2.
    if (target == nullptr || target->antiAliasing() == 0) return quality_samples_;
    return target->antiAliasing() > 1 ? target->antiAliasing() : 1;
  }

 private:
  struct Entry {
    Colour colour;
    bool drawn = false;
  };
  Entry screen_;
  std::unordered_map<uint64_t, Entry> targets_;
  int screen_width_ = 1280, screen_height_ = 720, quality_samples_ = 1;
};

}  // namespace

std::unique_ptr<RenderBackend> MakeNoneBackend() { return std::make_unique<NoneBackend>(); }

}  // namespace host
