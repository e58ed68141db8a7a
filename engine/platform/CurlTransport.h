#pragma once
// HTTP over libcurl's multi interface: Poll drives every transfer without
// blocking, so the frame loop never waits on the network.
//
// Security settings that never change: certificates and host names are
// verified, and only http and https are spoken, on the first request and on
// every redirect. Redirects are followed here, not by curl: a reply with a
// redirect status (301, 302, 303, 307, 308) and one Location is judged when
// its headers are in, and the next request goes to the very address judged;
// a reply with two Locations is refused, and any other 3xx is the response.
#include <map>
#include <memory>

#include "engine/platform/HttpTransport.h"

namespace engine {

class CurlTransport final : public HttpTransport {
 public:
  static constexpr int kMaxRedirects = 10;

  CurlTransport();
  ~CurlTransport() override;
  CurlTransport(const CurlTransport&) = delete;
  CurlTransport& operator=(const CurlTransport&) = delete;

  void Start(Id id, const HttpRequestData& data) override;
  void Cancel(Id id) override;
  void Poll(Events& events) override;

 private:
  struct Transfer;
  void Remove(Id id);

  void* multi_ = nullptr;  // CURLM*, kept out of this header
  std::map<Id, std::unique_ptr<Transfer>> transfers_;
  Events* events_ = nullptr;  // set while Poll runs
};

}  // namespace engine
