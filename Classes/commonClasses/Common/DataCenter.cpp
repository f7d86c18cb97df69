#include "commonClasses/Common/DataCenter.h"

#include <algorithm>
#include <cstdio>
#include <deque>

#include "commonClasses/Common/GameServices.h"
#include "download/ImgZipGetter.h"
#include "download/PackRecord.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "host/bridge.h"

namespace {
std::string serverBase = "http://127.0.0.1:8765";

constexpr std::size_t kMaxNameOfLoadBytes = 45;

// Category folders and display names, categories 0 to 4.
constexpr const char* kCategoryFolders[] = {"vegetable", "fruit", "flower", "crops", "quelite"};
constexpr const char* kCategoryNames[] = {"蔬菜", "水果", "鲜花", "庄稼", "调味品"};

struct SoundPack {
    std::string address, path, probe, text;
};

// The voice pack of category `c`, season `season` (the seasonings have a single, unnumbered pack).
SoundPack soundPack(int c, int season) {
    const std::string folder =
        c == 4 ? std::string("quelite") : std::string(kCategoryFolders[c]) + std::to_string(season);
    SoundPack pack;
    pack.address = DataCenter::getDownloadBaseAddress() + "sound/" + folder + ".zip";
    pack.path = "Sound/" + folder + "/temp.zip";
    pack.probe = "Sound/" + folder + "/guo.mp3";
    char text[50];
    if (c == 4)
        std::snprintf(text, sizeof text, "%s配音", kCategoryNames[c]);
    else
        std::snprintf(text, sizeof text, "%s第%d季配音", kCategoryNames[c], season);
    pack.text = text;
    return pack;
}

bool fileReadable(const std::string& path) {
    return engine::FileUtils::isContentFile(path);
}
}  // namespace

DataCenter* DataCenter::shareInstance() {
    return GameServices::shared().get<DataCenter>();
}

bool DataCenter::init() {
    callJni("getCid", "tosetCid");
    callJni("getSid", "tosetSid");
    language = 1;
    savePath = getDownloadParentPath("");
    isLoading = false;
    downloadAddresses.clear();
    downloadPaths.clear();
    downloadTexts.clear();
    downloadProbes.clear();
    currentAddress.clear();
    downloader = ImgZipGetter::create();
    downloader->setDelegate(this);
    return true;
}

DataCenter::~DataCenter() {
    if (downloader) downloader->setDelegate(nullptr);
}

int DataCenter::callJni(const char* name, const char* arg) {
    host::Bridge& bridge = host::Bridge::shared();
    const char* method = name ? name : "";
    const bool found = bridge.hasStaticMethod(host::kHostClass, method, host::kSigStringToInt);
    engine::log(found ? "jni:此函数存在" : "jni:此函数不存在");
    engine::log("jni:funName ＝ %s", method);
    if (!found) return 0;
    std::optional<host::Value> result =
        bridge.callStatic(host::kHostClass, method, host::kSigStringToInt, {std::string(arg ? arg : "")});
    engine::log("jni-java函数执行完毕");
    const int* value = result ? std::get_if<int>(&*result) : nullptr;
    return value ? *value : 0;
}

std::string DataCenter::getDownloadParentPath(const std::string& tail) {
    return ImgZipGetter::hostSdPath(savePath, "DataCenter") + tail;
}

std::string DataCenter::replaceStr(const std::string& text, const std::string& from, const std::string& to,
                                   int limit) {
    if (from.empty() || limit == 0) return text;
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    int replaced = 0;
    while (limit < 0 || replaced < limit) {
        const std::size_t at = text.find(from, start);
        if (at == std::string::npos) break;
        out.append(text, start, at - start);
        out += to;
        start = at + from.size();
        ++replaced;
    }
    out.append(text, start, std::string::npos);
    return out;
}

void DataCenter::setServerBase(const std::string& base) {
    serverBase = base;
    while (!serverBase.empty() && serverBase.back() == '/') serverBase.pop_back();
}

