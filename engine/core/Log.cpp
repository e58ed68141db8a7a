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

}  // namespace engine

fmt::format_context::iterator fmt::formatter<engine::LoggedText>::format(const engine::LoggedText& value,
                                                                        format_context& context) const {
  constexpr size_t kMax = engine::LoggedText::kMaxBytes;
  if (value.text.size() <= kMax) return formatter<std::string_view>::format(value.text, context);
  // Cut before a character, not inside one.
  size_t cut = kMax;
  while (cut > 0 && (static_cast<unsigned char>(value.text[cut]) & 0xC0) == 0x80) --cut;
  const std::string shown = fmt::format("{}... ({} bytes)", value.text.substr(0, cut), value.text.size());
  return formatter<std::string_view>::format(shown, context);
}
