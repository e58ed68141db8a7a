#pragma once
// The game state with its bridge up, and the analytics events the native
// side received, unpacked into their parameters in order.
#include <string>
#include <utility>
#include <vector>

#include "data/GameManager.h"
#include "engine/platform/Prefs.h"
#include "shell/ABTestManager.h"
#include "tests/data/EconomyFixture.h"

class TrackFixture : public EconomyFixture {
 public:
  using Params = std::vector<std::pair<std::string, std::string>>;

 protected:
  struct Event {
    std::string name;
    Params params;
  };

  void SetUp() override {
    EconomyFixture::SetUp();
    GameManager::Init();
    native_->ClearCalls();
  }

  // Every game event ("gt_", not the bridge's own) in the order sent.
  std::vector<Event> Events() const {
    std::vector<Event> out;
    for (const auto& call : native_->CallsTo("AnalyticsCustom")) {
      Event event{std::get<std::string>(call.args.at(0)), {}};
      if (!event.name.starts_with("gt_")) continue;
      if (const auto* packed = std::get_if<std::string>(&call.args.at(1))) event.params = Unpack(*packed);
      out.push_back(std::move(event));
    }
    return out;
  }
  std::vector<std::string> EventNames() const {
    std::vector<std::string> names;
    for (const Event& event : Events()) names.push_back(event.name);
    return names;
  }
  // The parameters of the last event of that name; empty when none was sent.
  Params Last(const std::string& name) const {
    const std::vector<Event> events = Events();
    for (auto it = events.rbegin(); it != events.rend(); ++it)
      if (it->name == name) return it->params;
    return {};
  }
  // The three parameters every event ends with.
  static Params Common(int levelNumber = 1) {
    return {{"ABT", ABTestManager::abtValue()}, {"AppTag", kAppTag}, {"play_lev", std::to_string(levelNumber)}};
  }
  static Params WithCommon(Params own, int levelNumber = 1) {
    for (auto& entry : Common(levelNumber)) own.push_back(std::move(entry));
    return own;
  }

 private:
  static Params Unpack(const std::string& packed) {
    std::vector<std::string> parts;
    const std::string separator = "#%#";
    size_t start = 0;
    for (size_t at; (at = packed.find(separator, start)) != std::string::npos; start = at + separator.size())
      parts.push_back(packed.substr(start, at - start));
    parts.push_back(packed.substr(start));
    Params params;
    for (size_t i = 0; i + 1 < parts.size(); i += 2) params.emplace_back(parts[i], parts[i + 1]);
    return params;
  }
};
