// The settings store over a settings file of any content: read, changed and written back.
#include "engine/settings.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    florimo_fuzz::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string path = florimo_fuzz::scratchDir() + "settings.xml";
    florimo_fuzz::writeBytes(path, data, size);
    engine::Settings* settings = engine::Settings::shared();
    settings->setFilePath(path);
    (void)settings->getBool("IsFirstStart", true);
    (void)settings->getInt("count", 0);
    (void)settings->getString("name", "");
    settings->setBool("IsFirstStart", false);
    settings->flush();
    settings->reload();
    (void)settings->getBool("IsFirstStart", true);
    return 0;
}
