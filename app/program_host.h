// The script driver's view of the running program (headless or windowed).
#pragma once

#include <functional>

#include "app/script_driver.h"
#include "app/session.h"

namespace bistro::app {

class ProgramHost : public ScriptHost {
 public:
  // `stepFrame` runs one frame (the window also draws and pumps events).
  ProgramHost(Session& session, float step, std::function<void()> stepFrame)
      : session_(session), step_(step), stepFrame_(std::move(stepFrame)) {}

  World& world() override { return session_.world(); }
  float frameStep() const override { return step_; }
  void RunFrames(std::int64_t frames) override;
  void SetStick(float x, float y) override;
  void Touch(float x, float y, bool down) override;
  void SetKey(const std::string& key, bool held) override;
  bool Tap(const std::string& path, std::string& why) override;
  bool LoadScene(const std::string& name, std::string& why) override;
  bool Screenshot(const std::string& file, std::string& why) override;
  bool Stopping() const override;

  // The window installs its screenshot writer here.
  std::function<bool(const std::string& file, std::string& why)> screenshot;

 private:
  Session& session_;
  float step_;
  std::function<void()> stepFrame_;
};

}  // namespace bistro::app
