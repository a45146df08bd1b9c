// Fuzz target: JSON text through the reader, what reads written and read back to the same value, and the
// same text as an expect line's value compared with it by every operator.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/json.h"
#include "host/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto parsed = host::parseJson(text);
    if (parsed) {
        for (const std::string& written : {parsed->write(), parsed->writeCompact()}) {
            auto back = host::parseJson(written);
            if (!back || !(*back == *parsed)) std::abort();  // our own text must read back as it was
        }
    }
    const host::Json value = host::expectValue(text);
    auto quoted = host::parseJson(host::jsonQuote(text));
    if (!quoted || !quoted->isString()) std::abort();  // a quoted string always reads as a string
    for (host::ExpectOp op : {host::ExpectOp::Eq, host::ExpectOp::Ne, host::ExpectOp::Lt, host::ExpectOp::Le,
                              host::ExpectOp::Gt, host::ExpectOp::Ge, host::ExpectOp::Contains}) {
        std::string why;
        host::compare(parsed ? *parsed : value, op, value, why);
    }
    return 0;
}
