#include "commonClasses/Common/DataCenter.h"

#include <sys/stat.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <optional>
#include <string_view>

#include "commonClasses/Common/AppPreference.h"
#include "commonClasses/Common/GameServices.h"
#include "commonClasses/Common/Plants.h"
#include "commonClasses/Common/UserTexts.h"
#include "download/ImgZipGetter.h"
#include "download/ImgZipGetterStorage.h"
#include "download/PackRecord.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "host/bridge.h"

namespace {
constexpr std::size_t kMaxNameOfLoadBytes = 45;

// The series of category `c` (0 to 4) and season 1 or 2; the seasonings have one series.
PlantOption seriesOf(int c, int season) {
    return c == 4 ? kPlantOptionQuelite : PlantOption(c * 2 + (season == 2 ? 1 : 0));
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
    // The language the home screen was left in last time (Chinese at first); the program's --lang
    // may still change it for one run.
    language = AppPreference::getRememberedLanguage();
    serverBase = GameServices::shared().setup().serverBase;
    while (!serverBase.empty() && serverBase.back() == '/') serverBase.pop_back();
    savePath = getDownloadParentPath("");
    isLoading = false;
    current = {};
    downloader = ImgZipGetter::create();
    downloader->setDelegate(this);
    downloader->setPackPlaces(packPlaces());
    return true;
}

DataCenter::~DataCenter() {
    // Detached before the member releases the downloader, so that a late report cannot reach a
    // half-destroyed object. The pointer is null if init never got as far as creating it.
    if (downloader) downloader->setDelegate(nullptr);
}

// Asks whether the method exists before calling it, and passes null arguments on as empty strings.
// A missing method, a missing result and a result that is not an int all give 0, so a caller
// cannot tell them from a host that answered 0.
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
    // An empty `from` would match without moving `start` forward, and with a negative limit the
    // loop would never end.
    if (from.empty() || limit == 0) return text;
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    int replaced = 0;
    // The search resumes behind each match, so inserted text is not searched again: "aa" to "b"
    // turns "aaaaa" into "bba", or into "baaa" with a limit of 1.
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

std::string DataCenter::getDownloadBaseAddress() const {
    // A folder of packs is the server's pack folder itself.
    if (serverBase.starts_with("file:")) return serverBase + "/";
    return serverBase + "/tv/ploven/";
}

PackRequest DataCenter::packRequest(const PackPaths& paths, const std::string& text) const {
    return PackRequest::of(paths, getDownloadBaseAddress(), text);
}

PackRequest DataCenter::voicePackRequest(int category, int season) const {
    const PlantEntry* plant = category >= 0 && category <= 4
                                  ? findPlantOfSeries(seriesOf(category, season), PlantType(0))
                                  : nullptr;
    if (!plant) {
        engine::log("DataCenter: no voice pack for category %d", category);
        return {};
    }
    return packRequest(plant->voicePack, userText::voicePackName(category, season));
}

std::string DataCenter::shownName(const std::string& name) {
    // Kept within the overlay's fixed text buffer, cut between characters, never inside one.
    std::size_t length = std::min(name.size(), kMaxNameOfLoadBytes);
    if (length < name.size())
        while (length > 0 && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80) --length;
    return name.substr(0, length);
}

void DataCenter::setNameOfLoad(const std::string& name) {
    nameOfLoad = shownName(name);
}

int DataCenter::isContain(const std::vector<std::string>& list, const char* text) {
    if (!text) return -1;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == text) return int(i);
    return -1;
}

std::vector<std::string> DataCenter::queuedField(std::string PackRequest::*field) const {
    std::vector<std::string> values;
    for (const PackRequest& pack : downloader->queue().waiting()) values.push_back(pack.*field);
    return values;
}

std::vector<PackRequest> DataCenter::getPacksUnderWay() const {
    return downloader->queue().underWayPacks();
}

std::vector<PackRequest> DataCenter::getPacksInServeOrder() const {
    return downloader->queue().inServeOrder();
}

void DataCenter::download(PackRequest pack) {
    pack.sha256.clear();  // what the transfer finds, not what was asked
    downloader->queue().ask(std::move(pack));
}

void DataCenter::download(std::string address, std::string path, bool, const char* text) {
    download(PackRequest{std::move(address), std::move(path), text ? text : "", "", ""});
}

void DataCenter::startDownLoad() {
    startNext();
}

void DataCenter::startNext() {
    if (!callJni("canUseSdCard", "测试是否能够下载")) return;
    if (serverBase.empty()) {
        engine::log("DataCenter: no content server was given; nothing is fetched");
        return;
    }
    if (!storageChecked) cleanLeftovers();
    downloader->setIndexUrl(getDownloadBaseAddress() + "index.json");
    // Nothing missing: the index may still name packs that changed.
    if (!downloader->isBusy() && downloader->queue().waiting().empty() && downloader->checkIndex())
        readingIndex = true;
    // The getter's workers take the packs from here on by themselves; a failure halts them until
    // the next start.
    downloader->serve();
    updateLoading();
}

bool DataCenter::isKnown(const std::string& address) const {
    return downloader->queue().isKnown(address);
}

void DataCenter::updateLoading() {
    isLoading = downloader->isBusy();
}

