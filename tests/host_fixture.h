#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "host/engine.h"
#include "host/process_state.h"
#include "host_kinematic/kinematic_physics.h"

namespace test {

// A fresh host for each test: in-memory preferences, kinematic physics, captured log and every
// static field of the game back at its initial value.
class HostTest : public ::testing::Test {
 protected:
  HostTest() {
    host::ResetProcessState();
    host::EngineServices services;
    services.physics = std::make_unique<host::KinematicPhysics>();
    engine = std::make_unique<host::Engine>(std::move(services));
    log = std::make_unique<host::LogCapture>(engine->log());
  }
  ~HostTest() override {
    log.reset();
    engine.reset();
    host::ResetProcessState();
  }

  // Runs `frames` frames of `seconds` each.
  void Frames(int frames, float seconds = 1.0f / 60.0f) {
    for (int i = 0; i < frames; ++i) engine->Step(seconds);
  }
  host::SceneObject& Object(const char* name, host::SceneObject* parent = nullptr) {
    return engine->CreateObject(name, parent);
  }
  std::vector<std::string> Errors() const { return log->Texts(host::LogLevel::kError); }
  std::vector<std::string> Infos() const { return log->Texts(host::LogLevel::kInfo); }
  // The scripts' traces (the debug level the console leaves out by default).
  std::vector<std::string> Debugs() const { return log->Texts(host::LogLevel::kDebug); }

  std::unique_ptr<host::Engine> engine;
  std::unique_ptr<host::LogCapture> log;
};

}  // namespace test
