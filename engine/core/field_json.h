// JSON through the field visitor: FieldReader loads a component's fields from
// its JSON object (references are collected as paths for the loader to
// resolve once the whole tree exists), FieldWriter dumps them.
#pragma once

#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/field_json_fwd.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"

namespace bistro {

namespace json_field {

// The codecs here share one contract: Read fills `expected` before it tests the value, and changes
// `out` only when it returns true.
template <>
struct Codec<bool> {
  static bool Read(const Json& j, bool& out, std::string& expected) {
    expected = "a boolean";
    if (!j.is_boolean()) return false;
    out = j.get<bool>();
    return true;
  }
  static Json Write(bool v) { return v; }
};

// "an integer from -2147483648 to 2147483647".
std::string IntegerRangeText(long long lowest, unsigned long long highest);

// An integer must fit its field: 4294967308 is no int, 3.0 is 3, 3.5 is refused.
template <class I>
struct Codec<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
  static bool Read(const Json& j, I& out, std::string& expected) {
    using Limits = std::numeric_limits<I>;
    expected = "an integer";
    // The library's is_number_integer() is also true for unsigned numbers, so this test must come
    // first. It keeps values above the signed 64-bit range from being fetched as long long.
    if (j.is_number_unsigned()) {
      const auto v = j.get<unsigned long long>();
      if (v > static_cast<unsigned long long>(Limits::max())) return OutOfRange(expected);
      out = static_cast<I>(v);
      return true;
    }
    if (j.is_number_integer()) {
      const auto v = j.get<long long>();
      if constexpr (std::is_signed_v<I>) {
        if (v < static_cast<long long>(Limits::min()) || v > static_cast<long long>(Limits::max()))
          return OutOfRange(expected);
      } else {
        // The sign is tested before the cast: for a 64-bit field, -1 would turn into the largest
        // unsigned value and pass the comparison with max().
        if (v < 0 || static_cast<unsigned long long>(v) > static_cast<unsigned long long>(Limits::max()))
          return OutOfRange(expected);
      }
      out = static_cast<I>(v);
      return true;
    }
    if (j.is_number_float()) {
      const double d = j.get<double>();
      // Infinity and NaN are refused here as well as fractions, and `expected` stays "an integer",
      // since the range is not what is wrong.
      if (!std::isfinite(d) || d != std::floor(d)) return false;
      // The field holds [min, 2^digits); both ends are exact doubles.
      const double top = std::ldexp(1.0, Limits::digits);
      const double bottom = std::is_signed_v<I> ? -top : 0.0;
      // For a 32-bit int, top is 2147483648.0, so 2147483647.0 passes and 2147483648.0 does not.
      // Comparing with max() would fail for 64-bit fields, because max() rounds up to 2^63 as a
      // double and 2^63 itself would get through to an overflowing cast.
      if (d < bottom || d >= top) return OutOfRange(expected);
      out = static_cast<I>(d);
      return true;
    }
    return false;
  }
  static Json Write(I v) { return v; }

 private:
  // Replaces the general text with the exact range. It returns false so that Read can refuse the
  // value and set the message in one statement.
  static bool OutOfRange(std::string& expected) {
    expected = IntegerRangeText(static_cast<long long>(std::numeric_limits<I>::min()),
                                static_cast<unsigned long long>(std::numeric_limits<I>::max()));
    return false;
  }
};

// A number must be finite and, read into a float, within the float's range.
template <class R>
bool ReadFinite(const Json& j, R& out) {
  if (!j.is_number()) return false;
  const double d = j.get<double>();
  // The range is tested while the value is still a double: 1e39 is finite there but too large for
  // a float, and converting it would be undefined. For a double field only the first test can
  // refuse a number.
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<R>::max())) return false;
  out = static_cast<R>(d);
  return true;
}

template <class R>
struct Codec<R, std::enable_if_t<std::is_floating_point_v<R>>> {
  static bool Read(const Json& j, R& out, std::string& expected) {
    // The text depends on what was found: a string gives "a number", while 1e39 for a float field
    // gives the text with the limit.
    expected = j.is_number() ? FiniteText() : "a number";
    return ReadFinite(j, out);
  }
  static Json Write(R v) { return v; }
  static const char* FiniteText() {
    return std::is_same_v<R, float> ? "a finite number (at most 3.4e38 either way)" : "a finite number";
  }
};

template <>
struct Codec<std::string> {
  static bool Read(const Json& j, std::string& out, std::string& expected) {
    expected = "a string";
    if (!j.is_string()) return false;
    out = j.get<std::string>();
    return true;
  }
  static Json Write(const std::string& v) { return v; }
};

// `n` finite floats; `what` ("numbers", "Euler angles") names them in `expected`.
bool ReadFloats(const Json& j, int n, float* out, std::string& expected, const char* what = "numbers");

