/*
 * Opens one file for appending at construction and writes each event to it as a line of JSON.
 * Failures to open or write become a warning, and Append does nothing when no file is open.
 */
#include "platform/events_log.h"

#include <filesystem>
#include <system_error>

#include "engine/core/field_json.h"
#include "engine/core/log.h"

namespace bistro {

std::string EventsLog::PathIn(const std::string& dataDir) {
  if (dataDir.empty()) return "";
  return (std::filesystem::path(dataDir) / "events.jsonl").string();
}

EventsLog::EventsLog(std::string path) : path_(std::move(path)) {
  if (path_.empty()) return;
  std::error_code ec;
  std::filesystem::path parent = std::filesystem::path(path_).parent_path();
  // The error code keeps a failure from throwing; a missing folder then shows up as the failed
  // open below.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  out_.open(path_, std::ios::app);
  if (!out_.is_open()) {
    Log::Warn("events: cannot open " + path_ + " for writing; events of this run are not kept");
    warned_ = true;
  }
}

void EventsLog::Append(const Json& event) {
  if (!out_.is_open()) return;
  // Replacement characters instead of an exception for text that is not UTF-8.
  out_ << event.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
  out_.flush();
  // Checked after the flush, since buffered output may fail only then.
  if (!out_ && !warned_) {
    Log::Warn("events: writing " + path_ + " failed; later events may be lost");
    warned_ = true;
  }
}

}  // namespace bistro
