/*
 * Sends each line to the current capture, then stderr, then the log file, each with its own switch
 * in one static state that is built on first use.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <fstream>
#include <iostream>

namespace bistro {
namespace {

struct LogState {
  std::ofstream file;
  bool quiet = false;
  LogCapture* capture = nullptr;
};

LogState& State() {
  static LogState state;
  return state;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "";
    case LogLevel::Warn: return "warning: ";
    case LogLevel::Error: return "error: ";
  }
  return "";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
  LogState& s = State();
  // The capture keeps the bare text and the level; the prefix goes only to stderr and the file.
  if (s.capture) s.capture->lines_.push_back({level, std::string(line)});
  if (!s.quiet) std::cerr << Prefix(level) << line << '\n';
  if (s.file.is_open()) s.file << Prefix(level) << line << '\n' << std::flush;
}

bool Log::SetFile(const std::string& path) {
  LogState& s = State();
  // An ofstream that is already open cannot open another file, so the old one is closed first.
  if (s.file.is_open()) s.file.close();
  if (path.empty()) return true;
  s.file.open(path, std::ios::app);
  return s.file.is_open();
}

void Log::SetQuiet(bool quiet) { State().quiet = quiet; }

// Captures nest: only the innermost gets lines, and its end restores the one before, so they must
// end in reverse order.
LogCapture::LogCapture() : previous_(State().capture) { State().capture = this; }
LogCapture::~LogCapture() { State().capture = previous_; }

bool LogCapture::Contains(std::string_view text) const {
  for (const Line& l : lines_)
    if (l.text.find(text) != std::string::npos) return true;
  return false;
}

int LogCapture::Count(LogLevel level) const {
  int n = 0;
  for (const Line& l : lines_) n += l.level == level;
  return n;
}

}  // namespace bistro
