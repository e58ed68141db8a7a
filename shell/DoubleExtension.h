#pragma once
// Writes a double shortened by steps of powers of ten with a suffix per step
// (1234567 as "1.23M") and with thousands separators. The settings are
// process-wide; the text is built per call, so calls need no shared buffer.
#include <string>
#include <vector>

class DoubleExtension {
 public:
  // stepCodes[k - 1] is the suffix of step k; steps beyond them are written
  // " [k]". Digit counts below their minimum (1 for stepDigits and startStep,
  // 0 for the decimals) are raised to it.
  static void Setup(std::vector<std::string> stepCodes, int stepDigits, int startStep, int decimalDigits,
                    int lowStepDecimalDigits);
  // Decimals are truncated, not rounded. NaN and infinities are written
  // "NaN", "Infinity" and "-Infinity"; a negative number whose kept digits are
  // all zero is written without its sign.
  static std::string MegaString(double input);
  // The settings of a fresh process.
  static void Reset();

 private:
  static inline std::vector<std::string> sStepCodes;
  static inline int sStepDigits = 1;
  static inline int sStartStep = 1;
  static inline int sDecimalDigits = 1;
  static inline int sLowStepDecimalDigits = 1;
};
