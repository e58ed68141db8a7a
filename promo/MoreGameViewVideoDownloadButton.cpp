/*
 * Ties one package download to a clickable node. Init finds the node's parts and subscribes to the
 * download's events; until it has run, mUrlApk is empty and a click or an update does nothing.
 * From then on a click calls Launch, the start and completion events set the text and both ends of
 * the bar, and Update polls the progress in between.
 */
#include "promo/MoreGameViewVideoDownloadButton.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "promo/MoreGameView.h"

void MoreGameViewVideoDownloadButton::Init(MoreGameUrlResObject* download, std::string downloadingText,
                                           std::string completedText, InstallCallback installCallback) {
  mInstallCallback = std::move(installCallback);
  engine::GameObject* value = MoreGameView::Find(gameObject(), "value");
  engine::GameObject* desc = MoreGameView::Find(gameObject(), "desc");
  // Both child nodes are optional: a missing one leaves its Ref empty, and each later use tests
  // for that, so the click still works without a bar or a text.
  mValue = value ? value->GetComponent<engine::Image>() : nullptr;
  mDesc = desc ? desc->GetComponent<engine::Text>() : nullptr;
  auto* button = gameObject()->GetComponent<engine::Button>();
  if (!button) button = gameObject()->AddComponent<engine::Button>();
  // The callbacks hold a Ref and not the bare pointer, so one that fires after this behaviour is
  // destroyed finds it empty and does nothing.
  const engine::Ref<MoreGameViewVideoDownloadButton> self(this);
  button->onClick.Add(this, [self] {
    if (MoreGameViewVideoDownloadButton* b = self.Get()) b->OnClick();
  });
  if (engine::Image* image = mValue.Get()) {
    button->SetTargetGraphic(engine::Ref<engine::Graphic>(image));
    image->SetRaycastTarget(true);
  }
  mUrlApk = download;
  // Passing this as the owner is what lets OnDestroy remove both subscriptions. The download must
  // not be null here.
  download->onStart.Add(this, [self](MoreGameUrlResObject* d) {
    if (MoreGameViewVideoDownloadButton* b = self.Get()) b->OnStartDownload(d);
  });
  download->onCompleted.Add(this, [self](MoreGameUrlResObject* d) {
    if (MoreGameViewVideoDownloadButton* b = self.Get()) b->OnDownloadCompleted(d);
  });
  mDownloadingStr = std::move(downloadingText);
  mCompletedStr = std::move(completedText);
}

void MoreGameViewVideoDownloadButton::OnClick() {
  MoreGameUrlResObject* download = mUrlApk.Get();
  if (!download) return;
  // A package found already on disk is handed over by its completion; asking
  // again here would install it twice.
  const bool wasCompleted = download->state == MoreGameUrlResObject::State::completed;
  download->Launch();
  if (wasCompleted && mInstallCallback) mInstallCallback(download);
}

void MoreGameViewVideoDownloadButton::OnStartDownload(MoreGameUrlResObject*) {
  if (engine::Image* value = mValue.Get()) value->SetFillAmount(0);
  if (engine::Text* desc = mDesc.Get()) desc->SetText(mDownloadingStr);
}

void MoreGameViewVideoDownloadButton::OnDownloadCompleted(MoreGameUrlResObject*) {
  // Update stops copying once the state leaves downloading, so without this a bar last polled at
  // 0.97 would stay there.
  if (engine::Image* value = mValue.Get()) value->SetFillAmount(1);
  if (engine::Text* desc = mDesc.Get()) desc->SetText(mCompletedStr);
}

void MoreGameViewVideoDownloadButton::Update() {
  MoreGameUrlResObject* download = mUrlApk.Get();
  if (!download || download->state != MoreGameUrlResObject::State::downloading) return;
  if (engine::Image* value = mValue.Get()) value->SetFillAmount(download->progress);
}

void MoreGameViewVideoDownloadButton::OnDestroy() {
  if (MoreGameUrlResObject* download = mUrlApk.Get()) {
    download->onStart.Remove(this);
    download->onCompleted.Remove(this);
  }
}

ENGINE_REGISTER_CLASS(MoreGameViewVideoDownloadButton, engine::Behaviour) {}
