# Writes OUT: a C++ source that holds the phone web app's page and service-worker script as
# byte arrays, so the phone till serves them from memory and never reads a file at run time.
# PAGE and WORKER name the files; a file that is not there yet gives a short stand-in.
function(phone_web_bytes path fallback var)
  if(EXISTS "${path}")
    file(READ "${path}" hex HEX)
  else()
    string(HEX "${fallback}" hex)
  endif()
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," hex "${hex}")
  set(${var} "${hex}" PARENT_SCOPE)
endfunction()

phone_web_bytes("${PAGE}"
  "<!doctype html><html lang=\"az\"><head><meta charset=\"utf-8\"><meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>Varokan Mobil kassa</title></head><body><h1>Varokan Mobil kassa</h1><p>Telefon kassası işləyir.</p></body></html>"
  page_bytes)
phone_web_bytes("${WORKER}"
  "self.addEventListener('install',e=>self.skipWaiting());const CACHE='vrm-__V__';"
  worker_bytes)

file(WRITE "${OUT}.tmp" "// Made by the build from the phone web app's files.
#include <string_view>
namespace varokan::net {
namespace {
const unsigned char kPhonePage[] = {${page_bytes} 0};
const unsigned char kPhoneWorker[] = {${worker_bytes} 0};
}  // namespace
std::string_view phone_web_page() {
    return {reinterpret_cast<const char*>(kPhonePage), sizeof kPhonePage - 1};
}
std::string_view phone_web_worker() {
    return {reinterpret_cast<const char*>(kPhoneWorker), sizeof kPhoneWorker - 1};
}
}  // namespace varokan::net
")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