void DataCenter::downLoadSound(int category, int season) {
    if (category == 5) {
        // Every category's pack of one season, appended directly (a background scan).
        const int order2[] = {3, 2, 1, 0};
        const int order1[] = {4, 3, 2, 1};
        const int* order = season == 2 ? order2 : order1;
        for (int i = 0; i < 4; ++i) {
            PackRequest pack = voicePackRequest(order[i], season == 2 ? 2 : 1);
            if (!fileReadable(savePath + pack.probe)) downloader->queue().append(std::move(pack));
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
        PackRequest pack = voicePackRequest(category, s);
        if (isKnown(pack.address)) continue;
        if (fileReadable(savePath + pack.probe)) continue;
        showToast(userText::voicesMissing(category, s));
        downloader->queue().append(std::move(pack));
    }
}

void DataCenter::showToast(const std::string& text) {
    callJni("showTost", text.c_str());
}

void DataCenter::onStarted(const PackRequest& pack) {
    transfers.push_back(pack);
    showFirstTransfer();
    isLoading = true;
}

void DataCenter::endTransfer(const PackRequest& pack) {
    auto it = std::find_if(transfers.begin(), transfers.end(),
                           [&](const PackRequest& p) { return p.address == pack.address; });
    if (it != transfers.end()) transfers.erase(it);
    showFirstTransfer();
}

void DataCenter::showFirstTransfer() {
    // The oldest transfer running, as if the packs came one at a time; its name stays when none runs.
    if (transfers.empty()) {
        current = {};
        return;
    }
    if (transfers.front().address == current.address) return;
    current = transfers.front();
    setNameOfLoad(current.text);
    percent = 0;
}

void DataCenter::onTransferred(const PackRequest& pack) {
    endTransfer(pack);
}

void DataCenter::onUnpacked(const PackRequest& pack) {
    endTransfer(pack);
    updateLoading();
    showToast(userText::downloaded(shownName(pack.text)));
    // The plant menu hides the badges of what arrived.
    engine::NotificationCenter::shared()->postNotification("downloadComplement");
}

void DataCenter::onSuccess() {
    // The pack shown has arrived and is in place.
    PackRequest shown = current;
    shown.text = nameOfLoad;
    onUnpacked(shown);
}

void DataCenter::onPackError(const PackRequest&, LoadErrorCode code) {
    showFailure(code);
    // The rest of the queue waits for the next start, with the packs taken after this one: they
    // are stopped and put back to be fetched first then (a transfer cut here resumes then).
    downloader->cancel();
    transfers.clear();
    current = {};
    updateLoading();
}

void DataCenter::onError(LoadErrorCode code) {
    onPackError({}, code);
}

void DataCenter::onIndex() {
    readingIndex = false;
    const std::map<std::string, PackRequest> record = PackRecord::load(savePath, packPlaces());
    bool changed = false;
    for (const auto& [key, listed] : downloader->getIndex()) {
        std::optional<PackRequest> again = rowRequest(key);
        if (!again) continue;
        auto kept = record.find(key);
        if (kept == record.end()) {
            // On the device but not in the record (a kill before it was written, a record that was
            // lost): nothing tells it is the server's, so it is fetched again.
            if (!fileReadable(savePath + again->probe)) continue;
            if (isKnown(again->address)) continue;
            engine::log("DataCenter: %s is on the device but not in the record; fetched again", key.c_str());
        } else {
            if (kept->second.sha256 == listed.sha256 || isKnown(again->address)) continue;
            engine::log("DataCenter: %s changed on the server; fetched again", key.c_str());
        }
        downloader->queue().insertFirst(std::move(*again));
        changed = true;
    }
    if (changed) startNext();
}

const std::vector<PackPaths>& DataCenter::packPlaces() {
    static const std::vector<PackPaths> places = [] {
        std::vector<PackPaths> all;
        for (const PlantEntry& plant : kPlants)
            for (const PackPaths& paths : {plant.picturePack, plant.voicePack})
                if (std::none_of(all.begin(), all.end(),
                                 [&](const PackPaths& p) { return std::string_view(p.key) == paths.key; }))
                    all.push_back(paths);
        return all;
    }();
    return places;
}

std::optional<PackRequest> DataCenter::rowRequest(const std::string& key) const {
    for (const PlantEntry& plant : kPlants) {
        if (key == plant.picturePack.key) return packRequest(plant.picturePack, plant.chineseName);
        if (key == plant.voicePack.key) {
            const int series = int(plant.series);
            const int category = series == kPlantOptionQuelite ? 4 : series / 2;
            return voicePackRequest(category, series % 2 + 1);
        }
    }
    return std::nullopt;
}

void DataCenter::cleanLeftovers() {
    storageChecked = true;
    if (savePath.empty()) return;
    // Temporary files of a write a kill cut short.
    std::error_code ec;
    for (const auto& item : std::filesystem::directory_iterator(savePath, ec)) {
        const std::string name = item.path().filename().string();
        if (name.starts_with(std::string(PackRecord::kFileName) + ".tmp.") ||
            name.starts_with("settings.xml.tmp."))
            engine::FileUtils::removeWithoutFollowing(item.path().string());
    }
    // What an unpacking cut short left beside each pack, and the zip of a pack already in and
    // recorded (a kill between its unpacking and the zip's removal).
    const std::map<std::string, PackRequest> record = PackRecord::load(savePath, packPlaces());
    for (const PackPaths& place : packPlaces()) {
        const std::string zip = savePath + place.zip;
        pack_storage::removeUnpackLeftovers(zip);
        struct stat st {};
        if (record.count(place.key) && fileReadable(savePath + place.probe) &&
            ::lstat(zip.c_str(), &st) == 0) {
            engine::log("DataCenter: %s is in and recorded; its zip is removed", place.key);
            engine::FileUtils::removeWithoutFollowing(zip);
        }
    }
}

void DataCenter::showFailure(LoadErrorCode code) {
    if (code == kErrorCodeNetwork)
        showToast(userText::downloadFailed());
    else if (code == kErrorCodeUncompress)
        showToast(userText::unpackFailed());
}
