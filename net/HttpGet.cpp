/*
 * Asks libcurl for the address and throws the body away. Each chunk is reported as consumed, and
 * only a failed transfer raises EOleError.
 */
#include "net/HttpGet.h"

#include <curl/curl.h>

#include <memory>

#include "platform/Exceptions.h"

namespace ox {
namespace {

// Returning the full byte count tells libcurl the chunk was taken; a smaller number would abort
// the transfer.
size_t DropAnswer(char*, size_t size, size_t count, void*) {
  return size * count;
}

struct CurlFree {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

}  // namespace

void HttpGet(const std::string& address) {
  const std::unique_ptr<CURL, CurlFree> handle(curl_easy_init());
  if (!handle) throw EOleError("The HTTP request object cannot be created");
  CURL* curl = handle.get();
  char reason[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, DropAnswer);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, reason);
  const CURLcode result = curl_easy_perform(curl);
  // Uses libcurl's detailed reason when it filled the zeroed buffer, otherwise the generic text
  // for the code.
  if (result != CURLE_OK) throw EOleError(reason[0] != '\0' ? reason : curl_easy_strerror(result));
}

}  // namespace ox
