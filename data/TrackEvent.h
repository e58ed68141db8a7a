/*
 * Lists the analytics events and ties each value to its text through a registered name table.
 * TrackEventName looks a value up in that table and returns the text as its own string, so a new
 * enumerator also needs an entry in the registration.
 */
#pragma once
// The game's own analytics events besides the ad events (whose names are
// GameManager::eTrackAdBehavior's); the value's name is the event's name.
#include <cstdint>
#include <string>

#include "engine/core/EnumTable.h"

enum class TrackEvent : int32_t {
  gt_init_info, gt_start_play, gt_end_play, gt_revive, gt_get_coins, gt_cost_coins,
  gt_get_equ, gt_equ_growup, gt_talent, gt_all_button_click, gt_guide,
};

// These strings are what TrackEventName returns, so changing one renames the event. Reordering the
// enumerators changes only their numbers, because each entry pairs its text with a named value.
ENGINE_REGISTER_ENUM(TrackEvent, {{"gt_init_info", TrackEvent::gt_init_info},
                                  {"gt_start_play", TrackEvent::gt_start_play},
                                  {"gt_end_play", TrackEvent::gt_end_play},
                                  {"gt_revive", TrackEvent::gt_revive},
                                  {"gt_get_coins", TrackEvent::gt_get_coins},
                                  {"gt_cost_coins", TrackEvent::gt_cost_coins},
                                  {"gt_get_equ", TrackEvent::gt_get_equ},
                                  {"gt_equ_growup", TrackEvent::gt_equ_growup},
                                  {"gt_talent", TrackEvent::gt_talent},
                                  {"gt_all_button_click", TrackEvent::gt_all_button_click},
                                  {"gt_guide", TrackEvent::gt_guide}})

inline std::string TrackEventName(TrackEvent event) { return std::string(engine::EnumNames<TrackEvent>().NameOf(event)); }
