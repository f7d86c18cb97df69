// A held direction of a game controller sends its key again and again, as a remote's held arrow
// does: once when pressed, again after a delay, then at a steady pace until it is let go.
#pragma once

namespace app {

class KeyRepeat {
  public:
    static constexpr double kDelay = 0.5;      // seconds from the press to the first repeat
    static constexpr double kInterval = 0.15;  // seconds between repeats

    // `code` goes down at `now`, taking the place of any key held before.
    void press(int code, double now) {
        held_ = code;
        next_ = now + kDelay;
    }
    // Letting go of a key that is not held (already replaced) changes nothing.
    void release(int code) {
        if (code == held_) held_ = 0;
    }
    void releaseAll() { held_ = 0; }
    int held() const { return held_; }

    // The key to send again at `now`, or 0. At most one a call: after a stalled frame the pace
    // starts again from now rather than sending the missed repeats in a burst.
    int due(double now) {
        if (held_ == 0 || now < next_) return 0;
        next_ = now + kInterval;
        return held_;
    }

  private:
    int held_ = 0;
    double next_ = 0;
};

}  // namespace app
