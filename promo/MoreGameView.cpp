/*
 * Puts a group's media on screen and reports what happens to it through static events shared by
 * all views. Display stores the group, then PlayContent picks one of three paths: a looping clip
 * drawn into a temporary render texture, a single fitted image, or several images that SlideImage
 * fades through, each fade starting the next when it completes. Node lookups by name tolerate
 * missing nodes, so a template may leave parts out. Close destroys the view, and OnDestroy returns
 * the group to Waiting and gives up the textures.
 */
#include "promo/MoreGameView.h"

#include <ext/stdio_filebuf.h>

#include <algorithm>
#include <filesystem>
#include <istream>
#include <optional>
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/FileStore.h"
#include "engine/platform/PersistentStorage.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "promo/MoreGameGroup.h"
#include "promo/MoreGameRules.h"

engine::Event<MoreGameGroup*, const std::string&> MoreGameView::onFeedback;
engine::Event<MoreGameGroup*> MoreGameView::onDisplay;
engine::Event<MoreGameGroup*> MoreGameView::onClosed;
engine::Event<MoreGameGroup*> MoreGameView::onClick;
// The events are static and outlive any view, so a process reset has to drop their subscribers.
// Initializing this constant is what registers the reset.
const bool MoreGameView::kResetRegistered = engine::Engine::AddProcessReset([] {
  onFeedback.Clear();
  onDisplay.Clear();
  onClosed.Clear();
  onClick.Clear();
});

void MoreGameView::Display(MoreGameGroup* group) {
  // The group is stored first because PlayContent reads it from the member. onDisplay comes last,
  // when the media is already set up.
  moreGameGroup = group;
  group->SetState(MoreGameState::Displaying);
  PlayContent();
  onDisplay.Raise(group);
}

void MoreGameView::Close() {
  // Everything needed after the destruction is taken into locals first: this view is gone once
  // DestroyImmediate returns, and no member may be touched from there on.
  MoreGameGroup* group = moreGameGroup.Get();
  std::function<void()> closed = std::move(onInstanceClosed);
  engine::DestroyImmediate(gameObject());
  if (closed) closed();
  onClosed.Raise(group);
}

void MoreGameView::Present() { onClick.Raise(moreGameGroup.Get()); }

void MoreGameView::Feedback(const std::string& text) { onFeedback.Raise(moreGameGroup.Get(), text); }

void MoreGameView::SetText(std::string_view nodeName, const std::string& text) {
  if (auto* label = FindComponent<engine::Text>(nodeName)) label->SetText(text);
}

engine::GameObject* MoreGameView::Find(std::string_view name) const { return Find(gameObject(), name); }

// Looks at direct children only and returns the first whose name matches exactly. A null parent
// gives null, which lets lookups be chained without checks.
engine::GameObject* MoreGameView::Find(const engine::GameObject* parent, std::string_view name) {
  if (!parent) return nullptr;
  for (engine::Transform* child : parent->transform()->children())
    if (child->gameObject()->name() == name) return child->gameObject();
  return nullptr;
}

engine::GameObject* MoreGameView::FindAll(std::string_view name) const { return FindAll(gameObject(), name); }

// Depth first after the direct children, so the nearest match does not always win: with A/B/x and
// C/x under the parent, A's subtree is searched first and A/B/x is returned. The parent itself is
// not matched.
engine::GameObject* MoreGameView::FindAll(const engine::GameObject* parent, std::string_view name) {
  if (engine::GameObject* direct = Find(parent, name)) return direct;
  if (!parent) return nullptr;
  for (engine::Transform* child : parent->transform()->children())
    if (engine::GameObject* found = FindAll(child->gameObject(), name)) return found;
  return nullptr;
}

