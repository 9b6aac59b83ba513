#pragma once

#include <string>

#include "host/engine.h"
#include "host/ui.h"

namespace content::ui {

// Small makers for interface elements; positions are canvas units (1920 x 1080, centre 0).

inline host::SceneObject& Element(host::Engine& engine, const std::string& name,
                                  host::SceneObject& parent, host::Vec3 at = {}) {
  host::SceneObject& o = engine.CreateObject(name, &parent);
  o.SetLocalPosition(at);
  return o;
}

inline host::Text& Label(host::Engine& engine, const std::string& name, host::SceneObject& parent,
                         const std::string& text, host::Vec3 at = {}) {
  auto& label = Element(engine, name, parent, at).Add<host::Text>();
  label.text = text;
  return label;
}

// A button with a caption; the click calls `operation` on `target`.
template <class T, class Owner>
host::Button& Button(host::Engine& engine, const std::string& name, host::SceneObject& parent,
                     const std::string& caption, T& target, void (Owner::*operation)(),
                     host::Vec3 at = {}) {
  host::SceneObject& o = Element(engine, name, parent, at);
  o.Add<host::Image>().colour = {0.15f, 0.17f, 0.22f, 0.9f};
  auto& button = o.Add<host::Button>();
  button.AddListener(target, operation);
  Label(engine, "Caption", o, caption);
  return button;
}

}  // namespace content::ui
