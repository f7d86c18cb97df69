// The message pump: the workers' messages, queued under a mutex on any thread and handed to the
// getter's delegate on the main thread every frame.
#include <algorithm>
#include <mutex>

#include "download/ImgZipGetter.h"
#include "engine/director.h"
#include "engine/log.h"

ImgZipGetter::Helper::Helper(ImgZipGetter* owner) : getter(owner) {
    engine::Director::shared()->getScheduler()->scheduleUpdate([this](float dt) { update(dt); }, this);
}

ImgZipGetter::Helper::~Helper() {
    engine::Director::shared()->getScheduler()->unscheduleUpdate(this);
}

void ImgZipGetter::Helper::sendMessage(Message message) {
    std::lock_guard<std::mutex> lock(mutex);
    // A progress value waiting undelivered is raised, not followed by another: progress never
    // queues up ahead of the completion behind it, which would delay it one frame per value.
    if (message.kind == kMessageProgress && !messages.empty() && messages.back().kind == kMessageProgress) {
        messages.back().value = std::max(messages.back().value, message.value);
        return;
    }
    messages.push_back(message);
}

bool ImgZipGetter::Helper::comparePercent(int percent) {
    std::lock_guard<std::mutex> lock(mutex);
    if (percent <= lastQueuedPercent) return false;
    lastQueuedPercent = percent;
    return true;
}

void ImgZipGetter::Helper::resetPercent() {
    std::lock_guard<std::mutex> lock(mutex);
    lastQueuedPercent = 0;
}

void ImgZipGetter::Helper::clear() {
    std::lock_guard<std::mutex> lock(mutex);
    messages.clear();
}

std::size_t ImgZipGetter::Helper::pendingCount() const {
    std::lock_guard<std::mutex> lock(mutex);
    return messages.size();
}

void ImgZipGetter::Helper::update(float) {
    // Every message queued so far, one after another: a frame never holds a result back. Bounded,
    // so workers that keep sending cannot hold the frame.
    for (std::size_t delivered = 0; delivered < kMaxMessagesAFrame; ++delivered) {
        Message message;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (messages.empty()) return;
            message = messages.front();
            messages.pop_front();
        }
        deliver(message);
    }
}

void ImgZipGetter::Helper::deliver(const Message& message) {
    // The delegate may start the next download from here; the getter outlives the call.
    engine::RefPtr<ImgZipGetter> keep(getter);
    LoadDelegateProtocol* delegate = getter->getDelegate();
    switch (message.kind) {
        case kMessageSucceed:
            handleUpdateSucceed(message);
            break;
        case kMessageUnzip:
            callUnZip(message);
            if (delegate) delegate->onTransferred();
            break;
        case kMessageUnpacked:
            getter->unzipReported();
            if (delegate) delegate->onUnpacked();
            engine::log("Helper::handleUpdateSucceed");
            break;
        case kMessageUnpackFailed:
            getter->unzipReported();
            if (delegate) delegate->onUnpackError(ErrorCode(message.value));
            break;
        case kMessageProgress:
            if (delegate) delegate->onProgress(message.value);
            break;
        case kMessageError:
            if (delegate) delegate->onError(ErrorCode(message.value));
            break;
        case kMessageIndex:
            if (delegate) delegate->onIndex();
            break;
        default:
            engine::log("ImgZipGetter::Helper: unknown message %d dropped", message.kind);
    }
}

void ImgZipGetter::Helper::handleUpdateSucceed(const Message&) {
    if (LoadDelegateProtocol* delegate = getter->getDelegate()) delegate->onSuccess();
    engine::log("Helper::handleUpdateSucceed");
}

void ImgZipGetter::Helper::callUnZip(const Message&) {
    getter->toUnZip();
}
