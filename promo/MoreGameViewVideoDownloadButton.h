#pragma once
// Turns a "download" node of the video page into the button of a package
// download: a click starts it, the "value" image fills with its progress,
// the "desc" text follows its state, and once the package is there a click
// asks for the install.
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "promo/MoreGameUrlResObject.h"

class MoreGameViewVideoDownloadButton : public engine::Behaviour {
 public:
  using InstallCallback = std::function<void(MoreGameUrlResObject*)>;

  engine::Ref<engine::Image> mValue;
  engine::Ref<engine::Text> mDesc;
  InstallCallback mInstallCallback;
  engine::Ref<MoreGameUrlResObject> mUrlApk;
  std::string mDownloadingStr;
  std::string mCompletedStr;

  void Init(MoreGameUrlResObject* download, std::string downloadingText, std::string completedText,
            InstallCallback installCallback);
  void OnClick();
  void OnStartDownload(MoreGameUrlResObject* download);
  void OnDownloadCompleted(MoreGameUrlResObject* download);

  void Update() override;
  void OnDestroy() override;
};
