#pragma once
// The link that picks the bridge implementation of this build: the native
// library's (the desktop edition answers the same contract in C++).
#include "shell/TovApplicationAndroidImp.h"

class TovApplicationImp : public TovApplicationAndroidImp {};
