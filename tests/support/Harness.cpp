// The test harness grows here (fresh engine per test, fakes, fixtures).
