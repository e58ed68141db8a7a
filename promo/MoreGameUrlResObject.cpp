/*
 * Fetches a package as a small state machine: Launch leaves the waiting state, the StartDownload
 * coroutine runs one request, and a failed one schedules DelayDownload, which starts the coroutine
 * again. Update turns the byte counts of the running request into progress. The coroutine, Update
 * and OnDestroy share mRequest, which is set only while a request is under way.
 */
#include "promo/MoreGameUrlResObject.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/platform/FileStore.h"
#include "engine/platform/PersistentStorage.h"
#include "promo/MoreGameService.h"

MoreGameUrlResObject* MoreGameUrlResObject::Create(const std::string& url, const std::string& file,
                                                   engine::Transform* parent) {
  engine::GameObject* object = engine::GameObject::Create("__moregame__urlres__object__");
  if (parent) object->transform()->SetParent(parent, false);
  auto* download = object->AddComponent<MoreGameUrlResObject>();
  download->url = url;
  download->file = file;
  download->diskPath = (engine::PersistentStorage::Current().files().root() / file).string();
  return download;
}

void MoreGameUrlResObject::Launch() {
  if (state != State::waitting) return;
  // A file already present ends the launch here: onCompleted is raised without onStart.
  if (engine::PersistentStorage::Current().files().FileSize(file)) {
    state = State::completed;
    onCompleted.Raise(this);
    return;
  }
  StartCoroutine(StartDownload());
  state = State::downloading;
  onStart.Raise(this);
}

engine::Routine MoreGameUrlResObject::StartDownload() {
  mRequest = MoreGameService::Download(url, file, MoreGameService::kPackageTimeout,
                                       MoreGameService::kMaxPackageBytes, false);
  // The local copy keeps the request alive across the wait, since OnDestroy may clear mRequest
  // meanwhile.
  const std::shared_ptr<engine::HttpRequest> request = mRequest;
  co_await request->Wait();
  mRequest.reset();
  if (MoreGameService::Failed(*request)) {
    // The current delay is used before it grows, so the first retry waits 2, the starting value.
    // The state stays downloading between attempts, so Launch cannot start a second run.
    Invoke("DelayDownload", mNextFetchDelay, [this] { DelayDownload(); });
    progress = 0;
    mNextFetchDelay = MoreGameService::NextDelay(mNextFetchDelay);
    co_return;
  }
  state = State::completed;
  progress = 1;
  onCompleted.Raise(this);
}

void MoreGameUrlResObject::DelayDownload() { StartCoroutine(StartDownload()); }

void MoreGameUrlResObject::Update() {
  if (state != State::downloading || !mRequest) return;
  // A total of 0 gives progress 0 instead of a division by zero; 50 of 200 bytes gives 0.25.
  const uint64_t total = mRequest->bytesTotal();
  progress =
      total > 0 ? static_cast<float>(static_cast<double>(mRequest->bytesReceived()) / static_cast<double>(total)) : 0;
}

void MoreGameUrlResObject::OnDestroy() {
  // Aborting removes the part written so far.
  if (mRequest) mRequest->Abort();
  mRequest.reset();
}

ENGINE_REGISTER_CLASS(MoreGameUrlResObject, engine::Behaviour) {
  c.Method("DelayDownload", &MoreGameUrlResObject::DelayDownload);
}
