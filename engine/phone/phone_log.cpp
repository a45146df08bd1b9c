// The phone's log sink: the system log, then the host's callback, on the thread that logs.
#include "engine/phone/phone_log.h"

#include <cstdio>

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace eng::phone {

namespace {

void systemLog(const std::string& line) {
#ifdef __ANDROID__
    __android_log_write(ANDROID_LOG_INFO, "ZarvaDungeon", line.c_str());
#else
    std::fprintf(stderr, "%s\n", line.c_str());
#endif
}

thread_local bool t_inHost = false;  // this thread is inside the host's sink

}  // namespace

void setPlatformLog(Device& device, Device::LogSink host) {
    device.setLogSink([host = std::move(host)](const std::string& line) {
        systemLog(line);
        if (!host || t_inHost) return;
        t_inHost = true;
        host(line);
        t_inHost = false;
    });
}

}  // namespace eng::phone
