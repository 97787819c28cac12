// A test script (--script FILE) as a test writer may get it wrong: any text,
// run against the real program on a fresh save. A bad line is refused with its
// line number; nothing crashes or hangs. The host runs at most kMaxFrames per
// request: a well-formed script may ask for a long run, which is no fault.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/program_host.h"
#include "app/script_driver.h"
#include "app/session.h"
#include "fuzz/fuzz_support.h"

using namespace bistro;

namespace {

constexpr int kMaxFrames = 90;

class ShortHost : public app::ProgramHost {
 public:
  using ProgramHost::ProgramHost;
  void RunFrames(std::int64_t frames) override { ProgramHost::RunFrames(std::min<std::int64_t>(frames, kMaxFrames)); }
  bool Screenshot(const std::string&, std::string& why) override {
    why = "no screenshots while fuzzing";
    return false;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Init();
  const std::string dir = fuzz::Scratch() + "/save";
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  app::Options options;
  options.headless = true;
  options.dataDir = dir;
  options.configFile = fuzz::Scratch() + "/no-settings.json";
  app::Session session(options);
  std::string why;
  if (!session.Start(why)) return 0;
  const float step = app::Session::kHeadlessStep;
  ShortHost host(session, step, [&] { session.Step(step); });
  std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
  std::ostringstream out;
  app::RunScript(script, "fuzz.script", host, out);
  return 0;
}
