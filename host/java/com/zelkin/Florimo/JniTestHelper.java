package com.zelkin.Florimo;

/**
 * The host class the game library calls, as an app's activity provides it. The library finds it
 * by name when it is loaded and calls its static methods by name and signature; this one records
 * every call (HostRecord) and answers as a device with writable storage would.
 */
public final class JniTestHelper {
    private JniTestHelper() {}

    public static int getCid(String ignored) {
        return HostRecord.answer("getCid", ignored, 1001);
    }

    public static int getSid(String ignored) {
        return HostRecord.answer("getSid", ignored, 2002);
    }

    public static int showTost(String text) {
        return HostRecord.answer("showTost", text, 0);
    }

    public static int canUseSdCard(String ignored) {
        return HostRecord.answer("canUseSdCard", ignored, 1);
    }

    public static int sendUmengEvent(String event) {
        return HostRecord.answer("sendUmengEvent", event, 0);
    }

    /** The folder of downloaded content, ending in "/". */
    public static String getSdPath() {
        return HostRecord.answerSdPath();
    }

    public static void toExit() {
        HostRecord.answerVoid("toExit");
    }

    /** The library logs the app's package name. */
    public static native void setPackageName(String name);

    /** A remote-control key code (19 up, 20 down, 21 left, 22 right, 23 OK), from any thread. */
    public static native void toControl(int key);
}