const std::string& DataCenter::getServerBase() {
    return serverBase;
}

std::string DataCenter::getDownloadBaseAddress() {
    return serverBase + "/tv/ploven/";
}

void DataCenter::setNameOfLoad(const std::string& name) {
    // Kept within the overlay's fixed text buffer, cut between characters, never inside one.
    std::size_t length = std::min(name.size(), kMaxNameOfLoadBytes);
    if (length < name.size())
        while (length > 0 && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80) --length;
    nameOfLoad = name.substr(0, length);
}

int DataCenter::isContain(const std::vector<std::string>& list, const char* text) {
    if (!text) return -1;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == text) return int(i);
    return -1;
}

void DataCenter::appendRequest(const std::string& address, const std::string& path, const std::string& text,
                               const std::string& probe) {
    downloadAddresses.push_back(address);
    downloadPaths.push_back(path);
    downloadTexts.push_back(text);
    downloadProbes.push_back(probe);
}

void DataCenter::prependRequest(const std::string& address, const std::string& path, const std::string& text,
                                const std::string& probe) {
    downloadAddresses.insert(downloadAddresses.begin(), address);
    downloadPaths.insert(downloadPaths.begin(), path);
    downloadTexts.insert(downloadTexts.begin(), text);
    downloadProbes.insert(downloadProbes.begin(), probe);
}

void DataCenter::removeRequest(std::size_t index) {
    downloadAddresses.erase(downloadAddresses.begin() + long(index));
    downloadPaths.erase(downloadPaths.begin() + long(index));
    downloadTexts.erase(downloadTexts.begin() + long(index));
    downloadProbes.erase(downloadProbes.begin() + long(index));
}

void DataCenter::download(std::string address, std::string path, bool, const char* text,
                          const std::string& probe) {
    const int queued = isContain(downloadAddresses, address.c_str());
    if (queued >= 0) removeRequest(std::size_t(queued));
    if (isInFlight(address)) return;
    appendRequest(address, path, text ? text : "", probe);
}

void DataCenter::startDownLoad() {
    halted = false;
    startNext();
}

void DataCenter::startNext() {
    if (!callJni("canUseSdCard", "测试是否能够下载")) return;
    if (halted || transferring) return;
    // Not too far ahead of the unpacking: the next transfer waits for one to be unpacked.
    if (unpacking.size() > ImgZipGetter::kMaxTransfersAhead) return;
    downloader->setIndexUrl(getDownloadBaseAddress() + "index.json");
    if (downloadAddresses.empty()) {
        // Nothing missing: the index may still name packs that changed.
        if (unpacking.empty()) downloader->checkIndex();
        return;
    }
    transferring = true;
    isLoading = true;
    setNameOfLoad(downloadTexts.back());
    percent = 0;
    downloader->download(downloadAddresses.back(), downloadPaths.back(), true, downloadProbes.back(),
                         downloadTexts.back());
    currentAddress = downloadAddresses.back();
    currentPath = downloadPaths.back();
    currentProbe = downloadProbes.back();
    removeRequest(downloadAddresses.size() - 1);
}

bool DataCenter::isKnown(const std::string& address) const {
    return isContain(downloadAddresses, address.c_str()) >= 0 || isInFlight(address);
}

bool DataCenter::isInFlight(const std::string& address) const {
    if (address == currentAddress) return true;
    return std::any_of(unpacking.begin(), unpacking.end(),
                       [&](const InFlight& p) { return p.address == address; });
}

void DataCenter::updateLoading() {
    isLoading = transferring || !unpacking.empty();
}