// The vector codecs hand ReadFloats the address of x, which relies on the components lying next to
// each other in memory in the order x, y, z, w.
template <>
struct Codec<Vector2> {
  static bool Read(const Json& j, Vector2& out, std::string& expected) {
    return ReadFloats(j, 2, &out.x, expected);
  }
  static Json Write(const Vector2& v) { return Json::array({v.x, v.y}); }
};
template <>
struct Codec<Vector3> {
  static bool Read(const Json& j, Vector3& out, std::string& expected) {
    return ReadFloats(j, 3, &out.x, expected);
  }
  static Json Write(const Vector3& v) { return Json::array({v.x, v.y, v.z}); }
};
template <>
struct Codec<Vector4> {
  static bool Read(const Json& j, Vector4& out, std::string& expected) {
    return ReadFloats(j, 4, &out.x, expected);
  }
  static Json Write(const Vector4& v) { return Json::array({v.x, v.y, v.z, v.w}); }
};
// Rotations are written as Euler angles in degrees.
template <>
struct Codec<Quaternion> {
  // Only the quaternion is kept, so Write has to work the angles out again, and they need not be
  // the ones that were read.
  static bool Read(const Json& j, Quaternion& out, std::string& expected) {
    Vector3 e;
    if (!ReadFloats(j, 3, &e.x, expected, "Euler angles")) return false;
    out = math::Euler(e);
    return true;
  }
  static Json Write(const Quaternion& q) { return Codec<Vector3>::Write(math::EulerAngles(q)); }
};
// A colour is [r, g, b], [r, g, b, a] (0..1) or "#rrggbb" / "#rrggbbaa".
template <>
struct Codec<Color> {
  static bool Read(const Json& j, Color& out, std::string& expected);
  static Json Write(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }
};

// An enum with a name table is read by name only, and a number is refused. One without a table is
// read as its underlying integer, with that type's range check and messages.
template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static bool Read(const Json& j, E& out, std::string& expected) {
    if constexpr (EnumNames<E>::kDefined) {
      expected = "one of";
      // The list of names grows while the search runs, so a failed search leaves the full list in
      // `expected`, such as: one of "Low" "High". A match returns early with a partial list, which
      // does not matter on success.
      for (auto& [value, name] : EnumNames<E>::Table()) {
        expected += std::string(" \"") + name + "\"";
        if (j.is_string() && j.get<std::string>() == name) {
          out = value;
          return true;
        }
      }
      return false;
    } else {
      std::underlying_type_t<E> v{};
      if (!Codec<std::underlying_type_t<E>>::Read(j, v, expected)) return false;
      out = static_cast<E>(v);
      return true;
    }
  }
  static Json Write(E v) {
    if constexpr (EnumNames<E>::kDefined) {
      for (auto& [value, name] : EnumNames<E>::Table())
        if (value == v) return name;
    }
    // Reached by enums without a table and by values that the table does not hold.
    return static_cast<int>(v);
  }
};

// What kNonNegative may mark: numbers and vectors of them (lists of either are checked element by element).
template <class F>
inline constexpr bool kCanBeNegative = std::is_arithmetic_v<F> && !std::is_same_v<F, bool>;
template <>
inline constexpr bool kCanBeNegative<Vector2> = true;
template <>
inline constexpr bool kCanBeNegative<Vector3> = true;
template <>
inline constexpr bool kCanBeNegative<Vector4> = true;
// Looks through the list to its element type, so lists of lists are covered too.
template <class E, class A>
inline constexpr bool kCanBeNegative<std::vector<E, A>> = kCanBeNegative<E>;

// What kTemplate may mark: references and lists of them.
template <class F>
inline constexpr bool kIsReference = false;
template <class T>
inline constexpr bool kIsReference<Ref<T>> = true;
template <class E, class A>
inline constexpr bool kIsReference<std::vector<E, A>> = kIsReference<E>;

// One negative component is enough: (1, -2, 3) is negative, (0, 0, 0) is not. Unsigned types are
// answered without a comparison.
template <class F>
bool IsNegative(const F& v) {
  if constexpr (std::is_unsigned_v<F>) {
    return false;
  } else if constexpr (std::is_arithmetic_v<F>) {
    return v < 0;
  } else {
    for (int i = 0; i < F::length(); ++i)
      if (v[i] < 0) return true;
    return false;
  }
}

}  // namespace json_field

// A visitor that a component's Fields() calls once per field. A bad value adds an error and the
// visit goes on, so one pass reports all the bad fields of a component. References are only queued
// here; their fields are set when the loader runs the stored assign functions.
class FieldReader {
 public:
  // `where` names the file and object for messages ("Levels/Level1.json: Kitchen/Cooker1").
  FieldReader(const Json& object, std::string where, std::string typeName);

  template <class F>
  void operator()(const char* name, F& field) {
    auto it = object_.find(name);
    // A key that is absent is no error: the field keeps the value it already has.
    if (it == object_.end()) return;
    consumed_.insert(name);
    Read(name, *it, field, false);
  }
  template <class F>
  void operator()(const char* name, F& field, FieldMark mark) {
    static_assert(json_field::kCanBeNegative<F> || json_field::kIsReference<F>,
                  "only numbers, vectors of them and lists of those are non-negative; only references take templates");
    auto it = object_.find(name);
    if (it == object_.end()) return;
    consumed_.insert(name);
    // The template mark travels in a member because only the reference overload of Read uses it,
    // possibly from inside a list. It is cleared after the read, so the next unmarked field does
    // not inherit it.
    wantsTemplate_ = mark == FieldMark::Template;
    Read(name, *it, field, mark == FieldMark::NonNegative);
    wantsTemplate_ = false;
  }