std::shared_ptr<engine::Texture> MoreGameView::LoadTexture(const FileRes& image) {
  // No more than an ad's media may hold; anything but a regular file of the cache is refused.
  const std::optional<std::vector<uint8_t>> bytes =
      image.file.empty() ? std::nullopt
                         : engine::PersistentStorage::Current().files().ReadBytes(image.file, MoreGameRules::kMaxAdMediaBytes);
  // An empty name or a refused read ends here without a message from this method; the warning
  // below is for bytes that do not decode.
  if (!bytes) return nullptr;
  std::string error;
  std::shared_ptr<engine::Texture> texture = engine::Texture::Decode(*bytes, &error);
  if (!texture) engine::Log::Warning("a promotion image cannot be shown: {}", error);
  return texture;
}

std::shared_ptr<const engine::VideoClip> MoreGameView::LoadVideo(const FileRes& video) {
  // An empty name takes the same path as a file that cannot be opened: a negative descriptor and
  // no clip.
  const int fd = video.file.empty() ? -1
                                    : engine::PersistentStorage::Current().files().OpenRead(
                                          video.file, MoreGameRules::kMaxAdMediaBytes);
  if (fd < 0) return nullptr;
  // Owns the descriptor; only the parts of the file the clip needs are read.
  __gnu_cxx::stdio_filebuf<char> buffer(fd, std::ios::in | std::ios::binary);
  // The stream and its descriptor end with this method, so FromStream has to be done reading when
  // it returns. The clip is named after the file without folder or extension.
  std::istream in(&buffer);
  try {
    return engine::VideoClip::FromStream(std::filesystem::path(video.file).stem().string(), in);
  } catch (const std::exception& e) {
    engine::Log::Warning("a promotion video cannot be played: {}", e.what());
    return nullptr;
  }
}

void MoreGameView::PlayContent() {
  auto* raw = FindComponent<engine::RawImage>("VideoPlayer");
  MoreGameGroup* group = moreGameGroup.Get();
  // Without the image node, the group or its material nothing is shown, yet Display still raises
  // onDisplay.
  if (!raw || !group || !group->material) return;
  engine::RectTransform* rt = raw->rectTransform();
  // The size is read before the anchors move, because it may depend on them. With both anchors at
  // the centre the size delta is the size itself, so setting it back keeps the image as large as
  // the template made it.
  const engine::Vector2 size = rt->rect().size();
  rt->SetAnchorMin({0.5f, 0.5f});
  rt->SetAnchorMax({0.5f, 0.5f});
  rt->SetSizeDelta(size);
  raw->SetColor(engine::Color(1, 1, 1, 1));
  const MoreGameMaterial& material = *group->material;
  const engine::VideoAspectRatio aspect =
      group->adFormatInfo ? group->adFormatInfo->aspectRatio : engine::VideoAspectRatio::FitInside;

  if (material.video) {
    // A video wins over images when the material has both. The fractional part of the size is
    // dropped, so 639.7 becomes 639.
    mVideoRT = engine::RenderTexture::GetTemporary(static_cast<int>(size.x), static_cast<int>(size.y), 0);
    raw->SetTexture(mVideoRT);
    // Set only on this path, so an empty videoPlayer later tells that the ad is not a video.
    videoPlayer = raw->GetComponent<engine::VideoPlayer>();
    if (engine::VideoPlayer* player = videoPlayer.Get()) {
      player->source = engine::VideoSource::VideoClip;
      player->clip = LoadVideo(*material.video);
      player->playOnAwake = true;
      player->isLooping = true;
      player->aspectRatio = aspect;
      player->targetTexture = mVideoRT;
      player->Play();
    }
    return;
  }
  if (material.images.empty()) return;

  // The mask takes the image's place and clips what the fit lets overhang.
  engine::GameObject* mask = engine::GameObject::CreateUI("__RectMask__");
  mask->AddComponent<engine::RectMask2D>();
  engine::RectTransform* maskRect = mask->rectTransform();
  // The index is read while the image still sits under its old parent; the mask then takes that
  // same place in the drawing order.
  const int sibling = rt->GetSiblingIndex();
  maskRect->SetParent(rt->parent(), false);
  maskRect->SetAnchorMin(rt->anchorMin());
  maskRect->SetAnchorMax(rt->anchorMax());
  maskRect->SetPivot(rt->pivot());
  maskRect->SetAnchoredPosition(rt->anchoredPosition());
  maskRect->SetSizeDelta(size);
  maskRect->SetSiblingIndex(sibling);
  // The image moves under the mask and is centred in it, so resizing it below spreads or shrinks
  // it evenly around the middle.
  rt->SetParent(maskRect, false);
  rt->SetPivot({0.5f, 0.5f});
  rt->SetAnchoredPosition({0, 0});

  for (const FileRes& image : material.images)
    if (std::shared_ptr<engine::Texture> texture = LoadTexture(image))
      mTextureSheet.push_back(std::move(texture));
  // Images that fail to load are left out, so the choice between one picture and a slideshow
  // depends on how many were loaded, not on how many were listed.
  if (mTextureSheet.empty()) return;

  const float w = static_cast<float>(mTextureSheet[0]->width());
  const float h = static_cast<float>(mTextureSheet[0]->height());
  // The larger ratio covers the frame and the smaller one fits within it. A 1280x720 image in a
  // 640x640 frame has ratios 0.5 and about 0.89: fitting inside gives 640x360, fitting outside
  // about 1138x640 with the sides clipped by the mask. The first image sets the size for the whole
  // slideshow.
  const float scale = aspect == engine::VideoAspectRatio::FitOutside ? std::max(size.x / w, size.y / h)
                                                                     : std::min(size.x / w, size.y / h);
  rt->SetSizeDelta({w * scale, h * scale});
  if (mTextureSheet.size() == 1) {
    raw->SetTexture(mTextureSheet[0]);
    return;
  }
  mMultiTexMaterial = std::make_shared<engine::Material>(kMultiTexShader);
  raw->SetMaterial(mMultiTexMaterial);
  SlideImage(1);
}

