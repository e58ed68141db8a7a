#pragma once
// An offer popup over the home screen's layers, with every answer it gives
// recorded.
#include <string>
#include <vector>

#include "shell/PopupPanel.h"
#include "tests/panels/PanelFixture.h"

class OfferFixture : public PanelFixture {
 protected:
  template <typename Panel>
  Panel* OpenPanel() const {
    const std::vector<Panel*> panels = popupLayer_->GetComponentsInChildren<Panel>();
    return panels.empty() ? nullptr : panels.front();
  }
  // A tap that may land on nothing that answers.
  void TryTap(engine::GameObject* object) {
    engine::Input::Click(object);
    Frames(1);
  }
  void Record(bool answer) {
    answers_.push_back(answer);
    steps_.push_back(answer ? "answer true" : "answer false");
  }
  // Notes the popup's closing among the answers.
  void WatchClose(PopupPanel* panel) {
    panel->onClose.Add(nullptr, [this] { steps_.push_back("closed"); });
  }
  // The placement of every video shown.
  std::vector<std::string> VideoPlacements() const {
    std::vector<std::string> placements;
    for (const Event& event : Events())
      if (event.name == "gt_ad_show")
        for (const auto& [key, value] : event.params)
          if (key == "ad_position") placements.push_back(value);
    return placements;
  }

  std::vector<bool> answers_;
  std::vector<std::string> steps_;  // answers and the closing, in order
};
