// EventsLog: events of the desktop stand-ins, appended to a JSON-lines file
// (one object per line, flushed at once so a killed run keeps its events).
#pragma once

#include <fstream>
#include <string>

#include "engine/core/field_json_fwd.h"

namespace bistro {

class EventsLog {
 public:
  // `<dataDir>/events.jsonl`; empty when dataDir is empty.
  static std::string PathIn(const std::string& dataDir);

  // An empty path writes nothing. A file that cannot be opened warns once.
  explicit EventsLog(std::string path);

  void Append(const Json& event);
  const std::string& path() const { return path_; }
  bool writing() const { return out_.is_open(); }

 private:
  std::string path_;
  std::ofstream out_;
  bool warned_ = false;
};

}  // namespace bistro
