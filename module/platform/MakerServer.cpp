// Where the maker's server is, and which addresses from it the game will follow.
#include "platform/MakerServer.h"

#include <cctype>
#include <filesystem>

#include "engine/engine.h"
#include "engine/files.h"
#include "engine/settings.h"

namespace {

std::string& overrideServer() {
    // Built on first use, so it does not depend on the order in which static objects are set up.
    static std::string server;  // main thread only
    return server;
}

bool startsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

// Removes every trailing slash, so joining a path that starts with "/" gives exactly one between
// them.
std::string withoutSlash(std::string s) {
    while (!s.empty() && s.back() == '/') s.pop_back();
    return s;
}

// URL characters with no quoting, spaces or control bytes in them.
bool plainUrlText(const std::string& s) {
    // Read as unsigned, bytes from 0x80 up count as 128..255 and fail the upper bound; as negative
    // chars they would be taken for control bytes.
    for (unsigned char c : s)
        if (c <= ' ' || c >= 0x7f || c == '"' || c == '\'' || c == '\\' || c == '<' || c == '>' || c == '`')
            return false;
    return true;
}

bool isHttp(const std::string& s) {
    const size_t start = startsWith(s, "https://") ? 8 : startsWith(s, "http://") ? 7 : 0;
    return start && s.size() > start && s[start] != '/' && plainUrlText(s);
}

// The maker's folder of the shipped content, as a file:// address; "" when no resource root holds it.
std::string shippedServer() {
    const std::string probe = eng::files().fullPath(std::string(MakerServer::kContentFolder) + "/appsetting");
    if (probe.empty()) return "";
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::absolute(probe, ec).parent_path();
    return ec ? "" : "file://" + folder.string();
}

}  // namespace

bool MakerServer::isServerAddress(const std::string& server) {
    if (isHttp(server)) return true;
    return startsWith(server, "file:///") && plainUrlText(server) && server.find("/../") == std::string::npos;
}

std::string MakerServer::address() {
    const std::string chosen =
        !overrideServer().empty() ? overrideServer() : eng::settings().getString(kSettingsKey, "");
    if (!chosen.empty()) {
        if (isServerAddress(chosen)) return withoutSlash(chosen);
        eng::logf("maker server \"%s\" is not an http(s) or file:// address; using the shipped one",
                  chosen.c_str());
    }
    return shippedServer();
}

std::string MakerServer::url(const std::string& path) {
    return address() + path;
}

void MakerServer::setOverride(const std::string& server) {
    // Stored unchecked; address() tests it on each use.
    overrideServer() = server;
}

std::string MakerServer::adUrl(const std::string& given) {
    if (isHttp(given)) return given;
    if (given.empty() || given[0] != '/' || given.find("..") != std::string::npos) return "";
    // Since "%" is not in the allowed set, an escaped ".." cannot slip past the test above.
    for (unsigned char c : given)
        if (!std::isalnum(c) && c != '/' && c != '.' && c != '_' && c != '-') return "";
    return url(given);
}
