#pragma once
// Base of every promotion view: shows the ad's media (a looping video, one
// fitted image, or a cross-fading slideshow) in its raw image
// "VideoPlayer", raises the display, click, close and feedback events that
// the client turns into reports and host actions, finds the named parts of
// its template, and hands its group back to fetching when it goes.
//
// The video plays into a temporary render texture of the image's size,
// the player's target texture, which the raw image shows.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/VideoPlayer.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

class FileRes;
class MoreGameGroup;

class MoreGameView : public engine::Behaviour {
 public:
  static constexpr const char* kMultiTexShader = "Tov/UI/MultiTex";

  static engine::Event<MoreGameGroup*, const std::string&> onFeedback;
  static engine::Event<MoreGameGroup*> onDisplay;
  static engine::Event<MoreGameGroup*> onClosed;
  static engine::Event<MoreGameGroup*> onClick;

  // This view's own close callback (splash, interstitial).
  std::function<void()> onInstanceClosed;
  engine::Ref<MoreGameGroup> moreGameGroup;
  // None for an image ad.
  engine::Ref<engine::VideoPlayer> videoPlayer;
  std::vector<std::shared_ptr<engine::Texture>> mTextureSheet;
  std::shared_ptr<engine::Material> mMultiTexMaterial;
  std::shared_ptr<engine::RenderTexture> mVideoRT;
  int mSlideIndex = 0;

  // Marks the group displayed, shows its media and raises onDisplay.
  virtual void Display(MoreGameGroup* group);
  // Destroys the view's object at once, then calls onInstanceClosed, then raises onClosed.
  virtual void Close();
  void Present();
  void Feedback(const std::string& text);
  void SetText(std::string_view nodeName, const std::string& text);

  engine::GameObject* Find(std::string_view name) const;
  static engine::GameObject* Find(const engine::GameObject* parent, std::string_view name);
  // A direct child of that name, else the first found in each child's subtree in order.
  engine::GameObject* FindAll(std::string_view name) const;
  static engine::GameObject* FindAll(const engine::GameObject* parent, std::string_view name);
  template <typename T>
  T* FindComponent(std::string_view name) const {
    return FindComponent<T>(gameObject(), name);
  }
  template <typename T>
  static T* FindComponent(const engine::GameObject* parent, std::string_view name) {
    engine::GameObject* found = FindAll(parent, name);
    return found ? found->GetComponent<T>() : nullptr;
  }

  void PlayContent();
  void SlideImage(float delay);

  void OnDestroy() override;

  // The image file of the cache decoded into a texture, or none (logged)
  // when it is not one or the data folder refuses it (see FileStore).
  static std::shared_ptr<engine::Texture> LoadTexture(const FileRes& image);
  // The video file of the cache as a clip, read through the data folder in
  // the same way, or none (logged).
  static std::shared_ptr<const engine::VideoClip> LoadVideo(const FileRes& video);

 protected:
  MoreGameView() = default;

 private:
  static const bool kResetRegistered;
};
