/*
 * Maps any accepted spelling of a key to one canonical name through a table keyed by lowercase
 * text. Input and InputFeed both look names up here, so a key fed as "esc" and queried as "Escape"
 * reaches the same map entry.
 */
#include "engine/input/key_names.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

namespace bistro {
namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  // The unsigned char parameter matters: tolower is undefined for negative char values other than
  // EOF.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

const std::unordered_map<std::string, std::string>& Table() {
  // The lambda fills the table once, on the first lookup; afterwards it is const.
  static const std::unordered_map<std::string, std::string> table = [] {
    std::unordered_map<std::string, std::string> t;
    auto add = [&t](const std::string& canonical) { t[Lower(canonical)] = canonical; };
    auto alias = [&t](const std::string& a, const std::string& canonical) { t[Lower(a)] = canonical; };
    for (char c = 'A'; c <= 'Z'; ++c) add(std::string(1, c));
    for (char c = '0'; c <= '9'; ++c) {
      add("Alpha" + std::string(1, c));
      // The bare digit is an alias, so "7" and "alpha7" both give "Alpha7".
      alias(std::string(1, c), "Alpha" + std::string(1, c));
    }
    for (int i = 1; i <= 12; ++i) add("F" + std::to_string(i));
    for (const char* k : {"Escape", "Space", "Return", "Tab", "Backspace", "Delete", "Insert", "Home", "End",
                          "PageUp", "PageDown", "UpArrow", "DownArrow", "LeftArrow", "RightArrow", "LeftShift",
                          "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt", "Minus", "Equals"})
      add(k);
    alias("Esc", "Escape");
    alias("Enter", "Return");
    alias("Up", "UpArrow");
    alias("Down", "DownArrow");
    alias("Left", "LeftArrow");
    alias("Right", "RightArrow");
    return t;
  }();
  return table;
}

}  // namespace

std::optional<std::string> CanonicalKeyName(std::string_view name) {
  // The keys are stored in lowercase, so the query must be lowered too or "Escape" would miss.
  auto it = Table().find(Lower(name));
  if (it == Table().end()) return std::nullopt;
  return it->second;
}

}  // namespace bistro
