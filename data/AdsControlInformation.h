#pragma once
// The remote switches of one ad placement and its remaining shows today.
// The count is stored per placement and local day, so a new day starts
// from the full allowance.
#include <cstdint>
#include <string>

class AdsControlInformation {
 public:
  // Reads the placement's remote switches (the defaults without them) and
  // writes today's count with the full allowance.
  explicit AdsControlInformation(const std::string& tagName);

  // The A/B value + "_" + the tag's name: the prefix of the remote keys.
  const std::string& name() const { return mName; }
  bool open() const { return mOpen; }
  int32_t maxTimes() const { return mMaxTimes; }
  int32_t cdSeconds() const { return mCdSeconds; }
  int32_t openLevel() const { return mOpenLevel; }

  // The stored key of today's count: name + the local day number.
  std::string days() const;
  int32_t dayRemainTimes() const;
  void SetDayRemainTimes(int32_t value);

 private:
  std::string mName;
  bool mOpen = true;
  static constexpr int32_t kUnlimitedTimes = 99999;  // shows a day, as good as without end
  int32_t mMaxTimes = kUnlimitedTimes;
  int32_t mCdSeconds = 60;
  int32_t mOpenLevel = 5;
};
