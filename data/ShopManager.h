#pragma once
// The records of all weapons of one kind, in table order, the selected
// (equipped) weapon and the weapon previewed in the shop. T is the row
// type, D the record type, CLASS the concrete manager, made on first use
// of Instance. The selection is stored under the manager's key.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/GameManager.h"
#include "data/IShopManager.h"
#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"

template <typename T, typename D, typename CLASS>
class ShopManager : public IShopManager {
 public:
  // The singleton. It becomes the singleton before it builds its records
  // and selection, so a handler of the first selection that reads Instance
  // gets this one and does not build a second.
  static CLASS* Instance() {
    if (!sInstance) {
      sInstance = std::make_unique<CLASS>();
      sInstance->Build();
    }
    return sInstance.get();
  }

  const std::vector<std::unique_ptr<D>>& datas() const { return mDatas; }
  const std::unordered_map<std::string, D*>& keyValues() const { return mKeyValues; }

  D* selected() const { return mSelected; }
  // A different record is stored (its key; none stores empty text) and announced.
  void SetSelected(D* data) {
    if (data == mSelected) return;
    mSelected = data;
    engine::Prefs::SetString(selectedPlayerPrefsKey(), data ? data->key() : std::string());
    engine::Prefs::Save();
    NotifySelectedChanged(data);
  }
  // 0 when nothing is selected.
  int32_t selectedIndex() const { return mSelected ? mSelected->index() : 0; }

  D* preview() const { return mPreview; }
  void SetPreview(D* data) {
    if (data == mPreview) return;
    mPreview = data;
    NotifyPreviewChanged(data);
  }

  // From the selection on, the first weapon that is unlocked, not owned,
  // sold for gems and affordable.
  D* lastCanGemBuy() const {
    for (size_t i = static_cast<size_t>(selectedIndex()); i < mDatas.size(); ++i) {
      D* data = mDatas[i].get();
      if (!data->isLocked() && !data->getted() && data->getGemPrice() > 0 && GameManager::gem() >= data->getGemPrice())
        return data;
    }
    return nullptr;
  }

  // After any record counted a watched ad: every weapon with enough ads is
  // granted, then the kind is announced.
  void OnWatchAds() {
    for (const auto& data : mDatas)
      if (!data->getted() && data->getAdsTimes() >= 1 && data->watchAdsTimes() >= data->getAdsTimes())
        data->Get("ad");
    if (!mDatas.empty()) NotifyWatchAdsBroadcast(mDatas.front()->type());
  }

  virtual bool canSelectedNull() const = 0;
  virtual std::string selectedPlayerPrefsKey() const = 0;
  virtual const std::vector<RowRef<T>>& shopTemplates() const = 0;
  virtual std::unique_ptr<D> CreateShopdata(const RowRef<T>& row, int32_t index) const = 0;

 protected:
  static void DropInstance() { sInstance.reset(); }

 private:
  void Build() {
    for (const RowRef<T>& row : shopTemplates()) {
      // The data test refuses these; skipping keeps every record whole.
      if (!row) {
        engine::Log::Error("{}: a shop list names no row; skipped", selectedPlayerPrefsKey());
        continue;
      }
      if (mKeyValues.contains(row->key)) {
        engine::Log::Error("{}: the shop list repeats '{}'; skipped", selectedPlayerPrefsKey(), row->key);
        continue;
      }
      std::unique_ptr<D> data = CreateShopdata(row, static_cast<int32_t>(mDatas.size()));
      data->onWatchAds.Add(this, [this] { OnWatchAds(); });
      mKeyValues.emplace(row->key, data.get());
      mDatas.push_back(std::move(data));
    }
    const auto stored = mKeyValues.find(engine::Prefs::GetString(selectedPlayerPrefsKey(), ""));
    if (stored != mKeyValues.end()) {
      mSelected = stored->second;
    } else if (!canSelectedNull() && !mDatas.empty()) {
      SetSelected(mDatas.front().get());
    }
  }

  std::vector<std::unique_ptr<D>> mDatas;
  std::unordered_map<std::string, D*> mKeyValues;
  D* mSelected = nullptr;
  D* mPreview = nullptr;

  inline static std::unique_ptr<CLASS> sInstance;
};