  // Keys of the JSON object that no field took (besides the ones the loader owns).
  std::vector<std::string> UnknownKeys(const std::set<std::string>& loaderKeys) const;
  const std::vector<std::string>& errors() const { return errors_; }
  std::vector<PendingRef>& pendingRefs() { return pending_; }

 private:
  template <class F>
  void Read(const std::string& name, const Json& j, F& field, bool nonNegative) {
    std::string expected;
    // Works on a copy and stores it only after the type and sign checks, so a refused value leaves
    // the field as it was.
    F value = field;
    if (!json_field::Codec<F>::Read(j, value, expected)) return Fail(name, expected);
    if constexpr (json_field::kCanBeNegative<F>) {
      if (nonNegative && json_field::IsNegative(value)) return FailNegative(name, j);
    }
    field = std::move(value);
  }
  template <class T>
  void Read(const std::string& name, const Json& j, Ref<T>& field, bool) {
    if (j.is_null()) {
      field = nullptr;
      return;
    }
    if (!j.is_string()) return Fail(name, "a reference path (string) or null");
    // The function keeps the address of the field, so the component, and the list if the field is
    // an element of one, must stay in place until the reference is resolved. Until then the field
    // holds its earlier value.
    pending_.push_back({name, j.get<std::string>(),
                        [&field](Object* target) { return AssignRef(field, target); }, RefTypeName<T>(),
                        wantsTemplate_});
  }
  template <class E>
  void Read(const std::string& name, const Json& j, std::vector<E>& field, bool nonNegative) {
    if (!j.is_array()) return Fail(name, "an array");
    // The list gets its final size before any element is read. Queued references point at the
    // elements, and growing the list later would move them. An element that is refused stays E{},
    // its error carries its index, as in "name[2]", and the others are still read.
    field.assign(j.size(), E{});
    for (size_t i = 0; i < j.size(); ++i) Read(name + "[" + std::to_string(i) + "]", j[i], field[i], nonNegative);
  }

  void Fail(const std::string& name, const std::string& expected);
  void FailNegative(const std::string& name, const Json& found);

  template <class T>
  static bool AssignRef(Ref<T>& field, Object* target);
  template <class T>
  static std::string RefTypeName();

  // Held by reference, so the JSON object must outlive the reader.
  const Json& object_;
  std::string where_;
  std::string typeName_;
  std::set<std::string> consumed_;
  std::vector<std::string> errors_;
  std::vector<PendingRef> pending_;
  bool wantsTemplate_ = false;  // the field being read is marked kTemplate
};

// Offers the same two call forms as FieldReader, so one Fields() serves both loading and dumping.
// Marks are ignored, as they only restrict what may be read.
class FieldWriter {
 public:
  template <class F>
  void operator()(const char* name, F& field) {
    out_[name] = Write(field);
  }
  template <class F>
  void operator()(const char* name, F& field, FieldMark) {
    out_[name] = Write(field);
  }
  Json& json() { return out_; }

 private:
  template <class F>
  static Json Write(const F& v) {
    return json_field::Codec<F>::Write(v);
  }
  template <class T>
  static Json Write(const Ref<T>& r);
  // Goes back through Write for each element rather than straight to a codec, so a list of
  // references comes out as a list of paths and nested lists work.
  template <class E>
  static Json Write(const std::vector<E>& v) {
    Json a = Json::array();
    for (const E& e : v) a.push_back(Write(e));
    return a;
  }
  Json out_ = Json::object();
};

// The path of an object for messages and dumps ("Level/Kitchen/Cooker1"); defined with GameObject.
std::string ObjectPathOf(const Object* o);
// Resolves a reference target to the first component of the wanted type on its object.
Object* FirstOfTypeOn(Object* target, const std::function<bool(Object*)>& isType);

// The loader may pass any object; the search picks the first match for T on it. When there is
// none, the field is left alone and false reports the failure. The second cast is needed because
// the search returns a plain Object pointer.
template <class T>
bool FieldReader::AssignRef(Ref<T>& field, Object* target) {
  Object* hit = FirstOfTypeOn(target, [](Object* o) { return dynamic_cast<T*>(o) != nullptr; });
  if (!hit) return false;
  field = Ref<T>(dynamic_cast<T*>(hit));
  return true;
}

template <class T>
std::string FieldReader::RefTypeName() {
  // T may be an interface or another type without kTypeName, so the name is used only where it
  // exists and messages otherwise say "component".
  if constexpr (requires { T::kTypeName; })
    return T::kTypeName;
  else
    return "component";
}

template <class T>
Json FieldWriter::Write(const Ref<T>& r) {
  Object* o = r.object();
  // An empty reference is written as null, which FieldReader reads back as an empty one.
  return o ? Json(ObjectPathOf(o)) : Json(nullptr);
}

}  // namespace bistro
