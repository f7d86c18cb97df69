// The message pump: the workers' messages, queued under a mutex on any thread and handed to the
// getter's delegate on the main thread every frame; a pack's end in the order the packs were taken.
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
    if (message.kind == kMessageProgress && !messages.empty() && messages.back().kind == kMessageProgress &&
        messages.back().seq == message.seq) {
        messages.back().value = std::max(messages.back().value, message.value);
        return;
    }
    messages.push_back(message);
}

bool ImgZipGetter::Helper::comparePercent(int percent) {
    return comparePercent(percent, percentSeq);
}

bool ImgZipGetter::Helper::comparePercent(int percent, uint64_t seq) {
    std::lock_guard<std::mutex> lock(mutex);
    if (seq != percentSeq) {
        // Another transfer is shown now: its percentages start again.
        percentSeq = seq;
        lastQueuedPercent = 0;
    }
    if (percent <= lastQueuedPercent) return false;
    lastQueuedPercent = percent;
    return true;
}

void ImgZipGetter::Helper::clear() {
    std::lock_guard<std::mutex> lock(mutex);
    messages.clear();
    held.clear();
}

std::size_t ImgZipGetter::Helper::pendingCount() const {
    std::lock_guard<std::mutex> lock(mutex);
    return messages.size();
}

void ImgZipGetter::Helper::update(float) {
    // Every message queued when the frame began, one after another: a frame never holds a result
    // back (three workers send a few for each pack, far more than a frame's worth when packs come
    // fast). Those sent meanwhile wait for the next frame, so workers that keep sending cannot hold
    // this one; and a bound stays for a flood.
    std::size_t queued = 0;
    {
        std::lock_guard<std::mutex> lock(mutex);
        queued = std::min(messages.size(), kMaxMessagesAFrame);
    }
    for (std::size_t delivered = 0; delivered < queued; ++delivered) {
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
    if (isResult(message.kind) && message.seq != 0) {
        // Told in the order the packs were taken: an end waits for those of the packs before it.
        if (!getter->packs.find(message.seq)) return;  // a pack put back by a cancel
        if (!getter->packs.isOldest(message.seq)) {
            held[message.seq] = message;
            return;
        }
        getter->tellResult(message);
        deliverHeld();
        return;
    }
    switch (message.kind) {
        case kMessageSucceed:
            handleUpdateSucceed(message);
            break;
        case kMessageUnzip:
            callUnZip(message);
            break;
        case kMessageUnpacked:
            handleUpdateSucceed(message);
            break;
        case kMessageProgress:
            // Of the transfer shown, unless another one is shown by now.
            if (message.seq != 0 && !getter->packs.isShown(message.seq)) break;
            if (delegate) delegate->onProgress(message.value);
            break;
        case kMessageError:
        case kMessageUnpackFailed:
            if (delegate) delegate->onError(ErrorCode(message.value));
            break;
        case kMessageIndex:
            if (delegate) delegate->onIndex();
            break;
        case kMessageStarted:
            getter->tellStarted(message.seq);
            break;
        default:
            engine::log("ImgZipGetter::Helper: unknown message %d dropped", message.kind);
    }
}

void ImgZipGetter::Helper::deliverHeld() {
    for (auto next = held.begin(); next != held.end();) {
        if (!getter->packs.isOldest(next->first)) {
            ++next;
            continue;
        }
        const Message message = next->second;
        held.erase(next);
        getter->tellResult(message);
        next = held.begin();  // the one after it may be held too
    }
}

void ImgZipGetter::Helper::handleUpdateSucceed(const Message&) {
    if (LoadDelegateProtocol* delegate = getter->getDelegate())
        delegate->onUnpacked(getter->getReportedPack());
    engine::log("Helper::handleUpdateSucceed");
}

void ImgZipGetter::Helper::callUnZip(const Message& message) {
    getter->toUnZip(message.seq);
    getter->tellTransferred(message.seq);
}

// ---- What the main thread is told ------------------------------------------------------------

void ImgZipGetter::tellStarted(uint64_t seq) {
    // Every pack taken up to `seq`, in the order taken, once: serve() tells the packs it hands out
    // at once, and two workers' messages may arrive the other way round.
    for (; lastStartedTold < seq; ++lastStartedTold) {
        std::optional<PackQueue::Job> job = packs.find(lastStartedTold + 1);
        if (job && delegate) delegate->onStarted(job->pack);
    }
}

void ImgZipGetter::tellTransferred(uint64_t seq) {
    std::optional<PackQueue::Job> job = packs.find(seq);
    if (!job) return;
    reported = job->pack;
    if (delegate) delegate->onTransferred(reported);
    reported = {};
}

void ImgZipGetter::tellResult(const Message& message) {
    std::optional<PackQueue::Job> job = packs.find(message.seq);
    if (!job) return;
    {
        std::lock_guard<std::mutex> lock(indexMutex);
        lastDigest = job->pack.sha256;
    }
    // It leaves the queue first: the delegate may cancel what is still under way.
    packs.finish(message.seq);
    reported = job->pack;
    switch (message.kind) {
        case kMessageSucceed:
        case kMessageUnpacked:
            helper->handleUpdateSucceed(message);
            break;
        default:
            if (delegate) delegate->onPackError(reported, ErrorCode(message.value));
    }
    reported = {};
}
