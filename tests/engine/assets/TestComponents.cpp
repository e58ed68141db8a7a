/*
 * Lets template data fill the probe components by name and records the order in which HookProbe's
 * hooks run. Each registration ties a string key to a member, so a key has to stay in step with
 * the templates that use it. The hooks append one line each to a single static list, which keeps
 * their order across different probes.
 */
#include "TestComponents.h"

#include <stdexcept>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"

namespace engine {

// One list for all probes, and the hooks only append to it, so a test that compares the whole list
// has to start from an empty one.
std::vector<std::string> HookProbe::events;

void HookProbe::Awake() {
  // What a creation hook may rely on: its references and its placement.
  std::string reach;
  // With a peer on an object named B this adds " peer=B". The suffix marks a peer whose object
  // does not give back a HookProbe when asked for one.
  if (peer) reach += " peer=" + peer->name() + (peer->gameObject()->GetComponent<HookProbe>() ? "" : "(no component)");
  if (!transform()->parent() && !gameObject()->scene()) reach += " unplaced";
  if (!find.empty()) reach += GameObject::Find(find) ? " found=" + find : " missing=" + find;
  // Recorded before the throw below, so a probe with fail set still leaves its Awake line.
  events.push_back("Awake " + name() + reach);
  if (fail) throw std::runtime_error("probe failed on purpose");
}
void HookProbe::OnEnable() { events.push_back("OnEnable " + name()); }
void HookProbe::Start() { events.push_back("Start " + name()); }
void HookProbe::OnDestroy() { events.push_back("OnDestroy " + name()); }

ENGINE_REGISTER_CLASS(FieldProbe, Behaviour) {
  c.Field("count", &FieldProbe::count, {-1000, 1000, -1});
  c.Field("small", &FieldProbe::small, {0, 255});
  c.Field("speed", &FieldProbe::speed, {-1000, 1000, -1});
  c.Field("precise", &FieldProbe::precise, {-1000, 1000});
  c.Field("flag", &FieldProbe::flag);
  c.Field("label", &FieldProbe::label);
  c.Field("size", &FieldProbe::size);
  c.Field("offset", &FieldProbe::offset);
  c.Field("weights", &FieldProbe::weights);
  c.Field("tint", &FieldProbe::tint);
  c.Field("turn", &FieldProbe::turn);
  c.Field("mode", &FieldProbe::mode);
  c.Field("numbers", &FieldProbe::numbers);
  c.Field("modes", &FieldProbe::modes);
  c.Field("names", &FieldProbe::names);
  c.Field("point", &FieldProbe::point);
  c.Field("points", &FieldProbe::points);
  c.Field("wave", &FieldProbe::wave);
  c.Field("text", &FieldProbe::text);
  c.Field("prefab", &FieldProbe::prefab);
  c.Field("texts", &FieldProbe::texts);
}

ENGINE_REGISTER_CLASS(BaseWidget, Behaviour) {}
ENGINE_REGISTER_CLASS(FancyWidget, BaseWidget) {}

ENGINE_REGISTER_CLASS(RefHolder, Behaviour) {
  c.Field("target", &RefHolder::target);
  c.Field("widget", &RefHolder::widget);
  c.Field("place", &RefHolder::place);
  c.Field("rect", &RefHolder::rect);
  c.Field("widgets", &RefHolder::widgets);
  c.Field("objects", &RefHolder::objects);
}

ENGINE_REGISTER_CLASS(HookProbe, Behaviour) {
  c.Field("peer", &HookProbe::peer);
  c.Field("find", &HookProbe::find);
  c.Field("fail", &HookProbe::fail);
}

}  // namespace engine