void MoreGameView::SlideImage(float delay) {
  auto* raw = FindComponent<engine::RawImage>("VideoPlayer");
  if (!raw || !mMultiTexMaterial || mTextureSheet.empty()) return;
  const size_t n = mTextureSheet.size();
  // The index keeps growing and is wrapped on use. With three images the pairs are 0 and 1, 1 and
  // 2, 2 and 0, so each call starts from the image the last fade ended on, and putting the fade
  // back to 0 causes no jump.
  const size_t i = static_cast<size_t>(mSlideIndex++);
  raw->SetTexture(mTextureSheet[i % n]);
  mMultiTexMaterial->SetTexture("_SecondTex", mTextureSheet[(i + 1) % n]);
  mMultiTexMaterial->SetFloat("_SecondTexFade", 0);
  // The tween's callbacks share ownership of the material, so it stays valid for them after
  // OnDestroy clears the member.
  std::shared_ptr<engine::Material> material = mMultiTexMaterial;
  // Targeted at the view, so the endless slideshow stops with it.
  engine::Tweens::To<float>([material] { return material->GetFloat("_SecondTexFade"); },
                            [material](const float& v) { material->SetFloat("_SecondTexFade", v); }, 1.0f, 1.0f)
      ->SetEase(engine::Ease::InOutSine)
      ->SetDelay(delay)
      ->SetTimeBase(engine::TimeBase::Unscaled)
      ->SetTarget(this)
      ->OnComplete([this] { SlideImage(1); });
}

void MoreGameView::OnDestroy() {
  // The group may already be gone, as the view does not own it. Setting the state here covers
  // every way the view can be destroyed, not only Close.
  if (MoreGameGroup* group = moreGameGroup.Get()) group->mState = MoreGameState::Waiting;
  // A released texture may be handed out again: the player must not draw into it.
  if (engine::VideoPlayer* player = videoPlayer.Get()) player->targetTexture.reset();
  engine::RenderTexture::ReleaseTemporary(mVideoRT);
  mVideoRT.reset();
  mTextureSheet.clear();
  mMultiTexMaterial.reset();
}

ENGINE_REGISTER_CLASS(MoreGameView, engine::Behaviour) {}
