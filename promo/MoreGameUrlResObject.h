#pragma once
// Downloads one package URL into one file, with progress and retries that
// double without end (up to the service's ceiling). The file counts only
// once it is whole: it is written under a temporary name and renamed into
// place, and a download cut short or destroyed leaves nothing behind.
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/platform/HttpRequest.h"

namespace engine {
class Transform;
}

class MoreGameUrlResObject : public engine::Behaviour {
 public:
  enum class State { waitting = 0, downloading = 1, completed = 2 };

  // A new object "__moregame__urlres__object__" under the parent.
  // The file is a path in the data folder.
  static MoreGameUrlResObject* Create(const std::string& url, const std::string& file, engine::Transform* parent);

  engine::Event<MoreGameUrlResObject*> onStart;
  // The file is there: downloaded, or found already present.
  engine::Event<MoreGameUrlResObject*> onCompleted;
  std::string url;
  std::string file;      // in the data folder
  std::string diskPath;  // its full path, for messages
  State state = State::waitting;
  float progress = 0;
  float mNextFetchDelay = 2;

  // Acts only while waitting.
  void Launch();
  engine::Routine StartDownload();
  void DelayDownload();

  void Update() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<engine::HttpRequest> mRequest;
};