void DataCenter::downLoadSound(int category, int season) {
    if (category == 5) {
        // Every category's pack of one season, appended directly (a background scan).
        const int order2[] = {3, 2, 1, 0};
        const int order1[] = {4, 3, 2, 1};
        const int* order = season == 2 ? order2 : order1;
        for (int i = 0; i < 4; ++i) {
            const SoundPack pack = soundPack(order[i], season == 2 ? 2 : 1);
            if (!fileReadable(savePath + pack.probe))
                appendRequest(pack.address, pack.path, pack.text, pack.probe);
        }
        return;
    }
    if (category < 0 || category > 4) {
        engine::log("DataCenter: no voice packs for category %d", category);
        return;
    }
    for (int s = 1; s <= 2; ++s) {
        if (s == 1 && category == 0) continue;  // the vegetable1 voices ship with the app
        if (s == 2 && category == 4) continue;  // the seasonings have one pack
        const SoundPack pack = soundPack(category, s);
        if (isKnown(pack.address)) continue;
        if (fileReadable(savePath + pack.probe)) continue;
        char toast[50];
        std::snprintf(toast, sizeof toast, "%s第%d季配音不存在，即将下载", kCategoryNames[category], s);
        showToast(toast);
        appendRequest(pack.address, pack.path, pack.text, pack.probe);
    }
}

void DataCenter::showToast(const std::string& text) {
    callJni("showTost", text.c_str());
}

void DataCenter::onTransferred() {
    if (!transferring) return;
    unpacking.push_back({currentAddress, currentPath, currentProbe, nameOfLoad});
    currentAddress.clear();
    transferring = false;
    // The next pack's transfer runs while this one unpacks.
    startNext();
    updateLoading();
}

void DataCenter::onUnpacked() {
    if (unpacking.empty()) {
        engine::log("DataCenter: an unpacking reported that was not asked for");
        return;
    }
    const InFlight pack = unpacking.front();
    unpacking.pop_front();
    // A transfer held back by the unpacking may go now.
    if (!transferring && !halted && !downloadAddresses.empty()) startNext();
    updateLoading();
    showToast(pack.name.empty() ? std::string("下载完成!") : pack.name + "下载完成!");
    // The plant menu hides the badges of what arrived.
    engine::NotificationCenter::shared()->postNotification("downloadComplement");
}

void DataCenter::onSuccess() {
    // A transfer without unpacking: arrived and in place at once.
    onTransferred();
    onUnpacked();
}

void DataCenter::onUnpackError(LoadErrorCode code) {
    if (!unpacking.empty()) unpacking.pop_front();
    showFailure(code);
    // The rest of the queue waits for the next start, the packs already under way with it: they
    // are stopped and asked for again first (a transfer cut here resumes then).
    if (transferring || !unpacking.empty()) {
        downloader->cancel();
        if (transferring) appendRequest(currentAddress, currentPath, nameOfLoad, currentProbe);
        for (auto pack = unpacking.rbegin(); pack != unpacking.rend(); ++pack)
            appendRequest(pack->address, pack->path, pack->name, pack->probe);
        unpacking.clear();
        currentAddress.clear();
        transferring = false;
    }
    halted = true;
    updateLoading();
}

void DataCenter::onIndex() {
    const std::map<std::string, PackRecordEntry> record = PackRecord::load(savePath);
    const std::string base = getDownloadBaseAddress();
    bool changed = false;
    for (const auto& [key, pack] : downloader->getIndex()) {
        auto kept = record.find(key);
        if (kept == record.end() || kept->second.sha256 == pack.sha256) continue;
        const std::string address = base + key;
        if (isKnown(address)) continue;
        engine::log("DataCenter: %s changed on the server; fetched again", key.c_str());
        prependRequest(address, kept->second.path, kept->second.text, kept->second.probe);
        changed = true;
    }
    if (changed) startNext();
}

void DataCenter::onError(LoadErrorCode code) {
    showFailure(code);
    currentAddress.clear();
    transferring = false;
    // The rest of the queue waits for the next start; an unpacking in progress still ends.
    halted = true;
    updateLoading();
}

void DataCenter::showFailure(LoadErrorCode code) {
    if (code == kErrorCodeNetwork)
        showToast("文件下载错误，请检查网络!");
    else if (code == kErrorCodeUncompress)
        showToast("解压失败!");
}
