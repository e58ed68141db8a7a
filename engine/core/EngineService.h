#pragma once
// A server the frame loop drives (stores, bridge, HTTP, input, physics,
// tweens, animators, UI layout). A layer installs its services into the
// engine; each hook then runs at its step of the frame, and within a step the
// services run in the order of their slots below, whatever the order in which
// they were installed or first used.
namespace engine {

// The fixed places of the services, in frame order. A service names its
// place as `static constexpr ServiceSlot kSlot`; two services never share one.
enum class ServiceSlot {
  // No frame hook: stores, caches and settings.
  Storage,          // platform: preferences store and files
  Device,           // platform: device info and settings
  Resources,        // assets: loaded resources
  TemplateWarnings, // assets: warnings given once per engine
  Quality,          // render: quality level
  RenderSettings,   // render: fog and skybox
  Shaders,          // render: global shader keywords
  RenderTextures,   // render: the temporary render-texture pool
  // Step 3, OnDeliver.
  NativeBridge,     // platform: messages from the native library
  NativeLibrary,    // the program's native library, after the messages it sent are delivered
  Http,             // platform: HTTP completions
  // Step 4, OnInput.
  Input,            // ui: touches and keys become pointer events
  EventSystem,      // ui
  // Step 5, OnPhysicsStep (after FixedUpdate, once per fixed step).
  Physics,
  // Step 8, OnSimulate, then OnTweens.
  Navigation,
  Tweens,
  // Step 9, OnAnimate.
  Animation,        // anim: animators, then solvers
  Particles,        // anim: particle systems, after the animators moved their emitters
  Playback,         // audio: sources and video players
  // Step 10, OnLateFrame (after LateUpdate).
  Canvas,           // ui: canvas placement and layout
  Render,
};

class EngineService {
 public:
  virtual ~EngineService() = default;
  virtual void OnDeliver() {}                  // step 3
  virtual void OnInput() {}                    // step 4
  virtual void OnPhysicsStep(float /*dt*/) {}  // step 5, after FixedUpdate
  virtual void OnSimulate() {}                 // step 8, before the tweens
  virtual void OnTweens() {}                   // step 8
  virtual void OnAnimate() {}                  // step 9
  virtual void OnLateFrame() {}                // step 10, after LateUpdate
};

}  // namespace engine
