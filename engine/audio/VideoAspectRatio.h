/*
 * Defines the scaling modes for a video picture and registers each one under a text name, so a new
 * mode needs an entry in both lists.
 */
#pragma once
// How a video fills the area it is drawn into.
#include "engine/core/EnumTable.h"

namespace engine {

// The numbers are written out, so reordering the modes does not change their values.
enum class VideoAspectRatio { NoScaling = 0, FitVertically = 1, FitHorizontally = 2, FitInside = 3, FitOutside = 4, Stretch = 5 };
ENGINE_REGISTER_ENUM(VideoAspectRatio, {{"NoScaling", VideoAspectRatio::NoScaling},
                                        {"FitVertically", VideoAspectRatio::FitVertically},
                                        {"FitHorizontally", VideoAspectRatio::FitHorizontally},
                                        {"FitInside", VideoAspectRatio::FitInside},
                                        {"FitOutside", VideoAspectRatio::FitOutside},
                                        {"Stretch", VideoAspectRatio::Stretch}})

}  // namespace engine
