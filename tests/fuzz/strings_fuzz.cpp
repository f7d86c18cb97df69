// A series' strings files of any content, read as the play and menu screens read them.
#include "commonClasses/Common/AppPreference.h"
#include "engine/file_utils.h"
#include "engine/ref.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    florimo_fuzz::quietLogs();
    engine::FileUtils::createDirectories(florimo_fuzz::scratchDir() + "language/fruit1XML/");
    engine::FileUtils::shared()->setResourceRoot(florimo_fuzz::scratchDir());
    AppPreference::shareInstance()->currentOption = kPlantOptionFruit1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string folder = florimo_fuzz::scratchDir() + "language/fruit1XML/";
    // The Chinese file gets the input, the English one its second half: both are read.
    florimo_fuzz::writeBytes(folder + "Localizable_zh.xml", data, size);
    florimo_fuzz::writeBytes(folder + "Localizable_en.xml", data + size / 2, size - size / 2);
    AppPreference* preference = AppPreference::shareInstance();
    preference->initXML();
    for (const char* key : {"name_1", "wiki_1", "title", "", "plantName_16"})
        (void)preference->getLocalizedStringByKey(key);
    engine::AutoreleasePool::shared().drain();
    return 0;
}
