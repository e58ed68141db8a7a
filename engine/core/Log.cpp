#include "engine/core/Log.h"

#include <algorithm>

#include "engine/core/Print.h"

namespace engine {
namespace {

struct SinkEntry {
  int id;
  Log::Sink sink;
};

struct LogState {
  std::vector<SinkEntry> sinks;
  int nextId = 1;
  bool echo = true;
};

LogState& State() {
  static LogState state;
  return state;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "";
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
  }
  return "";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  LogState& state = State();
  if (state.echo) Print(stderr, std::string(Prefix(level)).append(text).append("\n"));
  const LogLine line{level, std::string(text)};
  // A sink may remove itself while the line is delivered.
  const std::vector<SinkEntry> sinks = state.sinks;
  for (const SinkEntry& entry : sinks) entry.sink(line);
}

int Log::AddSink(Sink sink) {
  LogState& state = State();
  state.sinks.push_back({state.nextId, std::move(sink)});
  return state.nextId++;
}

void Log::RemoveSink(int id) {
  auto& sinks = State().sinks;
  sinks.erase(std::remove_if(sinks.begin(), sinks.end(), [id](const SinkEntry& e) { return e.id == id; }), sinks.end());
}

void Log::SetEchoToStderr(bool echo) { State().echo = echo; }

LogCapture::LogCapture() : id_(Log::AddSink([this](const LogLine& line) { lines_.push_back(line); })) {}

LogCapture::~LogCapture() { Log::RemoveSink(id_); }

bool LogCapture::Contains(std::string_view part) const {
  return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text.find(part) != std::string::npos; });
}

bool LogCapture::Contains(LogLevel level, std::string_view part) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.level == level && l.text.find(part) != std::string::npos; });
}

int LogCapture::Count(LogLevel level) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.level == level; }));
}

namespace {

// A control character (C0, DEL, or C1 in its UTF-8 form) at `at`: how many
// bytes it takes, else 0.
size_t ControlAt(std::string_view text, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  if (byte(at) < 0x20 || byte(at) == 0x7F) return 1;
  if (byte(at) == 0xC2 && at + 1 < text.size() && byte(at + 1) >= 0x80 && byte(at + 1) < 0xA0) return 2;
  return 0;
}

// The bytes of the character at `at`: a lead byte and the continuation bytes after it.
size_t CharacterAt(std::string_view text, size_t at) {
  size_t end = at + 1;
  while (end < text.size() && end - at < 4 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  return end - at;
}

}  // namespace
}  // namespace engine

fmt::format_context::iterator fmt::formatter<engine::LoggedText>::format(const engine::LoggedText& value,
                                                                        format_context& context) const {
  constexpr size_t kMax = engine::LoggedText::kMaxBytes;
  const std::string_view text = value.text;
  bool plain = text.size() <= kMax;
  for (size_t i = 0; plain && i < text.size(); ++i) plain = engine::ControlAt(text, i) == 0;
  if (plain) return formatter<std::string_view>::format(text, context);
  // Control characters shown escaped, so a value cannot drive the terminal;
  // cut at the bound before a character or an escape, not inside one.
  std::string shown;
  size_t at = 0;
  while (at < text.size()) {
    const size_t control = engine::ControlAt(text, at);
    const size_t size = control ? control : engine::CharacterAt(text, at);
    if (shown.size() + (control ? 4 * control : size) > kMax) break;
    for (size_t i = at; i < at + control; ++i)
      shown += fmt::format("\\x{:02x}", static_cast<unsigned>(static_cast<unsigned char>(text[i])));
    if (!control) shown.append(text.substr(at, size));
    at += size;
  }
  if (at < text.size()) shown += fmt::format("... ({} bytes)", text.size());
  return formatter<std::string_view>::format(shown, context);
}
