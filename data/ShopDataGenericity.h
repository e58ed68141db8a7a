/*
 * Answers most of ShopData's virtuals straight from one typed table row. The row is dereferenced
 * without a check, so it must exist; ShopManager skips empty rows before it creates a record. A
 * concrete kind has to call Init in its own constructor, once its override of type() is in force.
 */
#pragma once
// A weapon record over its table row T. The three weapon tables share the
// columns read here; each kind adds its type and what only it has.
#include "data/ShopData.h"
#include "data/tables/StringTemplate.h"

template <typename T>
class ShopDataGenericity : public ShopData {
 public:
  const RowRef<T>& template_() const { return mTemplate; }

  const std::string& key() const override { return mTemplate->key; }
  const std::string& icon() const override { return mTemplate->icon; }
  std::string name() const override { return Text(mTemplate->name); }
  std::string description() const override { return Text(mTemplate->description); }
  const std::string& previewResPath() const override { return mTemplate->previewPath; }
  std::string unlockDescription() const override { return Text(mTemplate->unlockDescription); }
  RowRef<QualityTemplate> quality() const override { return mTemplate->quality; }
  RowRef<WeaponPropertyTemplate> property() const override { return nullptr; }
  // Levels count from 1, so the number of rows is also the last level's number.
  int32_t maxLevel() const override { return static_cast<int32_t>(mTemplate->levelList.size()); }
  const std::vector<RowRef<AttributeUnitTemplate>>& attributeSlots() const override {
    return mTemplate->attributeSetList;
  }
  RowRef<WeaponLevelTemplate> currentLevelTemplate() const override { return LevelRow(level()); }
  RowRef<WeaponLevelTemplate> maxLevelTemplate() const override { return LevelRow(maxLevel()); }
  int32_t unlockLevel() const override { return mTemplate->unlockLevel; }
  int32_t getGemPrice() const override { return mTemplate->getGemPrice; }
  int32_t getAdsTimes() const override { return mTemplate->getAdsTimes; }

 protected:
  ShopDataGenericity(RowRef<T> row, int32_t indexInList) : ShopData(indexInList), mTemplate(std::move(row)) {}

 private:
  // A reference that names no string row gives empty text.
  static std::string Text(const RowRef<StringTemplate>& row) { return row ? row->text : std::string(); }
  RowRef<WeaponLevelTemplate> LevelRow(int32_t level) const {
    const auto& levels = mTemplate->levelList;
    // With three rows, level 3 reads entry 2, while 0 and 4 give none. Testing the lower bound
    // first keeps a negative level out of the unsigned cast.
    return level >= 1 && static_cast<size_t>(level) <= levels.size() ? levels[static_cast<size_t>(level) - 1]
                                                                      : nullptr;
  }

  // Keeps the row alive, and with it the strings and lists that getters return by reference.
  RowRef<T> mTemplate;
};
