/*
 * Converts between host values and texts. format_value takes the host value to a plain one with
 * from_host and prints it by kind. parse_value trims the text and hands it to the parser for the
 * kind, which returns a host value or nothing. Numbers go through leading_number and then to_host,
 * while booleans and enumerations yield their host index directly.
 */
#include "framework/params/param_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace fw {
namespace {

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  return text;
}

char lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return lower(x) == lower(y); });
}

// A leading number of type T; `rest` receives what follows it.
template <typename T>
std::optional<T> leading_number(std::string_view text, std::string_view& rest) {
  // from_chars reads a leading minus but refuses a plus, so "+75" has to lose its sign first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars also reads "nan" and "inf", which isfinite turns away. A number too large for T,
  // such as 1e39 for a float, comes back as an error.
  if (error != std::errc{} || !std::isfinite(value)) return std::nullopt;
  rest = text.substr(static_cast<std::size_t>(end - text.data()));
  return value;
}

std::optional<double> parse_float(const Param& param, std::string_view text) {
  std::string_view rest;
  // Parsed as float, the precision format_value prints, so a printed text always leads back to the
  // same number.
  const auto value = leading_number<float>(text, rest);
  if (!value) return std::nullopt;
  rest = trim(rest);
  // The stored unit begins with a space; with both sides trimmed, "75%" and "75 %" match alike.
  if (!rest.empty() && !equal_ignoring_case(rest, trim(param.info().unit))) return std::nullopt;
  return param.to_host(*value);
}

std::optional<double> parse_int(const Param& param, std::string_view text) {
  const ParamInfo& info = param.info();
  if (info.int_text.parse) {
    const auto value = info.int_text.parse(text);
    // A hook's result outside the range is refused, whereas a plain number goes on to to_host and
    // is clamped there.
    if (!value || *value < info.min || *value > info.max) return std::nullopt;
    return param.to_host(*value);
  }
  std::string_view rest;
  const auto value = leading_number<double>(text, rest);
  if (!value || !trim(rest).empty()) return std::nullopt;
  // Rounding comes before the shift to the host domain: "15.6" in the range 3..48 becomes 16, then
  // host value 13.
  return param.to_host(std::round(*value));
}

std::optional<double> parse_bool(std::string_view text) {
  constexpr std::array<std::string_view, 4> kOn = {"on", "true", "yes", "1"};
  constexpr std::array<std::string_view, 4> kOff = {"off", "false", "no", "0"};
  for (auto word : kOn) {
    if (equal_ignoring_case(text, word)) return 1.0;
  }
  for (auto word : kOff) {
    if (equal_ignoring_case(text, word)) return 0.0;
  }
  return std::nullopt;
}

std::optional<double> parse_enum(const Param& param, std::string_view text) {
  const auto& variants = param.info().variants;
  for (std::size_t i = 0; i < variants.size(); ++i) {
    // The display name is compared, not the id, and the variant's position already is the host
    // value.
    if (equal_ignoring_case(text, variants[i].name)) return static_cast<double>(i);
  }
  return std::nullopt;
}

}  // namespace

std::string shortest_text(float value) {
  std::array<char, 32> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), result.ptr);
}

std::string format_value(const Param& param, double host_value) {
  const ParamInfo& info = param.info();
  const double plain = param.from_host(host_value);
  switch (info.kind) {
    case ParamKind::Float:
      // Adding 0 turns -0 into 0, which nobody wants to read.
      return shortest_text(static_cast<float>(plain) + 0.0f) + info.unit;
    case ParamKind::Int: {
      const std::int32_t value = saturate_to_int(plain);
      return info.int_text.format ? info.int_text.format(value) : std::to_string(value);
    }
    case ParamKind::Bool:
      return plain > 0.5 ? "On" : "Off";
    case ParamKind::Enum: {
      // A negative index turns into a huge unsigned number, so the one comparison below rejects
      // both ends and gives an empty text.
      const auto index = static_cast<std::size_t>(saturate_to_int(plain - info.min));
      return index < info.variants.size() ? std::string(info.variants[index].name) : std::string();
    }
  }
  return {};
}

std::optional<double> parse_value(const Param& param, std::string_view text) {
  text = trim(text);
  switch (param.info().kind) {
    case ParamKind::Float:
      return parse_float(param, text);
    case ParamKind::Int:
      return parse_int(param, text);
    case ParamKind::Bool:
      return parse_bool(text);
    case ParamKind::Enum:
      return parse_enum(param, text);
  }
  return std::nullopt;
}

}  // namespace fw
