#include "engine/core/json_parse.h"

#include <utility>

namespace bistro {
namespace {

constexpr size_t kMostTooDeepReported = 4;

// Builds the value from the parser's events, as the library's own builder
// does, but stops descending at the bound: a container past it is skipped
// whole (its events are counted off) and its place is recorded.
class BoundedBuilder {
 public:
  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  BoundedBuilder(JsonParse& out, int maxDepth) : out_(out), maxDepth_(maxDepth) {}

  bool null() { return Scalar(Json(nullptr)); }
  bool boolean(bool v) { return Scalar(Json(v)); }
  bool number_integer(number_integer_t v) { return Scalar(Json(v)); }
  bool number_unsigned(number_unsigned_t v) { return Scalar(Json(v)); }
  bool number_float(number_float_t v, const string_t&) { return Scalar(Json(v)); }
  bool string(string_t& v) {
    if (skipped_ == 0 && !frames_.empty() && frames_.back().key == "name") frames_.back().name = v;
    return Scalar(Json(std::move(v)));
  }
  bool binary(binary_t& v) { return Scalar(Json::binary(std::move(v))); }
  bool start_object(std::size_t) { return Open(Json::object()); }
  bool start_array(std::size_t) { return Open(Json::array()); }
  bool key(string_t& k) {
    if (skipped_ == 0) frames_.back().key = k;
    return true;
  }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  template <class Exception>
  bool parse_error(std::size_t, const std::string&, const Exception& e) {
    out_.syntaxError = e.what();
    return false;
  }

 private:
  struct Frame {
    Json* value;
    std::string key;    // the member being read (objects)
    size_t index = 0;   // the elements placed so far (arrays)
    std::string name;   // its "name" member, once read
  };

  // How `f` names the value it is reading now: the member's key, or "[i]" for the element last placed.
  static std::string LabelIn(const Frame& f) {
    return f.value->is_array() ? "[" + std::to_string(f.index - 1) + "]" : f.key;
  }
  Json* Place(Json v) {
    if (frames_.empty()) {
      out_.value = std::move(v);
      return &out_.value;
    }
    Json& parent = *frames_.back().value;
    if (parent.is_array()) {
      parent.push_back(std::move(v));
      return &parent.back();
    }
    Json& slot = parent[frames_.back().key];
    slot = std::move(v);
    return &slot;
  }
  bool Scalar(Json v) {
    if (skipped_ > 0) return true;
    if (!frames_.empty() && frames_.back().value->is_array()) ++frames_.back().index;
    Place(std::move(v));
    return true;
  }
  bool Open(Json container) {
    if (skipped_ > 0) {
      ++skipped_;
      return true;
    }
    if (!frames_.empty() && frames_.back().value->is_array()) ++frames_.back().index;
    if (static_cast<int>(frames_.size()) >= maxDepth_) {
      if (out_.tooDeep.size() < kMostTooDeepReported) {
        JsonTooDeep at;
        for (const Frame& f : frames_) {
          at.keys.push_back(LabelIn(f));
          if (!f.name.empty()) at.names.push_back(f.name);
        }
        out_.tooDeep.push_back(std::move(at));
      }
      skipped_ = 1;
      return true;
    }
    Json* placed = Place(std::move(container));
    frames_.push_back({placed, {}, 0, {}});
    return true;
  }
  bool Close() {
    if (skipped_ > 0)
      --skipped_;
    else
      frames_.pop_back();
    return true;
  }

  JsonParse& out_;
  const int maxDepth_;
  std::vector<Frame> frames_;
  long long skipped_ = 0;  // depth inside a skipped container
};

}  // namespace

JsonParse ParseJson(std::string_view text, bool ignoreComments, int maxDepth) {
  JsonParse out;
  BoundedBuilder builder(out, maxDepth);
  if (!Json::sax_parse(text, &builder, Json::input_format_t::json, /*strict=*/true, ignoreComments)) {
    if (out.syntaxError.empty()) out.syntaxError = "not valid JSON";
    out.value = Json(Json::value_t::discarded);
    out.tooDeep.clear();
  }
  return out;
}

std::string JsonKeyPath(const std::vector<std::string>& keys) {
  std::string path;
  for (const std::string& k : keys) {
    if (!path.empty() && (k.empty() || k[0] != '[')) path += '.';
    path += k;
  }
  return path;
}

std::string JsonTooDeepText(int maxDepth) { return "nested more than " + std::to_string(maxDepth) + " levels deep"; }

}  // namespace bistro
