// The HTTP module's entry (zarva-http.so): libcurl, loaded at a run's first request.
#include <type_traits>

#include "engine/curl/curl_http.h"
#include "host/modules.h"

extern "C" __attribute__((visibility("default"))) eng::HttpBackend* zarva_make_http() {
    return eng::makeCurlHttp().release();
}
static_assert(std::is_same_v<decltype(&zarva_make_http), host::MakeHttp>);
