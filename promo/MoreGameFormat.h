#pragma once
// The formats a promotion is shown in, and what a click on it does.
#include "engine/core/EnumTable.h"

enum class MoreGameFormat { Native = 0, Splash = 1, RewardVideo = 2, Interstitial = 3 };
ENGINE_REGISTER_ENUM(MoreGameFormat, {{"Native", MoreGameFormat::Native},
                                      {"Splash", MoreGameFormat::Splash},
                                      {"RewardVideo", MoreGameFormat::RewardVideo},
                                      {"Interstitial", MoreGameFormat::Interstitial}})

// Url opens the ad's web page, App_Store_App the store page of its app,
// Downloadable_App downloads its package and installs it.
enum class MoreGameTargetType { Url = 0, App_Store_App = 1, Downloadable_App = 2 };
ENGINE_REGISTER_ENUM(MoreGameTargetType, {{"Url", MoreGameTargetType::Url},
                                          {"App_Store_App", MoreGameTargetType::App_Store_App},
                                          {"Downloadable_App", MoreGameTargetType::Downloadable_App}})
