#pragma once
// The engine log: info, warning and error lines, written to stderr and to any
// installed sinks (tests capture lines through a sink).
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// A text value as the log writes it: a long one cut, with its length said,
// so a value from outside input cannot flood the output.
struct LoggedText {
  static constexpr size_t kMaxBytes = 1024;
  std::string_view text;
};

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  using Sink = std::function<void(const LogLine&)>;

  static void Write(LogLevel level, std::string_view text);

  template <typename... Args>
  static void Info(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Info, Format(f, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Warning(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Warning, Format(f, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Error(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Error, Format(f, std::forward<Args>(args)...));
  }
  // A line as the log writes it: each text value capped at LoggedText::kMaxBytes.
  template <typename... Args>
  static std::string Format(fmt::format_string<Args...> f, Args&&... args) {
    return FormatValues(fmt::string_view(f), Logged(args)...);
  }

  // Returns an id for RemoveSink. Sinks run in installation order.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  // When false (tests), lines reach only the sinks.
  static void SetEchoToStderr(bool echo);

 private:
  template <typename T>
  static decltype(auto) Logged(const T& value) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>)
      return LoggedText{std::string_view(value)};
    else
      return (value);
  }
  // The format was checked against the values as given; the text values are capped.
  template <typename... Values>
  static std::string FormatValues(fmt::string_view f, const Values&... values) {
    return fmt::vformat(f, fmt::make_format_args(values...));
  }
};

// Collects every line written while it lives.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& lines() const { return lines_; }
  bool Contains(std::string_view part) const;
  bool Contains(LogLevel level, std::string_view part) const;
  int Count(LogLevel level) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<LogLine> lines_;
  int id_;
};

}  // namespace engine

template <>
struct fmt::formatter<engine::LoggedText> : fmt::formatter<std::string_view> {
  format_context::iterator format(const engine::LoggedText& value, format_context& context) const;
};
