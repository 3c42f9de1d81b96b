#include "platform/http/curl_transfer.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <string>

#include "platform/http/security.h"

namespace platform::http::detail {
namespace {

void global_init_once() {
  // curl's global set-up is not thread-safe and must precede the first handle.
  static std::once_flag once;
  std::call_once(once, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      throw HttpError(HttpError::Kind::Connection, "the HTTP stack could not be initialised");
    }
  });
}

struct EasyCleanup {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using EasyHandle = std::unique_ptr<CURL, EasyCleanup>;

struct ListCleanup {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using HeaderList = std::unique_ptr<curl_slist, ListCleanup>;

void append(HeaderList& list, const std::string& line) {
  curl_slist* grown = curl_slist_append(list.get(), line.c_str());
  if (grown == nullptr) {
    throw std::bad_alloc();
  }
  // The grown list begins with the old one's nodes: ownership moves to it, nothing is freed.
  static_cast<void>(list.release());
  list.reset(grown);
}

// The answer's body as it arrives, up to the order's limit; sized once from the announced length, so a
// large answer is not copied again and again while it grows.
struct BodySink {
  CURL* handle;
  std::string* body;
  std::size_t limit;
  bool sized = false;
  bool too_large = false;
};

size_t collect_body(char* data, size_t size, size_t count, void* target) {
  auto* sink = static_cast<BodySink*>(target);
  const size_t bytes = size * count;
  if (bytes > sink->limit - sink->body->size()) {
    sink->too_large = true;
    return 0;  // curl ends the transfer with a write error
  }
  try {
    if (!sink->sized) {
      sink->sized = true;
      curl_off_t length = -1;
      if (curl_easy_getinfo(sink->handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK &&
          length > 0 && static_cast<curl_off_t>(sink->limit) >= length) {
        sink->body->reserve(static_cast<size_t>(length));
      }
    }
    sink->body->append(data, bytes);
    return bytes;
  } catch (...) {
    return 0;
  }
}

template <class Value>
void set(CURL* handle, CURLoption option, Value value) {
  if (CURLcode code = curl_easy_setopt(handle, option, value); code != CURLE_OK) {
    throw HttpError(HttpError::Kind::Transfer,
                    std::string("HTTP request not set up: ") + curl_easy_strerror(code));
  }
}

HttpError::Kind kind_of(CURLcode code) {
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
      return HttpError::Kind::Timeout;
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
      return HttpError::Kind::Connection;
    default:
      return HttpError::Kind::Transfer;
  }
}

}  // namespace

Response perform_transfer(const TransferOrder& order) {
  global_init_once();
  EasyHandle handle(curl_easy_init());
  if (!handle) {
    throw HttpError(HttpError::Kind::Transfer, "no HTTP handle could be made");
  }
  CURL* h = handle.get();
  char error_text[CURL_ERROR_SIZE] = {};
  Response response;
  BodySink sink{h, &response.body, order.max_answer_size};

  set(h, CURLOPT_ERRORBUFFER, error_text);
  set(h, CURLOPT_URL, order.url.c_str());
  // Only web addresses: a configured address must never reach files or other protocols.
  set(h, CURLOPT_PROTOCOLS_STR, "http,https");
  set(h, CURLOPT_NOSIGNAL, 1L);  // worker threads: no signals for time-outs
  set(h, CURLOPT_TIMEOUT_MS, static_cast<long>(order.timeout.count()));
  set(h, CURLOPT_WRITEFUNCTION, &collect_body);
  set(h, CURLOPT_WRITEDATA, &sink);
  // An answer that announces a larger body is refused before any of it is read.
  set(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(order.max_answer_size));
  if (tls12_required()) {
    set(h, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  }

  HeaderList headers;
  for (const auto& header : order.headers) {
    append(headers, header.name + ": " + header.value);
  }
  if (order.method == "POST") {
    set(h, CURLOPT_POST, 1L);
    // curl reads the body from order's own text, which outlives the transfer.
    const char* body = order.content ? order.content->text.c_str() : "";
    size_t body_size = order.content ? order.content->text.size() : 0;
    set(h, CURLOPT_POSTFIELDS, body);
    set(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body_size));
    // Without content no type is claimed (curl would otherwise claim a form).
    append(headers, order.content ? "Content-Type: " + order.content->media_type + "; charset=utf-8"
                                  : "Content-Type:");
    append(headers, "Expect:");  // send the body at once instead of waiting for a go-ahead
  } else {
    set(h, CURLOPT_HTTPGET, 1L);
  }
  set(h, CURLOPT_HTTPHEADER, headers.get());

  if (CURLcode code = curl_easy_perform(h); code != CURLE_OK) {
    if (sink.too_large || code == CURLE_FILESIZE_EXCEEDED) {
      throw HttpError(HttpError::Kind::Transfer, "HTTP answer refused: larger than the limit of " +
                                                     std::to_string(order.max_answer_size) + " bytes");
    }
    std::string detail = error_text[0] != '\0' ? error_text : curl_easy_strerror(code);
    throw HttpError(kind_of(code), "HTTP request failed: " + detail);
  }
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &response.status);
  return response;
}

}  // namespace platform::http::detail
