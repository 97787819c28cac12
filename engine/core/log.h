// Engine log: plain lines to stderr and, when set, a file. Tests capture lines.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bistro {

enum class LogLevel { Info, Warn, Error };

class Log {
 public:
  static void Info(std::string_view line) { Write(LogLevel::Info, line); }
  static void Warn(std::string_view line) { Write(LogLevel::Warn, line); }
  static void Error(std::string_view line) { Write(LogLevel::Error, line); }
  static void Write(LogLevel level, std::string_view line);

  // Appends to `path` from now on; an empty path closes the file. False if it cannot be opened.
  static bool SetFile(const std::string& path);
  static void SetQuiet(bool quiet);  // no stderr (the file and captures still get lines)
};

// While alive, every logged line is also recorded here (tests read exact texts).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  struct Line {
    LogLevel level;
    std::string text;
  };
  const std::vector<Line>& lines() const { return lines_; }
  bool Contains(std::string_view text) const;
  int Count(LogLevel level) const;
  void Clear() { lines_.clear(); }

 private:
  friend class Log;
  std::vector<Line> lines_;
  LogCapture* previous_;
};

}  // namespace bistro
