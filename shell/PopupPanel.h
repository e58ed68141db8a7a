#pragma once
// The base of every modal popup: one opening animation, Close (the object
// goes at the end of the frame, with onClose raised first), and the count of
// open popups with its change event, which screens use to hide their own
// buttons while a popup is up.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Transform.h"
#include "shell/AdTrackButton.h"

class CustomButton;

class PopupPanel : public engine::Behaviour {
 public:
  // Popups whose creation ran and whose destruction has not.
  static int32_t sPopupCount;
  static engine::Event<int> onPopupChanged;

  engine::Event<> onClose;

  // Subclasses run the base first.
  void Awake() override;
  void OnDestroy() override;
  // The parts that pop in one after another; none in the base.
  virtual std::vector<engine::Transform*> popupTransforms() { return {}; }
  // It has popped in: its parts at full size and its window's opening over.
  bool opened();

  // Bound directly as a button's click handler, so safe from one.
  void Close();

 protected:
  // Gives the answer, then closes; also when the answer throws, so an
  // answered popup never stays up to be answered again.
  void AnswerThenClose(const std::function<void()>& answer);

  // Plays the rewarded video of adsTag with buttons disabled until it
  // answers, so a second tap can neither start a second video nor pay twice
  // or leave under a paying one. The buttons are then enabled again and,
  // after a watched video, onWatched runs (it may disable them for good);
  // after a failed one, onFailed. Nothing runs once the popup is gone.
  void PlayRewardsVideo(AdsTag adsTag, const std::vector<CustomButton*>& buttons,
                        std::function<void()> onWatched, std::function<void()> onFailed = {});

 private:
  void PlayOpening();
  static void SetCount(int32_t count);
  static const bool kResetRegistered;
};
