// The property-list reader on any text, and the geometry strings sheets are made of.
#include "engine/plist.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    florimo_fuzz::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string text = florimo_fuzz::asText(data, size);
    if (auto root = engine::plist::parseString(text)) {
        // Every accessor must take any value it is given.
        for (const auto& [key, value] : root->dictionary()) {
            (void)value.asString();
            (void)value.asNumber();
            (void)value.asBool();
            (void)(*root)[key]["frame"].asString();
        }
        for (const auto& item : root->array()) (void)item.asString();
    }
    float x, y, w, h;
    engine::plist::parseRect(text, x, y, w, h);
    engine::plist::parsePoint(text, x, y);
    return 0;
}
