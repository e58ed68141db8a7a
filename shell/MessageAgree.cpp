/*
 * Shows a consent box until the player agrees and remembers that under one archive key. Create
 * skips the box when consent is stored; otherwise it instantiates the prefab, adds this component
 * and fills in the text, while Awake wires the two buttons. Confirming stores consent, removes the
 * box and raises onAgree; disagreeing quits without storing anything.
 */
#include "shell/MessageAgree.h"

#include <stdexcept>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/ui/RectTransform.h"
#include "shell/Archive.h"
#include "shell/ScreenTexts.h"
#include "shell/TovUtils.h"

namespace {
constexpr const char* kAgreedKey = "MessageAgree_agreed";
}

// A missing key reads as false, so the box appears on a first run.
bool MessageAgree::agreed() { return Archive::GetBool(kAgreedKey, false); }

void MessageAgree::SetAgreed(bool value) {
  Archive::SetBool(kAgreedKey, value);
  Archive::Save();
}

void MessageAgree::Create(const std::string& description, engine::Transform* parent,
                          std::function<void()> agreeCallback) {
  if (agreed()) {
    if (agreeCallback) agreeCallback();
    return;
  }
  engine::GameObject* object = TovUtils::Instantiate("UI/Prefabs/MessageAgree", parent);
  if (!object) return;
  auto* box = object->AddComponent<MessageAgree>();
  if (agreeCallback) box->onAgree.Add(nullptr, std::move(agreeCallback));
  box->SetContent(description);
}

void MessageAgree::Awake() {
  ScreenTexts::Localize(gameObject());
  CustomButton* confirm = ccconfirm() ? ccconfirm_CustomButton() : nullptr;
  CustomButton* disagree = ccdisagree() ? ccdisagree_CustomButton() : nullptr;
  // If either button is missing, neither is wired.
  if (!confirm || !disagree) {
    engine::Log::Warning("consent box '{}' lacks its confirm or disagree button", name());
    return;
  }
  confirm->onClick.Add(this, [this] { OnClickConfirm(); });
  disagree->onClick.Add(this, [this] { OnClickDisagreeAndQuit(); });
}

void MessageAgree::SetContent(const std::string& description) {
  engine::Text* body = ccText() ? ccText_Text() : nullptr;
  engine::RectTransform* content = ccContent() ? ccContent()->rectTransform() : nullptr;
  if (!body || !content) {
    engine::Log::Warning("consent box '{}' has no text or content to show", name());
    return;
  }
  body->SetText(description);
  // The content grows with the text: a preferred height of 340 gives 440.
  content->SetSizeWithCurrentAnchors(1, body->preferredHeight() + 100);
}

void MessageAgree::OnClickConfirm() {
  // Stored first, so handlers of onAgree already see agreed() as true.
  SetAgreed(true);
  engine::Destroy(gameObject());
  if (!onAgree.empty()) onAgree.Raise();
}

void MessageAgree::OnClickDisagreeAndQuit() {
  engine::Application::Quit();
  throw std::runtime_error("DisagreeAndQuit");
}

ENGINE_REGISTER_CLASS(MessageAgree, engine::Behaviour) {}
